// The fields of tables, views, synonyms and table functions and the parameters of
// procedures, read from the Oracle data dictionary. Names reach the fields query as
// bound parameters; where the metadata provider cannot bind them, and in the other
// statements, they are string literals with their quotes doubled.

#include "dialects/oracle/oracle_fields_query.h"
#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

#include <vector>

// These two texts must match the spelling in kqvOracleFieldsQuery to the letter, because the
// fallback without parameters finds them by plain text replacement. The whole TO_CHAR call is
// replaced, not only the parameter inside it.
const QString kqvOracleBoundObjectName = QStringLiteral("TO_CHAR(:ObjectName)");
const QString kqvOracleBoundObjectSchema = QStringLiteral("TO_CHAR(:ObjectSchema)");

// The (+) outer joins keep columns that have no key position or no comment. Oracle sorts NULLs
// last in ascending order, so key columns come first and the others follow by COLUMN_ID: a table
// with columns A, B, C and the key (C, A) is read as C, A, B. The comparison with the constraint
// subquery needs at most one row from it, which holds because a table has at most one primary key.
// The aliases CHAR_LENGTH, PK and COMMENTS are the names SetColumnFieldsMapping asks for.
const QString kqvOracleFieldsQuery = QStringLiteral(
    "SELECT C.COLUMN_NAME, C.DATA_TYPE, C.CHAR_COL_DECL_LENGTH AS CHAR_LENGTH, "
    "C.DATA_PRECISION, C.DATA_SCALE, C.NULLABLE, C.DATA_DEFAULT, SUB.COLUMN_POSITION PK, "
    "COM.COMMENTS COMMENTS FROM ALL_TAB_COLUMNS C, ( SELECT COLUMN_NAME,COLUMN_POSITION FROM "
    "ALL_IND_COLUMNS WHERE (INDEX_OWNER,INDEX_NAME) = (SELECT OWNER,INDEX_NAME FROM "
    "ALL_CONSTRAINTS WHERE TABLE_NAME = TO_CHAR(:ObjectName) AND  OWNER = "
    "TO_CHAR(:ObjectSchema) AND  CONSTRAINT_TYPE = 'P')) SUB, ( SELECT COLUMN_NAME, COMMENTS "
    "FROM ALL_COL_COMMENTS WHERE TABLE_NAME=TO_CHAR(:ObjectName) AND "
    "OWNER=TO_CHAR(:ObjectSchema)) COM WHERE C.COLUMN_NAME = SUB.COLUMN_NAME(+) AND "
    "C.COLUMN_NAME = COM.COLUMN_NAME(+) AND C.TABLE_NAME = TO_CHAR(:ObjectName) AND C.OWNER = "
    "TO_CHAR(:ObjectSchema) ORDER BY SUB.COLUMN_POSITION,COLUMN_ID");

namespace {

// The plain text of a name part, or of the empty-schema name when AEmptyAs is given and
// the part is empty.
QString PlainText(TqvBaseSQLContext* ASQLContext, TastNode* APart, TastNode* AEmptyAs = nullptr) {
    // The dictionary stores names without quotes, so the text has to be built without them to
    // compare equal.
    TSQLBuilderFast* plain = ASQLContext->SQLBuilderExpressionForServerWithoutQuotes();
    const QString text = APart ? qvNodeSQL(APart, plain) : QString();
    // The replacement happens on the built text, so a missing part and a part that yields no text
    // are treated alike.
    return text.isEmpty() && AEmptyAs ? qvNodeSQL(AEmptyAs, plain) : text;
}

struct TObjectTexts {
    QString Name;
    QString Schema;
};

// The name and schema of an object; with AEmptySchemaName an empty schema becomes it.
TObjectTexts ObjectTexts(TqvBaseSQLContext* ASQLContext, const TqvMetadataObject* AObject,
                         TastNode* AEmptySchemaName) {
    return {PlainText(ASQLContext, AObject->Name()),
            PlainText(ASQLContext, AObject->Schema(), AEmptySchemaName)};
}

void CheckCatalogCall(TqvBaseSQLContext* ASQLContext, const void* AObject) {
    // Preconditions shared by the three loaders: a context with a metadata provider that can
    // execute SQL, and an object to fill.
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AObject != nullptr);
}

