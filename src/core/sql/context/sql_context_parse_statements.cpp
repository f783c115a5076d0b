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

namespace {

constexpr TqvAstMessage kNotSelectStatement{"qvQBNotSelectStatement",
                                            "Not a SELECT SQL statement."};
constexpr TqvAstMessage kMustBeSimpleSelect{"qvQBSqlMustBeSimpleSelect",
                                            "SQL query must be single SELECT statement"};
constexpr TqvAstMessage kBadFromObjectExpression{"qvQBBadFromObjectExpression",
                                                 "Invalid FROM object expression"};
constexpr TqvAstMessage kUnexpectedTokenAt{"qvQBUnexpectedTokenAt",
                                           " Unexpected token \"%0:s\" at line %1:d, pos %2:d"};

using TWayCalc = void (TqvBaseParser::*)(TqvWayPointsList&);
template <class T>
using TBuild = T* (TqvBaseParser::*)();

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
        AErrors->append(qvAstMessage(kUnexpectedTokenAt, {bad->val, bad->pos.line, bad->pos.col}));
    }
    return result;
}

} // namespace

// ---- statement level ----

std::unique_ptr<TSQLSelectStatement> TqvBaseSQLContext::ParseSelect(const QString& AText) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    TqvToken* errorToken = nullptr;
    if (!IsSelectStatement(session.Scanner(), errorToken))
        throw EqvSQLError(qvAstMessage(kNotSelectStatement), errorToken, ekNotSelectStatement);
    return RunOrRaise(session, &TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect,
                      kqvQBBadSelectStatement, ekInvalidSelectStatement);
}

std::unique_ptr<TSQLSubSelectStatement> TqvBaseSQLContext::ParseSubQuery(const QString& AText) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    return RunOrRaise(session, &TqvBaseParser::ParseSubQueryWayCalc, &TqvBaseParser::ParseSubQuery,
                      kqvQBBadSelectStatement, ekInvalidSelectStatement);
}

std::unique_ptr<TSQLSubQuerySelectExpression>
TqvBaseSQLContext::ParseUnionSubQuery(const QString& AText) {
    std::unique_ptr<TSQLSubSelectStatement> statement = ParseSubQuery(AText);
    if (statement->WithClause || statement->Count() != 1 ||
        dynamic_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0)) == nullptr)
        throw EqvSQLError(qvAstMessage(kMustBeSimpleSelect), nullptr, ekNotASingleSelectStatement);
    std::unique_ptr<TSQLSubQuerySelectExpression> block(
        static_cast<TSQLSubQuerySelectExpression*>(statement->Extract(0).release()));
    if (!block->OrderBy && statement->OrderBy)
        block->OrderBy.reset(statement->OrderBy.release());
    return block;
}

// ---- expression level ----

std::unique_ptr<TSQLExpressionItem> TqvBaseSQLContext::ParseExpression(const QString& AText,
                                                                       QStringList* AErrors) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    return RunOrReport(session, &TqvBaseParser::ParseExpressionWayCalc,
                       &TqvBaseParser::ParseExpression, AErrors);
}

std::unique_ptr<TSQLExpressionsList> TqvBaseSQLContext::ParseExpressionsList(const QString& AText,
                                                                             QStringList* AErrors) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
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
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    return session.Run(&TqvBaseParser::ParseSelectItemWayCalc, &TqvBaseParser::ParseSelectItem);
}

std::unique_ptr<TSQLFromSource> TqvBaseSQLContext::ParseDatasource(const QString& AText) {
    TqvParseSession session(RequireSyntaxProvider(), this, AText);
    return RunOrRaise(session, &TqvBaseParser::ParseFromSourceWayCalc,
                      &TqvBaseParser::ParseFromSource, kBadFromObjectExpression);
}
