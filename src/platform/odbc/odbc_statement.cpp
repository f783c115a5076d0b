/*
 * Runs SQL and catalog functions on one ODBC statement handle and turns the rows into QVariants.
 * SQL goes in through Prepare, BindParameters and Execute, or through ExecDirect. Fetch then
 * describes the columns if that is still to be done, moves the cursor and reads the row column by
 * column, choosing C types from the description. That description is shared state: fColumnsKnown
 * says whether fColumns fits the current result, and a call that starts a new result has to clear
 * or re-judge it. Bound values live in fBound, because the driver reads them at Execute, not when
 * they are bound.
 */
#include "platform/odbc/odbc_statement.h"

#include "platform/data/database_error.h"
#include "platform/data/params.h"
#include "platform/odbc/odbc_text.h"
#include "platform/odbc/odbc_types.h"
#include "platform/runtime/format.h"

#include <QDateTime>

// A parameter value kept alive, at a fixed address, until the statement runs.
struct TqvODBCStatement::TqvBoundValue {
    // One of the fields from Text to Timestamp holds the value, chosen by type in BindParameter;
    // for a null parameter they keep their defaults.
    QString Text;
    QByteArray Bytes;
    qint64 Integer = 0;
    double Float = 0;
    unsigned char Bit = 0;
    SQL_DATE_STRUCT Date{};
    SQL_TIME_STRUCT Time{};
    SQL_TIMESTAMP_STRUCT Timestamp{};
    // Also read at execution: SQL_NULL_DATA for null, the length in bytes for text and binary. It
    // stays 0 for the fixed-size types, whose length follows from the C type.
    SQLLEN Indicator = 0;
};

namespace {

// A null QString becomes a null pointer and an empty one an empty string. Catalog functions tell
// the two apart, so a test with isEmpty() would change what they search for.
SQLWCHAR* OptionalArg(const QString& value) {
    return value.isNull() ? nullptr : qvSQLW(value);
}

// Counts UTF-16 units, not bytes, as the wide catalog functions expect.
SQLSMALLINT OptionalLength(const QString& value) {
    return value.isNull() ? 0 : SQLSMALLINT(value.size());
}

} // namespace

TqvODBCStatement::TqvODBCStatement(SQLHDBC connection)
    : fHandle(SQL_HANDLE_STMT, connection) {}

// The result is not checked, since a destructor must not throw.
TqvODBCStatement::~TqvODBCStatement() {
    SQLFreeStmt(Handle(), SQL_CLOSE);
}

// SQL_NO_DATA passes as success: SQLExecute and SQLExecDirectW may return it for an UPDATE or
// DELETE that touches no rows. Fetch, ReadText and ReadBytes therefore test for it before they
// call this.
void TqvODBCStatement::Check(SQLRETURN rc) const {
    if (!qvODBCSucceeded(rc) && rc != SQL_NO_DATA) {
        // The diagnostics say what went wrong; they need no prefix of ours.
        const auto records = qvODBCDiagnostics(fHandle.Type(), fHandle.Get());
        QString text = qvODBCDiagnosticText(records);
        if (text.isEmpty())
            text = QStringLiteral("The statement failed; the driver gave no diagnostic");
        throw EqvDatabaseError(text, records.isEmpty() ? QString() : records.first().SQLState,
                               records.isEmpty() ? 0 : records.first().NativeError);
    }
}

// Negative values are raised to 0, which in ODBC means no time limit. The number itself travels in
// the pointer argument, hence the casts.
void TqvODBCStatement::SetQueryTimeout(int seconds) {
    // Drivers that cannot time out report an option change; that is no error.
    SQLSetStmtAttr(Handle(), SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(seconds, 0))), 0);
}

void TqvODBCStatement::Prepare(const QString& sql) {
    // The new text may give other columns, so the old description no longer counts.
    fColumnsKnown = false;
    Check(SQLPrepareW(Handle(), qvSQLW(sql), SQLINTEGER(sql.size())));
}

void TqvODBCStatement::BindParameters(const TqvParams& params) {
    // The driver lets go of the old addresses before fBound frees the memory behind them; the
    // other order would leave it with dangling pointers.
    SQLFreeStmt(Handle(), SQL_RESET_PARAMS);
    fBound.clear();
    for (int i = 0; i < params.Count(); ++i) {
        const TqvParam* param = params.Items(i);
        // ptUnknown counts as input, so a parameter without a set direction can be bound. The test
        // runs inside the loop: if the third parameter raises, the first two are already bound.
        if (param->ParamType() != ptUnknown && param->ParamType() != ptInput)
            throw EqvDatabaseError(
                qvFormat("Parameter '%s' is not an input parameter; only inputs can be bound",
                         {param->Name()}));
        // ODBC numbers markers from 1, so item 0 goes to marker 1.
        BindParameter(SQLUSMALLINT(i + 1), param->Value());
    }
}

