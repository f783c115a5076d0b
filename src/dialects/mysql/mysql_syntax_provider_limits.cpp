// Row limits of MySQL in LIMIT form, and whether a query has an INTO clause.

#include "dialects/mysql/mysql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "dialects/mysql/mysql_nodes.h"
#include "dialects/mysql/mysql_parser.h"
#include "dialects/mysql/mysql_profile.h"
#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_tokens.h"
#include "dialects/mysql/mysql_version.h"

#include <QDateTime>

// ---- row limits and INTO ----

TSQLSubQuerySelectExpression*
TqvMYSQLSyntaxProvider::SingleQueryBlock(const TSQLSubSelectStatement* AQuery) {
    // A union of two query blocks has a count of 2 and gives null, as does an empty or null
    // statement: there is no single block whose LIMIT could be read or replaced.
    if (!AQuery || AQuery->Count() != 1)
        return nullptr;
    return qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0));
}

bool TqvMYSQLSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                            QString& ALimitCount) const {
    // Cleared first, so that a false result leaves both strings empty instead of holding a
    // caller's old values.
    ALimitOffset.clear();
    ALimitCount.clear();
    TSQLSubQuerySelectExpression* select = SingleQueryBlock(AQuery);
    const auto* mysql =
        select ? select->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>() : nullptr;
    // False means that no LIMIT was found, either because there is no single query block or
    // because that block has none.
    if (!mysql || !mysql->Limit())
        return false;
    TSQLBuilder* builder = AQuery->SQLContext()->SQLBuilderExpression();
    // Count and offset are tested separately, so a true result may still leave one of them empty:
    // LIMIT 10 gives the count 10 and no offset.
    if (mysql->Limit()->Limit())
        ALimitCount = mysql->Limit()->Limit()->SimpleSQL(builder);
    if (const auto* offsetLimit = qvAstCast<TSQLOffsetLimit>(mysql->Limit()))
        if (offsetLimit->Offset())
            ALimitOffset = offsetLimit->Offset()->SimpleSQL(builder);
    return true;
}

std::unique_ptr<TSQLSubSelectStatement> TqvMYSQLSyntaxProvider::TransformQueryLimits(
    TSQLSubSelectStatement* AQuery, const QString& ALimitOffset, const QString& ALimitCount) {
    // Null tells the caller that the limits could not be applied to this query; nothing has been
    // changed.
    if (!SingleQueryBlock(AQuery))
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    // The work is done on a clone that the caller will own, so AQuery keeps its own limit.
    std::unique_ptr<TSQLSubSelectStatement> clone(
        static_cast<TSQLSubSelectStatement*>(AQuery->Clone(context).release()));
    clone->RestoreColumnPrefixRecursive(true);
    auto& mysql =
        *SingleQueryBlock(clone.get())->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>();
    // The old limit goes in every case. An empty ALimitCount therefore yields a query without
    // LIMIT, even if an offset is given, since MySQL has no OFFSET without a row count.
    mysql.SetLimit(nullptr);
    if (!ALimitCount.isEmpty()) {
        std::unique_ptr<TSQLLimit> limit;
        if (ALimitOffset.isEmpty()) {
            limit = TSQLLimit::Create(context);
        } else {
            std::unique_ptr<TSQLLimitOffset> limitOffset = TSQLLimitOffset::Create(context);
            limitOffset->SetOffset(context->ParseExpression(ALimitOffset));
            // Moved into the common pointer so that the count is set in one place for both forms;
            // count 10 with offset 20 fills both parts of this node.
            limit = std::move(limitOffset);
        }
        limit->SetLimit(context->ParseExpression(ALimitCount));
        mysql.SetLimit(std::move(limit));
    }
    // Runs after the new limit is attached, so that the pass covers the finished tree.
    clone->PrepareAndFixupRecursive();
    return clone;
}

bool TqvMYSQLSyntaxProvider::IsUnionSubQueryWithInto(const TSQLSubQuerySelectExpression* ASelect) {
    // A null block is accepted and counts as having no INTO, so the caller below can pass on the
    // first block untested.
    const auto* mysql =
        ASelect ? ASelect->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>() : nullptr;
    return mysql && mysql->IntoFile();
}

bool TqvMYSQLSyntaxProvider::IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const {
    if (!AQuery)
        return false;
    // The base's own test comes first; the INTO kept in the MySQL extender is looked up only on
    // the first block of the union.
    return TqvBaseSyntaxProvider::IsQueryWithIntoClause(AQuery) ||
           IsUnionSubQueryWithInto(AQuery->FirstUnionSubQuery());
}
