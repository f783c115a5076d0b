#pragma once

#include "model/query_builder_intf.h"
#include "widgets/options/column_options.h"

#include <QList>

#include <memory>

// The field lists of the datasource boxes: their four columns, the order of the fields
// and the all-columns row. A change of a column reaches this object, so one listener
// here hears every change.
class TqvFieldsListOptions : public TqvUpdatablePersistent {
public:
    explicit TqvFieldsListOptions(IqvBatchUpdatable* AParent = nullptr);
    ~TqvFieldsListOptions() override;

    // From other fields-list options: the four columns and every value below, in one
    // change. Anything else cannot be assigned.
    void Assign(const TqvPersistent* ASource) override;

    TqvFieldsListMarkColumnOptions* MarkColumnOptions() const { return fMarkColumnOptions.get(); }
    void SetMarkColumnOptions(const TqvFieldsListMarkColumnOptions* AValue) {
        fMarkColumnOptions->Assign(AValue);
    }
    TqvFieldsListNameColumnOptions* NameColumnOptions() const { return fNameColumnOptions.get(); }
    void SetNameColumnOptions(const TqvFieldsListNameColumnOptions* AValue) {
        fNameColumnOptions->Assign(AValue);
    }
    TqvFieldsListTypeColumnOptions* TypeColumnOptions() const { return fTypeColumnOptions.get(); }
    void SetTypeColumnOptions(const TqvFieldsListTypeColumnOptions* AValue) {
        fTypeColumnOptions->Assign(AValue);
    }
    TqvFieldsListDescriptionColumnOptions* DescriptionColumnOptions() const {
        return fDescriptionColumnOptions.get();
    }
    void SetDescriptionColumnOptions(const TqvFieldsListDescriptionColumnOptions* AValue) {
        fDescriptionColumnOptions->Assign(AValue);
    }

    TqvFieldsListSortType SortType() const { return fSortType; }
    void SetSortType(TqvFieldsListSortType AValue) { qvSetAndNotify(*this, fSortType, AValue); }
    // After sorting, primary-key fields come first.
    bool KeyFieldsFirst() const { return fKeyFieldsFirst; }
    void SetKeyFieldsFirst(bool AValue) { qvSetAndNotify(*this, fKeyFieldsFirst, AValue); }
    bool HideAsteriskItem() const { return fHideAsteriskItem; }
    void SetHideAsteriskItem(bool AValue) { qvSetAndNotify(*this, fHideAsteriskItem, AValue); }
    // An object added by the user gets all its fields checked.
    bool SelectAllFieldsByDefault() const { return fSelectAllFieldsByDefault; }
    void SetSelectAllFieldsByDefault(bool AValue) {
        qvSetAndNotify(*this, fSelectAllFieldsByDefault, AValue);
    }
    bool ShowCollapseExpandButton() const { return fShowCollapseExpandButton; }
    void SetShowCollapseExpandButton(bool AValue) {
        qvSetAndNotify(*this, fShowCollapseExpandButton, AValue);
    }
    // Only alTop and alBottom; another value raises and is not stored.
    TqvAlign CollapseExpandButtonLocation() const { return fCollapseExpandButtonLocation; }
    void SetCollapseExpandButtonLocation(TqvAlign AValue);

    // The four columns by ascending DrawOrder.
    const QList<TqvFieldsListBaseColumnOptions*>& OrderColumnsList() const {
        return fOrderedColumnsList;
    }

    // The values the query model orders a datasource's fields by.
    TqvFieldsListSortOptions SortOptions() const;

protected:
    // Rebuilds the column order before the listeners hear of the change.
    void DoUpdated() override;

private:
    void RebuildOrderColumnsList();

    std::unique_ptr<TqvFieldsListMarkColumnOptions> fMarkColumnOptions;
    std::unique_ptr<TqvFieldsListNameColumnOptions> fNameColumnOptions;
    std::unique_ptr<TqvFieldsListTypeColumnOptions> fTypeColumnOptions;
    std::unique_ptr<TqvFieldsListDescriptionColumnOptions> fDescriptionColumnOptions;
    TqvFieldsListSortType fSortType = flsNone;
    bool fKeyFieldsFirst = true;
    bool fHideAsteriskItem = false;
    bool fSelectAllFieldsByDefault = false;
    QList<TqvFieldsListBaseColumnOptions*> fOrderedColumnsList;
    bool fShowCollapseExpandButton = true;
    TqvAlign fCollapseExpandButtonLocation = alBottom;
};
