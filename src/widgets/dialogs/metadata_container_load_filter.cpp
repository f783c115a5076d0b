// The load-metadata wizard's filter page: a list that mirrors the wizard's metadata
// filter item by item, and the group box that edits the selected item.

#include "widgets/dialogs/metadata_container_load.h"

#include "core/metadata/metadata_filter.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

namespace {

// The kinds of object in the order of the check boxes, with their letters.
struct TFilterKind {
    TqvMetadataFilterApplyFor Kind;
    const char* Letter;
};
// Entry i belongs to box i of FilterKindBoxes(): ShowFilterItem and StoreFilterItem pair the two
// by index alone. Reordering one side without the other would read and store the wrong kinds, and
// a fifth box would index past the end of this array.
constexpr TFilterKind kFilterKinds[] = {
    {mfTables, "T"},
    {mfViews, "V"},
    {mfProcedures, "P"},
    {mfSynonyms, "S"},
};

// "+ dbo.ord% (T,V)": include or exclude, the masks, and the kinds ("All" for all four).
QString FilterItemText(const TqvMetadataFilterItem& AItem) {
    QString text = AItem.Exclude() ? QStringLiteral("- ") : QStringLiteral("+ ");
    // An empty schema mask drops the prefix along with its dot, and an empty object mask is shown
    // as "%". Only the text changes, the item keeps its empty masks: an excluding item with both
    // empty and all four kinds reads "- % (All)".
    if (!AItem.SchemaMask().isEmpty())
        text += AItem.SchemaMask() + u'.';
    text += AItem.ObjectMask().isEmpty() ? QStringLiteral("%") : AItem.ObjectMask();
    QString kinds;
    if (AItem.ApplyFor() == kqvMetadataFilterApplyForAll) {
        kinds = QStringLiteral("All");
    } else {
        QStringList letters;
        for (const TFilterKind& kind : kFilterKinds)
            if (AItem.ApplyFor().testFlag(kind.Kind))
                letters.append(QLatin1String(kind.Letter));
        kinds = letters.join(u',');
    }
    return text + QStringLiteral(" (") + kinds + u')';
}

// Each row carries a plain pointer to its filter item, stored as void* under Qt::UserRole. The row
// doesn't own it, so a row must not outlive the item's place in the filter. A null row gives null.
TqvMetadataFilterItem* FilterItemOf(const QListWidgetItem* AItem) {
    return AItem ? static_cast<TqvMetadataFilterItem*>(AItem->data(Qt::UserRole).value<void*>())
                 : nullptr;
}

} // namespace

void TfqvQBMetadataContainerLoad::FillFilterList() {
    {
        // While fLoading is set, lbFilterItemsClick and StoreFilterItem return at once, so signals
        // raised by rebuilding the rows can't act on a half-built list. The rollback restores the
        // previous value at the end of the block.
        const QScopedValueRollback<bool> loading(fLoading, true);
        lbFilterItems->clear();
        for (int i = 0; i < fMetadataFilter->Count(); ++i) {
            auto* item = new QListWidgetItem(lbFilterItems);
            // The pointer has to be set before UpdateFilterItemText, which dereferences it
            // unchecked.
            item->setData(Qt::UserRole, QVariant::fromValue<void*>(fMetadataFilter->GetItem(i)));
            UpdateFilterItemText(item);
        }
    }
    ShowFilterItem();
}

TqvMetadataFilterItem* TfqvQBMetadataContainerLoad::SelectedFilterItem() const {
    return FilterItemOf(lbFilterItems->currentItem());
}

void TfqvQBMetadataContainerLoad::UpdateFilterItemText(QListWidgetItem* AItem) {
    AItem->setText(FilterItemText(*FilterItemOf(AItem)));
}

void TfqvQBMetadataContainerLoad::lbFilterItemsClick() {
    if (!fLoading)
        ShowFilterItem();
}

