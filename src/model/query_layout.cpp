/*
 * Takes a snapshot of a model subtree's visual arrangement as a tree of records and puts it back
 * onto a subtree that may have changed since. Taking it walks the layout objects depth first and
 * copies geometry, column widths or split ratio into each record. Putting it back pairs children
 * with records level by level, by scores that themselves pair the levels below. Datasources that
 * received no geometry are then moved to a free position, which is why the objects that were
 * served are collected on the way down.
 */
#include "model/query_layout.h"

#include "model/control_interface_cast.h"
#include "model/datasource.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

#include <algorithm>

namespace {

using TObjects = QList<TqvQueryBuilderControlOwner*>;
using TRecords = std::vector<const TqvLayoutItem*>;
using TApplied = QList<TqvQueryBuilderControlOwner*>;

// The search for the best fit starts from this value and asks for strictly more, so a record of
// another kind is never picked.
constexpr int kKindMismatch = -1000;

TqvLayoutItemType KindOf(TqvQueryBuilderControlOwner* AObject) {
    if (dynamic_cast<TqvDatasource*>(AObject))
        return qvliDatasource;
    if (dynamic_cast<TqvUnionSubQuery*>(AObject))
        return qvliUnionSubQuery;
    if (dynamic_cast<TqvSelectList*>(AObject))
        return qvliSelectList;
    // Anything that is none of the three kinds above counts as a sub-query, so only the objects
    // IsLayoutObject accepts get a meaningful kind.
    return qvliSubQuery;
}

bool IsLayoutObject(TqvQueryBuilderControlOwner* AObject) {
    return dynamic_cast<TqvDatasource*>(AObject) || dynamic_cast<TqvUnionSubQuery*>(AObject) ||
           dynamic_cast<TqvSubQuery*>(AObject) || dynamic_cast<TqvSelectList*>(AObject);
}

// The layout objects below AObject, grouping levels (union groups, datasource groups,
// rows ...) looked through.
void AppendLayoutChildren(TqvQueryBuilderControlOwner* AObject, TObjects& AResult) {
    for (int i = 0; i < AObject->ChildCount(); ++i) {
        TqvQueryBuilderControlOwner* child = AObject->GetChild(i);
        // The descent stops at a layout object; what lies below it belongs to its own record. Two
        // datasources inside a group therefore appear as direct children of the union part, in
        // child order.
        if (IsLayoutObject(child))
            AResult.append(child);
        else
            AppendLayoutChildren(child, AResult);
    }
}

TObjects LayoutChildren(TqvQueryBuilderControlOwner* AObject) {
    TObjects children;
    AppendLayoutChildren(AObject, children);
    return children;
}

IqvSelectListColumnWidths* GridOf(TqvSelectList* AList) {
    return qvControlInterface<IqvSelectListColumnWidths>(AList->SelectListControl());
}

IqvUnionPageSplit* PageOf(TqvUnionSubQuery* AUnion) {
    return qvControlInterface<IqvUnionPageSplit>(AUnion->UnionPage());
}

// The pointers are borrowed: the snapshot keeps ownership and must outlive the matching.
TRecords RecordsOf(const TqvLayoutItem* AItem) {
    TRecords records;
    for (const std::unique_ptr<TqvLayoutItem>& item : AItem->Items())
        records.push_back(item.get());
    return records;
}

std::vector<const TqvLayoutItem*> Match(const TObjects& AObjects, const TRecords& ARecords);

// 0 for a perfect fit: same kind, same datasource name, every child record placed.
int Score(TqvQueryBuilderControlOwner* AObject, const TqvLayoutItem* ARecord) {
    if (KindOf(AObject) != ARecord->ItemType())
        return kKindMismatch;
    int score = 0;
    if (auto* datasource = dynamic_cast<TqvDatasource*>(AObject);
        datasource && datasource->NameInQuery().compare(ARecord->Name, Qt::CaseInsensitive) != 0)
        score = -1;
    // Each child record costs one point and earns it back when an object takes it: three records
    // with two placed give -3 + 2 = -1. Objects left without a record cost nothing, so a parent
    // that only gained children can still score 0.
    score -= int(ARecord->Items().size());
    const TObjects children = LayoutChildren(AObject);
    if (!children.isEmpty()) {
        // Match calls Score for the children in turn; the recursion ends at objects without layout
        // children. A child placed under a different name still counts as placed here.
        const std::vector<const TqvLayoutItem*> matched = Match(children, RecordsOf(ARecord));
        score += int(std::count_if(matched.begin(), matched.end(),
                                   [](const TqvLayoutItem* AItem) { return AItem != nullptr; }));
    }
    return score;
}

void ClosePoolGaps(TRecords& APool) {
    std::erase(APool, nullptr);
}

// For each object its record, or null: same place first, then a perfect fit
// anywhere, then the best fit of the same kind.
std::vector<const TqvLayoutItem*> Match(const TObjects& AObjects, const TRecords& ARecords) {
    std::vector<const TqvLayoutItem*> result(std::size_t(AObjects.size()), nullptr);
    TRecords pool = ARecords;
    // Taken records are nulled rather than erased during this pass, because objects and records
    // are compared by equal index.
    for (std::size_t i = 0; i < result.size() && i < pool.size(); ++i) {
        if (Score(AObjects[qsizetype(i)], pool[i]) == 0) {
            result[i] = pool[i];
            pool[i] = nullptr;
        }
    }
    ClosePoolGaps(pool);
    for (std::size_t i = 0; i < result.size() && !pool.empty(); ++i) {
        if (result[i])
            continue;
        // This catches reordering: for childless datasources b, a against records a, b, the first
        // pass scores -1 twice, and here each finds the record of its name.
        const auto found = std::find_if(pool.begin(), pool.end(), [&](const TqvLayoutItem* AItem) {
            return AItem && Score(AObjects[qsizetype(i)], AItem) == 0;
        });
        if (found != pool.end()) {
            result[i] = *found;
            *found = nullptr;
        }
    }
    ClosePoolGaps(pool);
    // A renamed childless datasource scores -1 against a leftover record, which beats the mismatch
    // value, so it takes over that box's place. On equal scores the earlier record wins.
    for (std::size_t i = 0; i < result.size() && !pool.empty(); ++i) {
        if (result[i])
            continue;
        int best = kKindMismatch;
        std::size_t bestIndex = pool.size();
        for (std::size_t j = 0; j < pool.size(); ++j) {
            const int score = Score(AObjects[qsizetype(i)], pool[j]);
            if (score > best) {
                best = score;
                bestIndex = j;
            }
        }
        // The index still equals the pool size when no record of this kind is left; the object
        // then stays without one.
        if (bestIndex < pool.size()) {
            result[i] = pool[bestIndex];
            pool.erase(pool.begin() + qsizetype(bestIndex));
        }
    }
    return result;
}

void Capture(TqvQueryBuilderControlOwner* AObject, TqvLayoutItem& ARecord) {
    if (auto* datasource = dynamic_cast<TqvDatasource*>(AObject)) {
        ARecord.Top = datasource->Top();
        ARecord.Left = datasource->Left();
        ARecord.Height = datasource->Height();
        ARecord.Width = datasource->Width();
        ARecord.Name = datasource->NameInQuery();
    } else if (auto* list = dynamic_cast<TqvSelectList*>(AObject)) {
        // Without a grid both lists stay empty, which Apply has to allow for.
        if (IqvSelectListColumnWidths* grid = GridOf(list)) {
            ARecord.IntValues = grid->GetGeneralColumnsWidth();
            ARecord.IntValues2 = grid->GetConditionsColumnsWidth();
        }
    } else if (auto* part = dynamic_cast<TqvUnionSubQuery*>(AObject)) {
        if (IqvUnionPageSplit* page = PageOf(part))
            ARecord.Ratio = page->GetRatio();
        else
            ARecord.Height = -1;
    }
}

void Apply(TqvQueryBuilderControlOwner* AObject, const TqvLayoutItem* ARecord, TApplied& AApplied) {
    auto* datasource = dynamic_cast<TqvDatasource*>(AObject);
    auto* list = dynamic_cast<TqvSelectList*>(AObject);
    auto* part = dynamic_cast<TqvUnionSubQuery*>(AObject);
    if (datasource && ARecord->ItemType() == qvliDatasource) {
        // A box captured without a full geometry is placed like a new one.
        if (ARecord->Top != 0 && ARecord->Left != 0 && ARecord->Height != 0 &&
            ARecord->Width != 0) {
            // Being listed here keeps SetLayout from moving the box to a free position afterwards.
            AApplied.append(AObject);
            datasource->SetTop(ARecord->Top);
            datasource->SetLeft(ARecord->Left);
            datasource->SetHeight(ARecord->Height);
            datasource->SetWidth(ARecord->Width);
        }
    } else if (list && ARecord->ItemType() == qvliSelectList) {
        if (IqvSelectListColumnWidths* grid = GridOf(list)) {
            AApplied.append(AObject);
            // The general widths must number exactly nine, so an empty list from a missing grid
            // may not be passed on. The criteria widths are set only as far as they reach, so an
            // empty list changes nothing there.
            if (!ARecord->IntValues.isEmpty())
                grid->SetGeneralColumnsWidth(ARecord->IntValues);
            grid->SetConditionsColumnsWidth(ARecord->IntValues2);
        }
    } else if (part && ARecord->ItemType() == qvliUnionSubQuery) {
        IqvUnionPageSplit* page = PageOf(part);
        // A height of -1 marks a part captured without a page; its ratio was never read and would
        // otherwise overwrite the current one.
        if (ARecord->Height != -1 && page) {
            AApplied.append(AObject);
            page->SetRatio(ARecord->Ratio);
        }
    }
    // Children are paired even when this object itself took nothing from its record, so a part
    // without a page still passes geometry down to its datasources.
    const TObjects children = LayoutChildren(AObject);
    const std::vector<const TqvLayoutItem*> matched = Match(children, RecordsOf(ARecord));
    for (qsizetype i = 0; i < children.size(); ++i)
        if (const TqvLayoutItem* record = matched[std::size_t(i)])
            Apply(children[i], record, AApplied);
}

} // namespace

