/*
 * Turns two schema rowsets of an open connection into lists of plain structs and serves them by
 * count and index. The public calls go through Tables() or Procedures(), which query the driver on
 * first use and keep the result, so a later change in the database does not show in the same
 * object.
 */
#include "platform/ado/adox_catalog.h"

#include "platform/ado/ado_connection.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

TqvADOXCatalog::TqvADOXCatalog(TqvADOConnection* activeConnection)
    : fConnection(activeConnection) {
    QV_ASSERT(activeConnection != nullptr);
}

int TqvADOXCatalog::TableCount() {
    return int(Tables().size());
}

const TqvADOXCatalog::TqvTable& TqvADOXCatalog::Table(int index) {
    // TableCount() loads the list when needed, so the check works on a fresh object; with 3
    // tables, 0 to 2 pass and 3 raises.
    if (index < 0 || index >= TableCount())
        throw EqvListError(qvFormat("Table index out of range (%d)", {index}));
    return Tables().at(index);
}

int TqvADOXCatalog::ProcedureCount() {
    return int(Procedures().size());
}

const TqvADOXCatalog::TqvProcedure& TqvADOXCatalog::Procedure(int index) {
    if (index < 0 || index >= ProcedureCount())
        throw EqvListError(qvFormat("Procedure index out of range (%d)", {index}));
    return Procedures().at(index);
}

const QList<TqvADOXCatalog::TqvTable>& TqvADOXCatalog::Tables() {
    if (!fTables) {
        QList<TqvTable> tables;
        const std::unique_ptr<TqvDataset> rowset = fConnection->OpenSchema(siTables);
        for (rowset->First(); !rowset->Eof(); rowset->Next())
            tables.append({rowset->FieldByName(QStringLiteral("TABLE_NAME"))->AsString(),
                           rowset->FieldByName(QStringLiteral("TABLE_TYPE"))->AsString()});
        // Stored only after the whole rowset was read: if reading raises, fTables stays unset and
        // the next call tries again. An empty list counts as read.
        fTables = std::move(tables);
    }
    return *fTables;
}

const QList<TqvADOXCatalog::TqvProcedure>& TqvADOXCatalog::Procedures() {
    if (!fProcedures) {
        QList<TqvProcedure> procedures;
        const std::unique_ptr<TqvDataset> rowset = fConnection->OpenSchema(siProcedures);
        for (rowset->First(); !rowset->Eof(); rowset->Next())
            procedures.append({rowset->FieldByName(QStringLiteral("PROCEDURE_NAME"))->AsString()});
        fProcedures = std::move(procedures);
    }
    return *fProcedures;
}
