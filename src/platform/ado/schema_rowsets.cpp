/*
 * Builds in-memory datasets describing a database's catalogs, schemas, tables, columns, keys and
 * procedures from ODBC catalog functions. The entry point makes a short-lived builder that picks
 * one method for the requested rowset. That method runs its catalog calls through a shared
 * statement, filters the rows by the caller's restrictions, rearranges their columns and loads a
 * dataset. Restrictions are positional, and what a position means depends on the rowset. Names go
 * to the driver as escaped patterns where patterns are expected, and the returned rows are still
 * compared with the exact names. Column and key rows are also regrouped by table or constraint.
 */
#include "platform/ado/schema_rowsets.h"

#include "platform/data/database_error.h"
#include "platform/odbc/odbc_statement.h"
#include "platform/odbc/odbc_text.h"
#include "platform/odbc/odbc_types.h"
#include "platform/runtime/format.h"

#include <QHash>

#include <algorithm>
#include <functional>

QString SchemaInfoIdent(TqvSchemaInfo schema) {
    // Indexed by the enum value, so the order must follow TqvSchemaInfo. A new enumerator needs an
    // entry here and a new upper bound in the check below.
    static const char* const idents[] = {"siCatalogs",  "siSchemata",    "siTables",
                                         "siColumns",   "siPrimaryKeys", "siForeignKeys",
                                         "siProcedures"};
    if (schema < siCatalogs || schema > siProcedures)
        return QString::number(int(schema));
    return QString::fromLatin1(idents[schema]);
}

namespace {

using TqvRow = QVariantList;

// Restriction Index as a name, or a null QString when it restricts nothing.
QString Restriction(const QVariantList& restrictions, int index) {
    // A position past the end of the list yields an invalid QVariant, so a short list leaves the
    // remaining positions unrestricted.
    const QVariant value = restrictions.value(index);
    if (!value.isValid() || value.isNull())
        return QString();
    const QString text = value.toString();
    // An empty restriction must not be null, because null means "anything". Empty means that the
    // column itself has to be empty.
    return text.isNull() ? QString("") : text;
}

// The comparison is exact and case-sensitive. A NULL column converts to an empty string and
// therefore fits an empty restriction.
bool Matches(const QString& restriction, const QVariant& value) {
    return restriction.isNull() || value.toString() == restriction;
}

// Column Number (counted from 1, as ODBC does) of a catalog result row.
QVariant Col(const TqvRow& row, int number) {
    // A number beyond the row's end gives an invalid QVariant, so a driver that returns fewer
    // columns reads as NULL there.
    return row.value(number - 1);
}

TqvFieldDef Def(const char* name, TFieldType type) {
    TqvFieldDef def;
    def.Name = QLatin1String(name);
    def.DataType = type;
    // Text columns are declared with a size of 128, whatever length the driver reports; other
    // types carry no size.
    def.Size = type == ftWideString ? 128 : 0;
    return def;
}

QList<TqvFieldDef> Defs(std::initializer_list<std::pair<const char*, TFieldType>> columns) {
    QList<TqvFieldDef> defs;
    for (const auto& [name, type] : columns)
        defs.append(Def(name, type));
    return defs;
}

// Sorts Rows so that the rows of one group stay together, groups in the order
// they first appear, and rows within a group ascend by the ordinal column. A
// group is the rows of one Key that follow each other with a rising ordinal: a
// driver that names no constraints lists two keys between the same tables one
// after the other, each from ordinal 1.
void SortGroups(std::vector<TqvRow>& rows, const std::function<QString(const TqvRow&)>& key,
                int ordinalIndex) {
    struct TqvRun {
        int Group;
        qint64 LastOrdinal;
    };
    // Holds the current run of each key: the group its next row joins and the last ordinal seen.
    QHash<QString, TqvRun> runs;
    int groupCount = 0;
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 ordinal = rows[i].value(ordinalIndex).toLongLong();
        auto run = runs.find(key(rows[i]));
        // A new key opens a group, and so does a known key whose ordinal fails to rise. One key
        // with ordinals 1, 2, 1, 2 gets groups 0, 0, 1, 1, while rows K1, L1, K2 get groups 0, 1,
        // 0 and come out as K1, K2, L1.
        if (run == runs.end())
            run = runs.insert(key(rows[i]), {groupCount++, ordinal});
        else if (ordinal <= run->LastOrdinal)
            *run = {groupCount++, ordinal};
        run->LastOrdinal = ordinal;
        order.emplace_back(run->Group, i);
    }
    // Sorts pairs of group and row index rather than the rows. The rows must stay in place until
    // this is done, since the comparison reads their ordinals.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return rows[a.second].value(ordinalIndex).toLongLong() <
               rows[b.second].value(ordinalIndex).toLongLong();
    });
    std::vector<TqvRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& entry : order)
        sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

