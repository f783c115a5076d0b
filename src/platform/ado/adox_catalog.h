#pragma once

#include <QList>
#include <QString>

#include <optional>

class TqvADOConnection;

// The catalog of a desktop database (MS Access) as its tables and procedures, read
// with the same ODBC catalog calls as the schema rowsets (through the MDB Tools ODBC
// driver for .mdb files). Each collection is read on first use.
class TqvADOXCatalog {
public:
    struct TqvTable {
        QString Name;
        // As the driver names the kind: "TABLE", "VIEW", "SYSTEM TABLE", "LINK" ...
        QString Type;
    };
    struct TqvProcedure {
        QString Name;
    };

    // Not owned; the connection must be open.
    explicit TqvADOXCatalog(TqvADOConnection* activeConnection);

    int TableCount();
    const TqvTable& Table(int index);
    // Raises EqvDatabaseError when the driver cannot list procedures.
    int ProcedureCount();
    const TqvProcedure& Procedure(int index);

private:
    const QList<TqvTable>& Tables();
    const QList<TqvProcedure>& Procedures();

    TqvADOConnection* fConnection;
    std::optional<QList<TqvTable>> fTables;
    std::optional<QList<TqvProcedure>> fProcedures;
};
