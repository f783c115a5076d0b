#pragma once

#include "model/control_interfaces.h"
#include "model/query_layout.h"
#include "widgets/builder/split_panel.h"

#include <QRect>

class IqvQueryBuilderSite;
class QAbstractScrollArea;
class TqvDatasource;
class TqvUnionSubQuery;

// The page of a union part inside its sub-query's sheet: the union part's design pane
// fills the upper part, the lower part hosts its select-list grid. All pages of a sheet
// lie on top of each other and only the active union part's page shows.
class TqvUnionSubQueryTabSheet : public TqvSplitPanel,
                                 public IqvUnionSubQueryControl,
                                 public IqvUnionPageSplit {
    Q_OBJECT

public:
    // Starts hidden, with the component's default share and wish for the grid pane.
    TqvUnionSubQueryTabSheet(TqvUnionSubQuery* AOwner, IqvQueryBuilderSite& AQueryBuilder,
                             QWidget* AParentControl);

    TqvUnionSubQuery* UnionSubQuery() const { return fUnionSubQuery; }
    IqvQueryBuilderSite& QueryBuilder() const { return fQueryBuilder; }
    QWidget* WorkArea() const { return fWorkArea; }

    // The grid pane's height; writing 0 closes the splitter, another value opens it with
    // that height. Either write records the new share.
    int ColumnsPaneHeight() const;
    void SetColumnsPaneHeight(int AValue);

    // The part of the design pane that stays visible whether or not scroll bars show,
    // in this page's coordinates.
    QRect GetVisibleDesignRect() const;
    // The parent of the select-list grid.
    QWidget* GetColumnsPanel() const { return BottomPanel(); }

    // ---- IqvControl ----
    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;

    // ---- IqvUnionSubQueryControl ----
    QObject* GetWorkArea() override { return fWorkArea; }
    // Scrolls the design pane by as little as shows the whole control (its left and top
    // part when it is larger than the pane) with the layout margins around it.
    void ScrollControlIntoView(QObject* AControl) override;
    QPoint GetScrollPosition() override;

    // ---- IqvUnionPageSplit ----
    double GetRatio() override { return Ratio(); }
    void SetRatio(double ARatio) override { TqvSplitPanel::SetRatio(ARatio); }

protected:
    // The union bar moves over the page that shows.
    void showEvent(QShowEvent* AEvent) override;

private:
    // The design pane as a scrolling area; null for a pane that does not scroll.
    QAbstractScrollArea* ScrollArea() const;
    // The pane's client area: its viewport when it scrolls.
    QWidget* DesignClient() const;

    TqvUnionSubQuery* fUnionSubQuery;
    IqvQueryBuilderSite& fQueryBuilder;
    QWidget* fWorkArea;
};

// A new page for AUnionSubQuery on its sub-query's sheet; null without the sheet.
TqvUnionSubQueryTabSheet* qvCreateUnionSubQueryTabSheet(IqvQueryBuilderSite& AQueryBuilder,
                                                        TqvUnionSubQuery* AUnionSubQuery);
