#pragma once

#include <QString>
#include <QStringList>

// SQL text with its named parameters (":name") replaced by ODBC markers ("?").
struct TqvParsedSQL {
    QString Text;
    QStringList Names; // one entry per marker, in order; a name used twice is listed twice
};

// Finds the ":name" parameters of SQL. Quoted strings ('...', "...", `...`),
// comments (-- to the line end, /* ... */) and the "::" cast are left as they are.
TqvParsedSQL qvParseSQLParams(const QString& sql);
