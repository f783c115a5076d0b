/*
 * Turns the rows of a column result set into fields of a metadata list. LoadFields drives the walk
 * through virtual steps: BeginFetch binds the columns, each row gives a name and then its
 * properties, and EndFetch releases what the fetch holds. LoadRow finds or adds the field and
 * writes only what the Has methods report as present. The key, nullable and read-only flags pass
 * through configurable yes and no values, since catalogs write them in different ways.
 */
#include "core/metadata/metadata_fetchers_fields.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/update_helpers.h"
#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

#include <optional>

namespace {

// A value as a Boolean the way a variant converts: Booleans and numbers (non-zero is
// True) and the texts True and False; anything else does not convert.
std::optional<bool> VariantToBoolean(const QVariant& AValue) {
    // A null catalog value is valid but null; it gives no answer here, so the caller falls back to
    // its base value.
    if (!AValue.isValid() || AValue.isNull())
        return std::nullopt;
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return AValue.toBool();
    case QMetaType::QString: {
        const QString text = AValue.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Numeric text counts too: '0' is False, '1' and '-2.5' are True, while 'Y' is no number
        // and does not convert.
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? std::optional<bool>(number != 0) : std::nullopt;
    }
    default: {
        bool ok = false;
        const double number = AValue.toDouble(&ok);
        return ok ? std::optional<bool>(number != 0) : std::nullopt;
    }
    }
}

bool IsBoolean(const QVariant& AValue) {
    return AValue.typeId() == QMetaType::Bool;
}

// The primary-key and read-only rule: the value itself when it is a Boolean; else a
// match of the "yes" setting; else, with no "no" setting, the value as a Boolean; else
// whether it misses the "no" setting. ABase answers when there is no value.
bool FlagFromValue(const QVariant& AValue, const QVariant& AYes, const QVariant& ANo, bool ABase) {
    // An invalid value means that the column is not read at all; a null column value is valid and
    // goes on to the settings below.
    if (!AValue.isValid())
        return ABase;
    if (IsBoolean(AValue))
        return AValue.toBool();
    // Once a "yes" setting exists it decides alone. With "yes" set to 'P', the value 'P' gives
    // True and 'U' gives False, whatever the "no" setting holds.
    if (AYes.isValid())
        return VariantInArray(AValue, AYes);
    if (!ANo.isValid())
        return VariantToBoolean(AValue).value_or(ABase);
    // Reached with a "no" setting only: with 'N' configured, 'N' gives False and 'Y' gives True.
    return !VariantInArray(AValue, ANo);
}

} // namespace

// ---- TqvBaseMetadataFieldsFetcher ----

void TqvBaseMetadataFieldsFetcher::ReadFieldName(TSQLQualifiedName* AName) {
    AName->Clear();
}

// BeginFetch stands outside the try, so EndFetch does not run when it raises; the query layer
// frees its dataset itself in that case. After a successful BeginFetch, EndFetch runs on both ways
// out. Fields loaded before a failure are not removed here.
void TqvBaseMetadataFieldsFetcher::LoadFields(TqvMetadataFieldsList* AFieldsList) {
    QV_ASSERT(AFieldsList != nullptr);
    BeginFetch();
    try {
        qvInUpdateBracket(*AFieldsList, [&] {
            First();
            // One name object serves the whole walk, so it is cleared before each row; otherwise
            // the parts of the previous row could remain.
            const std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(SQLContext());
            while (!Eof()) {
                name->Clear();
                ReadFieldName(name.get());
                // A row that yields no name is skipped, and the walk goes on with the next one.
                if (name->Count() > 0)
                    LoadRow(AFieldsList, name.get());
                Next();
            }
        });
    } catch (...) {
        EndFetch();
        throw;
    }
    EndFetch();
}

