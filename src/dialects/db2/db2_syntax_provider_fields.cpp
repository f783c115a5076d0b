// An object's columns read from the DB2 catalog: SYSIBM.SYSCOLUMNS, or QSYS2.SYSCOLUMNS
// on DB2 for i when the last object load chose that catalog. Columns of user-defined
// types get the type as a quoted qualified name, the others the plain type name. The
// object's schema and name are string literals with their quotes doubled.

#include "dialects/db2/db2_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

// A user-defined type written as "schema"."name".
const QString kQuotedTypeName = QStringLiteral(
    "'\"' || trim(typeschema) || '\"' || '.' || '\"' || typename || '\"' as coltype");

// Gives the text of a name part without its quotes, as the catalog stores it. A part the object
// does not have is a null node and gives an empty string, so nothing is dereferenced for an object
// without a schema.
QString PlainText(TqvBaseSQLContext* ASQLContext, TastNode* APart) {
    return APart ? qvNodeSQL(APart, ASQLContext->SQLBuilderExpressionForServerWithoutQuotes())
                 : QString();
}

// Builds the QSYS2 query as a union of two halves over the same columns: the first takes columns
// with a type schema and writes the quoted qualified type, the second takes the rest and reads
// coltype as it stands. ASchema and AName must already be quoted literals, since they are spliced
// in unchanged.
QString Qsys2FieldsQuery(const QString& ASchema, const QString& AName) {
    // The outer join keeps columns that have no statistics row; their keyseq is then null. The
    // blanks at both ends separate the text from JOIN before it and where after it.
    const QString statsJoin = QStringLiteral(
        " SYSIBM.SQLSTATS KF On SC.TABLE_SCHEMA = KF.TABLE_SCHEM And SC.TABLE_NAME = "
        "KF.TABLE_NAME And SC.COLUMN_NAME = KF.COLUMN_NAME ");
    const QString where = QStringLiteral("where dbname=") + ASchema +
                          QStringLiteral(" and tbname=") + AName + QStringLiteral("  ");
    // A null TYPESCHEMA satisfies neither <> nor =, so the second half tests for null explicitly;
    // without that test such columns would be missing from the list. The order by follows the last
    // half and sorts the whole union by column number.
    return QStringLiteral("select  SC.colno, name, ") + kQuotedTypeName +
           QStringLiteral(",  length, scale, default, nulls, CARDINALITY AS keyseq, identity, "
                          "generated, coalesce(labeltext, remarks) as remarks from "
                          "QSYS2.syscolumns SC LEFT OUTER JOIN") +
           statsJoin + where +
           QStringLiteral("AND TYPESCHEMA<>' ' union select  SC.colno, name, "
                          "coltype,  length, scale, default, nulls, "
                          "CARDINALITY AS keyseq, identity, generated, "
                          "coalesce(labeltext, remarks) as remarks from "
                          "QSYS2.syscolumns SC LEFT OUTER JOIN") +
           statsJoin + where +
           QStringLiteral("AND (TYPESCHEMA IS NULL OR TYPESCHEMA=' ') order by colno");
}

QString SysibmFieldsQuery(const QString& ASchema, const QString& AName) {
    // The text stops after trim(typeschema) on purpose: each half of the union adds its own
    // comparison, <>'SYSIBM' for user-defined types and ='SYSIBM' for built-in ones. Anything
    // appended here would break both.
    const QString where = QStringLiteral("where tbcreator=") + ASchema +
                          QStringLiteral(" and tbname=") + AName +
                          QStringLiteral("  and HIDDEN<>'S' and trim(typeschema)");
    // A column of type ADDR in schema APP comes from the first half as "APP"."ADDR", an INTEGER
    // column from the second half as plain INTEGER. Both halves call the column coltype, the name
    // the field mapping looks up.
    return QStringLiteral("select   colno, name, ") + kQuotedTypeName +
           QStringLiteral(",   length, scale, default, nulls, keyseq, identity, generated, "
                          "remarks from sysibm.syscolumns ") +
           where +
           QStringLiteral("<>'SYSIBM' union select   colno, name, typename as coltype, length, "
                          "scale, default, nulls, keyseq, identity,   generated, remarks from "
                          "sysibm.syscolumns ") +
           where + QStringLiteral("='SYSIBM' order by colno FOR FETCH ONLY");
}

// Ties the result columns to the field properties. Both queries must deliver these names; they are
// in upper case here because DB2 folds the unquoted names of the queries to upper case.
void SetFieldsMapping(TqvMetadataFieldsFetcherFromQuery& AFetcher) {
    AFetcher.SetNameFieldName(QStringLiteral("NAME"));
    AFetcher.SetServerTypeFieldName(QStringLiteral("COLTYPE"));
    AFetcher.SetSizeFieldName(QStringLiteral("LENGTH"));
    AFetcher.SetScaleFieldName(QStringLiteral("SCALE"));
    AFetcher.SetDefaultValueFieldName(QStringLiteral("DEFAULT"));
    AFetcher.SetNullableFieldName(QStringLiteral("NULLS"));
    AFetcher.SetNullableValue(QStringLiteral("Y"));
    // A key column has its place in the key, the others none.
    AFetcher.SetPrimaryFieldName(QStringLiteral("KEYSEQ"));
    AFetcher.SetNonPrimaryValue(qvNullVariant());
    // Columns the server always generates cannot be written.
    AFetcher.SetReadOnlyFieldName(QStringLiteral("GENERATED"));
    AFetcher.SetReadOnlyValue(QStringLiteral("A"));
    AFetcher.SetLongDescriptionFieldName(QStringLiteral("REMARKS"));
    AFetcher.SetTrimQuotes(true);
    AFetcher.SetTrimSpaces(true);
}

} // namespace

void TqvDB2SyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection,
                                                         TqvMetadataObject* AMetadataObject) {
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AMetadataObject != nullptr);
    // The quotes of the identifier go first and those of the literal are added after, so a table
    // "O'Brien" is compared as 'O''Brien'.
    const QString schema = qvSQLStringLiteral(PlainText(ASQLContext, AMetadataObject->Schema()));
    const QString name = qvSQLStringLiteral(PlainText(ASQLContext, AMetadataObject->Name()));
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(fUseQsys2 ? Qsys2FieldsQuery(schema, name) : SysibmFieldsQuery(schema, name));
    // The query and the mapping have to be in place before LoadFields, which puts the columns into
    // the object's own field list.
    SetFieldsMapping(fetcher);
    fetcher.LoadFields(AMetadataObject->Fields());
}
