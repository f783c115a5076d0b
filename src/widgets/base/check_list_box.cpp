/*
 * Keeps each row's check state and attached object in the list item itself. Painting goes from the
 * view through the delegate back into the list, which supplies the geometry, the states and the
 * DrawListItem hook. Mouse presses use the same geometry: the base class first makes the pressed
 * row current, and then that row's check area is tested. The row height is cached and renewed when
 * the font changes.
 */
#include "widgets/base/check_list_box.h"

#include "widgets/base/item_object_role.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/base/scroll_bar_style.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// Padding between the check box and the rows' edges, at 96 dots per inch.
constexpr int kItemHeightPadding = 5;
// Space the check-box area keeps beside the glyph.
constexpr int kCheckAreaMargin = 2;
constexpr int kWheelNotch = 120;
constexpr int kRowsPerWheelNotch = 3;

} // namespace

// Draws each row through the list: background, check box, then DrawListItem.
class TqvCheckListBoxDelegate : public QStyledItemDelegate {
public:
    explicit TqvCheckListBoxDelegate(TqvCheckListBox* AList)
        : QStyledItemDelegate(AList)
        , fList(AList) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override {
        const int row = AIndex.row();
        const QRect checkArea = fList->CheckAreaRect(AOption.rect);
        const QRect textArea = fList->TextAreaRect(AOption.rect);
        const QPalette& palette = AOption.palette;
        const bool selected = AOption.state.testFlag(QStyle::State_Selected);
        APainter->save();
        APainter->fillRect(checkArea, palette.color(QPalette::Base));
        DrawCheckBoxGlyph(*APainter, checkArea, fList->State(row),
                          fList->isEnabled() && fList->ItemEnabled(row));
        // Brush and pen stay set for DrawListItem to use; the save and restore around the whole
        // paint keep its changes out of the next row.
        APainter->setBrush(palette.color(selected ? QPalette::Highlight : QPalette::Base));
        APainter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        APainter->fillRect(textArea, APainter->brush());
        fList->DrawListItem(*APainter, row, textArea, AOption.state);
        APainter->restore();
    }

    // The list toggles its check boxes itself; the delegate's own toggling stays off.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        return false;
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex&) const override {
        return QSize(AOption.rect.width(), fList->ItemHeight());
    }

private:
    TqvCheckListBox* fList;
};

TqvCheckListBox::TqvCheckListBox(QWidget* AParent)
    : QListWidget(AParent) {
    setFrameShape(QFrame::NoFrame);
    qvUseScrollBarStyle(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view may then measure one row and use its size for all, which holds because sizeHint
    // gives every row the same fItemHeight.
    setUniformItemSizes(true);
    setItemDelegate(new TqvCheckListBoxDelegate(this));
    UpdateItemHeight();
}

QListWidgetItem* TqvCheckListBox::AddObject(const QString& AName, TqvObject* AObject) {
    auto* row = new QListWidgetItem(AName);
    row->setData(kqvItemObjectRole, QVariant::fromValue(static_cast<void*>(AObject)));
    row->setCheckState(Qt::Unchecked);
    row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    addItem(row);
    return row;
}

TqvObject* TqvCheckListBox::ItemObject(int AIndex) const {
    const QListWidgetItem* row = item(AIndex);
    return row ? static_cast<TqvObject*>(row->data(kqvItemObjectRole).value<void*>()) : nullptr;
}

TqvCheckBoxState TqvCheckListBox::State(int AIndex) const {
    const QListWidgetItem* row = item(AIndex);
    // A row that does not exist reads as unchecked.
    switch (row ? row->checkState() : Qt::Unchecked) {
    case Qt::Checked:
        return cbsChecked;
    case Qt::PartiallyChecked:
        return cbsMixed;
    default:
        return cbsUnchecked;
    }
}

void TqvCheckListBox::SetState(int AIndex, TqvCheckBoxState AState) {
    QListWidgetItem* row = item(AIndex);
    if (row == nullptr)
        return;
    // Indexed by TqvCheckBoxState, so the order must follow that enum. Qt numbers its states
    // differently (partially checked is 1, checked is 2), and a plain cast would swap cbsChecked
    // and cbsMixed.
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    row->setCheckState(states[AState]);
}

bool TqvCheckListBox::ItemEnabled(int AIndex) const {
    const QListWidgetItem* row = item(AIndex);
    return row && row->flags().testFlag(Qt::ItemIsEnabled);
}

void TqvCheckListBox::SetItemEnabled(int AIndex, bool AValue) {
    if (QListWidgetItem* row = item(AIndex))
        row->setFlags(row->flags().setFlag(Qt::ItemIsEnabled, AValue));
}

int TqvCheckListBox::CheckAreaWidth() const {
    return CheckBoxGlyphSize().width() + kCheckAreaMargin;
}

QRect TqvCheckListBox::CheckAreaRect(const QRect& AItemRect) const {
    const int width = CheckAreaWidth();
    // Built from left and width because QRect::right() is one less than their sum. With a row 200
    // wide at 0 and an area 15 wide, the right-to-left box starts at 185 and the text area ends at
    // 184.
    const int left =
        isRightToLeft() ? AItemRect.left() + AItemRect.width() - width : AItemRect.left();
    return QRect(left, AItemRect.top(), width, AItemRect.height());
}

QRect TqvCheckListBox::TextAreaRect(const QRect& AItemRect) const {
    const int width = CheckAreaWidth();
    return isRightToLeft() ? AItemRect.adjusted(0, 0, -width, 0)
                           : AItemRect.adjusted(width, 0, 0, 0);
}

void TqvCheckListBox::DrawListItem(QPainter&, int, const QRect&, QStyle::State) {}

void TqvCheckListBox::UpdateItemHeight() {
    // QFontInfo gives the pixel size in use even when the font was set in points, where
    // QFont::pixelSize() is -1. A 13-pixel font at 96 dots per inch gives 18.
    const int height = QFontInfo(font()).pixelSize() + ScaleByScreenDPI(kItemHeightPadding);
    if (height == fItemHeight)
        return;
    fItemHeight = height;
    // Makes the view ask for the size hint again; the rows would otherwise keep their old height.
    doItemsLayout();
}

void TqvCheckListBox::changeEvent(QEvent* AEvent) {
    QListWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange)
        UpdateItemHeight();
}