void TqvBaseMetadataFieldsFetcher::LoadRow(TqvMetadataFieldsList* AFieldsList,
                                           TSQLQualifiedName* AName) {
    // Looking the name up first makes a repeated load update the existing field. Two rows with one
    // name also meet in one field, where the later row's type, size and flags win.
    const int index = AFieldsList->FindFieldByName(AName);
    TqvMetadataField* field = nullptr;
    if (index >= 0) {
        field = AFieldsList->GetItems(index);
    } else {
        field = AFieldsList->Add();
        field->SetName(AName);
    }
    qvInUpdateBracket(*field, [&] {
        // Descriptions only fill a gap: a text already on the field is kept, unlike the properties
        // below, which are overwritten whenever the result set has them.
        if (field->ShortDescription().isEmpty() && HasShortDescription())
            field->SetShortDescription(GetShortDescription());
        if (field->LongDescription().isEmpty() && HasLongDescription())
            field->SetLongDescription(GetLongDescription());
        if (HasServerType()) {
            QString type = GetServerType();
            // The type name is cut at its first bracket: 'varchar(20)' becomes 'varchar', and
            // 'numeric (10,2)' becomes 'numeric' after the trim. Length and scale come from their
            // own columns.
            const qsizetype bracket = type.indexOf(QLatin1Char('('));
            if (bracket >= 0)
                type.truncate(bracket);
            field->SetFieldTypeName(type.trimmed());
        }
        // Without the Has check, a result set lacking this column would overwrite a known size
        // with 0.
        if (HasSize())
            field->SetSize(GetSize());
        if (HasPrecision())
            field->SetPrecision(GetPrecision());
        if (HasScale())
            field->SetScale(GetScale());
        if (HasPrimaryKey())
            field->SetPrimaryKey(IsPrimaryKey());
        if (HasNullable())
            field->SetNullable(IsNullable());
        if (HasReadOnly())
            field->SetReadOnly(IsReadOnly());
    });
}

// ---- TqvBaseMetadataFieldsFetcherVariants ----

bool TqvBaseMetadataFieldsFetcherVariants::IsPrimaryKey() {
    return FlagFromValue(GetPrimaryKeyValue(), fPrimaryValue, fNonPrimaryValue,
                         TqvBaseMetadataFieldsFetcher::IsPrimaryKey());
}

bool TqvBaseMetadataFieldsFetcherVariants::IsReadOnly() {
    return FlagFromValue(GetReadOnlyValue(), fReadOnlyValue, fNonReadOnlyValue,
                         TqvBaseMetadataFieldsFetcher::IsReadOnly());
}

// Differs from FlagFromValue in one point: a Boolean is matched like other values as soon as
// either setting is configured. The base answer is True, so an unreadable value leaves the column
// nullable when there are no settings.
bool TqvBaseMetadataFieldsFetcherVariants::IsNullable() {
    const QVariant value = GetNullableValue();
    const bool base = TqvBaseMetadataFieldsFetcher::IsNullable();
    if (!value.isValid())
        return base;
    // A Boolean stands for itself only while nothing is configured.
    if (IsBoolean(value) && !fNullableValue.isValid() && !fNonNullableValue.isValid())
        return value.toBool();
    // The "nullable" setting decides alone when present: configured as 'YES', it makes 'NO' give
    // False without a look at the other setting.
    if (fNullableValue.isValid())
        return VariantInArray(value, fNullableValue);
    if (!fNonNullableValue.isValid())
        return VariantToBoolean(value).value_or(base);
    return !VariantInArray(value, fNonNullableValue);
}

// ---- TqvMetadataFieldsFetcherFromDataset ----

