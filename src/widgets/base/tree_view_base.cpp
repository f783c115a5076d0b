/*
 * Sets up a single-column tree widget and adds helpers that work on its nodes. An object pointer
 * travels with a node as item data: NewNode stores it, AddChildObject puts such a node into the
 * tree, and NodeObject reads it back. Painting is switched off and on by a counter that
 * BeginUpdate and EndUpdate share, so the calls must come in pairs. The geometry queries compare a
 * node's visible cell with the width its content needs.
 */
#include "widgets/base/tree_view_base.h"

#include "widgets/base/item_object_role.h"
#include "widgets/base/scroll_bar_style.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace {

// ANode's descendants, each before its own children.
void AppendDescendants(const QTreeWidgetItem* ANode, QList<QTreeWidgetItem*>& AList) {
    for (int i = 0; i < ANode->childCount(); ++i) {
        AList.append(ANode->child(i));
        AppendDescendants(ANode->child(i), AList);
    }
}

} // namespace

TqvTreeViewBase::TqvTreeViewBase(QWidget* AParent)
    : QTreeWidget(AParent) {
    setColumnCount(1);
    qvUseScrollBarStyle(this);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Copies the two selection colours of the Active group over those of the Inactive group and
    // leaves the other roles as they are.
    QPalette keepSelection = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        keepSelection.setColor(QPalette::Inactive, role,
                               keepSelection.color(QPalette::Active, role));
    setPalette(keepSelection);
}

void TqvTreeViewBase::BeginUpdate() {
    // Only the step from 0 to 1 switches painting off. After two BeginUpdate calls, the first
    // EndUpdate leaves the count at 1 and painting stays off.
    if (fUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TqvTreeViewBase::EndUpdate() {
    // The check for a positive count makes a surplus EndUpdate harmless to the counter; a negative
    // count would upset the next BeginUpdate.
    if (fUpdateCount > 0 && --fUpdateCount == 0)
        setUpdatesEnabled(true);
}

QList<QTreeWidgetItem*> TqvTreeViewBase::GetAllItems() const {
    QList<QTreeWidgetItem*> result;
    // The invisible root's children are the top-level nodes; the root itself does not enter the
    // list.
    AppendDescendants(invisibleRootItem(), result);
    return result;
}

QString TqvTreeViewBase::GetNodeText(const QTreeWidgetItem* ANode) const {
    return ANode->text(0);
}

void TqvTreeViewBase::SetNodeText(QTreeWidgetItem* ANode, const QString& AText) {
    ANode->setText(0, AText);
}

QTreeWidgetItem* TqvTreeViewBase::GetFirstNode() const {
    return topLevelItem(0);
}

QTreeWidgetItem* TqvTreeViewBase::NewNode(TqvObject* AObject) {
    auto* node = new QTreeWidgetItem();
    // The pointer is stored as void* made from a TqvObject*, and NodeObject casts back to exactly
    // that type. Storing a derived class's pointer without this conversion could yield a wrong
    // address.
    node->setData(0, kqvItemObjectRole, QVariant::fromValue(static_cast<void*>(AObject)));
    return node;
}

QTreeWidgetItem* TqvTreeViewBase::AddChildObject(QTreeWidgetItem* AParent, TqvObject* AObject) {
    QTreeWidgetItem* node = NewNode(AObject);
    if (AParent != nullptr)
        AParent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

TqvObject* TqvTreeViewBase::NodeObject(const QTreeWidgetItem* ANode) {
    if (ANode == nullptr)
        return nullptr;
    return static_cast<TqvObject*>(ANode->data(0, kqvItemObjectRole).value<void*>());
}

bool TqvTreeViewBase::IsHitOnTreeNode(int AX, int AY) const {
    const QPoint point(AX, AY);
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return false;
    const QRect cell = visualRect(index);
    const QTreeWidgetItem* node = itemFromIndex(index);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a margin of 3 and a caption 80 wide this is 86; an icon 16 wide adds 22, giving 108. In
    // a cell starting at x = 40, positions 40 to 147 then count as a hit.
    int contentWidth = 2 * margin + fontMetrics().horizontalAdvance(node->text(0));
    if (!node->icon(0).isNull())
        contentWidth += iconSize().width() + 2 * margin;
    return AX >= cell.left() && AX < cell.left() + contentWidth;
}

void TqvTreeViewBase::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::RightButton)
        if (QTreeWidgetItem* node = itemAt(AEvent->position().toPoint()))
            setCurrentItem(node);
    QTreeWidget::mousePressEvent(AEvent);
}

bool TqvTreeViewBase::IsNodeTextCut(QTreeWidgetItem* ANode) const {
    if (!ANode)
        return false;
    const QModelIndex index = indexFromItem(ANode);
    // Clipping to the viewport makes content scrolled out sideways count as cut, too.
    const QRect shown = visualRect(index).intersected(viewport()->rect());
    return shown.width() < sizeHintForIndex(index).width();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_tree_view_base.cpp"
