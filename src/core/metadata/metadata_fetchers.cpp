/*
 * Trims catalog names, reads dataset columns through null-tolerant helpers, and runs the catalog
 * query whose result set a fetcher walks. The base fetcher reaches the syntax provider, metadata
 * provider and log through its SQL context, so that context must outlive it. The query holder owns
 * one dataset at a time and hands out a plain pointer, which is good until the next Create or
 * Destroy.
 */
#include "core/metadata/metadata_fetchers.h"

#include "core/metadata/metadata_provider.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

namespace {

bool IsBlank(QChar AChar) {
    return AChar.unicode() <= u' ';
}

} // namespace

// Spaces go first because the quote test looks at the first character only: a leading blank would
// hide the quote. With both switches on, blanks around "a b" go and the quotes follow, while
// blanks inside the quotes stay.
QString qvTrimCatalogName(const QString& AName, bool ATrimSpaces, bool ATrimQuotes) {
    QString result = AName;
    if (ATrimSpaces) {
        qsizetype first = 0;
        qsizetype last = result.size() - 1;
        while (first <= last && IsBlank(result.at(first)))
            ++first;
        while (last >= first && IsBlank(result.at(last)))
            --last;
        // For text of blanks only, first ends one past last, so the length is 0 and the result is
        // empty.
        result = result.mid(first, last - first + 1);
    }
    if (ATrimQuotes && result.startsWith(QLatin1Char('"')))
        result = UnquoteIdentifier(result, QStringLiteral("\""), QStringLiteral("\""));
    return result;
}

QVariant qvNullVariant() {
    return QVariant::fromValue(nullptr);
}

// ---- TqvBaseMetadataFetcher ----

TqvBaseMetadataFetcher::TqvBaseMetadataFetcher(TqvBaseSQLContext* ASQLContext, QObject* AConnection)
    : fSQLContext(ASQLContext)
    , fConnection(AConnection) {
    QV_ASSERT(ASQLContext != nullptr);
}

QString TqvBaseMetadataFetcher::TrimName(const QString& AName) const {
    return qvTrimCatalogName(AName, fTrimSpaces, fTrimQuotes);
}

bool TqvBaseMetadataFetcher::IdentifiersCaseSensitive() const {
    const TqvBaseSyntaxProvider* provider = fSQLContext->SyntaxProvider();
    return provider != nullptr && provider->IsIdentifiersCaseSensitive();
}

TqvBaseMetadataProvider* TqvBaseMetadataFetcher::MetadataProvider() const {
    return fSQLContext->MetadataProvider();
}

TqvLogHelper& TqvBaseMetadataFetcher::ContextLog() const {
    return fSQLContext->Log();
}

// ---- columns ----

TqvField* qvFetcherColumns::Bind(TqvDataset* ADataset, const QString& AName, bool AMandatory) {
    if (ADataset == nullptr || AName.isEmpty())
        return nullptr;
    return AMandatory ? ADataset->FieldByName(AName) : ADataset->FindField(AName);
}

QString qvFetcherColumns::Text(const TqvField* AField) {
    return AField == nullptr ? QString() : AField->AsString();
}

QVariant qvFetcherColumns::Value(const TqvField* AField) {
    if (AField == nullptr)
        return QVariant();
    return AField->IsNull() ? qvNullVariant() : AField->Value();
}

// The value is parsed through its text, so 42 and ' 42 ' both give 42. Only a truly empty text
// counts as 0: blanks alone, '12.5' or a number beyond the int range raise.
int qvFetcherColumns::Integer(const TqvField* AField) {
    if (AField == nullptr || AField->IsNull())
        return 0;
    const QVariant value = AField->Value();
    const QString text = value.toString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int result = text.trimmed().toInt(&ok);
    if (!ok)
        throw EqvConvertError(
            qvFormat(QStringLiteral("'%s' is not a valid integer value"), {text}));
    return result;
}

// Answering True without a dataset lets a walk end at once, with no null check in the loops.
bool qvFetcherColumns::Eof(TqvDataset* ADataset) {
    return ADataset == nullptr || ADataset->Eof();
}

void qvFetcherColumns::First(TqvDataset* ADataset) {
    if (ADataset != nullptr)
        ADataset->First();
}

void qvFetcherColumns::Next(TqvDataset* ADataset) {
    if (ADataset != nullptr)
        ADataset->Next();
}

// ---- TqvFetcherQueryDataset ----

TqvFetcherQueryDataset::TqvFetcherQueryDataset() = default;
// Defined here, where TqvDataset is a complete type, as the unique_ptr needs for deleting it.
TqvFetcherQueryDataset::~TqvFetcherQueryDataset() = default;

TqvDataset* TqvFetcherQueryDataset::Create(const TqvBaseMetadataFetcher& AFetcher,
                                           const QString& AQuery, const TqvParams* AParams) {
    // The old dataset goes before the check, so when the check or the query raises, Get returns
    // null and not stale rows.
    Destroy();
    CheckCanExecSQL(AFetcher);
    fDataset =
        AFetcher.MetadataProvider()->ExecSQLDatasetUR(AFetcher.Connection(), AQuery, AParams);
    return fDataset.get();
}

void TqvFetcherQueryDataset::CheckCanExecSQL(const TqvBaseMetadataFetcher& AFetcher) {
    const TqvBaseMetadataProvider* provider = AFetcher.MetadataProvider();
    if (provider == nullptr || !provider->CanExecSQL())
        throw EqvException(
            QStringLiteral("Executing SQL queries is not supported by this metadata provider."));
}

void TqvFetcherQueryDataset::Destroy() {
    fDataset.reset();
}

bool TqvFetcherQueryDataset::IsCreated() const {
    // A dataset that exists but was closed does not count, so BeginFetch of the query layer runs
    // the query again.
    return fDataset != nullptr && fDataset->Active();
}