void TfqvQBMetadataContainerLoad::ShowFilterItem() {
    {
        const QScopedValueRollback<bool> loading(fLoading, true);
        gbFilterItemOptions->setEnabled(lbFilterItems->count() > 0);
        // Falls back to the first row, so a list with rows has a current one by the time the
        // controls are filled and the actions updated.
        if (lbFilterItems->currentItem() == nullptr && lbFilterItems->count() > 0)
            lbFilterItems->setCurrentRow(0);
        if (const TqvMetadataFilterItem* item = SelectedFilterItem()) {
            // Each setter may emit a change signal. Without fLoading, a StoreFilterItem run at
            // this point would write the previous item's remaining values into the newly selected
            // one.
            rbFilterInclude->setChecked(!item->Exclude());
            rbFilterExclude->setChecked(item->Exclude());
            edFilterSchemaName->setText(item->SchemaMask());
            edFilterObjectName->setText(item->ObjectMask());
            const QList<QCheckBox*> boxes = FilterKindBoxes();
            for (int i = 0; i < boxes.size(); ++i)
                boxes[i]->setChecked(item->ApplyFor().testFlag(kFilterKinds[i].Kind));
        }
    }
    ActionList1Update();
}

void TfqvQBMetadataContainerLoad::StoreFilterItem() {
    TqvMetadataFilterItem* item = SelectedFilterItem();
    if (fLoading || !gbFilterItemOptions->isEnabled() || item == nullptr)
        return;
    item->SetExclude(rbFilterExclude->isChecked());
    item->SetSchemaMask(edFilterSchemaName->text());
    item->SetObjectMask(edFilterObjectName->text());
    // Starts empty and is rebuilt from the boxes, so with only tables and views checked the row
    // ends in "(T,V)".
    TqvMetadataFilterApplyForSet kinds;
    const QList<QCheckBox*> boxes = FilterKindBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        kinds.setFlag(kFilterKinds[i].Kind, boxes[i]->isChecked());
    item->SetApplyFor(kinds);
    UpdateFilterItemText(lbFilterItems->currentItem());
}

void TfqvQBMetadataContainerLoad::aAddNewItemExecute() {
    {
        const QScopedValueRollback<bool> loading(fLoading, true);
        auto* item = new QListWidgetItem(lbFilterItems);
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(fMetadataFilter->Add()));
        UpdateFilterItemText(item);
        lbFilterItems->setCurrentItem(item);
    }
    ShowFilterItem();
}

void TfqvQBMetadataContainerLoad::aRemoveItemExecute() {
    QListWidgetItem* selected = lbFilterItems->currentItem();
    if (selected == nullptr)
        return;
    // Read before the row is deleted, because the pointer is stored in the row. Afterwards it is
    // only compared, to find the item's index in the filter.
    const TqvMetadataFilterItem* item = FilterItemOf(selected);
    {
        const QScopedValueRollback<bool> loading(fLoading, true);
        // Deleting a QListWidgetItem also takes it out of its list. ShowFilterItem then shows
        // whichever row is current.
        delete selected;
        for (int i = 0; i < fMetadataFilter->Count(); ++i)
            if (fMetadataFilter->GetItem(i) == item) {
                fMetadataFilter->Delete(i);
                break;
            }
    }
    ShowFilterItem();
}

void TfqvQBMetadataContainerLoad::aClearExecute() {
    if (lbFilterItems->currentItem() == nullptr)
        return;
    {
        const QScopedValueRollback<bool> loading(fLoading, true);
        // The rows go before the filter's items, so none is left with a pointer to a removed item.
        lbFilterItems->clear();
        fMetadataFilter->Clear();
    }
    ShowFilterItem();
}

void TfqvQBMetadataContainerLoad::ActionList1Update() {
    const bool hasItems = lbFilterItems->count() > 0;
    aClear->setEnabled(hasItems);
    aRemoveItem->setEnabled(hasItems && lbFilterItems->currentItem() != nullptr);
}
