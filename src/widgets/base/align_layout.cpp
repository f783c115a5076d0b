/*
 * Docks the children of a widget against its edges by repeatedly shrinking the rectangle that is
 * left. Each item pairs a layout item with an alignment, and setGeometry places them group by
 * group, reading the children's current positions for order and their current sizes for thickness.
 * The layout also filters the children's events, so a resized docked child leads through Realign
 * back to setGeometry. The flag fAligning keeps the resizes made by that pass from starting
 * another one.
 */
#include "widgets/base/align_layout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Docking order of two children on one edge: the one nearer that edge first.
bool DocksBefore(TqvAlign AAlign, const QWidget* A, const QWidget* B) {
    const QRect a = A->geometry();
    const QRect b = B->geometry();
    switch (AAlign) {
    case alTop:
        return a.top() < b.top();
    case alBottom:
        // Compares the exclusive bottom edges, so the child reaching lowest comes first whatever
        // its height.
        return a.top() + a.height() > b.top() + b.height();
    case alLeft:
        return a.left() < b.left();
    case alRight:
        return a.left() + a.width() > b.left() + b.width();
    default:
        // Client and unaligned children have no docking order; reporting them all as equal makes
        // the stable sort keep their insertion order.
        return false;
    }
}

// The room left after docking, as edges; right and bottom are exclusive.
struct TEdges {
    int Left, Top, Right, Bottom;
    // Docked children can use up more than the room there is, which moves Left past Right; the
    // clamp then gives a width of 0 instead of a negative one.
    int Width() const { return std::max(0, Right - Left); }
    int Height() const { return std::max(0, Bottom - Top); }
};

} // namespace

