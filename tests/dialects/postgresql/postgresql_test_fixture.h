#pragma once

#include "kit/dialect_test.h"

#include "core/sql/engine/sql_error.h"
#include "dialects/postgresql/postgresql_nodes.h"
#include "dialects/postgresql/postgresql_parser.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"

#include <memory>

// A context bound to the PostgreSQL dialect.
class PostgreSQLTest : public TqvDialectTest<TqvPGSQLSyntaxProvider> {
protected:
    // The statement parsed; a test failure and null when the text does not parse.
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        try {
            return Context()->ParseSelect(AText);
        } catch (const EqvSQLError& E) {
            ADD_FAILURE() << AText.toStdString() << ": " << E.what();
            return nullptr;
        }
    }
    // Whether the text fails to parse as a statement.
    bool Fails(const QString& AText) {
        try {
            Context()->ParseSelect(AText);
            return false;
        } catch (const EqvSQLError&) {
            return true;
        }
    }
    // The one expression of "select <text>".
    std::unique_ptr<TSQLSelectStatement> fHolder;
    TSQLExpressionItem* Expression(const QString& AText);
    // The text printed by the context's expression builder.
    QString Printed(const QString& AText) {
        std::unique_ptr<TSQLSelectStatement> statement = Parse(AText);
        return statement ? Sql(statement.get()) : QString();
    }
};
