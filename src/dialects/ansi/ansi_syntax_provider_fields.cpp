// An object's fields from INFORMATION_SCHEMA: its columns, with those of its primary key
// marked through the constraint views.

#include "dialects/ansi/ansi_syntax_provider.h"

#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

// LoadFieldsForObjectFromServer looks these columns up by name, so a rename must be made in both
// places. The alias PRIMARY_KEY keeps the key column apart from c.COLUMN_NAME, which has the same
// name.
const QString kFieldsSelect = QStringLiteral(
    "select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, "
    "c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.IS_NULLABLE, c.COLUMN_DEFAULT, "
    "ccu.COLUMN_NAME as PRIMARY_KEY from ");
// The text is cut wherever a view name starts, so that the database prefix can go before each of
// the three views. The left join keeps columns that belong to no key.
const QString kColumnsJoin = QStringLiteral("INFORMATION_SCHEMA.COLUMNS c left join (");
// Two blanks follow "inner join" where the database prefix is empty.
const QString kConstraintsJoin =
    QStringLiteral("INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc inner join  ");
// The test for PRIMARY KEY sits inside the bracketed join, not in the where clause, where it would
// drop every column outside the key. Without it, columns of unique constraints would be marked as
// well.
const QString kKeyColumns = QStringLiteral(
    "INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu on "
    "\tccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME and ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA and "
    "\tccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and tc.CONSTRAINT_TYPE='PRIMARY KEY') on "
    "c.TABLE_NAME=tc.TABLE_NAME and c.TABLE_SCHEMA=tc.TABLE_SCHEMA and "
    "c.TABLE_CATALOG=tc.TABLE_CATALOG and c.COLUMN_NAME=ccu.COLUMN_NAME ");
const QString kOrder = QStringLiteral("order by c.ORDINAL_POSITION");

// The text of a string literal without its quotes: each quote doubled.
QString LiteralText(const QString& AValue) {
    // A name such as O'Brien becomes O''Brien, which the server reads back as one quote inside the
    // literal.
    QString text = AValue;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

} // namespace

// The prefix is inserted verbatim, so it must already be written as an identifier, while the other
// three arguments are escaped as literals. With an empty prefix ADatabase is ignored: schema dbo
// and name Orders give "where c.TABLE_SCHEMA='dbo' and c.TABLE_NAME='Orders' order by
// c.ORDINAL_POSITION".
QString TqvAnsiSyntaxProvider::FieldsQuery(const QString& ADatabasePrefix, const QString& ADatabase,
                                           const QString& ASchema, const QString& AName) {
    QString query = kFieldsSelect + ADatabasePrefix + kColumnsJoin + ADatabasePrefix +
                    kConstraintsJoin + ADatabasePrefix + kKeyColumns + QStringLiteral("where ");
    if (!ADatabasePrefix.isEmpty())
        query +=
            QStringLiteral("c.TABLE_CATALOG='") + LiteralText(ADatabase) + QStringLiteral("' and ");
    query += QStringLiteral("c.TABLE_SCHEMA='") + LiteralText(ASchema) +
             QStringLiteral("' and c.TABLE_NAME='") + LiteralText(AName) + QStringLiteral("' ");
    return query + kOrder;
}

void TqvAnsiSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                          QObject* AConnection,
                                                          TqvMetadataObject* AMetadataObject) {
    // These checks come before the switch is read, so bad arguments raise even while
    // UseInformationSchema is off.
    if (!ASQLContext || !ASQLContext->MetadataProvider() ||
        !ASQLContext->MetadataProvider()->CanExecSQL() || !AMetadataObject)
        throw EqvException(QStringLiteral(
            "TqvAnsiSyntaxProvider.LoadFieldsForObjectFromServer: no context, metadata "
            "provider with SQL or object"));
    if (!fUseInformationSchema)
        return;
    // The database is needed in two forms: unquoted for the comparison with TABLE_CATALOG, and as
    // DatabaseStr writes it for the prefix. An object without a database gets an empty prefix,
    // which also drops the catalog condition.
    const QString database = AMetadataObject->DatabaseStrNotQuoted();
    const QString prefix =
        database.isEmpty() ? QString() : AMetadataObject->DatabaseStr() + QLatin1Char('.');
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(FieldsQuery(prefix, database, AMetadataObject->SchemaStrNotQuoted(),
                                 AMetadataObject->NameStrNotQuoted()));
    fetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
    fetcher.SetServerTypeFieldName(QStringLiteral("DATA_TYPE"));
    fetcher.SetSizeFieldName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
    fetcher.SetPrecisionFieldName(QStringLiteral("NUMERIC_PRECISION"));
    fetcher.SetNullableFieldName(QStringLiteral("IS_NULLABLE"));
    fetcher.SetNonNullableValue(QStringLiteral("NO"));
    // The key column holds the column's own name for a key column and null otherwise.
    fetcher.SetPrimaryFieldName(QStringLiteral("PRIMARY_KEY"));
    fetcher.SetNonPrimaryValue(qvNullVariant());
    fetcher.LoadFields(AMetadataObject->GetFields());
}
