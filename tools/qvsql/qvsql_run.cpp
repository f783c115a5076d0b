#include "qvsql_run.h"

#include "qvsql_dialects.h"
#include "qvsql_model.h"
#include "tree_printer.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/context/parse_session.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "platform/runtime/format.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text with the builders' CR LF line breaks as LF, as a text file here has them.
QString WithLineFeeds(QString AText) {
    if (!AText.contains(QLatin1Char('\r'))) // one-line statements have no break at all
        return AText;
    return AText.replace(kCrLf, QStringLiteral("\n"));
}

// Where the first character that is no blank stands in AText.
TqvPos FirstCharacter(const QString& AText) {
    TqvPos position{0, 1, 1};
    for (QChar c : AText) {
        if (!c.isSpace())
            break;
        ++position.pos;
        if (c == QLatin1Char('\n')) {
            ++position.line;
            position.col = 1;
        } else {
            ++position.col;
        }
    }
    return position;
}

} // namespace

QString qvSqlReadInput(const QString& AName) {
    const bool standardInput = AName == QLatin1String("-");
    const QString shownName = standardInput ? QStringLiteral("standard input") : AName;
    QFile file(standardInput ? QString() : AName);
    const bool opened =
        standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        throw EqvUsageError(
            qvFormat(QStringLiteral("cannot read %s: %s"), {shownName, file.errorString()}));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        throw EqvUsageError(qvFormat(QStringLiteral("%s is not UTF-8 text"), {shownName}));
    return text;
}

std::vector<TqvSqlStatement> qvSqlSplitStatements(const QString& AInput, bool AEachLine) {
    if (!AEachLine)
        return {{AInput, 1}};
    std::vector<TqvSqlStatement> statements;
    const QStringList lines = AInput.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            statements.push_back({line, int(i) + 1});
    }
    return statements;
}

TqvSqlRun::TqvSqlRun(const TqvSqlOptions& AOptions)
    : fOptions(AOptions)
    , fProvider(qvSqlCreateDialect(AOptions.Dialect))
    , fContext(std::make_unique<TqvBaseSQLContext>()) {
    fContext->SetSyntaxProvider(fProvider.get());
    // One statement a line is written on one line; the whole input as users see it.
    if (fOptions.EachLine)
        fBuilder = std::make_unique<TSQLBuilderFast>();
    else
        fBuilder = std::make_unique<TSQLBuilderPiped>();
    if (fOptions.Model)
        fModel = std::make_unique<TqvSqlModelRoad>(fProvider.get(), fOptions.MetadataFile);
}

TqvSqlRun::~TqvSqlRun() {
    fModel.reset();
    fContext.reset();
}

int TqvSqlRun::Execute(const std::vector<TqvSqlStatement>& AStatements, QTextStream& AOutput) {
    bool allParsed = true;
    for (const TqvSqlStatement& statement : AStatements) {
        TResult result;
        for (int round = 0; round < fOptions.Repeat; ++round)
            result = Process(statement);
        AOutput << result.Text << '\n';
        allParsed = allParsed && result.Parsed;
    }
    return allParsed ? 0 : 1;
}

TqvSqlRun::TResult TqvSqlRun::Process(const TqvSqlStatement& AStatement) {
    if (fModel)
        return ProcessThroughModel(AStatement);
    try {
        return {Render(Parse(AStatement.Text).get()), true};
    } catch (const EqvSQLError& E) {
        return {ErrorLine(E, AStatement.FirstLine), false};
    }
}

TqvSqlRun::TResult TqvSqlRun::ProcessThroughModel(const TqvSqlStatement& AStatement) {
    try {
        fModel->Load(AStatement.Text);
    } catch (const EqvSQLError& E) {
        return {ErrorLine(E, AStatement.FirstLine), false};
    }
    if (fModel->Asleep()) {
        const TqvPos first = FirstCharacter(AStatement.Text);
        return {qvFormat(QStringLiteral("ERROR %d:%d: not a SELECT statement: the query "
                                        "builder keeps it as text"),
                         {AStatement.FirstLine + first.line - 1, first.col}),
                false};
    }
    if (fOptions.Tree)
        return {qvSqlTreeText(fModel->ResultStatement()), true};
    return {WithLineFeeds(fModel->Text()), true};
}

// Every text goes straight to the dialect's statement entry, so that the tool shows
// what the dialect itself reads: the context's ParseSelect would first refuse a text
// that does not start like a query (a leading ";", for one) before the dialect sees it.
std::unique_ptr<TSQLSelectStatement> TqvSqlRun::Parse(const QString& AText) {
    TqvParseSession session(fProvider.get(), fContext.get(), AText);
    std::unique_ptr<TSQLSelectStatement> statement =
        session.Run(&TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect);
    if (!statement)
        throw EqvSQLError(qvAstMessage(kqvQBBadSelectStatement), session.BadToken(),
                          ekInvalidSelectStatement);
    return statement;
}

QString TqvSqlRun::Render(TSQLSelectStatement* AStatement) {
    if (fOptions.Tree)
        return qvSqlTreeText(AStatement);
    return WithLineFeeds(AStatement->SimpleSQL(fBuilder.get()));
}

// The position is the bad token's in the input; the message is the error's own,
// without the position it names, on one line.
QString TqvSqlRun::ErrorLine(const EqvSQLError& AError, int AFirstLine) {
    const EqvSQLError withoutPosition(AError.ErrorMessage(), AError.ErrorTokenValue());
    QString message = withoutPosition.Message();
    message.remove(kCrLf)
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return qvFormat(QStringLiteral("ERROR %d:%d: %s"),
                    {AFirstLine + AError.ErrorPos().line - 1, AError.ErrorPos().col, message});
}
