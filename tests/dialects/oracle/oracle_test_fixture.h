#pragma once

#include "kit/dialect_test.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/oracle/oracle_syntax_provider.h"

#include <memory>

// A context bound to the Oracle dialect.
class OracleTest : public TqvDialectTest<TqvOracleSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The statement's first query block.
    static TSQLSubQuerySelectExpression* FirstSelect(TSQLSubSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery();
    }
};
