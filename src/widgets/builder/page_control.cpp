/*
 * Links the tabs of a tab widget to the sub-queries behind them. Qt's currentChanged signal leads
 * to Change, which makes the new sheet's query active, unless the silent counter is above zero or
 * something involved is being destroyed. The methods that add, activate or move a sheet hold a
 * TSilentScope for that reason. Right-button releases come in by two routes, the tab bar's event
 * filter and the control's own handler, and meet in RightButtonUp.
 */
#include "widgets/builder/page_control.h"

#include "core/foundation/log_helper.h"
#include "model/sub_query.h"
#include "widgets/builder/control_state.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/query_builder_site.h"

#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

TqvQueryBuilderPageControl::TSilentScope::TSilentScope(TqvQueryBuilderPageControl* APages)
    : fPages(APages) {
    // A counter, not a flag, so that the end of an inner scope does not end the silence of an
    // outer one. A null page control is accepted and ignored.
    if (fPages)
        ++fPages->fSilentChanges;
}

TqvQueryBuilderPageControl::TSilentScope::~TSilentScope() {
    if (fPages)
        --fPages->fSilentChanges;
}

TqvQueryBuilderPageControl::TqvQueryBuilderPageControl(IqvQueryBuilderSite& AQueryBuilder,
                                                       QWidget* AParent)
    : TqvPageControlBase(AParent)
    , fQueryBuilder(AQueryBuilder) {
    connect(this, &QTabWidget::currentChanged, this, &TqvQueryBuilderPageControl::Change);
    // The tab bar is a widget of its own and receives the mouse events on the tabs first, so they
    // have to be caught there.
    tabBar()->installEventFilter(this);
}

void TqvQueryBuilderPageControl::AddSheet(TqvQueryTabSheet* ASheet) {
    // Adding the first tab makes it current and emits currentChanged, which must not activate its
    // sub-query.
    TSilentScope silent(this);
    addTab(ASheet, QString());
}

void TqvQueryBuilderPageControl::ActivateSheet(TqvQueryTabSheet* ASheet) {
    TSilentScope silent(this);
    setCurrentWidget(ASheet);
}

void TqvQueryBuilderPageControl::SetPageIndex(TqvQueryTabSheet* ASheet, int AIndex) {
    const int from = indexOf(ASheet);
    if (from < 0)
        return;
    // With three tabs, 7 becomes 2 and -1 becomes 0. The sheet was found above, so count() is at
    // least 1 and the bounds are in order.
    const int to = std::clamp(AIndex, 0, count() - 1);
    if (from == to)
        return;
    TSilentScope silent(this);
    // Moving the tab in the bar is enough, as QTabWidget moves the page along with it.
    tabBar()->moveTab(from, to);
}

QList<TqvQueryTabSheet*> TqvQueryBuilderPageControl::Sheets() const {
    QList<TqvQueryTabSheet*> sheets;
    for (int i = 0; i < count(); ++i)
        if (auto* sheet = qobject_cast<TqvQueryTabSheet*>(widget(i)))
            sheets.append(sheet);
    return sheets;
}

TqvQueryTabSheet* TqvQueryBuilderPageControl::ActiveSheet() const {
    return qobject_cast<TqvQueryTabSheet*>(currentWidget());
}

void TqvQueryBuilderPageControl::SetTabsVisible(bool AValue) {
    tabBar()->setVisible(AValue);
}

void TqvQueryBuilderPageControl::Change(int AIndex) {
    if (fSilentChanges > 0 || qvIsControlDestroying(this))
        return;
    // When the last tab goes, Qt reports index -1; widget() then returns null and nothing is
    // activated.
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(widget(AIndex));
    if (!sheet || qvIsControlDestroying(sheet))
        return;
    TqvLogHelper& log = fQueryBuilder.Log();
    if (log.IsActive())
        log.Debug(QStringLiteral("SetActiveSubquery: Tab = \"%s\""), {tabText(AIndex)});
    fQueryBuilder.SetActiveSubQuery(sheet->Query());
}

bool TqvQueryBuilderPageControl::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == tabBar() && AEvent->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() == Qt::RightButton) {
            // The event's position is relative to the tab bar, while RightButtonUp expects the
            // page control's coordinates.
            RightButtonUp(tabBar()->mapTo(this, mouse->position().toPoint()));
            // Ends the handling here, so the tab bar does not see this release.
            return true;
        }
    }
    return TqvPageControlBase::eventFilter(AWatched, AEvent);
}

void TqvQueryBuilderPageControl::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::RightButton)
        RightButtonUp(AEvent->position().toPoint());
    else
        TqvPageControlBase::mouseReleaseEvent(AEvent);
}

void TqvQueryBuilderPageControl::RightButtonUp(const QPoint& APoint) {
    const int index = IndexOfTabAt(APoint.x(), APoint.y());
    // widget() gives null for an index outside the tabs, so no menu is shown then.
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(widget(index));
    if (!sheet)
        return;
    if (sheet->Query()->GetPopupMenu(sheet))
        fQueryBuilder.PopupMenuAt(mapToGlobal(APoint));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_page_control.cpp"