int TqvCheckListBox::CheckAreaRowAt(const QPoint& APoint) const {
    // Tests the current row, not the row under the point, so the base class must have handled the
    // press first. A press below the last row fails the rectangle test.
    const int row = currentRow();
    if (row < 0 || !ItemEnabled(row))
        return -1;
    return CheckAreaRect(visualItemRect(item(row))).contains(APoint) ? row : -1;
}

void TqvCheckListBox::mousePressEvent(QMouseEvent* AEvent) {
    // The list itself selects the row; pressing in the middle keeps it from acting on the
    // check box as well.
    const QPointF middle(viewport()->width() / 2, AEvent->position().y());
    QMouseEvent press(QEvent::MouseButtonPress, middle, viewport()->mapToGlobal(middle),
                      AEvent->button(), AEvent->buttons(), AEvent->modifiers());
    QListWidget::mousePressEvent(&press);
    if (AEvent->button() != Qt::LeftButton)
        return;
    const int row = CheckAreaRowAt(AEvent->position().toPoint());
    if (row < 0)
        return;
    // A mixed box becomes checked, since Checked is true for cbsChecked alone. The signal follows
    // the change, so a slot reads the new state.
    SetChecked(row, !Checked(row));
    Q_EMIT ClickCheck(row);
}

void TqvCheckListBox::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    const QPoint point = AEvent->position().toPoint();
    const QListWidgetItem* row = itemAt(point);
    if (row != nullptr && CheckAreaRect(visualItemRect(row)).contains(point)) {
        // Qt delivers the second press of a quick pair as a double click; without this call two
        // fast clicks on the box would toggle it once.
        mousePressEvent(AEvent);
        return;
    }
    QListWidget::mouseDoubleClickEvent(AEvent);
}

void TqvCheckListBox::wheelEvent(QWheelEvent* AEvent) {
    if (AEvent->modifiers() != Qt::NoModifier) {
        QListWidget::wheelEvent(AEvent);
        return;
    }
    // Fine wheels send less than a notch at a time, so the rest is carried over: three steps of 50
    // make 150, which scrolls one notch and leaves 30. The bar counts rows because the list
    // scrolls per item.
    fWheelRemainder += AEvent->angleDelta().y();
    const int notches = fWheelRemainder / kWheelNotch;
    fWheelRemainder -= notches * kWheelNotch;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - notches * kRowsPerWheelNotch);
    AEvent->accept();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_check_list_box.cpp"
