/*
 * Common ground of the catalog routines: text scanning, access to the provider, queries that
 * report failure as a value, and fetcher setup. qvCatalogProvider is the gate for helpers that
 * start from a context; it gives null unless SQL can be run. The helpers that take a provider
 * directly expect a non-null one. Probes, first-value reads and table checks catch std::exception,
 * so their callers see a plain result and never learn the cause.
 */
#include "core/metadata/catalog/catalog_helpers.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

// Walks the columns in dataset order and returns the first of a character or memo type, or null
// when there is none. Only the declared type counts, so a text column holding null is still
// returned.
TqvField* FirstTextField(const TqvDataset* ADataset) {
    for (int i = 0; i < ADataset->FieldCount(); ++i) {
        TqvField* field = ADataset->Fields(i);
        switch (field->DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftFixedChar:
        case ftWideString:
        case ftFixedWideChar:
        case ftWideMemo:
            return field;
        default:
            break;
        }
    }
    return nullptr;
}

// Accepts ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool IsDigitChar(QChar AChar) {
    return AChar >= QLatin1Char('0') && AChar <= QLatin1Char('9');
}

// Positions count from 1, so APosition must be at least 1 on entry. Without a further digit it
// stops at size + 1, which both scanners accept as the end.
void SkipNonDigits(const QString& AText, int& APosition) {
    while (APosition <= AText.size() && !IsDigitChar(AText.at(APosition - 1)))
        ++APosition;
}

// Made to alternate with SkipNonDigits. In "v10.5" from position 1, skipping stops at 2, this
// takes "10" and stops at 4, skipping moves to 5, and this takes "5" and stops at 6. Another call
// then returns an empty string.
QString TakeDigits(const QString& AText, int& APosition) {
    QString digits;
    while (APosition <= AText.size() && IsDigitChar(AText.at(APosition - 1)))
        digits += AText.at(APosition++ - 1);
    return digits;
}

QString FieldText(const TqvField* AField) {
    return AField->AsString();
}

TqvBaseMetadataProvider* qvCatalogProvider(TqvBaseSQLContext* ASQLContext) {
    if (ASQLContext == nullptr)
        return nullptr;
    TqvBaseMetadataProvider* provider = ASQLContext->MetadataProvider();
    return provider != nullptr && provider->CanExecSQL() ? provider : nullptr;
}

TqvSyntaxSupportConectedServer
qvProbe(TqvBaseMetadataProvider* AMetadataProvider,
        const std::function<TqvSyntaxSupportConectedServer()>& AAsk) {
    QV_ASSERT_MSG(AMetadataProvider != nullptr, "qvLoadMetadataHelpers: no metadata provider");
    // scsDontKnow means that nothing was asked, unlike scsNotSupport, which follows a question
    // that failed.
    if (!AMetadataProvider->CanExecSQL())
        return scsDontKnow;
    try {
        return AAsk();
    } catch (const std::exception&) {
        return scsNotSupport;
    }
}

TqvSyntaxSupportConectedServer qvProbeByQuery(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection, const QString& ASQL) {
    return qvProbe(AMetadataProvider, [&] {
        // The dataset is ignored, so an empty or even null one counts as support; only an
        // exception speaks against it.
        AMetadataProvider->ExecSQLDatasetUR(AConnection, ASQL, nullptr);
        return scsSupport;
    });
}

QString qvCatalogFirstValue(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection,
                            const QString& ASQL, bool* AFound) {
    // Cleared before anything can fail, so each early return reports "not found" without further
    // code.
    if (AFound != nullptr)
        *AFound = false;
    try {
        std::unique_ptr<TqvDataset> dataset =
            AMetadataProvider->ExecSQLDatasetUR(AConnection, ASQL, nullptr);
        if (dataset == nullptr || dataset->Eof() || dataset->FieldCount() == 0 ||
            dataset->Fields(0)->IsNull())
            return QString();
        // Needed because a non-null value can be an empty string, which the returned text alone
        // cannot tell from a failure.
        if (AFound != nullptr)
            *AFound = true;
        return FieldText(dataset->Fields(0));
    } catch (const std::exception&) {
        return QString();
    }
}

std::unique_ptr<TSQLQualifiedName> qvCatalogName(TqvBaseSQLContext* ASQLContext,
                                                 const QString& AText, bool ACaseSensitive) {
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(ASQLContext);
    name->AddName(AText, ACaseSensitive);
    return name;
}

QString qvSQLStringLiteral(const QString& AText, bool ABackslashEscapes) {
    QString text = AText;
    // For servers that read a backslash as an escape: left single, one at the end of the text
    // would swallow the closing quote. With the flag a\b becomes 'a\\b'; with or without it, it's
    // becomes 'it''s'.
    if (ABackslashEscapes)
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool qvCatalogTableExists(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection,
                          const QString& ATableName) {
    try {
        // ATableName goes into the SQL as it stands, so it must already be written for the server.
        // The false condition keeps rows from being fetched.
        AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("select 1 from ") + ATableName + QStringLiteral(" where 1=0"), nullptr);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool qvListCatalogNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection, const QString& AQuery,
                        const QString& ANameField, TSQLQualifiedNamesList* ANames,
                        bool ATrimSpaces) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    TqvQualifiedNamesFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(AQuery);
    fetcher.SetNameFieldName(ANameField);
    fetcher.SetTrimSpaces(ATrimSpaces);
    // The names are loaded only after the query has opened, so ANames is untouched when this
    // returns false.
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ANames);
    return true;
}

void qvSetRelationColumns(TqvMetadataRelationsFetcherFromDataset& AFetcher, bool ADatabases,
                          const QString& APkSchema, const QString& AFkSchema) {
    // Without databases the two database columns stay unset, for queries that do not select them.
    // The table and field names below are fixed, so the caller's query must use them as aliases;
    // only the schema columns vary.
    if (ADatabases) {
        AFetcher.SetPkDatabaseFieldName(QStringLiteral("PK_TABLE_DATABASE"));
        AFetcher.SetFkDatabaseFieldName(QStringLiteral("FK_TABLE_DATABASE"));
    }
    AFetcher.SetPkSchemaFieldName(APkSchema);
    AFetcher.SetFkSchemaFieldName(AFkSchema);
    AFetcher.SetPkNameFieldName(QStringLiteral("PK_TABLE_NAME"));
    AFetcher.SetPkFieldName(QStringLiteral("PK_FIELD_NAME"));
    AFetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE_NAME"));
    AFetcher.SetFkFieldName(QStringLiteral("FK_FIELD_NAME"));
}

void qvLoadCustomAggregateNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    const QString& AQuery,
    const std::function<std::unique_ptr<TSQLQualifiedName>(const TqvDataset&)>& ANameOfRow) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return;
    try {
        std::unique_ptr<TqvDataset> rows = provider->ExecSQLDatasetUR(AConnection, AQuery, nullptr);
        TqvMetadataQualifiedNamesList* aggregates = AMetadataContainer->CustomAggregateFunctions();
        // A null dataset ends the loop before its first pass. Next sits in the loop header, so
        // rows that add nothing are stepped over as well.
        for (; rows != nullptr && !rows->Eof(); rows->Next()) {
            const std::unique_ptr<TSQLQualifiedName> name = ANameOfRow(*rows);
            // A null name from ANameOfRow skips the row, and a negative index means the name is
            // not listed yet, so repeated rows or a second load add it once.
            if (name && aggregates->FindByName(name.get()) < 0)
                aggregates->Add(name.get());
        }
    } catch (const std::exception&) {
        // the names added so far stay
    }
}
