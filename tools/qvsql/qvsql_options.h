#pragma once

#include "platform/runtime/exceptions.h"

#include <QString>
#include <QStringList>

// What one run of qvsql is asked to do, as its command line says.
struct TqvSqlOptions {
    bool ListDialects = false;
    // A syntax provider's description (its ServerName); empty for the universal dialect.
    QString Dialect;
    bool EachLine = false;
    bool Tree = false;
    int Repeat = 1;
    // Every statement goes through the query-builder component and its model.
    bool Model = false;
    // An offline metadata XML file for the component's container; empty for none.
    QString MetadataFile;
    // A file name, or "-" for standard input.
    QString Input = QStringLiteral("-");
};

// A command line, dialect name or input that qvsql cannot run with; it exits with
// status 2 (with its synopsis when the command line itself is wrong).
class EqvUsageError : public EqvException {
    using EqvException::EqvException;
};

// Reads the arguments that follow the program name; EqvUsageError for a bad one.
TqvSqlOptions qvParseSqlOptions(const QStringList& AArguments);

// The synopsis printed after a usage error.
QString qvSqlUsage();
