// An object's columns read from the Informix catalog: SYSCOLUMNS joined to SYSTABLES (of the
// object's database, when it names one). COLTYPE holds the type code in its low byte and, in
// bit 256, that the column takes no nulls. The owner and table names are string literals with
// their quotes doubled.

#include "dialects/informix/informix_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

#include <array>

namespace {

const QString kTypeColumn = QStringLiteral("COLTYPE");
constexpr int kTypeCodeMask = 0xFF;
constexpr int kNotNullBit = 0x100;

// The type names by code (COLTYPE's low byte).
constexpr std::array<const char*, 22> kTypeNames{
    "Char",     "Smallint", "Integer",  "Float", "Smallfloat", "Decimal", "Serial",   "Date",
    "Money",    "Null",     "Datetime", "Byte",  "Text",       "Varchar", "Interval", "NChar",
    "NVarchar", "Int8",     "Serial8",  "Set",   "Multiset",   "List"};

// Reads the type name and the null flag from the type code.
class TqvMetadataFieldsFetcherFromQueryInformix : public TqvMetadataFieldsFetcherFromQuery {
public:
    using TqvMetadataFieldsFetcherFromQuery::TqvMetadataFieldsFetcherFromQuery;

protected:
    QString GetServerType() override {
        const int code = TypeCode() & kTypeCodeMask;
        return code < int(kTypeNames.size()) ? QString::fromLatin1(kTypeNames[std::size_t(code)])
                                             : QString();
    }
    QVariant GetNullableValue() override { return (TypeCode() & kNotNullBit) != 0; }

private:
    int TypeCode() const { return Dataset()->FieldByName(kTypeColumn)->AsInteger(); }
};

QString PlainText(TastNode* APart, TSQLBuilderFast* ABuilder) {
    return APart ? qvNodeSQL(APart, ABuilder) : QString();
}

QString FieldsQuery(const QString& APrefix, const QString& AOwner, const QString& AName) {
    return QStringLiteral("Select \tc.COLNAME, \tc.COLTYPE, \tc.COLLENGTH From \t") + APrefix +
           QStringLiteral("SYSCOLUMNS c Inner Join \t") + APrefix +
           QStringLiteral("SYSTABLES t On t.TABID = c.TABID Where \tt.OWNER = ") + AOwner +
           QStringLiteral(" And \tt.TABNAME = ") + AName +
           QStringLiteral(" Order By \tt.TABID, c.COLNO");
}

} // namespace

void TqvInformixSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection,
                                                              TqvMetadataObject* AMetadataObject) {
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AMetadataObject != nullptr);
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    TSQLBuilderFast* plain = ASQLContext->SQLBuilderExpressionForServerWithoutQuotes();
    const QString name = PlainText(AMetadataObject->Name(), plain);
    const QString owner = PlainText(AMetadataObject->Schema(), plain);
    const QString database =
        PlainText(AMetadataObject->Database(), ASQLContext->SQLBuilderExpressionForServer());
    const QString prefix = database.isEmpty() ? QString() : database + QStringLiteral(":");
    TqvMetadataFieldsFetcherFromQueryInformix fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(FieldsQuery(prefix, qvSQLStringLiteral(owner), qvSQLStringLiteral(name)));
    fetcher.SetNameFieldName(QStringLiteral("COLNAME"));
    fetcher.SetServerTypeFieldName(kTypeColumn);
    fetcher.SetNullableFieldName(kTypeColumn);
    fetcher.SetNonNullableValue(true);
    fetcher.LoadFields(AMetadataObject->Fields());
}
