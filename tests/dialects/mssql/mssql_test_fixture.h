#pragma once

#include "kit/dialect_test.h"

#include "core/sql/engine/sql_error.h"
#include "dialects/mssql/mssql_parser.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "qt_print.h"

#include <memory>

// A context bound to the SQL Server dialect.
class MSSQLTest : public TqvDialectTest<TqvMSSQLSyntaxProvider> {
protected:
    // The text as a SELECT statement at the provider's version; null when it does not
    // parse, with the error's token, line and column in AFailure when given.
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText, QString* AFailure = nullptr) {
        try {
            return Context()->ParseSelect(AText);
        } catch (const EqvSQLError& E) {
            if (AFailure)
                *AFailure = QStringLiteral("%1 @ %2:%3")
                                .arg(E.ErrorTokenValue())
                                .arg(E.ErrorPos().line)
                                .arg(E.ErrorPos().col);
            return nullptr;
        }
    }
    // The same at a concrete version.
    std::unique_ptr<TSQLSelectStatement>
    ParseAt(TqvQBServerVersionMSSQL AVersion, const QString& AText, QString* AFailure = nullptr) {
        Provider()->SetServerVersion(AVersion);
        return Parse(AText, AFailure);
    }
    // The statement's SQL, parsed and written once more: the same text when printing
    // loses nothing.
    QString Reprinted(const QString& AText) {
        const std::unique_ptr<TSQLSelectStatement> first = Parse(AText);
        if (!first)
            return QStringLiteral("<no parse>");
        const std::unique_ptr<TSQLSelectStatement> second = Parse(Sql(first.get()));
        return second ? Sql(second.get())
                      : QStringLiteral("<no reparse of %1>").arg(Sql(first.get()));
    }
};