// Picks a C type, an SQL type and a buffer by the QVariant's type, then gives the driver the
// addresses of that buffer and of Indicator. The value is allocated on the heap, so these
// addresses stay the same when fBound grows.
void TqvODBCStatement::BindParameter(SQLUSMALLINT number, const QVariant& value) {
    auto bound = std::make_unique<TqvBoundValue>();
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    // Invalid and null QVariants are both sent as NULL, whatever type they carry.
    const bool isNull = !value.isValid() || value.isNull();
    const int typeId = isNull ? QMetaType::UnknownType : value.typeId();
    if (isNull) {
        sqlType = SQL_VARCHAR;
        bound->Indicator = SQL_NULL_DATA;
    } else if (typeId == QMetaType::Bool) {
        cType = SQL_C_BIT;
        sqlType = SQL_BIT;
        bound->Bit = value.toBool() ? 1 : 0;
        data = &bound->Bit;
    } else if (typeId == QMetaType::Int || typeId == QMetaType::UInt ||
               typeId == QMetaType::LongLong || typeId == QMetaType::Short ||
               typeId == QMetaType::UShort || typeId == QMetaType::ULongLong) {
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        // The largest qint64, 9223372036854775807, has 19 digits.
        columnSize = 19;
        bound->Integer = value.toLongLong();
        data = &bound->Integer;
    } else if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        columnSize = 15;
        bound->Float = value.toDouble();
        data = &bound->Float;
    } else if (typeId == QMetaType::QDate) {
        const QDate date = value.toDate();
        cType = SQL_C_TYPE_DATE;
        sqlType = SQL_TYPE_DATE;
        // The length of yyyy-mm-dd.
        columnSize = 10;
        bound->Date = {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()),
                       SQLUSMALLINT(date.day())};
        data = &bound->Date;
    } else if (typeId == QMetaType::QTime) {
        const QTime time = value.toTime();
        cType = SQL_C_TYPE_TIME;
        sqlType = SQL_TYPE_TIME;
        // The length of hh:mm:ss. SQL_TIME_STRUCT has no fraction, so 10:20:30.500 is sent as
        // 10:20:30.
        columnSize = 8;
        bound->Time = {SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()),
                       SQLUSMALLINT(time.second())};
        data = &bound->Time;
    } else if (typeId == QMetaType::QDateTime) {
        const QDateTime stamp = value.toDateTime();
        const QDate date = stamp.date();
        const QTime time = stamp.time();
        cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        // yyyy-mm-dd hh:mm:ss.fff takes 23 characters, with 3 digits of fraction.
        columnSize = 23;
        digits = 3;
        // The fraction counts nanoseconds: 250 ms becomes 250000000. Date and time are taken as
        // the QDateTime shows them, without a time zone conversion.
        bound->Timestamp = {SQLSMALLINT(date.year()),           SQLUSMALLINT(date.month()),
                            SQLUSMALLINT(date.day()),           SQLUSMALLINT(time.hour()),
                            SQLUSMALLINT(time.minute()),        SQLUSMALLINT(time.second()),
                            SQLUINTEGER(time.msec()) * 1000000u};
        data = &bound->Timestamp;
    } else if (typeId == QMetaType::QByteArray) {
        bound->Bytes = value.toByteArray();
        cType = SQL_C_BINARY;
        sqlType = SQL_VARBINARY;
        // Drivers may refuse a column size of 0, so an empty array declares 1, while bufferLength
        // and Indicator still say 0 bytes.
        columnSize = SQLULEN(std::max<qsizetype>(bound->Bytes.size(), 1));
        bufferLength = SQLLEN(bound->Bytes.size());
        bound->Indicator = bufferLength;
        data = bound->Bytes.data();
    } else {
        // Types without a branch of their own go as text, through QVariant's conversion to
        // QString.
        bound->Text = value.toString();
        // The column size counts UTF-16 units, the buffer length bytes: "abc" gives 3 and 6.
        columnSize = SQLULEN(std::max<qsizetype>(bound->Text.size(), 1));
        bufferLength = SQLLEN(bound->Text.size() * sizeof(SQLWCHAR));
        bound->Indicator = bufferLength;
        // Points into bound->Text, not into value, which may be gone when the statement runs.
        data = qvSQLW(bound->Text);
    }
    Check(SQLBindParameter(Handle(), number, SQL_PARAM_INPUT, cType, sqlType, columnSize, digits,
                           data, bufferLength, &bound->Indicator));
    // From here fBound keeps the buffers until the next BindParameters or the end of the
    // statement. After a failed bind this line is not reached and bound frees itself.
    fBound.push_back(std::move(bound));
}

