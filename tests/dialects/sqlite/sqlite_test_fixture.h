#pragma once

#include "kit/dialect_test.h"

#include "dialects/sqlite/sqlite_nodes.h"
#include "dialects/sqlite/sqlite_parser.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "qt_print.h"

#include <memory>

// A context bound to the SQLite dialect.
class SQLiteTest : public TqvDialectTest<TqvSQLiteSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The statement as the context's expression builder writes it.
    QString RoundTrip(const QString& AText) { return Sql(Parse(AText).get()); }
    // The condition of "SELECT 1 FROM t WHERE <text>".
    TSQLExpressionItem* Where(TSQLSelectStatement& AStatement) {
        return qvAstCast<TSQLSubQuerySelectExpression>(AStatement.GetItems(0))->Where();
    }
    // The extender's LIMIT of a statement.
    static TSQLLimit* LimitOf(const TSQLSubSelectStatement& AStatement) {
        return AStatement.ExtenderAs<TSQLtSubSelectStatementExtender>()->Limit();
    }
};
