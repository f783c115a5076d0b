#pragma once

#include "platform/runtime/object.h"

#include <memory>
#include <vector>

class TqvQueryBuilderControlOwner;

// The kind of a layout record.
enum TqvLayoutItemType { qvliSubQuery, qvliUnionSubQuery, qvliDatasource, qvliSelectList };

// One record of a layout snapshot with its child records.
class TqvLayoutItem : public TqvObject {
public:
    explicit TqvLayoutItem(TqvLayoutItemType AItemType)
        : fItemType(AItemType) {}

    TqvLayoutItemType ItemType() const { return fItemType; }
    std::vector<std::unique_ptr<TqvLayoutItem>>& Items() { return fItems; }

private:
    TqvLayoutItemType fItemType;
    std::vector<std::unique_ptr<TqvLayoutItem>> fItems;
};

// Keeps the visual arrangement of a part of the model across its reload: GetLayout
// before, SetLayout with the snapshot after. What a snapshot records comes with the
// datasource boxes and the select-list grid; so far it holds the record of the object
// alone and restores nothing.
class TqvLayout {
public:
    static std::unique_ptr<TqvLayoutItem> GetLayout(TqvQueryBuilderControlOwner* AObject);
    static void SetLayout(TqvQueryBuilderControlOwner* AObject, TqvLayoutItem* ALayout);
};
