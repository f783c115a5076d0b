#pragma once

// A query shown on a design pane, for the tests of the pane and its boxes: a component with
// the universal dialect and the design fixture's schema, loaded with a statement, whose
// first union part is shown on a pane of the given size in a shown, active window.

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
    explicit TDesignScene(const QString& ASQL, const QSize& APaneSize = QSize(640, 400)) {
        fWindow.resize(APaneSize);
        fBuilder = new TqvQueryBuilder(&fWindow);
        fBuilder->SetSyntaxProvider(&fProvider);
        fBuilder->MetadataContainer()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/design.xml");
        fBuilder->SetSyncSql(ASQL);
        fBuilder->setGeometry(QRect(QPoint(0, 0), APaneSize));
        fPane = static_cast<TqvQueryBuilderWorkArea*>(qvCreateDesignPane(Part(), fBuilder));
        fPane->setGeometry(QRect(QPoint(0, 0), APaneSize));
        fWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fWindow));
        QApplication::setActiveWindow(&fWindow);
        fBuilder->Query()->CreateControl();
        QApplication::processEvents();
    }
    ~TDesignScene() {
        fWindow.hide();
        delete fBuilder;
    }
    TDesignScene(const TDesignScene&) = delete;
    TDesignScene& operator=(const TDesignScene&) = delete;

    QWidget& Window() { return fWindow; }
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
        qvSaveScreenshot(fWindow, AName);
    }

private:
    TqvUniversalSyntaxProvider fProvider;
    QWidget fWindow;
    TqvQueryBuilder* fBuilder = nullptr;
    TqvQueryBuilderWorkArea* fPane = nullptr;
};