// Ties the result columns of kqvOracleFieldsQuery to the field properties. An alias renamed in the
// query must be renamed here too.
void SetColumnFieldsMapping(TqvMetadataFieldsFetcherFromQuery& AFetcher) {
    AFetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
    AFetcher.SetServerTypeFieldName(QStringLiteral("DATA_TYPE"));
    AFetcher.SetSizeFieldName(QStringLiteral("CHAR_LENGTH"));
    AFetcher.SetPrecisionFieldName(QStringLiteral("DATA_PRECISION"));
    AFetcher.SetScaleFieldName(QStringLiteral("DATA_SCALE"));
    AFetcher.SetDefaultValueFieldName(QStringLiteral("DATA_DEFAULT"));
    AFetcher.SetNullableFieldName(QStringLiteral("NULLABLE"));
    AFetcher.SetNullableValue(QStringLiteral("Y"));
    // A column of the primary key has its position in the key, the others none.
    AFetcher.SetPrimaryFieldName(QStringLiteral("PK"));
    // The outer join leaves PK null for columns outside the key, so null is the value that means
    // "not primary" and a position such as 1 or 2 marks a key column.
    AFetcher.SetNonPrimaryValue(qvNullVariant());
    AFetcher.SetLongDescriptionFieldName(QStringLiteral("COMMENTS"));
}

// The counterpart of SetColumnFieldsMapping for ALL_TYPE_ATTRS. Type attributes have no key,
// default value or nullability there, so only name, type and sizes are mapped.
void SetTypeAttributesMapping(TqvMetadataFieldsFetcherFromQuery& AFetcher) {
    AFetcher.SetNameFieldName(QStringLiteral("ATTR_NAME"));
    AFetcher.SetServerTypeFieldName(QStringLiteral("ATTR_TYPE_NAME"));
    AFetcher.SetSizeFieldName(QStringLiteral("LENGTH"));
    AFetcher.SetPrecisionFieldName(QStringLiteral("PRECISION"));
    AFetcher.SetScaleFieldName(QStringLiteral("SCALE"));
}

// The object types a function returns, as owner and name, in the order read.
struct TTypeName {
    QString Owner;
    QString Name;
};

// ALL_ARGUMENTS describes a function's return value in a row without an argument name, which is
// what the last condition selects. Several rows can match, for instance when packages of the same
// owner contain functions of the same name, hence a list.
std::vector<TTypeName> ReturnTypes(TqvBaseMetadataProvider* AProvider, QObject* AConnection,
                                   const TObjectTexts& AFunction) {
    std::unique_ptr<TqvDataset> rows = AProvider->ExecSQLDatasetUR(
        AConnection,
        QStringLiteral("select a.type_owner, a.type_name from all_arguments a where a.owner=") +
            qvSQLStringLiteral(AFunction.Schema) + QStringLiteral(" and a.object_name=") +
            qvSQLStringLiteral(AFunction.Name) + QStringLiteral(" and a.argument_name is null "),
        nullptr);
    std::vector<TTypeName> types;
    // Without a dataset the list stays empty, and the caller's loop then loads nothing.
    if (rows == nullptr)
        return types;
    // The fields are looked up once before the loop; their text follows the dataset's current row.
    const TqvField* owner = rows->FieldByName(QStringLiteral("TYPE_OWNER"));
    const TqvField* name = rows->FieldByName(QStringLiteral("TYPE_NAME"));
    for (; !rows->Eof(); rows->Next())
        types.push_back({FieldText(owner), FieldText(name)});
    return types;
}

} // namespace

void TqvOracleSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection,
                                                            TqvMetadataObject* AMetadataObject) {
    CheckCatalogCall(ASQLContext, AMetadataObject);
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // Kept in a local variable because ObjectTexts receives only a raw pointer to it.
    const std::unique_ptr<TastTokenIdentifier> publicSchema = GetEmptySchemaName(ASQLContext);
    const TObjectTexts object = ObjectTexts(ASQLContext, AMetadataObject, publicSchema.get());
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(kqvOracleFieldsQuery);
    // One value per parameter is enough, although each name occurs three times in the query.
    fetcher.Params()->Add(QStringLiteral("ObjectName"), ftWideString, object.Name);
    fetcher.Params()->Add(QStringLiteral("ObjectSchema"), ftWideString, object.Schema);
    SetColumnFieldsMapping(fetcher);
    try {
        // The dataset is opened here, ahead of LoadFields, so that a failed binding shows up
        // inside the try block. Any standard exception leads to the second form of the query; that
        // one is run by LoadFields outside the block, so its errors are not caught here.
        fetcher.CreateDataset();
    } catch (const std::exception&) {
        // The metadata provider cannot bind the names: they become literals.
        fetcher.SetQuery(
            QString(kqvOracleFieldsQuery)
                .replace(kqvOracleBoundObjectName, qvSQLStringLiteral(object.Name))
                .replace(kqvOracleBoundObjectSchema, qvSQLStringLiteral(object.Schema)));
        // The rewritten query has no placeholders left, so the parameters added for the first
        // attempt must go.
        fetcher.Params()->Clear();
    }
    fetcher.LoadFields(AMetadataObject->Fields());
}

// Works in two steps: ReturnTypes finds the types the function returns, then the attributes of
// each are read until one of them has filled the field list.
void TqvOracleSyntaxProvider::LoadFieldsForProcedureFromServer(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    CheckCatalogCall(ASQLContext, AMetadataProcedure);
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    const std::unique_ptr<TastTokenIdentifier> publicSchema = GetEmptySchemaName(ASQLContext);
    const TObjectTexts function = ObjectTexts(ASQLContext, AMetadataProcedure, publicSchema.get());
    for (const TTypeName& type :
         ReturnTypes(ASQLContext->MetadataProvider(), AConnection, function)) {
        TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
        // Ordering by attr_no gives the fields in the order in which the type declares its
        // attributes.
        fetcher.SetQuery(QStringLiteral("select * from all_type_attrs ta where ta.owner=") +
                         qvSQLStringLiteral(type.Owner) + QStringLiteral(" and ta.type_name=") +
                         qvSQLStringLiteral(type.Name) + QStringLiteral(" order by ta.attr_no"));
        SetTypeAttributesMapping(fetcher);
        fetcher.LoadFields(AMetadataProcedure->Fields());
        // The first type that loads fields wins, so attributes of different return types are not
        // mixed in one list.
        if (AMetadataProcedure->Fields()->Loaded())
            return;
    }
}

void TqvOracleSyntaxProvider::LoadParamsForProcedureFromServer(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    CheckCatalogCall(ASQLContext, AMetadataProcedure);
    const TObjectTexts procedure = ObjectTexts(ASQLContext, AMetadataProcedure, nullptr);
    // ALL_ARGUMENTS marks a function's return value as OUT, so the IN_OUT condition drops it along
    // with output parameters. A procedure with a IN, b OUT and c IN gives a and c.
    std::unique_ptr<TqvDataset> rows = ASQLContext->MetadataProvider()->ExecSQLDatasetUR(
        AConnection,
        QStringLiteral("select ARGUMENT_NAME from ALL_ARGUMENTS where OWNER=") +
            qvSQLStringLiteral(procedure.Schema) + QStringLiteral(" and OBJECT_NAME=") +
            qvSQLStringLiteral(procedure.Name) +
            QStringLiteral(" and IN_OUT='IN' order by POSITION"),
        nullptr);
    if (rows == nullptr)
        return;
    const TqvField* name = rows->FieldByName(QStringLiteral("ARGUMENT_NAME"));
    // Rows are appended as they arrive, so the ORDER BY alone decides the parameter order. The
    // list is not emptied here first.
    for (; !rows->Eof(); rows->Next())
        AMetadataProcedure->Parameters()->Add()->Name()->SetToken(FieldText(name));
}
