#include "core/metadata/catalog/catalog_oracle.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace {

constexpr int kUnknownMajorVersion = 18;
constexpr int kLowestMajorVersion = 7;
constexpr int kHighestMajorVersion = 19;

} // namespace

TqvSyntaxSupportConectedServer ProbeOracleServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select * from sys.V_$VERSION at where RowNum<2"), nullptr);
        const bool named = dataset != nullptr && dataset->FieldCount() > 0 && !dataset->Eof() &&
                           FieldText(dataset->Fields(0)).contains(QStringLiteral("Oracle"));
        return named ? scsSupport : scsMaybeSupport;
    });
}

int GetOracleMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return kUnknownMajorVersion;
    try {
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'"), nullptr);
        if (dataset == nullptr || dataset->Eof())
            return kUnknownMajorVersion;
        const TqvField* banner = dataset->FindField(QStringLiteral("BANNER"));
        if (banner == nullptr)
            return kUnknownMajorVersion;
        const QString text = FieldText(banner);
        dataset->Next();
        if (!dataset->Eof()) // more than one CORE line
            return kUnknownMajorVersion;
        int position = 1;
        SkipNonDigits(text, position);
        const QString digits = TakeDigits(text, position);
        bool isNumber = false;
        const int major = digits.left(4).toInt(&isNumber);
        if (!isNumber)
            return kUnknownMajorVersion;
        return std::clamp(major, kLowestMajorVersion, kHighestMajorVersion);
    } catch (const std::exception&) {
        return kUnknownMajorVersion;
    }
}

bool GetOracleDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLIdentifiersCollection* ASchemas) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    bool found = false;
    const QString schema = qvCatalogFirstValue(
        provider, AConnection,
        QStringLiteral("select sys_context('userenv','current_schema') from dual"), &found);
    if (!found)
        return false;
    ASchemas->AddIdentifier(schema);
    return true;
}

bool ListOracleSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(QStringLiteral(
        "select u.USERNAME as NAME from ALL_USERS u where exists(select * from ALL_TABLES t "
        "where t.OWNER=u.USERNAME) order by u.USERNAME"));
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}
