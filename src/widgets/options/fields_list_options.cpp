/*
 * Owns the four column option objects and keeps a list of them sorted by draw order. The columns
 * have this object as their parent, so a change in one arrives here as an update, and DoUpdated
 * sorts the list again before passing the news on. Readers of the list thus see the new order when
 * they are notified.
 */
#include "widgets/options/fields_list_options.h"

#include "platform/runtime/exceptions.h"

#include <algorithm>

TqvFieldsListOptions::TqvFieldsListOptions(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent)
    , fMarkColumnOptions(std::make_unique<TqvFieldsListMarkColumnOptions>(this))
    , fNameColumnOptions(std::make_unique<TqvFieldsListNameColumnOptions>(this))
    , fTypeColumnOptions(std::make_unique<TqvFieldsListTypeColumnOptions>(this))
    , fDescriptionColumnOptions(std::make_unique<TqvFieldsListDescriptionColumnOptions>(this)) {
    // The columns stay silent while they set their defaults, so no update has built the list yet.
    RebuildOrderColumnsList();
}

TqvFieldsListOptions::~TqvFieldsListOptions() {
    // Runs in the destructor body, while the columns still exist; they are destroyed after it.
    NotifyDestroying();
}

void TqvFieldsListOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvFieldsListOptions, TqvPersistent>(
        *this, ASource, [this](const TqvFieldsListOptions& ASourceOptions) {
            // Copies into the existing column object instead of replacing it, so pointers to it,
            // such as those in the ordered list, stay valid.
            SetMarkColumnOptions(ASourceOptions.MarkColumnOptions());
            SetNameColumnOptions(ASourceOptions.NameColumnOptions());
            SetTypeColumnOptions(ASourceOptions.TypeColumnOptions());
            SetDescriptionColumnOptions(ASourceOptions.DescriptionColumnOptions());
            SetSortType(ASourceOptions.SortType());
            SetKeyFieldsFirst(ASourceOptions.KeyFieldsFirst());
            SetHideAsteriskItem(ASourceOptions.HideAsteriskItem());
            SetSelectAllFieldsByDefault(ASourceOptions.SelectAllFieldsByDefault());
            SetShowCollapseExpandButton(ASourceOptions.ShowCollapseExpandButton());
            SetCollapseExpandButtonLocation(ASourceOptions.CollapseExpandButtonLocation());
        });
}

void TqvFieldsListOptions::SetCollapseExpandButtonLocation(TqvAlign AValue) {
    if (AValue == fCollapseExpandButtonLocation)
        return;
    // The check precedes the store, so a refused value such as alLeft leaves the old location in
    // place and notifies nobody.
    if (AValue != alTop && AValue != alBottom)
        throw EqvException(
            QStringLiteral("TqvFieldsListOptions.CollapseExpandButtonLocation: the only valid "
                           "values are alTop and alBottom"));
    fCollapseExpandButtonLocation = AValue;
    NotifyUpdated();
}

TqvFieldsListSortOptions TqvFieldsListOptions::SortOptions() const {
    // The third value belongs to the description column, so changing that column can also change
    // the field order.
    return {fSortType, fKeyFieldsFirst, fDescriptionColumnOptions->ShowLongDescription()};
}

void TqvFieldsListOptions::DoUpdated() {
    RebuildOrderColumnsList();
    TqvUpdatablePersistent::DoUpdated();
}

void TqvFieldsListOptions::RebuildOrderColumnsList() {
    fOrderedColumnsList = {fMarkColumnOptions.get(), fNameColumnOptions.get(),
                           fTypeColumnOptions.get(), fDescriptionColumnOptions.get()};
    // Being stable, the sort keeps columns of equal DrawOrder in the sequence listed above. If the
    // type column is set to 0, the result is mark (0), type (0), name (1), description (3).
    std::stable_sort(fOrderedColumnsList.begin(), fOrderedColumnsList.end(),
                     [](const auto* ALeft, const auto* ARight) {
                         return ALeft->DrawOrder() < ARight->DrawOrder();
                     });
}
