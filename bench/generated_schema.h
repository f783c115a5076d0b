#pragma once

// A generated SQLite database for the schema-loading benchmarks: ATables tables of 20
// columns, each table but the first with a foreign key to the one before. It is built
// once in the temporary directory and kept for later runs.

#include "platform/ado/ado_connection.h"
#include "platform/ado/ado_query.h"

#include <QDir>
#include <QFile>
#include <QStringList>

inline constexpr int kGeneratedColumns = 20;

inline void ExecuteGeneratingStatement(TqvADOConnection& AConnection, const QString& ASQL) {
    TqvADOQuery query(&AConnection);
    query.SetParamCheck(false);
    query.SetSQL(ASQL);
    query.ExecSQL();
}

inline QString GeneratedTableDefinition(int AIndex) {
    QStringList columns{QStringLiteral("id integer primary key")};
    for (int c = 1; c < kGeneratedColumns - 1; ++c)
        columns << QStringLiteral("c%1 varchar(40)").arg(c);
    columns << (AIndex > 0 ? QStringLiteral("prev_id integer references t%1 (id)").arg(AIndex - 1)
                           : QStringLiteral("prev_id integer"));
    return QStringLiteral("create table t%1 (%2)").arg(AIndex).arg(columns.join(", "));
}

// The connection string of the generated database of ATables tables, built on first use.
inline QString GeneratedSchemaDatabase(int ATables) {
    const QString path = QDir::temp().filePath(
        QStringLiteral("quorvane_bench_%1x%2.db").arg(ATables).arg(kGeneratedColumns));
    const QString connectionString = QStringLiteral("Driver=SQLite3;Database=") + path;
    if (QFile::exists(path))
        return connectionString;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    {
        TqvADOConnection connection;
        connection.SetConnectionString(QStringLiteral("Driver=SQLite3;Database=") + building);
        connection.Open();
        ExecuteGeneratingStatement(connection, QStringLiteral("begin"));
        for (int i = 0; i < ATables; ++i)
            ExecuteGeneratingStatement(connection, GeneratedTableDefinition(i));
        ExecuteGeneratingStatement(connection, QStringLiteral("commit"));
    }
    QFile::rename(building, path);
    return connectionString;
}
