#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

class TqvObject;

// Base of the pack's trees: one column without a header, no editing of captions, the
// selection stays visible when the tree loses the focus, and a right click selects the
// node under the mouse. Each node can carry an object (not owned).
class TqvTreeViewBase : public QTreeWidget {
    Q_OBJECT

public:
    explicit TqvTreeViewBase(QWidget* AParent = nullptr);

    // Nested: painting is held back until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    void Clear() { clear(); }

    // Every node, parents before their children, top to bottom, collapsed ones included.
    QList<QTreeWidgetItem*> GetAllItems() const;
    QString GetNodeText(const QTreeWidgetItem* ANode) const;
    void SetNodeText(QTreeWidgetItem* ANode, const QString& AText);
    // The first top-level node, or null.
    QTreeWidgetItem* GetFirstNode() const;
    // A new last child of AParent (a new top-level node for null) with an empty caption,
    // carrying AObject.
    QTreeWidgetItem* AddChildObject(QTreeWidgetItem* AParent, TqvObject* AObject);
    // A node of no tree yet, carrying AObject; whoever adds it to a tree hands it over.
    static QTreeWidgetItem* NewNode(TqvObject* AObject);
    // The object a node carries, or null.
    static TqvObject* NodeObject(const QTreeWidgetItem* ANode);
    // True when the point (viewport coordinates) lies on a node's icon or caption, not
    // on the indentation or the empty space after the caption.
    bool IsHitOnTreeNode(int AX, int AY) const;
    // True when ANode's icon and caption do not fit in the width the tree shows, so that
    // the caption is cut short.
    bool IsNodeTextCut(QTreeWidgetItem* ANode) const;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    int fUpdateCount = 0;
};
