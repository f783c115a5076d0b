/*
 * Checks and applies the size limits of the add-object dialog, and copies the dialog's settings
 * from one options object to another. The limits are a plain value object that tells nobody of its
 * changes, so the options object owning it compares and copies it as a whole and raises the
 * notification itself. The two image lists are held through references whose callbacks lead to the
 * same notification. Assign passes the values through the setters, so a copied value meets the
 * same checks as one set directly.
 */
#include "widgets/options/add_object_options.h"

#include "platform/runtime/exceptions.h"

#include <QWidget>

namespace {

// A size limit is 0 (none) or more.
void StoreSize(int& AField, int AValue, const char* AName) {
    // The check comes before the store, so a refused value leaves the field as it was: -1 throws,
    // 0 is kept as "no limit".
    if (AValue < 0)
        throw EqvConvertError(
            QStringLiteral("TqvAddObjectSizeConstraints.%1 must be 0 or more, not %2")
                .arg(QLatin1String(AName))
                .arg(AValue));
    AField = AValue;
}

} // namespace

// ---- size limits ----

void TqvAddObjectSizeConstraints::SetMaxHeight(int AValue) {
    StoreSize(fMaxHeight, AValue, "MaxHeight");
}

void TqvAddObjectSizeConstraints::SetMaxWidth(int AValue) {
    StoreSize(fMaxWidth, AValue, "MaxWidth");
}

void TqvAddObjectSizeConstraints::SetMinHeight(int AValue) {
    StoreSize(fMinHeight, AValue, "MinHeight");
}

void TqvAddObjectSizeConstraints::SetMinWidth(int AValue) {
    StoreSize(fMinWidth, AValue, "MinWidth");
}

bool TqvAddObjectSizeConstraints::SameAs(const TqvAddObjectSizeConstraints& AOther) const {
    return fMaxHeight == AOther.fMaxHeight && fMaxWidth == AOther.fMaxWidth &&
           fMinHeight == AOther.fMinHeight && fMinWidth == AOther.fMinWidth;
}

void TqvAddObjectSizeConstraints::ApplyTo(QWidget* AWindow) const {
    AWindow->setMinimumSize(fMinWidth, fMinHeight);
    // A stored 0 must not reach Qt as a maximum, since it would squeeze the window to nothing;
    // QWIDGETSIZE_MAX is Qt's own "unlimited". With the dialog's initial limits the window gets a
    // minimum of 430 x 430 and no maximum.
    AWindow->setMaximumSize(fMaxWidth > 0 ? fMaxWidth : QWIDGETSIZE_MAX,
                            fMaxHeight > 0 ? fMaxHeight : QWIDGETSIZE_MAX);
}

// ---- the dialog's options ----

TqvAddObjectFormOptions::TqvAddObjectFormOptions(TqvQueryBuilder* AQueryBuilder)
    : TqvUpdatablePersistent(nullptr)
    , fQueryBuilder(AQueryBuilder)
    , fImageListSmall([this] { NotifyUpdated(); })
    , fImageListLarge([this] { NotifyUpdated(); })
    , fConstraints(std::make_unique<TqvAddObjectSizeConstraints>()) {
    // Replaces the constraint class's own minimum of 294 x 342 for this dialog; the maximums stay
    // 0.
    fConstraints->SetMinHeight(430);
    fConstraints->SetMinWidth(430);
}

TqvAddObjectFormOptions::~TqvAddObjectFormOptions() = default;

void TqvAddObjectFormOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvAddObjectFormOptions, TqvPersistent>(
        *this, ASource, [this](const TqvAddObjectFormOptions& ASourceOptions) {
            SetEnabled(ASourceOptions.Enabled());
            SetShowAsModal(ASourceOptions.ShowAsModal());
            SetPosition(ASourceOptions.Position());
            SetListViewStyle(ASourceOptions.ListViewStyle());
            SetImageListSmall(ASourceOptions.ImageListSmall());
            SetImageListLarge(ASourceOptions.ImageListLarge());
            SetImageIndexTables(ASourceOptions.ImageIndexTables());
            SetImageIndexViews(ASourceOptions.ImageIndexViews());
            SetImageIndexProcs(ASourceOptions.ImageIndexProcs());
            SetImageIndexSynonyms(ASourceOptions.ImageIndexSynonyms());
            SetImageIndexQueries(ASourceOptions.ImageIndexQueries());
            // Copies the numbers into this object's own constraints, so the two options objects do
            // not share one.
            SetConstraints(ASourceOptions.Constraints());
            SetWidth(ASourceOptions.Width());
            SetHeight(ASourceOptions.Height());
            SetTablesVisible(ASourceOptions.TablesVisible());
            SetViewsVisible(ASourceOptions.ViewsVisible());
            SetProceduresVisible(ASourceOptions.ProceduresVisible());
            SetSynonymsVisible(ASourceOptions.SynonymsVisible());
        });
}

TqvDatasourceImageIndexes TqvAddObjectFormOptions::DatasourceImageIndexes() const {
    return {fImageIndexTables, fImageIndexViews, fImageIndexProcs, fImageIndexQueries};
}

void TqvAddObjectFormOptions::SetImageListSmall(TqvImageList* AValue) {
    // Reports a change when Set returns true; the callback given in the constructor is the other
    // way to the same notification.
    if (fImageListSmall.Set(AValue))
        NotifyUpdated();
}

void TqvAddObjectFormOptions::SetImageListLarge(TqvImageList* AValue) {
    if (fImageListLarge.Set(AValue))
        NotifyUpdated();
}

void TqvAddObjectFormOptions::SetConstraints(const TqvAddObjectSizeConstraints* AValue) {
    if (AValue == nullptr)
        throw EqvConvertError(
            QStringLiteral("Cannot assign a nil to a TqvAddObjectSizeConstraints"));
    // Equal limits, including an object assigned to itself, end here without a notification.
    if (fConstraints->SameAs(*AValue))
        return;
    // These setters refuse negative values, but the source's limits went through the same check,
    // so the copy cannot stop halfway. One notification then covers all four.
    fConstraints->SetMaxHeight(AValue->MaxHeight());
    fConstraints->SetMaxWidth(AValue->MaxWidth());
    fConstraints->SetMinHeight(AValue->MinHeight());
    fConstraints->SetMinWidth(AValue->MinWidth());
    NotifyUpdated();
}