// Ends each part with a zero character so that neighbours cannot run together: "ab", "c" and "a",
// "bc" give different keys.
QString JoinKey(std::initializer_list<QVariant> parts) {
    QString key;
    for (const auto& part : parts)
        key += part.toString() + QChar(0);
    return key;
}

// Rows that begin with the table's catalog, schema and name: each table's rows
// together, in the order of the ordinal column.
void SortByTable(std::vector<TqvRow>& rows, int ordinalIndex) {
    SortGroups(
        rows,
        [](const TqvRow& row) {
            // Reads the first three values without a bounds check, so callers must build rows that
            // start with catalog, schema and name.
            return JoinKey({row[0], row[1], row[2]});
        },
        ordinalIndex);
}

// TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME and then Columns.
QList<TqvFieldDef> TableDefs(std::initializer_list<std::pair<const char*, TFieldType>> columns) {
    return Defs({{"TABLE_CATALOG", ftWideString},
                 {"TABLE_SCHEMA", ftWideString},
                 {"TABLE_NAME", ftWideString}}) +
           Defs(columns);
}

// An invalid value stays invalid, so a rule the driver leaves out is not reported as NO ACTION.
// The default case also takes in SQL_RESTRICT.
QVariant RuleText(const QVariant& rule) {
    if (!rule.isValid())
        return rule;
    switch (rule.toInt()) {
    case SQL_CASCADE:
        return QStringLiteral("CASCADE");
    case SQL_SET_NULL:
        return QStringLiteral("SET NULL");
    case SQL_SET_DEFAULT:
        return QStringLiteral("SET DEFAULT");
    default:
        return QStringLiteral("NO ACTION");
    }
}

// Builds one rowset for one connection. It keeps a reference to the restriction list, so the list
// must outlive the builder.
class TqvSchemaBuilder {
public:
    TqvSchemaBuilder(SQLHDBC dbc, const QVariantList& restrictions)
        : fDbc(dbc)
        , fRestrictions(restrictions) {
        // Buffer sizes and returned lengths of SQLGetInfoW are in bytes, not characters. If the
        // call fails or reports no escape, fEscape stays empty and names are passed on unescaped.
        SQLWCHAR escape[8] = {};
        SQLSMALLINT length = 0;
        if (qvODBCSucceeded(
                SQLGetInfoW(dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof(escape), &length)) &&
            length > 0)
            fEscape = qvFromSQLW(escape, 1);
        SQLWCHAR driver[128] = {};
        length = 0;
        // The byte length is divided by the character size to get the number of characters. If the
        // name can't be read, fSQLite stays false and columns come from the general SQLColumns
        // path.
        if (qvODBCSucceeded(SQLGetInfoW(dbc, SQL_DRIVER_NAME, driver, sizeof(driver), &length)))
            fSQLite = qvFromSQLW(driver, length / SQLSMALLINT(sizeof(SQLWCHAR)))
                          .contains(QStringLiteral("sqlite3odbc"), Qt::CaseInsensitive);
    }

