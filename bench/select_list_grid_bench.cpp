// Scrolling the select-list grid of a query with 1,000 output columns: one step of the
// vertical scroll bar, with the repaint of the grid and the layout of its row toolbar.

#include "bench_application.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_toolbar.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder.h"

#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QStringList>

namespace {

constexpr int kGridRows = 1000;

QString GridQueryText() {
    QStringList items;
    for (int i = 0; i < kGridRows; ++i)
        items << QStringLiteral("a.c%1").arg(i);
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM a");
}

void BM_SelectListGridScrollStep(benchmark::State& state) {
    qvEnsureBenchApplication();
    TqvUniversalSyntaxProvider provider;
    TqvQueryBuilder builder;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(&provider);
    builder.resize(1100, 700);
    builder.show();
    QApplication::processEvents();
    builder.SetSyncSql(GridQueryText());
    builder.GetSelectListOptions()->SetShowToolbarColumn(true);
    TqvSelectList* list = builder.GetUnionSubQueriesList().first()->SelectList();
    auto* grid = qobject_cast<TqvQueryBuilderSelectListControl*>(list->SelectListControl());
    if (grid == nullptr || !grid->isVisible()) {
        state.SkipWithError("the grid does not show");
        return;
    }
    QScrollBar* bar = grid->verticalScrollBar();
    // Far down the list, where finding a row costs the most.
    bar->setValue(bar->maximum() - 2);
    const int buttonsBefore = grid->Toolbar().ButtonsCreated();
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + direction > bar->maximum() || bar->value() + direction < 0)
            direction = -direction;
        bar->setValue(bar->value() + direction);
        grid->viewport()->repaint();
    }
    state.counters["rows"] = double(grid->RowCount() - 1);
    state.counters["buttons_made_while_scrolling"] =
        double(grid->Toolbar().ButtonsCreated() - buttonsBefore);
    builder.SetSyncSql(QString());
}
BENCHMARK(BM_SelectListGridScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
