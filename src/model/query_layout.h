#pragma once

#include "platform/runtime/object.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class TqvDatasource;
class TqvQueryBuilderControlOwner;

// The kind of a layout record.
enum TqvLayoutItemType { qvliSubQuery, qvliUnionSubQuery, qvliDatasource, qvliSelectList };

// The column widths a select-list grid offers for keeping them across a reload.
class IqvSelectListColumnWidths {
public:
    // Exactly nine widths: the select column first, then the other general columns.
    virtual QList<int> GetGeneralColumnsWidth() = 0;
    // Another number of widths than nine is an internal error.
    virtual void SetGeneralColumnsWidth(const QList<int>& AWidths) = 0;
    // One width per criteria column, in column order.
    virtual QList<int> GetConditionsColumnsWidth() = 0;
    // Sets the widths as far as both the list and the columns reach.
    virtual void SetConditionsColumnsWidth(const QList<int>& AWidths) = 0;

protected:
    ~IqvSelectListColumnWidths() = default;
};

// The split ratio of a union part's page (design pane against select-list grid).
class IqvUnionPageSplit {
public:
    virtual double GetRatio() = 0;
    // NaN becomes 0.3; other values are clamped to 0..1.
    virtual void SetRatio(double ARatio) = 0;

protected:
    ~IqvUnionPageSplit() = default;
};

// One record of a layout snapshot with its child records. Only the fields of the
// record's kind are used; the others stay zero.
class TqvLayoutItem : public TqvObject {
public:
    explicit TqvLayoutItem(TqvLayoutItemType AItemType)
        : fItemType(AItemType) {}

    TqvLayoutItemType ItemType() const { return fItemType; }
    std::vector<std::unique_ptr<TqvLayoutItem>>& Items() { return fItems; }
    const std::vector<std::unique_ptr<TqvLayoutItem>>& Items() const { return fItems; }

    // Datasource: the box. Union part: Height -1 when it had no page (Ratio unset).
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    // Datasource: its name in the query.
    QString Name;
    // Select list: the general and the criteria column widths of its grid.
    QList<int> IntValues;
    QList<int> IntValues2;
    // Union part: the split ratio of its page.
    double Ratio = 0;

private:
    TqvLayoutItemType fItemType;
    std::vector<std::unique_ptr<TqvLayoutItem>> fItems;
};

// Keeps the visual arrangement of a part of the model across its reload: GetLayout
// before, SetLayout with the snapshot after. The snapshot records the boxes of the
// datasources, the grids' column widths and the pages' split ratios; after the reload
// each record goes back to the object of the same kind and place (same name for a
// datasource) where the structure still corresponds, and boxes without a record are
// placed at a free position.
class TqvLayout {
public:
    // A new snapshot of the object and the layout objects below it.
    static std::unique_ptr<TqvLayoutItem> GetLayout(TqvQueryBuilderControlOwner* AObject);
    // Applies the snapshot (which stays the caller's) to the object.
    static void SetLayout(TqvQueryBuilderControlOwner* AObject, const TqvLayoutItem* ALayout);
};