    std::unique_ptr<TqvMemoryDataset> Build(TqvSchemaInfo schema) {
        switch (schema) {
        case siCatalogs:
            return Catalogs();
        case siSchemata:
            return Schemata();
        case siTables:
            return Tables();
        case siColumns:
            return Columns();
        case siPrimaryKeys:
            return PrimaryKeys();
        case siForeignKeys:
            return ForeignKeys();
        case siProcedures:
            return Procedures();
        }
        // Reached only with a value outside the enumeration, such as an integer cast to it.
        throw EqvDatabaseError(qvFormat("Unknown schema rowset %d", {int(schema)}));
    }

private:
    QString R(int index) const { return Restriction(fRestrictions, index); }

    // An exact name as a catalog-function pattern: its wildcards escaped.
    QString Pattern(const QString& name) const {
        // A null name stays null, so an absent restriction does not turn into an empty pattern.
        if (name.isNull() || fEscape.isEmpty())
            return name;
        QString pattern;
        for (const QChar c : name) {
            // The escape character is itself escaped. With a backslash as escape, a_b becomes
            // a\_b, which matches only that name and not axb.
            if (c == '%' || c == '_' || c == fEscape.front())
                pattern += fEscape;
            pattern += c;
        }
        return pattern;
    }

    // Runs Call on the builder's statement and hands every result row to Row. One
    // statement serves all calls: a rowset that calls a catalog function once per table
    // neither allocates a statement nor describes the result columns again each time.
    void ForEachRow(const std::function<void(TqvODBCStatement&)>& call,
                    const std::function<void(const TqvRow&)>& row) const {
        // Created on first use and reused afterwards. Because it is shared, a row callback must
        // not call ForEachRow itself: that would run another call on the statement still being
        // fetched. Callers that need nested queries collect their rows first.
        if (!fStatement)
            fStatement = std::make_unique<TqvODBCStatement>(fDbc);
        TqvODBCStatement& statement = *fStatement;
        call(statement);
        // Without result columns there is nothing to fetch, so the rowset simply gets no rows from
        // this call.
        if (statement.ResultColumnCount() == 0)
            return;
        while (statement.Fetch())
            row(statement.Row());
    }

    // Each row must hold its values in the order of the field definitions, since the names appear
    // only in those definitions. The caller owns the returned dataset, which is already open.
    static std::unique_ptr<TqvMemoryDataset> Rowset(QList<TqvFieldDef> defs,
                                                    std::vector<TqvRow> rows) {
        auto dataset = std::make_unique<TqvMemoryDataset>(std::move(defs));
        for (auto& row : rows)
            dataset->AppendRow(std::move(row));
        dataset->Open();
        return dataset;
    }

    std::unique_ptr<TqvMemoryDataset> Catalogs() const {
        std::vector<TqvRow> rows;
        QStringList seen;
        // A "%" catalog with empty, not null, schema and table is the special form of SQLTables
        // that lists catalogs instead of tables.
        ForEachRow([](TqvODBCStatement& s) { s.Tables("%", "", "", QString()); },
                   [&](const TqvRow& row) {
                       const QString name = Col(row, 1).toString();
                       // Duplicates are dropped and the first occurrence sets the order. The
                       // description column has no source here and stays NULL.
                       if (!name.isEmpty() && Matches(R(0), name) && !seen.contains(name)) {
                           seen.append(name);
                           rows.push_back({name, QVariant()});
                       }
                   });
        return Rowset(Defs({{"CATALOG_NAME", ftWideString}, {"DESCRIPTION", ftWideString}}),
                      std::move(rows));
    }

    std::unique_ptr<TqvMemoryDataset> Schemata() const {
        std::vector<TqvRow> rows;
        QStringList seen;
        // The schema-listing form of SQLTables: "%" as schema, with empty catalog and table.
        ForEachRow([](TqvODBCStatement& s) { s.Tables("", "%", "", QString()); },
                   [&](const TqvRow& row) {
                       const QVariant catalog = Col(row, 1);
                       const QString name = Col(row, 2).toString();
                       // ODBC leaves the catalog column NULL in this listing, so a row without a
                       // catalog passes the catalog restriction. Only a row that names a different
                       // catalog is rejected.
                       const bool catalogFits = R(0).isNull() || catalog.toString().isEmpty() ||
                                                catalog.toString() == R(0);
                       // Catalog and name together identify a schema, so schemas of the same name
                       // in two catalogs are both kept.
                       const QString key = JoinKey({catalog, name});
                       if (!name.isEmpty() && catalogFits && Matches(R(1), name) &&
                           !seen.contains(key)) {
                           seen.append(key);
                           rows.push_back({catalog, name, QVariant()});
                       }
                   });
        return Rowset(Defs({{"CATALOG_NAME", ftWideString},
                            {"SCHEMA_NAME", ftWideString},
                            {"SCHEMA_OWNER", ftWideString}}),
                      std::move(rows));
    }

