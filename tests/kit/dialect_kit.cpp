#include "kit/dialect_kit.h"

#include "kit/dialect_session.h"
#include "kit/kit_application.h"
#include "kit/kit_print_settings.h"

#include "qvsql_model.h"
#include "tree_printer.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/sql_error.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>
#include <ostream>

namespace {

using TqvKitCheck = void (*)(const TqvDialectKit&, const TqvDialectSession&);

QString DataPath(const TqvDialectKit& AKit, const QString& AFile) {
    return QDir::cleanPath(QDir(AKit.DataFolder).filePath(AFile));
}

// The statement parsed; null after a failure, which is reported.
std::unique_ptr<TSQLSelectStatement> Parsed(const TqvDialectSession& ASession,
                                            const QString& AText) {
    QString failure;
    std::unique_ptr<TSQLSelectStatement> statement = ASession.ParseStatement(AText, &failure);
    if (!statement)
        ADD_FAILURE() << "does not parse: " << AText.toStdString() << ": " << failure.toStdString();
    return statement;
}

// The statement parsed and written; empty after a failure, which is reported.
QString Print(const TqvDialectSession& ASession, const QString& AText, TSQLBuilder* ABuilder) {
    const std::unique_ptr<TSQLSelectStatement> statement = Parsed(ASession, AText);
    return statement ? statement->SimpleSQL(ABuilder) : QString();
}

// Writing a parsed statement and parsing the text again gives the same text.
void ExpectStable(const TqvDialectSession& ASession, const QString& AText, TSQLBuilder* ABuilder) {
    SCOPED_TRACE(AText.toStdString());
    const QString once = Print(ASession, AText, ABuilder);
    if (once.isEmpty())
        return;
    EXPECT_EQ(Print(ASession, once, ABuilder), once);
}

QStringList ReadCorpus(const TqvDialectKit& AKit) {
    const QString path = DataPath(AKit, AKit.Corpus);
    QStringList statements = qvKitReadStatements(path);
    if (statements.isEmpty())
        ADD_FAILURE() << "no statements in " << path.toStdString();
    return statements;
}

void CheckCorpusRoundTrips(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    TSQLBuilderPiped piped;
    for (const QString& statement : ReadCorpus(AKit)) {
        ExpectStable(ASession, statement, ASession.Context()->SQLBuilderExpression());
        ExpectStable(ASession, statement, &piped);
    }
}

// What reading a text as a statement gives: the decisions and the text written, or the
// token where it failed.
struct TqvReading {
    bool Parsed = false;
    QString Decisions;
    QString Sql;
    int BadToken = -1;

