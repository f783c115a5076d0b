/*
 * Sets the starting values of the field list's columns and copies them between option objects.
 * Assign is layered: a class opens an update bracket, lets its base class copy the shared values,
 * then adds its own if the source is of a matching kind. The brackets nest, so the whole chain
 * counts as one change. Column kinds can therefore be assigned to one another, and what they do
 * not share stays untouched.
 */
#include "widgets/options/column_options.h"

// ---- base ----

TqvFieldsListBaseColumnOptions::TqvFieldsListBaseColumnOptions(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent) {}

void TqvFieldsListBaseColumnOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvFieldsListBaseColumnOptions, TqvPersistent>(
        *this, ASource, [this](const TqvFieldsListBaseColumnOptions& ASourceOptions) {
            AssignBase(ASourceOptions);
        });
}

// Goes through the setters rather than the fields, so values that are already equal raise no
// change.
void TqvFieldsListBaseColumnOptions::AssignBase(const TqvFieldsListBaseColumnOptions& ASource) {
    SetVisible(ASource.Visible());
    SetDrawOrder(ASource.DrawOrder());
    SetWidth(ASource.Width());
    SetMargin(ASource.Margin());
    SetPrefix(ASource.Prefix());
    SetSuffix(ASource.Suffix());
}

// ---- mark ----

TqvFieldsListMarkColumnOptions::TqvFieldsListMarkColumnOptions(IqvBatchUpdatable* AParent)
    : TqvFieldsListBaseColumnOptions(AParent) {
    // The parent may still be under construction: TqvFieldsListOptions creates its columns in its
    // initializer list, and a notification now would make it sort columns that do not exist yet.
    // The same holds for the other column constructors.
    SetDoNotNotify(true);
    // The starting draw orders are 0 for mark, 1 for name, 2 for type and 3 for description.
    SetDrawOrder(0);
    SetWidth(10);
    SetMargin(0);
    SetDoNotNotify(false);
}

void TqvFieldsListMarkColumnOptions::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvFieldsListBaseColumnOptions::Assign(ASource);
        // The cast yields null for another kind of column. With a name column as source, the six
        // common values are copied and the key icon stays.
        if (const auto* mark = dynamic_cast<const TqvFieldsListMarkColumnOptions*>(ASource))
            SetPKIcon(mark->PKIcon());
    });
}

// ---- text base ----

TqvFieldsListBaseTextColumnOptions::TqvFieldsListBaseTextColumnOptions(IqvBatchUpdatable* AParent)
    : TqvFieldsListBaseColumnOptions(AParent) {}

void TqvFieldsListBaseTextColumnOptions::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvFieldsListBaseColumnOptions::Assign(ASource);
        // A mark column has no font settings, so as a source it leaves the font style and colour
        // here unchanged.
        if (const auto* text = dynamic_cast<const TqvFieldsListBaseTextColumnOptions*>(ASource))
            AssignText(*text);
    });
}

void TqvFieldsListBaseTextColumnOptions::AssignText(
    const TqvFieldsListBaseTextColumnOptions& ASource) {
    SetFontStyle(ASource.FontStyle());
    SetFontColor(ASource.FontColor());
}

// ---- the three text columns ----

TqvFieldsListNameColumnOptions::TqvFieldsListNameColumnOptions(IqvBatchUpdatable* AParent)
    : TqvFieldsListBaseTextColumnOptions(AParent) {
    SetDoNotNotify(true);
    SetDrawOrder(1);
    SetDoNotNotify(false);
}

void TqvFieldsListNameColumnOptions::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvFieldsListBaseTextColumnOptions::Assign(ASource);
        // Copying from a type column brings the common and font values but keeps this column's
        // primary-key style and colour.
        if (const auto* name = dynamic_cast<const TqvFieldsListNameColumnOptions*>(ASource)) {
            SetPKFontStyle(name->PKFontStyle());
            SetPKFontColor(name->PKFontColor());
        }
    });
}

TqvFieldsListTypeColumnOptions::TqvFieldsListTypeColumnOptions(IqvBatchUpdatable* AParent)
    : TqvFieldsListBaseTextColumnOptions(AParent) {
    SetDoNotNotify(true);
    SetDrawOrder(2);
    SetMargin(3);
    SetFontColor(qvGrayTextColor());
    SetDoNotNotify(false);
}

void TqvFieldsListTypeColumnOptions::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvFieldsListBaseTextColumnOptions::Assign(ASource);
        if (const auto* type = dynamic_cast<const TqvFieldsListTypeColumnOptions*>(ASource))
            SetFieldTypeCase(type->FieldTypeCase());
    });
}

TqvFieldsListDescriptionColumnOptions::TqvFieldsListDescriptionColumnOptions(
    IqvBatchUpdatable* AParent)
    : TqvFieldsListBaseTextColumnOptions(AParent) {
    SetDoNotNotify(true);
    // The description column starts hidden, unlike the other three, which keep the base default of
    // visible.
    SetVisible(false);
    SetDrawOrder(3);
    SetMargin(3);
    SetDoNotNotify(false);
}

void TqvFieldsListDescriptionColumnOptions::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvFieldsListBaseTextColumnOptions::Assign(ASource);
        // The base call above has already copied the shared values; this adds the one setting that
        // description columns alone have.
        if (const auto* description =
                dynamic_cast<const TqvFieldsListDescriptionColumnOptions*>(ASource))
            SetShowLongDescription(description->ShowLongDescription());
    });
}