    // The SQLTables rows that fit restrictions Catalog, Schema, Table and Type.
    std::vector<TqvRow> TableRows(const QString& catalog, const QString& schema,
                                  const QString& table, const QString& type) const {
        std::vector<TqvRow> rows;
        ForEachRow(
            [&](TqvODBCStatement& s) {
                // The table type is not passed to the driver but compared below, so a type
                // restriction must equal the returned type text exactly.
                s.Tables(catalog, Pattern(schema), Pattern(table), QString());
            },
            [&](const TqvRow& row) {
                // Still needed after escaping: without an escape character, a request for a_b may
                // also return axb, and that row is dropped here.
                if (Matches(catalog, Col(row, 1)) && Matches(schema, Col(row, 2)) &&
                    Matches(table, Col(row, 3)) && Matches(type, Col(row, 4)))
                    rows.push_back(
                        {Col(row, 1), Col(row, 2), Col(row, 3), Col(row, 4), Col(row, 5)});
            });
        return rows;
    }

    std::unique_ptr<TqvMemoryDataset> Tables() const {
        // The restrictions are, in order, catalog, schema, table and type.
        return Rowset(TableDefs({{"TABLE_TYPE", ftWideString}, {"DESCRIPTION", ftWideString}}),
                      TableRows(R(0), R(1), R(2), R(3)));
    }

    // The SQLite driver answers SQLColumns for one table by reading the whole schema
    // catalog, which takes milliseconds in a database of many tables. For one named table
    // the same row comes from the table's own description: its declared columns (as
    // SQLColumns reads them) and the driver's description of a query of the table.
    bool ColumnsOfOneSQLiteTable(const std::function<void(const TqvRow&)>& row) const {
        // Returning false sends the caller to SQLColumns. The shortcut needs a named table and no
        // catalog or schema; a restriction that is empty rather than null counts as none.
        if (!fSQLite || R(2).isNull() || !R(0).isEmpty() || !R(1).isEmpty())
            return false;
        // Quoted as an SQL identifier with inner quotes doubled, since the name becomes part of
        // the statement text: a"b turns into "a""b".
        const QString quoted =
            QLatin1Char('"') + R(2).replace(QLatin1Char('"'), "\"\"") + QLatin1Char('"');
        std::vector<TqvRow> declared;
        ForEachRow(
            [&](TqvODBCStatement& s) {
                // The shared statement may have been used before, so its cursor is closed before a
                // new statement text is executed on it.
                s.CloseCursor();
                s.ExecDirect("PRAGMA table_info(" + quoted + ")");
            },
            [&](const TqvRow& r) { declared.push_back(r); });
        // No declared columns means no such table. The result is true, not false, so the caller
        // ends with an empty rowset and does not ask SQLColumns as well.
        if (declared.empty())
            return true;
        // Uses a statement of its own and only prepares the query; the types are read from its
        // description and no rows are fetched.
        TqvODBCStatement query(fDbc);
        query.Prepare("SELECT * FROM " + quoted + " WHERE 0 = 1");
        const QList<TqvFieldDef> described = query.DescribeColumns();
        const QList<SQLSMALLINT> types = query.ColumnSQLTypes();
        // The two descriptions are paired by position, which relies on SELECT * listing columns in
        // the order of table_info. The loop stops at the shorter list.
        for (qsizetype i = 0; i < qsizetype(declared.size()) && i < described.size(); ++i) {
            const TqvRow& column = declared[size_t(i)]; // cid, name, type, notnull, dflt, pk
            const TqvFieldDef& def = described[i];
            const SQLSMALLINT sqlType = types[i];
            const bool exact = sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC ||
                               sqlType == SQL_INTEGER || sqlType == SQL_SMALLINT ||
                               sqlType == SQL_TINYINT || sqlType == SQL_BIGINT;
            // Column numbers of an SQLColumns row, filled as that function fills them.
            TqvRow r(18);
            // The indexes count from 0 while SQLColumns numbers from 1, so r[2] is column 3, the
            // table name. Entries not set stay invalid and read as NULL.
            r[2] = R(2);
            r[3] = column.value(1);
            r[4] = sqlType;
            r[5] = column.value(2);
            // Column 7 carries the length for character and binary types and the precision for the
            // others, as the row handler in Columns expects.
            r[6] = qvIsCharacterSQLType(sqlType) || qvIsBinarySQLType(sqlType)
                       ? QVariant(def.Size)
                       : QVariant(def.Precision);
            r[8] = exact ? QVariant(def.Scale) : QVariant();
            r[10] = column.value(3).toInt() != 0 ? SQL_NO_NULLS : SQL_NULLABLE;
            r[12] = column.value(4);
            r[16] = column.value(0).toInt() + 1;
            row(r);
        }
        return true;
    }