    bool operator==(const TqvReading&) const = default;
};

std::ostream& operator<<(std::ostream& AOut, const TqvReading& AReading) {
    if (!AReading.Parsed)
        return AOut << "fails at token " << AReading.BadToken;
    return AOut << "decisions " << AReading.Decisions.toStdString() << " writing "
                << AReading.Sql.toStdString();
}

// A single pass that records its decisions, one that does not (as parsing does outside
// the checks), and the two passes.
enum class TqvReadingWay { OnePass, OnePassCounting, TwoPasses };

TqvReading Read(const TqvDialectSession& ASession, const QString& AText, TqvReadingWay AWay) {
    std::unique_ptr<TqvBaseScanner> scanner = ASession.Provider()->CreateScanner();
    scanner->Init(AText);
    std::unique_ptr<TqvBaseParser> parser =
        ASession.Provider()->CreateParser(scanner.get(), ASession.Context());
    TqvBaseParser* const p = parser.get();
    p->SetOnePassAllowed(AWay != TqvReadingWay::TwoPasses);
    p->SetRecordDecisions(AWay != TqvReadingWay::OnePassCounting);
    const std::unique_ptr<TSQLSelectStatement> statement =
        p->RunInOnePass([&](TqvWayPointsList& AWays) { p->ParseSelectWayCalc(AWays); },
                        [&] { return p->ParseSelect(); });
    TqvReading reading;
    if (!statement) {
        reading.BadToken = p->BadToken();
        return reading;
    }
    reading.Parsed = true;
    if (p->RecordsDecisions())
        for (int decision : p->Decisions())
            reading.Decisions += QString::number(decision) + QLatin1Char(' ');
    reading.Sql = ASession.Sql(statement.get());
    return reading;
}

// The single pass, which decides where the next tokens settle a choice and otherwise asks
// the lookahead, reads every corpus statement and every cut of it at a blank as the two
// passes do: the same decisions, the same tree, or a failure at the same token.
void CheckOnePass(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    for (const QString& statement : ReadCorpus(AKit)) {
        for (qsizetype cut = statement.indexOf(QLatin1Char(' ')); cut >= 0;
             cut = statement.indexOf(QLatin1Char(' '), cut + 1)) {
            const QString text = statement.left(cut);
            EXPECT_EQ(Read(ASession, text, TqvReadingWay::OnePass),
                      Read(ASession, text, TqvReadingWay::TwoPasses))
                << text.toStdString();
        }
        TqvReading onePass = Read(ASession, statement, TqvReadingWay::OnePass);
        EXPECT_EQ(onePass, Read(ASession, statement, TqvReadingWay::TwoPasses))
            << statement.toStdString();
        // a pass that records nothing reads the same (where it cannot decide, the two passes
        // read the text again)
        onePass.Decisions.clear();
        EXPECT_EQ(Read(ASession, statement, TqvReadingWay::OnePassCounting), onePass)
            << statement.toStdString();
    }
}

// One pass: a fresh component on the dialect, working offline, loads the text into its
// model, and the plain-text builder at its default options writes it back. Nothing when
// the text does not parse; the text itself when the component keeps it as text.
std::optional<QString> ModelPass(TqvBaseSyntaxProvider* AProvider, const QString& AText,
                                 bool* AAsleep = nullptr) {
    TqvSqlModelRoad road(AProvider, QString());
    try {
        road.Load(AText);
    } catch (const EqvSQLError&) {
        return std::nullopt;
    }
    if (AAsleep != nullptr)
        *AAsleep = road.Asleep();
    return road.Asleep() ? AText : road.Text();
}

// Text the model wrote once comes back unchanged from the model: no clause is lost or
// reworded by a second or a third load.
void CheckCorpusInModel(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    qvKitEnsureApplication();
    for (const QString& statement : ReadCorpus(AKit)) {
        SCOPED_TRACE(statement.toStdString());
        bool asleep = false;
        const std::optional<QString> first = ModelPass(ASession.Provider(), statement, &asleep);
        ASSERT_TRUE(first) << "the component rejects a corpus statement";
        // Text that does not start as a query never reaches the model.
        EXPECT_EQ(asleep, !ASession.IsQuery(statement));
        if (asleep)
            continue;
        const std::optional<QString> second = ModelPass(ASession.Provider(), *first);
        ASSERT_TRUE(second) << "the model wrote text it cannot read: " << first->toStdString();
        const std::optional<QString> third = ModelPass(ASession.Provider(), *second);
        ASSERT_TRUE(third) << "the model wrote text it cannot read: " << second->toStdString();
        EXPECT_EQ(second->toStdString(), first->toStdString());
        EXPECT_EQ(third->toStdString(), second->toStdString());
    }
}

// Texts that parse only up to a point fail at the first significant token after the
// furthest one any reading reached.
void CheckFailures(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    const QString path = DataPath(AKit, AKit.Failures);
    const std::vector<TqvKitFailure> failures = qvKitReadFailures(path);
    ASSERT_FALSE(failures.empty()) << "no failures in " << path.toStdString();
    for (const TqvKitFailure& failure : failures) {
        SCOPED_TRACE(path.toStdString() + ':' + std::to_string(failure.SourceLine) + ": " +
                     failure.Text.toStdString());
        try {
            ASession.Context()->ParseSelect(failure.Text);
            ADD_FAILURE() << "no error";
        } catch (const EqvSQLError& E) {
            EXPECT_EQ(E.ErrorKind(), ekInvalidSelectStatement);
            EXPECT_EQ(E.ErrorMessage(), "Invalid SELECT statement.");
            EXPECT_EQ(E.ErrorTokenValue(), failure.Token);
            EXPECT_EQ(E.ErrorPos().line, failure.Line);
            EXPECT_EQ(E.ErrorPos().col, failure.Column);
        }
    }
}

// The statements as one builder writes them, each after its "== <setting> <index>" line,
// with LF line breaks.
QString Printed(const TqvDialectSession& ASession, const QStringList& AStatements,
                TSQLBuilder* ABuilder, const char* ASettingName) {
    QString text;
    int index = 0;
    for (const QString& statement : AStatements) {
        const std::unique_ptr<TSQLSelectStatement> tree = Parsed(ASession, statement);
        if (!tree)
            continue;
        text += QStringLiteral("== %1 %2\n").arg(QString::fromUtf8(ASettingName)).arg(index++);
        text += tree->SimpleSQL(ABuilder).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text += QLatin1Char('\n');
    }
    return text;
}

// Every setting of the builders writes the text it has always written.
void CheckGoldenPrint(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    const QStringList statements = qvKitReadStatements(DataPath(AKit, AKit.PrintStatements));
    ASSERT_FALSE(statements.isEmpty()) << "no print statements";
    QString printed =
        Printed(ASession, statements, ASession.Context()->SQLBuilderExpression(), "fast");
    for (const TqvKitPrintSetting& setting : qvKitPrintSettings()) {
        TSQLBuilderPiped builder;
        setting.Setup(builder);
        printed += Printed(ASession, statements, &builder, setting.Name);
    }
    const QStringList expected =
        qvKitReadText(DataPath(AKit, AKit.GoldenPrint)).split(QStringLiteral("== "));
    const QStringList actual = printed.split(QStringLiteral("== "));
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]);
}

