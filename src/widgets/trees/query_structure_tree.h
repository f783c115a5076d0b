#pragma once

#include "widgets/trees/tree_view.h"

#include <QList>

class TqvDatasource;
class TqvDatasourceGroup;
class TqvQueryBuilderControlOwner;
class TqvSelectItem;
class TqvSubQuery;
class TqvUnionGroup;
class TqvUnionSubQuery;

// The query-structure tree of the component's structure side panel: the whole query as an
// outline of sub-queries, common table expressions, union parts, output columns and FROM
// datasources. Every node carries the model object it shows, so selecting a node
// activates that sub-query or union part, F2 renames a datasource alias, a column alias,
// a CTE or a derived table, a double click opens the object's properties dialog and a
// right click its menu. Every change of the query rebuilds the tree from the model,
// keeping the expanded state and the selection of nodes that show the same objects.
class TqvTreeViewQueryStructure : public TqvTreeView {
    Q_OBJECT

public:
    TqvTreeViewQueryStructure(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent = nullptr);
    ~TqvTreeViewQueryStructure() override;

    // Rebuilds the whole tree; nothing while the tree options hide it.
    void UpdateQueryStructure();
    // Selects the first node showing the object, else that of its nearest owner that has
    // one.
    void UpdateTreePosition(TqvQueryBuilderControlOwner* AObject);

    // The object a node shows; null for group nodes.
    static TqvQueryBuilderControlOwner* NodeModelObject(const QTreeWidgetItem* ANode);

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    // The typed text goes to the model, never into the node: the rebuild the model change
    // brings shows the new name.
    void commitData(QWidget* AEditor) override;
    void closeEditor(QWidget* AEditor, QAbstractItemDelegate::EndEditHint AHint) override;

private:
    // The state of one node before a rebuild.
    struct TTreeNodeData {
        bool Expanded = false;
        bool Focused = false;
        bool Unions = false;
        TqvObject* Obj = nullptr;
    };

    // The tree's own update bracket: while it is open the interaction handlers do nothing.
    void BeginTreeUpdate();
    void EndTreeUpdate();
    bool IsActive() const { return fUpdating == 0; }

    void SaveState();
    void RestoreState();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* AParent, TqvQueryBuilderControlOwner* AObject,
                             const QString& AText, int AImage);
    QTreeWidgetItem* AddSubQueryNodes(QTreeWidgetItem* AParent, TqvSubQuery* ASubQuery);
    void AddUnionGroupNodes(QTreeWidgetItem* AParent, TqvUnionGroup* AGroup, const QString& AText);
    void AddFieldsAndFromNodes(QTreeWidgetItem* AParent, TqvUnionSubQuery* APart);
    void AddColumnNode(QTreeWidgetItem* AFields, TqvSelectItem* AItem);
    void AddDatasourceNodes(QTreeWidgetItem* AFrom, TqvDatasourceGroup* AGroup);
    void AddDatasourceNode(QTreeWidgetItem* AFrom, TqvDatasource* ADatasource);
    void PlaceSubQuery(QTreeWidgetItem* AParent, TqvSubQuery* ASubQuery);
    void SetExpanded(QTreeWidgetItem* ANode, bool AExpand);

    void SelectionChanged(QTreeWidgetItem* ANode);
    void ActivateUnionPart(TqvUnionSubQuery* APart);
    void StartLabelEdit(QTreeWidgetItem* ANode, TqvQueryBuilderControlOwner* AObject);
    void LabelEdited(TqvQueryBuilderControlOwner* AObject, const QString& AText);
    void RenameDatasource(TqvDatasource* ADatasource, const QString& AText);
    void RenameSubQuery(TqvSubQuery* ASubQuery, const QString& AText);
    void FinishLabelEdit();

    int fUpdating = 0;
    // First union parts of sub-queries already placed under a column or a FROM node
    // during the current rebuild.
    QList<TqvUnionSubQuery*> fSkipQuery;
    // Nodes of the current rebuild to expand once the new nodes are in the tree.
    QList<QTreeWidgetItem*> fNodesToExpand;
    QList<TTreeNodeData> TreeData;
    // The node whose label is being edited (null once a rebuild replaced it), its object,
    // its text before F2, and the text typed when the edit was confirmed.
    QTreeWidgetItem* fEditedNode = nullptr;
    TqvQueryBuilderControlOwner* fEditedObject = nullptr;
    QString fTextBeforeEdit;
    QString fTypedText;
    bool fEditConfirmed = false;
};
