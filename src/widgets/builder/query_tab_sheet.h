#pragma once

#include "model/control_interfaces.h"
#include "widgets/base/panel_base.h"

#include <QPointer>

class IqvQueryBuilderSite;
class TqvAlignLayout;
class TqvQueryBuilderPageControl;
class TqvSubQuery;
class TqvUnionSubQueryTabSheet;

// The page of a sub-query in the component's page control. Its union parts' pages fill
// it on top of each other; the union navigation bar floats over a corner of the visible
// design area of the active part's page.
class TqvQueryTabSheet : public TqvPanelBase, public IqvSubQueryControl {
    Q_OBJECT

public:
    TqvQueryTabSheet(TqvSubQuery* AOwner, IqvQueryBuilderSite& AQueryBuilder);

    TqvSubQuery* Query() const { return fQuery; }
    IqvQueryBuilderSite& QueryBuilder() const { return fQueryBuilder; }
    // The page control the sheet was put into; null before.
    TqvQueryBuilderPageControl* PageControl() const;

    // Adds a union part's page, filling the sheet.
    void AddUnionPage(QWidget* APage);

    // The union navigation bar; null until the sheet has one.
    QWidget* UnionNavBar() const { return fUnionNavBar; }
    // Takes the bar (made a child of the sheet, shown as the component's
    // UnionNavBarVisible says) and places it.
    void SetUnionNavBar(QWidget* AUnionNavBar);
    // Puts the bar, at its preferred size, into the corner the component's
    // UnionNavBarPos names of the active union part's visible design area (of the sheet
    // when that part has no page) and brings it to the front when it shows.
    void PlaceUnionNavBar();

    // ---- IqvControl ----
    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;

    // ---- IqvSubQueryControl ----
    IqvUnionNavBar* GetUnionNavBar() override;
    void ActivatePage() override;
    void SetCaption(const QString& ACaption) override;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // Every union page's pane keeps a strip of AHeight pixels at its top free for the bar.
    void ReserveBarStrips(int AHeight);
    // APage's free strip in sheet coordinates; empty when it keeps none.
    QRect BarStripOf(TqvUnionSubQueryTabSheet* APage) const;

    TqvSubQuery* fQuery;
    IqvQueryBuilderSite& fQueryBuilder;
    TqvAlignLayout* fLayout;
    QPointer<QWidget> fUnionNavBar;
};

// A new sheet for ASubQuery in APages, with its union navigation bar; null without either.
TqvQueryTabSheet* qvCreateQueryTabSheet(IqvQueryBuilderSite& AQueryBuilder, TqvSubQuery* ASubQuery,
                                        TqvQueryBuilderPageControl* APages);