void CheckTrees(const TqvDialectKit& AKit, const TqvDialectSession& ASession) {
    const QString path = DataPath(AKit, AKit.Trees);
    const std::vector<TqvKitTree> trees = qvKitReadTrees(path);
    ASSERT_FALSE(trees.empty()) << "no trees in " << path.toStdString();
    for (const TqvKitTree& tree : trees) {
        SCOPED_TRACE(tree.Statement.toStdString());
        const std::unique_ptr<TSQLSelectStatement> statement = Parsed(ASession, tree.Statement);
        if (statement) {
            EXPECT_EQ(qvSqlTreeText(statement.get()), tree.Dump);
        }
    }
}

// One of the kit's cases on a fresh session of the dialect.
class TqvKitTest : public ::testing::Test {
public:
    TqvKitTest(std::shared_ptr<const TqvDialectKit> AKit, TqvKitCheck ACheck)
        : fKit(std::move(AKit))
        , fCheck(ACheck) {}

    void TestBody() override {
        const TqvDialectSession session(fKit->MakeProvider());
        fCheck(*fKit, session);
    }

private:
    std::shared_ptr<const TqvDialectKit> fKit;
    TqvKitCheck fCheck;
};

struct TqvKitCase {
    const char* Name;
    QString TqvDialectKit::*File;
    TqvKitCheck Check;
};

const TqvKitCase kCases[] = {
    {"CorpusRoundTrips", &TqvDialectKit::Corpus, &CheckCorpusRoundTrips},
    {"CorpusIsStableInTheModel", &TqvDialectKit::Corpus, &CheckCorpusInModel},
    {"OnePassReadsAsTwoPasses", &TqvDialectKit::Corpus, &CheckOnePass},
    {"FailuresStopAtTheirToken", &TqvDialectKit::Failures, &CheckFailures},
    {"PrintSettingsWriteTheGoldenText", &TqvDialectKit::GoldenPrint, &CheckGoldenPrint},
    {"TreesAreAsDumped", &TqvDialectKit::Trees, &CheckTrees},
};

} // namespace

bool qvRegisterDialectKit(const TqvDialectKit& AKit) {
    qvKitFreeApplicationAfterTests();
    const auto kit = std::make_shared<const TqvDialectKit>(AKit);
    const std::string suite = (AKit.Name + QStringLiteral("Kit")).toStdString();
    for (const TqvKitCase& test : kCases) {
        const std::string file = DataPath(AKit, AKit.*test.File).toStdString();
        ::testing::RegisterTest(
            suite.c_str(), test.Name, nullptr, nullptr, file.c_str(), 1,
            [kit, check = test.Check]() -> TqvKitTest* { return new TqvKitTest(kit, check); });
    }
    return true;
}
