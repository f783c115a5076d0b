// The SQL context's parse entry points for statements, expressions, select items and
// FROM sources. Statement-level ones raise EqvSQLError at the furthest bad token;
// expression-level ones answer null and can collect a message.

#include "core/sql/context/sql_context.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/parse_session.h"
#include "core/sql/engine/sql_error.h"

#include <QMutexLocker>

#include <optional>

namespace {

constexpr TqvAstMessage kNotSelectStatement{"qvQBNotSelectStatement",
                                            "Not a SELECT SQL statement."};
constexpr TqvAstMessage kMustBeSimpleSelect{"qvQBSqlMustBeSimpleSelect",
                                            "SQL query must be single SELECT statement"};
constexpr TqvAstMessage kBadFromObjectExpression{"qvQBBadFromObjectExpression",
                                                 "Invalid FROM object expression"};
constexpr TqvAstMessage kUnexpectedTokenAtMessage{
    "qvQBUnexpectedTokenAt", " Unexpected token \"%0:s\" at line %1:d, pos %2:d"};

using TWayCalc = void (TqvBaseParser::*)(TqvWayPointsList&);
template <class T>
using TBuild = std::unique_ptr<T> (TqvBaseParser::*)();

// Drives the pair; a failure raises AMessage at the bad token.
template <class T>
std::unique_ptr<T> RunOrRaise(TqvParseSession& ASession, TWayCalc AWayCalc, TBuild<T> ABuild,
                              const TqvAstMessage& AMessage,
                              TqvParseErrorKind AKind = ekNotSelectStatement) {
    std::unique_ptr<T> result = ASession.Run(AWayCalc, ABuild);
    if (!result)
        throw EqvSQLError(qvAstMessage(AMessage), ASession.BadToken(), AKind);
    return result;
}

// Drives the pair; a failure adds one line naming the bad token to AErrors, if given.
template <class T>
std::unique_ptr<T> RunOrReport(TqvParseSession& ASession, TWayCalc AWayCalc, TBuild<T> ABuild,
                               QStringList* AErrors) {
    std::unique_ptr<T> result = ASession.Run(AWayCalc, ABuild);
    if (!result && AErrors != nullptr) {
        const TqvToken* bad = ASession.BadToken();
        AErrors->append(
            qvAstMessage(kUnexpectedTokenAtMessage, {bad->val, bad->pos.line, bad->pos.col}));
    }
    return result;
}

} // namespace

// ---- the reused scanner and parser ----

// Making a scanner and a parser, and growing their token and way storage again, cost
// a short statement as much as reading it; a context's parses run one after another,
// so they share one pair. A parse that finds the pair taken runs a pair of its own.
class TqvBaseSQLContext::TStatementSession {
public:
    TStatementSession(TqvBaseSQLContext& AContext, const QString& AText)
        : fContext(AContext) {
        TqvBaseSyntaxProvider* provider = AContext.RequireSyntaxProvider();
        if (Borrow(provider))
            fSession.emplace(AContext.fStatementScanner.get(), AContext.fStatementParser.get(),
                             AText);
        else
            fSession.emplace(provider, &AContext, AText);
    }
    TStatementSession(const TStatementSession&) = delete;
    TStatementSession& operator=(const TStatementSession&) = delete;
    ~TStatementSession() {
        if (!fBorrowed)
            return;
        // The parser keeps the winning way until its next parse: let it go now.
        fContext.fStatementParser->ForgetWay();
        QMutexLocker lock(&fContext.fStatementParserLock);
        fContext.fStatementParserBusy = false;
        if (fContext.fStatementParserStale) {
            fContext.fStatementParserStale = false;
            fContext.fStatementParser.reset();
            fContext.fStatementScanner.reset();
        }
    }

    TqvParseSession& operator*() { return *fSession; }

private:
    bool Borrow(TqvBaseSyntaxProvider* AProvider) {
        QMutexLocker lock(&fContext.fStatementParserLock);
        if (fContext.fStatementParserBusy)
            return false;
        if (!fContext.fStatementParser) {
            fContext.fStatementScanner = AProvider->CreateScanner();
            fContext.fStatementParser =
                AProvider->CreateParser(fContext.fStatementScanner.get(), &fContext);
        }
        fContext.fStatementParserBusy = true;
        fBorrowed = true;
        return true;
    }