// May run repeatedly after one Prepare; the columns are described anew for each run.
void TqvODBCStatement::Execute() {
    fColumnsKnown = false;
    fCatalogCall = ccNone;
    Check(SQLExecute(Handle()));
}

void TqvODBCStatement::ExecDirect(const QString& sql) {
    fColumnsKnown = false;
    // Without this, Tables, ExecDirect with a Fetch, and Tables again would read the second table
    // list with the columns of the SQL result.
    fCatalogCall = ccNone;
    Check(SQLExecDirectW(Handle(), qvSQLW(sql), SQLINTEGER(sql.size())));
}

// The result is not checked, so a refusal to cancel raises nothing here. A call that is cancelled
// normally fails on its own thread, where Check raises.
void TqvODBCStatement::Cancel() {
    SQLCancel(Handle());
}

// SQL_CLOSE does nothing when no cursor is open, where SQLCloseCursor would report an error. The
// prepared text and the bound parameters stay, so Execute can follow.
void TqvODBCStatement::CloseCursor() {
    SQLFreeStmt(Handle(), SQL_CLOSE);
}

// Gives 0 for a statement without a result set, such as an UPDATE.
int TqvODBCStatement::ResultColumnCount() {
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(Handle(), &count));
    return count;
}

// Builds two lists in step: the definitions for the caller, and fColumns, from which ReadValue
// chooses its C types. fColumnsKnown is set last, once all columns have been described.
QList<TqvFieldDef> TqvODBCStatement::DescribeColumns() {
    const int count = ResultColumnCount();
    QList<TqvFieldDef> defs;
    fColumns.clear();
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        std::vector<SQLWCHAR> name(256);
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        // nameLength is the full length even when the name was cut. A name of 255 units fits in
        // 256 with its terminator; one of 300 enlarges the buffer to 301 and is asked for again.
        for (;;) {
            Check(SQLDescribeColW(Handle(), number, name.data(), SQLSMALLINT(name.size()),
                                  &nameLength, &sqlType, &size, &digits, &nullable));
            if (size_t(nameLength) < name.size())
                break;
            name.resize(size_t(nameLength) + 1);
        }
        SQLLEN isUnsigned = SQL_FALSE;
        // Not checked: a driver that cannot answer leaves SQL_FALSE, a signed column. ODBC also
        // reports non-numeric columns as unsigned, so the flag counts for numeric types only.
        SQLColAttributeW(Handle(), number, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        const bool unsignedColumn = isUnsigned == SQL_TRUE && qvIsNumericSQLType(sqlType);

        TqvFieldDef def;
        def.Name = qvFromSQLW(name.data(), nameLength);
        def.DataType = qvFieldTypeFromSQLType(sqlType, unsignedColumn);
        // Long types can report sizes beyond int: 4294967295 becomes 2147483647.
        const int clampedSize = int(std::min<SQLULEN>(size, SQLULEN(INT_MAX)));
        if (qvIsCharacterSQLType(sqlType) || qvIsBinarySQLType(sqlType))
            def.Size = clampedSize;
        else if (qvIsNumericSQLType(sqlType)) {
            def.Precision = clampedSize;
            def.Scale = digits;
        }
        // An unknown nullability counts as not required.
        def.Required = nullable == SQL_NO_NULLS;
        SQLLEN updatable = SQL_ATTR_READWRITE_UNKNOWN;
        SQLColAttributeW(Handle(), number, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &updatable);
        // Only a definite SQL_ATTR_READONLY counts; an unknown answer, or none, leaves the field
        // writable.
        def.ReadOnly = updatable == SQL_ATTR_READONLY;
        defs.append(def);
        fColumns.push_back({sqlType, unsignedColumn, digits});
    }
    fColumnsKnown = true;
    return defs;
}

QList<SQLSMALLINT> TqvODBCStatement::ColumnSQLTypes() const {
    QList<SQLSMALLINT> types;
    for (const TqvColumn& column : fColumns)
        types.append(column.SQLType);
    return types;
}