std::unique_ptr<TqvLayoutItem> TqvLayout::GetLayout(TqvQueryBuilderControlOwner* AObject) {
    auto record = std::make_unique<TqvLayoutItem>(KindOf(AObject));
    Capture(AObject, *record);
    // Child records follow the order of LayoutChildren, the same order in which the first matching
    // pass compares places.
    for (TqvQueryBuilderControlOwner* child : LayoutChildren(AObject))
        record->Items().push_back(GetLayout(child));
    return record;
}

void TqvLayout::SetLayout(TqvQueryBuilderControlOwner* AObject, const TqvLayoutItem* ALayout) {
    const QList<TqvDatasource*> datasources = AObject->GetChildrenRecursive<TqvDatasource>(true);
    TApplied applied;
    // With a null snapshot nothing is applied, so every datasource that has a union part is given
    // a free position.
    if (ALayout)
        Apply(AObject, ALayout, applied);
    for (TqvDatasource* datasource : datasources) {
        if (applied.contains(datasource))
            continue;
        // A box that took no record goes to a free place in its union part's pane.
        TqvUnionSubQuery* unionSubQuery = datasource->ParentUnionSubQuery();
        if (!unionSubQuery)
            continue;
        // Only the position changes; the box keeps its current size.
        const QPoint position = unionSubQuery->FindPos(datasource);
        datasource->SetLeft(position.x());
        datasource->SetTop(position.y());
    }
}
