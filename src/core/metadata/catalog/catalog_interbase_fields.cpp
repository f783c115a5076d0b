// An object's columns read from the RDB$ catalog of InterBase and Firebird. The object's name
// reaches the query as a string literal with its quotes doubled; the default value is the text
// of the column's DEFAULT clause without that word (the catalog's compiled form is no text).

#include "core/metadata/catalog/catalog_interbase.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <QRegularExpression>

namespace {

const QString kFieldsQueryHead = QStringLiteral("Select r.RDB$FIELD_NAME As field_name, ");
const QString kFieldsQueryBody = QStringLiteral(
    " As field_type, f.RDB$FIELD_LENGTH As field_length, f.RDB$FIELD_PRECISION As "
    "field_precision, f.RDB$FIELD_SCALE As field_scale, r.RDB$NULL_FLAG As "
    "field_not_null_constraint, r.RDB$DEFAULT_SOURCE As field_default_value, "
    "iseg.RDB$FIELD_POSITION As field_pk, r.RDB$DESCRIPTION As field_description From "
    "RDB$RELATION_FIELDS r Left Join RDB$FIELDS f On r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME Left "
    "Join RDB$RELATION_CONSTRAINTS c On r.RDB$RELATION_NAME = c.RDB$RELATION_NAME And "
    "c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' Left Join RDB$INDICES i On i.RDB$INDEX_NAME = "
    "c.RDB$INDEX_NAME Left Join RDB$INDEX_SEGMENTS iseg On iseg.RDB$INDEX_NAME = "
    "i.RDB$INDEX_NAME And r.RDB$FIELD_NAME = iseg.RDB$FIELD_NAME Inner Join RDB$TYPES tn On "
    "tn.RDB$TYPE = f.RDB$FIELD_TYPE And tn.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' Where "
    "r.RDB$RELATION_NAME = ");
const QString kFieldsQueryTail = QStringLiteral(" Order By r.RDB$FIELD_POSITION");

// The null flag of a column declared NOT NULL.
constexpr int kNotNullFlag = 1;

// Reads the default value from the text of the DEFAULT clause.
class TqvRdbFieldsFetcher : public TqvMetadataFieldsFetcherFromQuery {
public:
    using TqvMetadataFieldsFetcherFromQuery::TqvMetadataFieldsFetcherFromQuery;

    QString GetDefaultValue() override {
        return InterBaseDefaultValueOf(TqvMetadataFieldsFetcherFromQuery::GetDefaultValue());
    }
};

} // namespace

QString InterBaseDefaultValueOf(const QString& ADefaultSource) {
    static const QRegularExpression defaultWord(QStringLiteral("^\\s*default\\s+"),
                                                QRegularExpression::CaseInsensitiveOption);
    return QString(ADefaultSource).remove(defaultWord).trimmed();
}

QString InterBaseFieldsQuery(const QString& AFieldType, const QString& AObjectName) {
    return kFieldsQueryHead + AFieldType + kFieldsQueryBody + qvSQLStringLiteral(AObjectName) +
           kFieldsQueryTail;
}

void LoadInterBaseFields(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataObject* AMetadataObject, const QString& AFieldType) {
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AMetadataObject != nullptr);
    const QString name = qvNodeSQL(AMetadataObject->Name(),
                                   ASQLContext->SQLBuilderExpressionForServerWithoutQuotes());
    TqvRdbFieldsFetcher fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(InterBaseFieldsQuery(AFieldType, name));
    fetcher.SetNameFieldName(QStringLiteral("field_name"));
    fetcher.SetServerTypeFieldName(QStringLiteral("field_type"));
    fetcher.SetSizeFieldName(QStringLiteral("field_length"));
    fetcher.SetPrecisionFieldName(QStringLiteral("field_precision"));
    fetcher.SetDefaultValueFieldName(QStringLiteral("field_default_value"));
    fetcher.SetNullableFieldName(QStringLiteral("field_not_null_constraint"));
    fetcher.SetNonNullableValue(kNotNullFlag);
    // A key column has its place in the key, the others none.
    fetcher.SetPrimaryFieldName(QStringLiteral("field_pk"));
    fetcher.SetNonPrimaryValue(qvNullVariant());
    fetcher.SetLongDescriptionFieldName(QStringLiteral("field_description"));
    fetcher.SetTrimSpaces(true);
    fetcher.LoadFields(AMetadataObject->Fields());
}