// Builds the row in a local list and moves it to fRow at the end, so an exception while reading
// leaves the previous row in place. After the last row fRow is empty.
bool TqvODBCStatement::Fetch() {
    // Skipped when the caller has described the columns already or a repeated catalog call kept
    // them.
    if (!fColumnsKnown)
        DescribeColumns();
    const SQLRETURN rc = SQLFetch(Handle());
    if (rc == SQL_NO_DATA) {
        fRow.clear();
        return false;
    }
    Check(rc);
    QVariantList row;
    row.reserve(qsizetype(fColumns.size()));
    // Columns are read in ascending order: many drivers allow nothing else.
    for (size_t i = 0; i < fColumns.size(); ++i)
        row.append(ReadValue(SQLUSMALLINT(i + 1), fColumns[i]));
    fRow = std::move(row);
    return true;
}

// Drivers report -1 when they do not know the count, often so for a SELECT; it is passed on
// unchanged.
qint64 TqvODBCStatement::RowCount() {
    SQLLEN count = 0;
    Check(SQLRowCount(Handle(), &count));
    return count;
}

template <typename T>
bool TqvODBCStatement::ReadFixed(SQLUSMALLINT number, SQLSMALLINT cType, T& value) {
    // Serves values that fit in one call, such as numbers and dates. T must have the size and
    // layout that cType names, since the driver gets just a raw address. On false, which means
    // NULL, callers drop value.
    SQLLEN indicator = 0;
    Check(SQLGetData(Handle(), number, cType, &value, sizeof(value), &indicator));
    return indicator != SQL_NULL_DATA;
}

// NULL gives an invalid QVariant for each type, by way of ReadFixed, ReadText or ReadBytes.
QVariant TqvODBCStatement::ReadValue(SQLUSMALLINT number, const TqvColumn& column) {
    switch (column.SQLType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: {
        qint64 value = 0;
        return ReadFixed(number, SQL_C_SBIGINT, value) ? QVariant(int(value)) : QVariant();
    }
    case SQL_BIGINT: {
        // Read as signed, a value such as 18446744073709551615 would not fit.
        if (column.IsUnsigned) {
            quint64 value = 0;
            return ReadFixed(number, SQL_C_UBIGINT, value) ? QVariant(value) : QVariant();
        }
        qint64 value = 0;
        return ReadFixed(number, SQL_C_SBIGINT, value) ? QVariant(value) : QVariant();
    }
    case SQL_BIT: {
        unsigned char value = 0;
        return ReadFixed(number, SQL_C_BIT, value) ? QVariant(value != 0) : QVariant();
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double value = 0;
        return ReadFixed(number, SQL_C_DOUBLE, value) ? QVariant(value) : QVariant();
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        // Exact decimals are fetched as text, so the driver does no rounding. With scale 0, "42"
        // gives the integer 42; with scale 2, "12.50" gives the double 12.5. A scale-0 number too
        // large for qint64 becomes a double too.
        const QVariant text = ReadText(number);
        if (!text.isValid())
            return text;
        bool isInteger = false;
        const qint64 integer = text.toString().toLongLong(&isInteger);
        return column.Scale == 0 && isInteger ? QVariant(integer) : QVariant(text.toDouble());
    }
    case SQL_TYPE_DATE:
    case SQL_DATE: {
        SQL_DATE_STRUCT value{};
        return ReadFixed(number, SQL_C_TYPE_DATE, value)
                   ? QVariant(QDate(value.year, value.month, value.day))
                   : QVariant();
    }
    case SQL_TYPE_TIME:
    case SQL_TIME: {
        SQL_TIME_STRUCT value{};
        return ReadFixed(number, SQL_C_TYPE_TIME, value)
                   ? QVariant(QTime(value.hour, value.minute, value.second))
                   : QVariant();
    }
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT value{};
        if (!ReadFixed(number, SQL_C_TYPE_TIMESTAMP, value))
            return QVariant();
        // Nanoseconds are cut to milliseconds: 123456789 gives 123.
        return QDateTime(
            QDate(value.year, value.month, value.day),
            QTime(value.hour, value.minute, value.second, int(value.fraction / 1000000u)));
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ReadBytes(number);
    // Character types end up here, as do types without a case above, such as SQL_GUID, which the
    // driver is asked to convert to text.
    default:
        return ReadText(number);
    }
}