    std::unique_ptr<TqvMemoryDataset> Columns() const {
        std::vector<TqvRow> rows;
        QHash<QString, int> counters;
        // Both sources feed this handler, so SQLite rows must have the SQLColumns layout.
        // Restriction 3 is the column name, which is not sent to the driver and is applied only
        // here.
        const auto addRow = [&](const TqvRow& row) {
            if (!Matches(R(0), Col(row, 1)) || !Matches(R(1), Col(row, 2)) ||
                !Matches(R(2), Col(row, 3)) || !Matches(R(3), Col(row, 4)))
                return;
            const auto sqlType = SQLSMALLINT(Col(row, 5).toInt());
            const QVariant size = Col(row, 7);
            // Only these types get a scale; for approximate types such as SQL_DOUBLE the scale
            // stays NULL.
            const bool exact = sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC ||
                               sqlType == SQL_INTEGER || sqlType == SQL_SMALLINT ||
                               sqlType == SQL_TINYINT || sqlType == SQL_BIGINT;
            int& counter = counters[JoinKey({Col(row, 1), Col(row, 2), Col(row, 3)})];
            ++counter;
            // The driver's own position is preferred; the running count for the table fills in
            // when column 17 is NULL or absent.
            const QVariant ordinal = Col(row, 17).isValid() ? Col(row, 17) : counter;
            // The bare word NULL is the driver's way of saying "no default".
            QVariant defaultValue = Col(row, 13);
            if (defaultValue.toString() == QStringLiteral("NULL"))
                defaultValue = QVariant();
            // The one size column is split by type: a varchar(40) gives length 40 and no precision
            // or scale, and a decimal(10,2) gives no length, precision 10 and scale 2. A
            // nullability the driver reports as unknown counts as nullable.
            rows.push_back(
                {Col(row, 1), Col(row, 2), Col(row, 3), Col(row, 4), ordinal,
                 defaultValue.isValid(), defaultValue, Col(row, 11).toInt() != SQL_NO_NULLS,
                 sqlType, Col(row, 6),
                 qvIsCharacterSQLType(sqlType) || qvIsBinarySQLType(sqlType) ? size : QVariant(),
                 qvIsNumericSQLType(sqlType) ? size : QVariant(), exact ? Col(row, 9) : QVariant(),
                 Col(row, 12)});
        };
        if (!ColumnsOfOneSQLiteTable(addRow))
            ForEachRow([&](TqvODBCStatement& s) { s.Columns(R(0), Pattern(R(1)), Pattern(R(2))); },
                       addRow);
        // Index 4 is the ordinal position, after the three table names and the column name.
        SortByTable(rows, 4);
        return Rowset(TableDefs({{"COLUMN_NAME", ftWideString},
                                 {"ORDINAL_POSITION", ftInteger},
                                 {"COLUMN_HASDEFAULT", ftBoolean},
                                 {"COLUMN_DEFAULT", ftWideString},
                                 {"IS_NULLABLE", ftBoolean},
                                 {"DATA_TYPE", ftSmallint},
                                 {"TYPE_NAME", ftWideString},
                                 {"CHARACTER_MAXIMUM_LENGTH", ftInteger},
                                 {"NUMERIC_PRECISION", ftInteger},
                                 {"NUMERIC_SCALE", ftSmallint},
                                 {"DESCRIPTION", ftWideString}}),
                      std::move(rows));
    }

