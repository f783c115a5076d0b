#pragma once

// A query shown on a design pane, for the tests of the pane and its boxes: a component with
// the universal dialect (or another one) and the design fixture's schema, loaded with a statement
// and shown as an active window of its own. Its first union part shows on the design pane of that
// part's page, which the component sizes to the given size; the grid pane below it is
// closed so that the design pane fills the page.

#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/design/fields_list.h"
#include "widgets/query_builder.h"
#include "widgets/support/screenshots.h"

#include <QApplication>
#include <QTest>

#include <memory>

class TDesignScene {
public:
    // ADialect, when given, is used in place of the universal dialect; it outlives the scene.
    explicit TDesignScene(const QString& ASQL, const QSize& APaneSize = QSize(640, 400),
                          TqvBaseSyntaxProvider* ADialect = nullptr) {
        fBuilder->SetSyntaxProvider(ADialect ? ADialect : &fProvider);
        fBuilder->MetadataContainer()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/design.xml");
        fBuilder->SetColumnsPaneVisible(false);
        fBuilder->SetSyncSql(ASQL);
        fBuilder->resize(APaneSize + kFirstGuessAround);
        fBuilder->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fBuilder.get()));
        QApplication::setActiveWindow(fBuilder.get());
        fPane = qvDesignPaneOf(Part());
        EXPECT_NE(fPane, nullptr) << "the component shows the union part on its page's pane";
        if (fPane)
            FitPaneTo(APaneSize);
    }
    ~TDesignScene() { fBuilder->hide(); }
    TDesignScene(const TDesignScene&) = delete;
    TDesignScene& operator=(const TDesignScene&) = delete;

    TqvQueryBuilder& Builder() { return *fBuilder; }
    TqvUnionSubQuery* Part() const { return fBuilder->Query()->FirstSelect(); }
    TqvQueryBuilderWorkArea* Pane() const { return fPane; }
    QString Sql() { return fBuilder->GetSyncSql(); }

    TqvDatasource* Datasource(const QString& ANameInQuery) const {
        for (TqvDatasource* datasource : Part()->GetChildrenRecursive<TqvDatasource>(false))
            if (datasource->NameInQuery() == ANameInQuery)
                return datasource;
        return nullptr;
    }
    TqvQueryBuilderDataSourceControl* Box(const QString& ANameInQuery) const {
        TqvDatasource* datasource = Datasource(ANameInQuery);
        return datasource ? qobject_cast<TqvQueryBuilderDataSourceControl*>(datasource->DSControl())
                          : nullptr;
    }
    int DatasourceCount() const {
        return int(Part()->GetChildrenRecursive<TqvDatasource>(false).size());
    }
    // The row showing the field of that name in the box; -1 when none.
    static int Row(TqvQueryBuilderDataSourceControl* ABox, const QString& AField) {
        TqvQueryBuilderDatasourceFieldsList* list = ABox->FieldsList();
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == AField)
                return row;
        return -1;
    }
    // A point on the caption of the box, in box coordinates.
    static QPoint CaptionPoint(TqvQueryBuilderDataSourceControl* ABox) {
        return QPoint(ABox->FrameWidth() + 20, ABox->FrameWidth() + ABox->CaptionHeight() / 2);
    }

    void SaveScreenshot(const QString& AName) {
        QApplication::processEvents();
        qvSaveScreenshot(*fBuilder, AName);
    }

private:
    // Room for the side panels, the tab bar and the frames, before the first showing
    // tells how much they take.
    static constexpr QSize kFirstGuessAround = QSize(340, 60);

    // Resizes the component so that the pane's client area gets ASize: whatever the
    // component puts around the pane keeps its size when the component grows or shrinks.
    void FitPaneTo(const QSize& ASize) {
        const QSize around = fBuilder->size() - fPane->viewport()->size();
        fBuilder->resize(ASize + around);
        QApplication::processEvents();
    }

    // The provider outlives the component that uses it.
    TqvUniversalSyntaxProvider fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
    TqvQueryBuilderWorkArea* fPane = nullptr;
};