    TqvBaseSQLContext& fContext;
    bool fBorrowed = false;
    std::optional<TqvParseSession> fSession;
};

// ---- statement level ----

std::unique_ptr<TSQLSelectStatement> TqvBaseSQLContext::ParseSelect(const QString& AText) {
    TStatementSession reused(*this, AText);
    TqvParseSession& session = *reused;
    // The parse reads every token: reading them in one go costs less than the
    // stretches it would ask for one after another.
    session.Scanner()->Count();
    TqvToken* errorToken = nullptr;
    if (!IsSelectStatement(session.Scanner(), errorToken))
        throw EqvSQLError(qvAstMessage(kNotSelectStatement), errorToken, ekNotSelectStatement);
    return RunOrRaise(session, &TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect,
                      kqvQBBadSelectStatement, ekInvalidSelectStatement);
}

std::unique_ptr<TSQLSubSelectStatement> TqvBaseSQLContext::ParseSubQuery(const QString& AText) {
    TStatementSession reused(*this, AText);
    TqvParseSession& session = *reused;
    return RunOrRaise(session, &TqvBaseParser::ParseSubQueryWayCalc, &TqvBaseParser::ParseSubQuery,
                      kqvQBBadSelectStatement, ekInvalidSelectStatement);
}

std::unique_ptr<TSQLSubQuerySelectExpression>
TqvBaseSQLContext::ParseUnionSubQuery(const QString& AText) {
    std::unique_ptr<TSQLSubSelectStatement> statement = ParseSubQuery(AText);
    if (statement->WithClause() || statement->Count() != 1 ||
        dynamic_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0)) == nullptr)
        throw EqvSQLError(qvAstMessage(kMustBeSimpleSelect), nullptr, ekNotASingleSelectStatement);
    std::unique_ptr<TSQLSubQuerySelectExpression> block(
        static_cast<TSQLSubQuerySelectExpression*>(statement->Extract(0).release()));
    if (!block->OrderBy() && statement->OrderBy())
        block->SetOrderBy(statement->ExtractOrderBy());
    return block;
}

// ---- expression level ----

std::unique_ptr<TSQLExpressionItem> TqvBaseSQLContext::ParseExpression(const QString& AText,
                                                                       QStringList* AErrors) {
    TStatementSession reused(*this, AText);
    TqvParseSession& session = *reused;
    return RunOrReport(session, &TqvBaseParser::ParseExpressionWayCalc,
                       &TqvBaseParser::ParseExpression, AErrors);
}

std::unique_ptr<TSQLExpressionsList> TqvBaseSQLContext::ParseExpressionsList(const QString& AText,
                                                                             QStringList* AErrors) {
    TStatementSession reused(*this, AText);
    TqvParseSession& session = *reused;
    return RunOrReport(session, &TqvBaseParser::ParseExpressionsListWayCalc,
                       &TqvBaseParser::ParseExpressionsList, AErrors);
}

std::unique_ptr<TSQLExpressionItem>
TqvBaseSQLContext::ParseLogicalExpression(const QString& AText, bool AStrict,
                                          bool AAllowBooleanConstants, QStringList* AErrors) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    session.Parser()->SetStrictLogicalExpressions(AStrict);
    session.Parser()->SetAllowBooleanConstants(AAllowBooleanConstants);
    return RunOrReport(session, &TqvBaseParser::ParseLogicalExpressionWayCalc,
                       &TqvBaseParser::ParseLogicalExpression, AErrors);
}

std::unique_ptr<TSQLSelectItem> TqvBaseSQLContext::ParseSelectItem(const QString& AText) {
    TStatementSession reused(*this, AText);
    TqvParseSession& session = *reused;
    return session.Run(&TqvBaseParser::ParseSelectItemWayCalc, &TqvBaseParser::ParseSelectItem);
}

std::unique_ptr<TSQLFromSource> TqvBaseSQLContext::ParseDatasource(const QString& AText) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    return RunOrRaise(session, &TqvBaseParser::ParseFromSourceWayCalc,
                      &TqvBaseParser::ParseFromSource, kBadFromObjectExpression);
}