    // The tables (not views) that Catalog, Schema and Table restrict to, for the
    // catalog functions that take one table at a time.
    std::vector<TqvRow> KeyTables(const QString& catalog, const QString& schema,
                                  const QString& table) const {
        std::vector<TqvRow> tables = TableRows(catalog, schema, table, QString());
        // Keeps types that contain TABLE, so "SYSTEM TABLE" stays along with "TABLE" while "VIEW"
        // goes.
        std::erase_if(tables, [](const TqvRow& row) {
            return !row[3].toString().contains(QStringLiteral("TABLE"), Qt::CaseInsensitive);
        });
        return tables;
    }

    void AddPrimaryKeyRows(std::vector<TqvRow>& rows, const QString& catalog, const QString& schema,
                           const QString& table) const {
        // Names go in unescaped because SQLPrimaryKeys takes exact names, not patterns; an escape
        // character would become part of the name.
        ForEachRow([&](TqvODBCStatement& s) { s.PrimaryKeys(catalog, schema, table); },
                   [&](const TqvRow& row) {
                       if (Matches(R(0), Col(row, 1)) && Matches(R(1), Col(row, 2)) &&
                           Matches(R(2), Col(row, 3)))
                           rows.push_back({Col(row, 1), Col(row, 2), Col(row, 3), Col(row, 4),
                                           Col(row, 5), Col(row, 6)});
                   });
    }

    std::unique_ptr<TqvMemoryDataset> PrimaryKeys() const {
        std::vector<TqvRow> rows;
        // One named table is asked directly; otherwise every table in turn.
        if (!R(2).isNull())
            AddPrimaryKeyRows(rows, R(0), R(1), R(2));
        else
            for (const TqvRow& table : KeyTables(R(0), R(1), R(2)))
                AddPrimaryKeyRows(rows, table[0].toString(), table[1].toString(),
                                  table[2].toString());
        // Index 4 is the column's position within the key.
        SortByTable(rows, 4);
        return Rowset(
            TableDefs(
                {{"COLUMN_NAME", ftWideString}, {"ORDINAL", ftInteger}, {"PK_NAME", ftWideString}}),
            std::move(rows));
    }

    void AddForeignKeyRows(std::vector<TqvRow>& rows, const QString& pkCatalog,
                           const QString& pkSchema, const QString& pkTable,
                           const QString& fkCatalog, const QString& fkSchema,
                           const QString& fkTable) const {
        ForEachRow(
            [&](TqvODBCStatement& s) {
                s.ForeignKeys(pkCatalog, pkSchema, pkTable, fkCatalog, fkSchema, fkTable);
            },
            [&](const TqvRow& row) {
                // Restrictions 0 to 2 concern the referenced table and 3 to 5 the referencing one.
                // The result has the referenced column's name in between, at 4, so index 2 reads
                // column 3 but index 3 reads column 5.
                for (int i = 0; i < 6; ++i)
                    if (!Matches(R(i), Col(row, i < 3 ? i + 1 : i + 2)))
                        return;
                // The last two are swapped: ODBC returns the foreign key's name in column 12 and
                // the primary key's in 13, while the rowset puts the primary key's name first.
                rows.push_back({Col(row, 1), Col(row, 2), Col(row, 3), Col(row, 4), Col(row, 5),
                                Col(row, 6), Col(row, 7), Col(row, 8), Col(row, 9),
                                RuleText(Col(row, 10)), RuleText(Col(row, 11)), Col(row, 13),
                                Col(row, 12)});
            });
    }