TqvAlignLayout::TqvAlignLayout(QWidget* AParent)
    : QLayout(AParent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TqvAlignLayout::~TqvAlignLayout() {
    // takeAt hands over ownership of the layout item, so it is deleted here. Deleting a
    // QWidgetItem does not delete its widget, which stays with its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TqvAlignLayout::AddWidget(QWidget* AWidget, TqvAlign AAlign) {
    addChildWidget(AWidget);
    fItems.append({new QWidgetItem(AWidget), AAlign});
    // Without the filter, a later resize of this child would not reach eventFilter and its
    // neighbours would keep their old places.
    AWidget->installEventFilter(this);
    invalidate();
    Realign();
}

TqvAlign TqvAlignLayout::Align(const QWidget* AWidget) const {
    const int index = IndexOf(AWidget);
    return index < 0 ? alNone : fItems[index].Align;
}

void TqvAlignLayout::SetAlign(QWidget* AWidget, TqvAlign AAlign) {
    const int index = IndexOf(AWidget);
    if (index < 0 || fItems[index].Align == AAlign)
        return;
    fItems[index].Align = AAlign;
    Realign();
}

void TqvAlignLayout::Realign() {
    // A layout not yet installed on a widget has no rectangle to fill, so nothing is placed.
    if (const QWidget* parent = parentWidget())
        setGeometry(parent->contentsRect());
}

TqvAlignLayout* TqvAlignLayout::OfParent(const QWidget* AWidget) {
    const QWidget* parent = AWidget ? AWidget->parentWidget() : nullptr;
    return parent ? qobject_cast<TqvAlignLayout*>(parent->layout()) : nullptr;
}

void TqvAlignLayout::addItem(QLayoutItem* AItem) {
    if (QWidget* widget = AItem->widget())
        widget->installEventFilter(this);
    // Items arriving through the general QLayout interface carry no alignment, so they stay where
    // they are until SetAlign gives them one.
    fItems.append({AItem, alNone});
    invalidate();
}

int TqvAlignLayout::count() const {
    return int(fItems.size());
}

QLayoutItem* TqvAlignLayout::itemAt(int AIndex) const {
    return AIndex >= 0 && AIndex < fItems.size() ? fItems[AIndex].Item : nullptr;
}

QLayoutItem* TqvAlignLayout::takeAt(int AIndex) {
    if (AIndex < 0 || AIndex >= fItems.size())
        return nullptr;
    QLayoutItem* item = fItems.takeAt(AIndex).Item;
    // The filter goes with the item, so that the layout stops reacting to a widget it no longer
    // places.
    if (QWidget* widget = item->widget())
        widget->removeEventFilter(this);
    invalidate();
    return item;
}

// Adds the thickness of the shown docked children to the largest hint among the client ones. A top
// child 30 high, a left child 100 wide and a client hint of 200x150 give 300x180.
QSize TqvAlignLayout::sizeHint() const {
    QSize docked(0, 0);
    QSize client(0, 0);
    for (const TItem& item : fItems) {
        const QWidget* widget = item.Item->widget();
        if (widget == nullptr || widget->isHidden())
            continue;
        if (item.Align == alTop || item.Align == alBottom)
            docked.rheight() += widget->height();
        else if (item.Align == alLeft || item.Align == alRight)
            docked.rwidth() += widget->width();
        else if (item.Align == alClient)
            client = client.expandedTo(item.Item->sizeHint());
    }
    return docked + client;
}

QSize TqvAlignLayout::minimumSize() const {
    // Demands no minimum, so the children's sizes do not keep the parent from shrinking.
    return QSize(0, 0);
}

QList<QWidget*> TqvAlignLayout::DockedWidgets(TqvAlign AAlign) const {
    QList<QWidget*> result;
    for (const TItem& item : fItems)
        if (item.Align == AAlign && item.Item->widget() && !item.Item->widget()->isHidden())
            result.append(item.Item->widget());
    // Being stable, the sort leaves children at equal positions in the order they were added.
    std::stable_sort(result.begin(), result.end(), [AAlign](const QWidget* A, const QWidget* B) {
        return DocksBefore(AAlign, A, B);
    });
    return result;
}

void TqvAlignLayout::setGeometry(const QRect& ARect) {
    QLayout::setGeometry(ARect);
    // Placing a child can lead back here while the pass below is still running; a nested call
    // stops before it moves anything.
    if (fAligning)
        return;
    fAligning = true;
    const QRect contents = ARect.marginsRemoved(contentsMargins());
    TEdges room{contents.left(), contents.top(), contents.left() + contents.width(),
                contents.top() + contents.height()};
    // The list is built once, before the loop moves anything, so changing positions cannot disturb
    // the order. In a 200x100 area, a top child 20 high and a left child 50 wide leave the client
    // (50, 20) with size 150x80.
    for (QWidget* widget : DockedWidgets(alTop)) {
        widget->setGeometry(room.Left, room.Top, room.Width(), widget->height());
        room.Top += widget->height();
    }
    for (QWidget* widget : DockedWidgets(alBottom)) {
        widget->setGeometry(room.Left, room.Bottom - widget->height(), room.Width(),
                            widget->height());
        room.Bottom -= widget->height();
    }
    for (QWidget* widget : DockedWidgets(alLeft)) {
        widget->setGeometry(room.Left, room.Top, widget->width(), room.Height());
        room.Left += widget->width();
    }
    for (QWidget* widget : DockedWidgets(alRight)) {
        // Right is exclusive, so subtracting the width gives the left edge directly, and the next
        // child ends where this one begins.
        widget->setGeometry(room.Right - widget->width(), room.Top, widget->width(), room.Height());
        room.Right -= widget->width();
    }
    fClientRect = QRect(room.Left, room.Top, room.Width(), room.Height());
    // Every client child receives the same whole rectangle, so several of them lie on top of each
    // other.
    for (QWidget* widget : DockedWidgets(alClient))
        widget->setGeometry(fClientRect);
    fAligning = false;
}

bool TqvAlignLayout::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::Resize && !fAligning) {
        const auto* widget = qobject_cast<const QWidget*>(AWatched);
        const TqvAlign align = Align(widget);
        // Only a child docked to an edge changes the room of the others by its size. A client
        // child is sized by the layout itself, so its resize needs no new pass.
        if (align != alNone && align != alCustom && align != alClient)
            Realign();
    }
    return QLayout::eventFilter(AWatched, AEvent);
}

int TqvAlignLayout::IndexOf(const QWidget* AWidget) const {
    for (int i = 0; i < fItems.size(); ++i)
        if (fItems[i].Item->widget() == AWidget)
            return i;
    return -1;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_align_layout.cpp"
