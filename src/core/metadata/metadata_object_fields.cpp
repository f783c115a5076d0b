// Loading the fields of a schema object.

#include "core/metadata/metadata_object.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/update_helpers.h"

namespace {

using TNotificationGetter = const TqvMetadataObjectNotification& (TqvMetadataContainer::*)() const;

// Calls the container's handler, when there are both.
void Notify(TqvMetadataContainer* AContainer, TNotificationGetter AHandler,
            TqvMetadataObject* AObject) {
    if (AContainer && (AContainer->*AHandler)())
        (AContainer->*AHandler)()(AContainer, AObject);
}

// Clears a flag when the scope ends, also on an error.
class TFlagScope {
public:
    explicit TFlagScope(bool& AFlag)
        : fFlag(AFlag) {
        fFlag = true;
    }
    ~TFlagScope() { fFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& fFlag;
};

} // namespace

void TqvMetadataObject::LoadFields(QObject* AConnection) {
    LoadFieldsWith(AConnection, true);
}

void TqvMetadataObject::LoadFieldsUnlessOffline(QObject* AConnection) {
    LoadFieldsWith(AConnection, false);
}

void TqvMetadataObject::LoadFieldsWith(QObject* AConnection, bool /*AForce*/) {
    if (GetFields()->Loaded() || fLoadingFields)
        return;
    const TFlagScope loading(fLoadingFields);
    qvInUpdateBracket(*this, [&] {
        Notify(fMetadataContainer, &TqvMetadataContainer::OnObjectMetadataLoading, this);
        if (fExpressionAST)
            LoadVirtualFields(AConnection);
        // A server object asks the server (unless the container works offline and the
        // load is not forced) once the SQL context has a metadata provider, which comes
        // with the metadata-provider base; until then no context has one and nothing
        // is asked.
        Notify(fMetadataContainer, &TqvMetadataContainer::OnObjectMetadataLoaded, this);
    });
}

void TqvMetadataObject::LoadVirtualFields(QObject* AConnection) {
    fExpressionAST->PrepareAndFixupRecursive(TSQLWithClauseItemsList(), TSQLFromSourcesList(),
                                             AConnection);
    SetFields(fExpressionAST->FieldsList());
    TqvMetadataFieldsList* fields = GetFields();
    for (int i = fields->Count() - 1; i >= 0; --i)
        if (fields->GetItems(i)->IsVirtualCalculatedField())
            fields->Delete(i);
}
