/*
 * Holds the parameters of a stored procedure as a list of items that can be copied with change
 * notification. The list gives its base a factory function, so items created by the base are of
 * the parameter type, and its typed accessors cast back to that type. Its loaded flag travels with
 * the list on assignment and decides whether the procedure's fields query is given arguments.
 */
#include "core/metadata/metadata_parameter.h"

#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

// ---- TqvMetadataParameter ----

QV_METADATA_CLASS_IMPL(TqvMetadataParameter, TqvMetadataParametersList)

TqvMetadataParameter::TqvMetadataParameter(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionItemBase(AParent, ASQLContext)
    , fParamType(ptUnknown) {
    // A null parent is allowed for a parameter that stands alone.
    QV_ASSERT(AParent == nullptr || dynamic_cast<TqvMetadataParametersList*>(AParent) != nullptr);
    fName = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fAltNameId = TastTokenIdentifier::Create(ASQLContext, QString(), false);
}

TqvMetadataParameter::~TqvMetadataParameter() = default;

QString TqvMetadataParameter::AltName() const {
    return fAltNameId->Token();
}

void TqvMetadataParameter::SetAltName(const QString& AValue) {
    fAltNameId->SetToken(AValue);
}

bool TqvMetadataParameter::AltNameCaseSensitive() const {
    return fAltNameId->CaseSensitive();
}

void TqvMetadataParameter::SetAltNameCaseSensitive(bool AValue) {
    fAltNameId->SetCaseSensitive(AValue);
}

void TqvMetadataParameter::Assign(const TqvPersistent* ASource) {
    // The bracket groups the base's changes and the ones below into one update.
    qvInUpdateBracket(*this, [&] {
        TqvMetadataCollectionItemBase::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataParameter*>(ASource);
        // With a source of another class only the base part is copied, and no notification is sent
        // from here.
        if (!source)
            return;
        // The token's content is copied into the existing token, so pointers handed out by Name()
        // and AltNameId() stay valid.
        fName->Assign(source->fName.get());
        fAltNameId->Assign(source->fAltNameId.get());
        fFieldType = source->fFieldType;
        fSize = source->fSize;
        fPrecision = source->fPrecision;
        fScale = source->fScale;
        fParamType = source->fParamType;
        fShortDescription = source->fShortDescription;
        fLongDescription = source->fLongDescription;
        NotifyUpdated();
    });
}

// ---- TqvMetadataParametersList ----

namespace {

// The cast holds because this function is passed only to the base of a parameters list, which
// hands itself in as the parent.
std::unique_ptr<TqvMetadataCollectionItemBase> NewParameter(TqvMetadataCollectionBase* AParent,
                                                            TqvBaseSQLContext* ASQLContext) {
    return TqvMetadataParameter::Create(static_cast<TqvMetadataParametersList*>(AParent),
                                        ASQLContext);
}

} // namespace

QV_METADATA_CLASS_IMPL(TqvMetadataParametersList, TqvMetadataBase)

TqvMetadataParametersList::TqvMetadataParametersList(TqvMetadataBase* AParent,
                                                     TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionBase(AParent, ASQLContext, NewParameter) {}

// No check is made here: the cast relies on items coming from NewParameter.
TqvMetadataParameter* TqvMetadataParametersList::GetItems(int AIndex) const {
    return static_cast<TqvMetadataParameter*>(TqvMetadataCollectionBase::GetItems(AIndex));
}

TqvMetadataParameter* TqvMetadataParametersList::Add() {
    // One added parameter is enough to mark the whole list as known, so GetQueryToLoadFields of
    // the procedure then counts its items.
    fLoaded = true;
    return static_cast<TqvMetadataParameter*>(TqvMetadataCollectionBase::Add());
}

TqvMetadataParameter* TqvMetadataParametersList::Insert(int AIndex) {
    fLoaded = true;
    return static_cast<TqvMetadataParameter*>(TqvMetadataCollectionBase::Insert(AIndex));
}

int TqvMetadataParametersList::IndexOf(const TqvMetadataParameter* AParameter) const {
    return TqvMetadataCollectionBase::IndexOf(AParameter);
}

int TqvMetadataParametersList::Remove(const TqvMetadataParameter* AParameter) {
    return TqvMetadataCollectionBase::Remove(AParameter);
}

void TqvMetadataParametersList::Assign(const TqvPersistent* ASource) {
    if (ASource == this)
        return;
    qvInUpdateBracket(*this, [&] {
        TqvMetadataCollectionBase::Assign(ASource);
        if (const auto* source = dynamic_cast<const TqvMetadataParametersList*>(ASource)) {
            // Set after the base has copied the items, so the source's flag has the last word. An
            // empty list that was loaded stays loaded in the copy, which is how a procedure
            // without parameters differs from one not yet asked about.
            fLoaded = source->fLoaded;
            NotifyUpdated();
        }
    });
}

QString TqvMetadataParametersList::GetXMLItemName() const {
    return QStringLiteral("parameter");
}
