#pragma once

#include "platform/data/field.h"
#include "platform/odbc/odbc_handle.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

class TqvParams;

// One ODBC statement on a connection: runs SQL with bound parameters or a catalog
// function, describes the result columns and reads rows one at a time. Errors
// raise EqvDatabaseError whose message is the driver's diagnostics.
class TqvODBCStatement {
public:
    explicit TqvODBCStatement(SQLHDBC connection);
    ~TqvODBCStatement();
    TqvODBCStatement(const TqvODBCStatement&) = delete;
    TqvODBCStatement& operator=(const TqvODBCStatement&) = delete;

    SQLHSTMT Handle() const noexcept { return fHandle.Get(); }

    void SetQueryTimeout(int seconds);
    void Prepare(const QString& sql);
    // Binds Params, in order, to the statement's parameter markers as inputs. The
    // values are copied: Params may change afterwards.
    void BindParameters(const TqvParams& params);
    void Execute();
    void ExecDirect(const QString& sql);
    // Asks a running call on another thread to stop.
    void Cancel();
    void CloseCursor();

    int ResultColumnCount();
    // The result's columns; also makes Fetch read values of the right kinds.
    QList<TqvFieldDef> DescribeColumns();
    // The ODBC SQL types of the columns DescribeColumns described, in order.
    QList<SQLSMALLINT> ColumnSQLTypes() const;
    // Moves to the next row and reads its values; false after the last row.
    bool Fetch();
    const QVariantList& Row() const noexcept { return fRow; }
    qint64 RowCount();

    // The catalog functions; a null QString leaves that argument out (NULL). A statement
    // may run them one after the other; each closes the result before.
    void Tables(const QString& catalog, const QString& schema, const QString& table,
                const QString& types);
    void Columns(const QString& catalog, const QString& schema, const QString& table);
    void PrimaryKeys(const QString& catalog, const QString& schema, const QString& table);
    void ForeignKeys(const QString& pkCatalog, const QString& pkSchema, const QString& pkTable,
                     const QString& fkCatalog, const QString& fkSchema, const QString& fkTable);
    void Procedures(const QString& catalog, const QString& schema, const QString& name);

private:
    struct TqvColumn {
        SQLSMALLINT SQLType;
        bool IsUnsigned;
        int Scale;
    };
    struct TqvBoundValue;

    enum TqvCatalogCall { ccNone, ccTables, ccColumns, ccPrimaryKeys, ccForeignKeys, ccProcedures };
    void StartCatalogCall(TqvCatalogCall call);
    void Check(SQLRETURN rc) const;
    void BindParameter(SQLUSMALLINT number, const QVariant& value);
    QVariant ReadValue(SQLUSMALLINT number, const TqvColumn& column);
    QVariant ReadText(SQLUSMALLINT number);
    QVariant ReadBytes(SQLUSMALLINT number);
    template <typename T>
    bool ReadFixed(SQLUSMALLINT number, SQLSMALLINT cType, T& value);

    TqvODBCHandle fHandle;
    std::vector<TqvColumn> fColumns;
    bool fColumnsKnown = false;
    TqvCatalogCall fCatalogCall = ccNone;
    QVariantList fRow;
    std::vector<std::unique_ptr<TqvBoundValue>> fBound;
};
