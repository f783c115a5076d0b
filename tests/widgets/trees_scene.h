#pragma once

// A shown component for the tests of its two side trees: the universal dialect, a schema
// given as metadata XML and a statement, the component as an active window of its own.

#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/query.h"
#include "widgets/query_builder.h"
#include "widgets/support/screenshots.h"
#include "widgets/trees/metadata_tree.h"
#include "widgets/trees/query_structure_tree.h"

#include <QApplication>
#include <QTest>

#include <memory>

class TTreesScene {
public:
    TTreesScene(const QString& ASchemaXML, const QString& ASQL) {
        fBuilder->SetSyntaxProvider(&fProvider);
        fBuilder->MetadataContainer()->LoadFromXML(ASchemaXML);
        fBuilder->SetSyncSql(ASQL);
        fBuilder->resize(900, 560);
        fBuilder->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fBuilder.get()));
        QApplication::setActiveWindow(fBuilder.get());
        QApplication::processEvents();
    }
    ~TTreesScene() { fBuilder->hide(); }
    TTreesScene(const TTreesScene&) = delete;
    TTreesScene& operator=(const TTreesScene&) = delete;

    TqvQueryBuilder& Builder() { return *fBuilder; }
    TqvTreeViewQueryStructure* StructureTree() const { return fBuilder->StructureTree(); }
    TqvTreeViewMetadata* MetadataTree() const { return fBuilder->MetadataTree(); }
    QString Sql() { return fBuilder->GetSyncSql(); }

    // The texts of a node's children (the top-level nodes for null).
    static QStringList ChildTexts(QTreeWidget* ATree, QTreeWidgetItem* ANode) {
        QTreeWidgetItem* parent = ANode ? ANode : ATree->invisibleRootItem();
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
    // The first node with that text, searched parents first; null when none.
    static QTreeWidgetItem* Node(TqvTreeViewBase* ATree, const QString& AText) {
        for (QTreeWidgetItem* node : ATree->GetAllItems())
            if (node->text(0) == AText)
                return node;
        return nullptr;
    }
    // A point on the caption of a shown node, in viewport coordinates.
    static QPoint OnCaption(QTreeWidget* ATree, QTreeWidgetItem* ANode) {
        ATree->scrollToItem(ANode);
        const QRect rect = ATree->visualItemRect(ANode);
        const int iconRoom = ANode->icon(0).isNull() ? 0 : ATree->iconSize().width() + 4;
        return QPoint(rect.left() + iconRoom + 8, rect.center().y());
    }

    void SaveScreenshot(QWidget& AWidget, const QString& AName) {
        QApplication::processEvents();
        qvSaveScreenshot(AWidget.grab(), AName);
    }

private:
    // The provider outlives the component that uses it.
    TqvUniversalSyntaxProvider fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
};
