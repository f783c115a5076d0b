#pragma once

#include "widgets/trees/tree_view.h"

#include <QHash>
#include <QIcon>
#include <QPair>

#include <vector>

class TqvDatasource;
class TqvMetadataContainer;
class TqvMetadataObject;
class TqvMetadataTreeOptions;
class TqvObject;

// The database-schema tree of the component's schema side panel: the tables, views,
// procedures and synonyms of the component's metadata container, under database, schema
// and object-type nodes as the schema-tree options group them, sorted and filtered by
// those options. A double click on an object node adds the object to the active union
// part; dragging the node onto a design pane adds it at the drop point. The tree is
// rebuilt whole whenever the container's objects or the options change. Every caption and
// hint goes through the component's text events first.
class TqvTreeViewMetadata : public TqvTreeView {
    Q_OBJECT

public:
    TqvTreeViewMetadata(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent = nullptr);
    ~TqvTreeViewMetadata() override;

    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }

    // Rebuilds the tree when it is visible by its options and either AForceReload is set
    // or the container's object list changed; without a syntax provider nothing happens.
    void ReloadNodes(bool AForceReload);
    // An empty tree shows one "Loading..." node while the component loads the schema in
    // the background; it goes when loading stops.
    void NotifyAsyncLoadingStarted();
    void NotifyAsyncLoadingCompleted();

    // The datasource the active union part makes for the object at that point of its
    // design pane ((0, 0): a free place). A null object is an internal error.
    TqvDatasource* AddMetadataObjectAt(TqvMetadataObject* AMetadataObject, const QPoint& APoint);
    TqvDatasource* AddMetadataObject(TqvMetadataObject* AMetadataObject);
    // The same for the object of a node; null for a level node.
    TqvDatasource* AddMetadataObjectFromNodeAt(QTreeWidgetItem* ANode, const QPoint& APoint);
    TqvDatasource* AddMetadataObjectFromNode(QTreeWidgetItem* ANode);

    // The object a node shows; null for level nodes.
    static TqvMetadataObject* NodeMetadataObject(const QTreeWidgetItem* ANode);

protected:
    // A drag of an object node carries the object to the design panes.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& AItems) const override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    // The hint of the node under the mouse: the object's long description (none for a
    // level node), as the host's hint event leaves it.
    bool viewportEvent(QEvent* AEvent) override;

private:
    // The levels above the objects, outermost first.
    enum TqvLevel { lvDatabase, lvSchema, lvType };
    // What one kind of object shows with.
    struct TqvKindLook {
        QString TypeNodeText;
        bool ShowUser = false;
        bool ShowSystem = false;
        int TypeImage = -1;
        int UserImage = -1;
        int SystemImage = -1;
    };

    void ContainerUpdated(TqvObject* ASender);
    void OptionsUpdated(TqvObject* ASender);
    bool IsVisibleByOptions() const;
    std::vector<TqvMetadataObject*> SortedObjects() const;
    bool IsSingleDatabase(const std::vector<TqvMetadataObject*>& AObjects) const;
    void Fill(const std::vector<TqvMetadataObject*>& AObjects);
    void AddObjectNode(TqvMetadataObject* AObject);
    // The node under which the next level or the object goes; AParent when the level is
    // left out for the object.
    QTreeWidgetItem* LevelNode(TqvLevel ALevel, QTreeWidgetItem* AParent,
                               TqvMetadataObject* AObject, const TqvKindLook& ALook);
    QString DatabaseText(TqvMetadataObject* AObject) const;
    // Empty when the object has no schema level.
    QString SchemaText(TqvMetadataObject* AObject) const;
    QString ObjectText(TqvMetadataObject* AObject) const;
    QTreeWidgetItem* FindOrAddLevelNode(QTreeWidgetItem* AParent, const QString& AText, int AImage);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* AParent, TqvMetadataObject* AObject,
                             const QString& AText, int AImage);
    const QIcon& Icon(int AIndex);
    void ExpandByOptions();
    static bool KindLookOf(const TqvMetadataTreeOptions& AOptions, const TqvMetadataObject* AObject,
                           TqvKindLook& ALook);

    TqvMetadataContainer* fMetadataContainer;
    TqvMetadataTreeOptions* fOptions;
    // The tree showed the "Loading..." node since loading started (a reload may have
    // deleted it since).
    bool fLoadingShown = false;
    // During a fill: whether the database level is left out, the top-level nodes made
    // so far, the level nodes by parent and text, and the icons by image index.
    bool fHideDatabaseLevel = false;
    QList<QTreeWidgetItem*> fTopNodes;
    QHash<QPair<QTreeWidgetItem*, QString>, QTreeWidgetItem*> fLevelNodes;
    std::vector<QIcon> fIcons;
};
