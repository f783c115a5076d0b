// A large query in a shown component: loading a query of 200 joined tables (parse, model,
// the component's controls with a box per table on the design pane, first paint), one edit
// made there (a field checked in a box's list, with the SQL regenerated, the controls
// updated and the visible area of the pane repainted), and the repaint alone. One edit
// should fit in a 16 ms frame.

#include "bench_application.h"
#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/design/fields_list.h"
#include "widgets/query_builder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

constexpr int kDesignPaneTables = 200;
constexpr int kFieldsPerTable = 6;

// Tables t0 .. t199, each with a key pk, a reference k and columns c0 .. c3.
QString SchemaXML() {
    QString xml = QStringLiteral("<metadata>");
    for (int t = 0; t < kDesignPaneTables; ++t) {
        xml += QStringLiteral("<table><name name=\"t%1\"/><fields>").arg(t);
        const QStringList fields{QStringLiteral("pk"), QStringLiteral("k"),  QStringLiteral("c0"),
                                 QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")};
        Q_ASSERT(fields.size() == kFieldsPerTable);
        for (const QString& field : fields)
            xml += QStringLiteral("<field><name><item name=\"%1\"/></name>"
                                  "<type_name>INTEGER</type_name></field>")
                       .arg(field);
        xml += QStringLiteral("</fields></table>");
    }
    return xml + QStringLiteral("</metadata>");
}

// SELECT t0.c0 FROM t0 JOIN t1 ON t0.k = t1.pk JOIN t2 ON t1.k = t2.pk ...
QString QueryText() {
    QString text = QStringLiteral("SELECT t0.c0 FROM t0");
    for (int t = 1; t < kDesignPaneTables; ++t)
        text += QStringLiteral(" JOIN t%1 ON t%2.k = t%1.pk").arg(t).arg(t - 1);
    return text;
}

// A shown component, with its first union part on the design pane of that part's page.
class TqvDesignBenchScene {
public:
    TqvDesignBenchScene() {
        fBuilder->resize(1200, 800);
        fBuilder->SetWorkOffline(true);
        fBuilder->SetSyntaxProvider(&fProvider);
        fBuilder->MetadataContainer()->LoadFromXML(SchemaXML());
        fBuilder->show();
        (void)QTest::qWaitForWindowExposed(fBuilder.get());
    }

    // The query with its pages, panes and boxes, the pane painted once. Never inlined, so
    // that a profiler can collect this alone (callgrind --toggle-collect).
    Q_NEVER_INLINE void Load() {
        fBuilder->SetSyncSql(fQuery);
        fPane = qvDesignPaneOf(fBuilder->Query()->FirstSelect());
        if (fPane)
            fPane->viewport()->repaint();
    }
    // Back to an empty component, the old controls freed by their posted destruction.
    void Unload() {
        fPane = nullptr;
        fBuilder->SetSyncSql(QString());
        QApplication::processEvents();
    }
    TqvQueryBuilder& Builder() { return *fBuilder; }
    TqvQueryBuilderWorkArea* Pane() const { return fPane; }

private:
    // The application goes first: the window needs it.
    const bool fApplicationStarted = (qvEnsureBenchApplication(), true);
    // The provider outlives the component that uses it.
    TqvUniversalSyntaxProvider fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
    TqvQueryBuilderWorkArea* fPane = nullptr;
    const QString fQuery = QueryText();
};

void BM_DesignPaneLoad200Tables(benchmark::State& state) {
    TqvDesignBenchScene scene;
    for (auto _ : state) {
        scene.Load();
        state.PauseTiming();
        scene.Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesignPaneLoad200Tables)->Unit(benchmark::kMillisecond)->Iterations(3);

// One edit: a click on a check box of a field list, the SQL text and a repaint of the
// pane's visible area.
void ClickCheckAndRepaint(TqvDesignBenchScene& AScene, QWidget* AList, const QPoint& ACheck) {
    QTest::mouseClick(AList, Qt::LeftButton, Qt::NoModifier, ACheck);
    QString sql = AScene.Builder().GetSyncSql();
    benchmark::DoNotOptimize(sql.constData());
    AScene.Pane()->viewport()->repaint();
}

// The measured edits, never inlined, so that a profiler can collect them alone
// (callgrind --toggle-collect='*MeasuredClickCheckAndRepaint*').
Q_NEVER_INLINE void MeasuredClickCheckAndRepaint(TqvDesignBenchScene& AScene, QWidget* AList,
                                                 const QPoint& ACheck) {
    ClickCheckAndRepaint(AScene, AList, ACheck);
}

// Checking and unchecking a field of the first box by a click on its check box, each
// click followed by the SQL text and a repaint of the pane's visible area.
void BM_DesignPaneCheckField200Tables(benchmark::State& state) {
    TqvDesignBenchScene scene;
    scene.Load();
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    TqvQueryBuilderDataSourceControl* box = pane ? pane->Boxes().value(0) : nullptr;
    if (!box) {
        state.SkipWithError("no box on the pane");
        return;
    }
    TqvQueryBuilderDatasourceFieldsList* list = box->FieldsList();
    const int row = list->count() - 1;
    const QPoint check = list->CheckAreaRect(list->visualItemRect(list->item(row))).center();
    // What the load left for the event loop runs before the user's first click does, and
    // a first check and uncheck move the focus into the list as a user's first click would:
    // the iterations measure the edits that follow, a profile of one iteration (callgrind)
    // too.
    QApplication::processEvents();
    for (int warmUp = 0; warmUp < 2; ++warmUp)
        ClickCheckAndRepaint(scene, list->viewport(), check);
    for (auto _ : state)
        MeasuredClickCheckAndRepaint(scene, list->viewport(), check);
    scene.Unload();
}
BENCHMARK(BM_DesignPaneCheckField200Tables)->Unit(benchmark::kMillisecond);

// The controls' share of an edit: repainting the pane's visible area with its boxes.
void BM_DesignPaneRepaint200Tables(benchmark::State& state) {
    TqvDesignBenchScene scene;
    scene.Load();
    TqvQueryBuilderWorkArea* pane = scene.Pane();
    if (!pane) {
        state.SkipWithError("no design pane");
        return;
    }
    for (auto _ : state)
        pane->viewport()->repaint();
    scene.Unload();
}
BENCHMARK(BM_DesignPaneRepaint200Tables)->Unit(benchmark::kMillisecond);

} // namespace