void TqvMetadataFieldsFetcherFromDataset::BeginFetch() {
    using namespace qvFetcherColumns;
    // Columns are bound anew at every fetch, because the query layer runs a new dataset each time
    // and frees it at the end; pointers from an earlier fetch must not be used.
    TqvDataset* dataset = Dataset();
    QV_ASSERT_MSG(dataset != nullptr, "qvAST: the fields fetcher has no dataset");
    QV_ASSERT_MSG(!fNameFieldName.isEmpty(), "qvAST: the fields fetcher has no name column");
    // A missing name column raises the dataset's error, which ends the load before any row is
    // read.
    fNameField = Bind(dataset, fNameFieldName, true);
    // The remaining columns are optional. An unset or unknown column name leaves the pointer null,
    // the matching Has method answers False, and LoadRow does not touch that property.
    fPrimaryField = Bind(dataset, fPrimaryFieldName, false);
    fNullableField = Bind(dataset, fNullableFieldName, false);
    fReadOnlyField = Bind(dataset, fReadOnlyFieldName, false);
    fServerTypeField = Bind(dataset, fServerTypeFieldName, false);
    fSizeField = Bind(dataset, fSizeFieldName, false);
    fPrecisionField = Bind(dataset, fPrecisionFieldName, false);
    fScaleField = Bind(dataset, fScaleFieldName, false);
    fDefaultValueField = Bind(dataset, fDefaultValueFieldName, false);
    fShortDescriptionField = Bind(dataset, fShortDescriptionFieldName, false);
    fLongDescriptionField = Bind(dataset, fLongDescriptionFieldName, false);
}

void TqvMetadataFieldsFetcherFromDataset::ReadFieldName(TSQLQualifiedName* AName) {
    AName->Clear();
    // A row without a name names no field.
    const QString name = TrimName(qvFetcherColumns::Text(fNameField));
    if (!name.isEmpty())
        AName->AddName(name, IdentifiersCaseSensitive());
}

QString TqvMetadataFieldsFetcherFromDataset::GetServerType() {
    return TrimName(qvFetcherColumns::Text(fServerTypeField));
}

// A text that is no integer raises EqvConvertError, which leaves through LoadFields and stops the
// load.
int TqvMetadataFieldsFetcherFromDataset::GetSize() {
    return qvFetcherColumns::Integer(fSizeField);
}

int TqvMetadataFieldsFetcherFromDataset::GetPrecision() {
    return qvFetcherColumns::Integer(fPrecisionField);
}

int TqvMetadataFieldsFetcherFromDataset::GetScale() {
    return qvFetcherColumns::Integer(fScaleField);
}

QString TqvMetadataFieldsFetcherFromDataset::GetDefaultValue() {
    return TrimName(qvFetcherColumns::Text(fDefaultValueField));
}

// Descriptions are free text, so they skip the name trimming that server types go through.
QString TqvMetadataFieldsFetcherFromDataset::GetShortDescription() {
    return qvFetcherColumns::Text(fShortDescriptionField);
}

QString TqvMetadataFieldsFetcherFromDataset::GetLongDescription() {
    return qvFetcherColumns::Text(fLongDescriptionField);
}

// Keeps "not bound" (invalid) apart from "bound but null", a difference that FlagFromValue relies
// on.
QVariant TqvMetadataFieldsFetcherFromDataset::GetPrimaryKeyValue() {
    return qvFetcherColumns::Value(fPrimaryField);
}

QVariant TqvMetadataFieldsFetcherFromDataset::GetNullableValue() {
    return qvFetcherColumns::Value(fNullableField);
}

QVariant TqvMetadataFieldsFetcherFromDataset::GetReadOnlyValue() {
    return qvFetcherColumns::Value(fReadOnlyField);
}

// ---- TqvMetadataFieldsFetcherFromQuery ----

TqvMetadataFieldsFetcherFromQuery::TqvMetadataFieldsFetcherFromQuery(TqvBaseSQLContext* ASQLContext,
                                                                     QObject* AConnection)
    : TqvFetcherFromQuery(ASQLContext, AConnection)
    , fParams(std::make_unique<TqvParams>()) {}

// The dataset goes first: it may still refer to the parameters.
TqvMetadataFieldsFetcherFromQuery::~TqvMetadataFieldsFetcherFromQuery() {
    // The base destructor frees the dataset too, but it runs only after fParams is destroyed,
    // hence the explicit call here.
    DestroyDataset();
}

void TqvMetadataFieldsFetcherFromQuery::SetParams(const TqvParams* AValue) {
    // Handing back the pointer from Params changes nothing. Null empties the set; the TqvParams
    // object itself stays the same, so pointers taken from Params remain good.
    if (AValue == fParams.get())
        return;
    *fParams = AValue != nullptr ? *AValue : TqvParams();
}