    std::unique_ptr<TqvMemoryDataset> ForeignKeys() const {
        std::vector<TqvRow> rows;
        // SQLForeignKeys needs at least one table name. If neither side is named, each table the
        // foreign-key restrictions allow is asked in turn for the keys it holds.
        if (!R(2).isNull() || !R(5).isNull())
            AddForeignKeyRows(rows, R(0), R(1), R(2), R(3), R(4), R(5));
        else
            for (const TqvRow& table : KeyTables(R(3), R(4), QString()))
                AddForeignKeyRows(rows, R(0), R(1), QString(), table[0].toString(),
                                  table[1].toString(), table[2].toString());
        // One constraint's columns together: a name tells two constraints between
        // the same tables apart.
        SortGroups(
            rows,
            [](const TqvRow& row) {
                // The referencing table and constraint name come first, then the referenced table.
                // Where the names are empty, two keys between the same tables share this key and
                // are told apart only by the ordinal starting again at 1.
                return JoinKey({row[4], row[5], row[6], row[12], row[0], row[1], row[2]});
            },
            8);
        return Rowset(Defs({{"PK_TABLE_CATALOG", ftWideString},
                            {"PK_TABLE_SCHEMA", ftWideString},
                            {"PK_TABLE_NAME", ftWideString},
                            {"PK_COLUMN_NAME", ftWideString},
                            {"FK_TABLE_CATALOG", ftWideString},
                            {"FK_TABLE_SCHEMA", ftWideString},
                            {"FK_TABLE_NAME", ftWideString},
                            {"FK_COLUMN_NAME", ftWideString},
                            {"ORDINAL", ftInteger},
                            {"UPDATE_RULE", ftWideString},
                            {"DELETE_RULE", ftWideString},
                            {"PK_NAME", ftWideString},
                            {"FK_NAME", ftWideString}}),
                      std::move(rows));
    }

    std::unique_ptr<TqvMemoryDataset> Procedures() const {
        std::vector<TqvRow> rows;
        ForEachRow(
            [&](TqvODBCStatement& s) { s.Procedures(R(0), Pattern(R(1)), Pattern(R(2))); },
            [&](const TqvRow& row) {
                // ODBC numbers procedure types from 0 and OLE DB from 1, so a function, 2 in ODBC,
                // is reported as 3. A missing type becomes 1, unknown. Restriction 3 is compared
                // with the shifted number.
                const QVariant type =
                    Col(row, 8).isValid() ? QVariant(Col(row, 8).toInt() + 1) : QVariant(1);
                if (Matches(R(0), Col(row, 1)) && Matches(R(1), Col(row, 2)) &&
                    Matches(R(2), Col(row, 3)) && Matches(R(3), type))
                    rows.push_back({Col(row, 1), Col(row, 2), Col(row, 3), type, Col(row, 7)});
            });
        return Rowset(Defs({{"PROCEDURE_CATALOG", ftWideString},
                            {"PROCEDURE_SCHEMA", ftWideString},
                            {"PROCEDURE_NAME", ftWideString},
                            {"PROCEDURE_TYPE", ftSmallint},
                            {"DESCRIPTION", ftWideString}}),
                      std::move(rows));
    }

    SQLHDBC fDbc;
    // Mutable because the const rowset methods create it on demand through ForEachRow.
    mutable std::unique_ptr<TqvODBCStatement> fStatement;
    bool fSQLite = false;
    const QVariantList& fRestrictions;
    QString fEscape;
};

} // namespace

std::unique_ptr<TqvMemoryDataset> qvBuildSchemaRowset(void* dbc, TqvSchemaInfo schema,
                                                      const QVariantList& restrictions) {
    // The builder lasts only for this expression, so its reference to the restrictions stays valid
    // and its statement is released before the dataset reaches the caller.
    return TqvSchemaBuilder(static_cast<SQLHDBC>(dbc), restrictions).Build(schema);
}