// Collects a text of unknown length in pieces: each further SQLGetData on the same column goes on
// where the last one stopped.
QVariant TqvODBCStatement::ReadText(SQLUSMALLINT number) {
    QString text;
    SQLWCHAR buffer[2048];
    const SQLLEN bufferBytes = SQLLEN(sizeof(buffer));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(Handle(), number, SQL_C_WCHAR, buffer, bufferBytes, &indicator);
        // The earlier pieces held everything. This has to be caught here, as Check lets
        // SQL_NO_DATA pass.
        if (rc == SQL_NO_DATA)
            break;
        Check(rc);
        if (indicator == SQL_NULL_DATA)
            return QVariant();
        // The driver ends each piece with a terminator that the indicator does not count. Of 4096
        // bytes, 4094 can be text: an indicator of 4094 means 2047 units and done, while 4096 or
        // SQL_NO_TOTAL means 2047 units now and more to come.
        const bool complete = indicator != SQL_NO_TOTAL && indicator < bufferBytes;
        const SQLLEN chars =
            complete ? indicator / SQLLEN(sizeof(SQLWCHAR)) : SQLLEN(std::size(buffer)) - 1;
        text.append(qvFromSQLW(buffer, chars));
        if (complete)
            break;
    }
    return text;
}

QVariant TqvODBCStatement::ReadBytes(SQLUSMALLINT number) {
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(Handle(), number, SQL_C_BINARY, buffer, SQLLEN(sizeof(buffer)), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        Check(rc);
        if (indicator == SQL_NULL_DATA)
            return QVariant();
        // Binary data has no terminator, so a piece may fill the buffer: 8192 bytes are complete
        // in one call, while 10000 need a second one for the remaining 1808.
        const bool complete = indicator != SQL_NO_TOTAL && indicator <= SQLLEN(sizeof(buffer));
        bytes.append(buffer, complete ? indicator : SQLLEN(sizeof(buffer)));
        if (complete)
            break;
    }
    return bytes;
}

void TqvODBCStatement::StartCatalogCall(TqvCatalogCall call) {
    // The same catalog function answers with the same columns every time: a statement
    // that runs it again keeps their descriptions.
    SQLFreeStmt(Handle(), SQL_CLOSE);
    // Tables twice keeps the description; Tables and then Columns drops it. The comparison has to
    // come before fCatalogCall is overwritten.
    fColumnsKnown = fColumnsKnown && call == fCatalogCall;
    fCatalogCall = call;
}

void TqvODBCStatement::Tables(const QString& catalog, const QString& schema, const QString& table,
                              const QString& types) {
    // Has to come first, here and in the functions below: a catalog function fails with an invalid
    // cursor state while an earlier result is open.
    StartCatalogCall(ccTables);
    Check(SQLTablesW(Handle(), OptionalArg(catalog), OptionalLength(catalog), OptionalArg(schema),
                     OptionalLength(schema), OptionalArg(table), OptionalLength(table),
                     OptionalArg(types), OptionalLength(types)));
}

void TqvODBCStatement::Columns(const QString& catalog, const QString& schema,
                               const QString& table) {
    // The null pointer and 0 at the end of the call set no column name filter, so all columns of
    // the matching tables are listed.
    StartCatalogCall(ccColumns);
    Check(SQLColumnsW(Handle(), OptionalArg(catalog), OptionalLength(catalog), OptionalArg(schema),
                      OptionalLength(schema), OptionalArg(table), OptionalLength(table), nullptr,
                      0));
}

void TqvODBCStatement::PrimaryKeys(const QString& catalog, const QString& schema,
                                   const QString& table) {
    StartCatalogCall(ccPrimaryKeys);
    Check(SQLPrimaryKeysW(Handle(), OptionalArg(catalog), OptionalLength(catalog),
                          OptionalArg(schema), OptionalLength(schema), OptionalArg(table),
                          OptionalLength(table)));
}

void TqvODBCStatement::ForeignKeys(const QString& pkCatalog, const QString& pkSchema,
                                   const QString& pkTable, const QString& fkCatalog,
                                   const QString& fkSchema, const QString& fkTable) {
    // With just the pk arguments, ODBC lists the keys that refer to that table; with just the fk
    // arguments, the table's own foreign keys.
    StartCatalogCall(ccForeignKeys);
    Check(SQLForeignKeysW(Handle(), OptionalArg(pkCatalog), OptionalLength(pkCatalog),
                          OptionalArg(pkSchema), OptionalLength(pkSchema), OptionalArg(pkTable),
                          OptionalLength(pkTable), OptionalArg(fkCatalog),
                          OptionalLength(fkCatalog), OptionalArg(fkSchema),
                          OptionalLength(fkSchema), OptionalArg(fkTable), OptionalLength(fkTable)));
}

void TqvODBCStatement::Procedures(const QString& catalog, const QString& schema,
                                  const QString& name) {
    StartCatalogCall(ccProcedures);
    Check(SQLProceduresW(Handle(), OptionalArg(catalog), OptionalLength(catalog),
                         OptionalArg(schema), OptionalLength(schema), OptionalArg(name),
                         OptionalLength(name)));
}
