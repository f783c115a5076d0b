/*
 * Gives the provider tests a fixture that parses SELECT texts through a context bound to the DB2
 * provider under test.
 */
#pragma once

#include "kit/dialect_test.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/db2/db2_syntax_provider.h"

#include <memory>

// A context bound to the DB2 provider.
class DB2ProviderTest : public TqvDialectTest<TqvDB2SyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
};
