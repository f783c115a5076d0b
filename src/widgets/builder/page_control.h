#pragma once

#include "widgets/base/page_control_base.h"

class IqvQueryBuilderSite;
class TqvQueryTabSheet;

// The component's page control: one tab per shown sub-query. When the user switches
// tabs, the new tab's sub-query becomes the component's active sub-query; a right click
// on a tab shows that sub-query's menu. Changes the component makes itself (adding,
// moving, activating and taking away sheets) run as silent changes and activate
// nothing.
class TqvQueryBuilderPageControl : public TqvPageControlBase {
    Q_OBJECT

public:
    TqvQueryBuilderPageControl(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent);

    IqvQueryBuilderSite& QueryBuilder() const { return fQueryBuilder; }

    // Appends the sheet's tab.
    void AddSheet(TqvQueryTabSheet* ASheet);
    void ActivateSheet(TqvQueryTabSheet* ASheet);
    // Moves the sheet's tab to AIndex (clamped to the tabs there are).
    void SetPageIndex(TqvQueryTabSheet* ASheet, int AIndex);
    // The sheets in tab order.
    QList<TqvQueryTabSheet*> Sheets() const;
    TqvQueryTabSheet* ActiveSheet() const;
    // The tab strip shows; without it the active sheet still shows.
    void SetTabsVisible(bool AValue);

    // While one lives, tab changes are the component's own and activate nothing.
    class TSilentScope {
    public:
        explicit TSilentScope(TqvQueryBuilderPageControl* APages);
        ~TSilentScope();
        TSilentScope(const TSilentScope&) = delete;
        TSilentScope& operator=(const TSilentScope&) = delete;

    private:
        TqvQueryBuilderPageControl* fPages;
    };

protected:
    // Right clicks on the tabs (the tab bar's) and beside them (the control's own).
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    // The user switched to tab AIndex.
    void Change(int AIndex);
    // A right click released at APoint (the control's coordinates).
    void RightButtonUp(const QPoint& APoint);

    IqvQueryBuilderSite& fQueryBuilder;
    int fSilentChanges = 0;
};
