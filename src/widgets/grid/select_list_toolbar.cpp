/*
 * Places small tool buttons over column 1 of the grid to move, insert and remove items, and a
 * button in the top left corner that shows or hides them. The row buttons form a pool of slots:
 * Layout gives slots to the visible rows that have an item, creates more when needed and hides the
 * rest. A click therefore carries its slot number, and Click finds the item through the row the
 * slot holds at that moment. Layout has to run again after scrolling or a change of rows, options
 * or row height, because positions, enabled states and images are refreshed only there.
 */
#include "widgets/grid/select_list_toolbar.h"

#include "model/select_item.h"
#include "model/select_list.h"
#include "widgets/base/bitmaps.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/options/select_list_options.h"

#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <cmath>

namespace {

// The arrows and signs of the buttons when the options hold no images of their own.
constexpr std::array<Qt::ArrowType, TqvSelectListToolbar::tbCount> kToolbarArrows{
    Qt::UpArrow, Qt::DownArrow, Qt::NoArrow, Qt::NoArrow};
// Indexed by TButton like the arrows, so the order of both tables must follow the enum. A sign is
// used only where the arrow table has NoArrow.
const char* const kToolbarSigns[TqvSelectListToolbar::tbCount] = {"", "", "+", "\u00d7"};
constexpr int kToolbarFullButtons = 4;
constexpr int kToolbarColumnMargin = 2;
// A row button's glyphs fill this share of the button; the show button's glyph this share
// of its width and height.
constexpr double kToolbarGlyphShare = 0.53;
constexpr double kShowGlyphWidthShare = 0.5;
constexpr double kShowGlyphHeightShare = 0.78;
// A row button's image holds its normal glyph and its disabled glyph side by side.
constexpr int kToolbarGlyphCount = 2;

const QImage& ToolbarImage(const TqvSelectListOptions& AOptions,
                           TqvSelectListToolbar::TButton AKind) {
    switch (AKind) {
    case TqvSelectListToolbar::tbUp:
        return AOptions.ToolbarImageUp();
    case TqvSelectListToolbar::tbDown:
        return AOptions.ToolbarImageDown();
    case TqvSelectListToolbar::tbInsert:
        return AOptions.ToolbarImageInsert();
    case TqvSelectListToolbar::tbDelete:
    case TqvSelectListToolbar::tbCount:
        break;
    }
    return AOptions.ToolbarImageDelete();
}

} // namespace

TqvSelectListToolbar::TqvSelectListToolbar(TqvQueryBuilderSelectListControl* AGrid)
    : QObject(AGrid)
    , fGrid(AGrid)
    , fShowButton(new QToolButton(AGrid->viewport())) {
    fShowButton->setAutoRaise(true);
    fShowButton->setFocusPolicy(Qt::NoFocus);
    connect(fShowButton, &QToolButton::clicked, this, [this] {
        TqvSelectListOptions& options = fGrid->Options();
        // The click only flips the option. SizeColumn and Layout read it when they next run.
        options.SetShowToolbarColumn(!options.ShowToolbarColumn());
    });
}

TqvSelectListToolbar::~TqvSelectListToolbar() = default;

// The column is also needed when only the delete buttons are to stay visible.
bool TqvSelectListToolbar::IsColumnShown() const {
    const TqvSelectListOptions& options = fGrid->Options();
    return options.ShowToolbarColumn() || options.ToolbarDeleteAlwaysVisible();
}

int TqvSelectListToolbar::ButtonSize() const {
    return fGrid->DefaultRowHeight() - 1;
}

// With a default row height of 22 a button is 21 wide, so the column gets 4 * 21 + 2 = 86 pixels,
// or 21 + 2 = 23 with the delete button alone. A hidden column's width is left untouched here.
void TqvSelectListToolbar::SizeColumn() {
    if (!IsColumnShown())
        return;
    const int buttons = fGrid->Options().ShowToolbarColumn() ? kToolbarFullButtons : 1;
    fGrid->SetColWidths(1, buttons * ButtonSize() + kToolbarColumnMargin);
}

void TqvSelectListToolbar::UpdateLooks() {
    const int size = ButtonSize();
    // Rounded down to whole pixels: a button of 21 gets a glyph of 11, from 11.13.
    const int glyph = int(std::floor(size * kToolbarGlyphShare));
    for (int kind = 0; kind < tbCount; ++kind) {
        const QImage& image = ToolbarImage(fGrid->Options(), TButton(kind));
        TLook& look = fLooks[kind];
        // Scaling is skipped while both the button size and the image are unchanged, which matters
        // because Layout calls this every time.
        if (look.ButtonSize == size && look.ImageKey == image.cacheKey())
            continue;
        // The key and size are stored for a missing image too, so that case is also settled until
        // something changes. The icon stays null then, which makes ApplyLook fall back to the
        // arrow or sign.
        look = TLook{QIcon(), QSize(glyph, glyph), image.cacheKey(), size};
        if (!image.isNull() && glyph > 0) {
            const QPixmap strip =
                ResizeBitmapStrip(QPixmap::fromImage(image), kToolbarGlyphCount, glyph, glyph);
            // For a glyph of 11 the normal picture is cut from x = 0 and the disabled one from x =
            // 11.
            look.Icon.addPixmap(strip.copy(0, 0, glyph, glyph), QIcon::Normal);
            look.Icon.addPixmap(strip.copy(glyph, 0, glyph, glyph), QIcon::Disabled);
        }
        // Buttons that already exist are updated here; later ones take the stored look in
        // NewButton.
        for (const TRowButtons& slot : fSlots)
            ApplyLook(slot.Buttons[kind], TButton(kind));
    }
}

void TqvSelectListToolbar::ApplyLook(QToolButton* AButton, TButton AKind) const {
    const TLook& look = fLooks[AKind];
    if (!look.Icon.isNull()) {
        // A tool button with an arrow type draws the arrow instead of its icon, so the arrow has
        // to go when an image is set. The other branch clears the icon for a change in the
        // opposite direction.
        AButton->setArrowType(Qt::NoArrow);
        AButton->setText(QString());
        AButton->setIcon(look.Icon);
        AButton->setIconSize(look.IconSize);
        return;
    }
    AButton->setIcon(QIcon());
    if (kToolbarArrows[AKind] != Qt::NoArrow)
        AButton->setArrowType(kToolbarArrows[AKind]);
    else
        AButton->setText(QString::fromUtf8(kToolbarSigns[AKind]));
}

void TqvSelectListToolbar::UpdateShowButton(int ASize, const QRect& ACorner) {
    const bool shown = fGrid->Options().ShowToolbarColumn();
    const QImage& image =
        shown ? fGrid->Options().ToolbarImageCollapse() : fGrid->Options().ToolbarImageExpand();
    // The button fills the corner cell's width but is never taller than a row button or the cell
    // itself.
    const int height = std::min(ASize, ACorner.height());
    fShowButton->setGeometry(ACorner.left(), ACorner.top(), ACorner.width(), height);
    if (image.isNull()) {
        fShowButton->setIcon(QIcon());
        fShowButton->setArrowType(shown ? Qt::LeftArrow : Qt::RightArrow);
        return;
    }
    // A corner 20 wide with a height of 21 gives a box of 10 by 16. Unlike the row glyphs, this
    // picture is fitted anew on every call.
    const QSize box(int(std::floor(ACorner.width() * kShowGlyphWidthShare)),
                    int(std::floor(height * kShowGlyphHeightShare)));
    QPixmap glyph = QPixmap::fromImage(image);
    FitBitmapToBox(glyph, box.width(), box.height(), Qt::transparent);
    fShowButton->setArrowType(Qt::NoArrow);
    fShowButton->setIcon(QIcon(glyph));
    fShowButton->setIconSize(box);
}

QToolButton* TqvSelectListToolbar::NewButton(TButton AKind, int ASlot) {
    auto* button = new QToolButton(fGrid->viewport());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    ApplyLook(button, AKind);
    // The slot is captured and not the row, since the same button serves other rows after
    // scrolling.
    connect(button, &QToolButton::clicked, this, [this, ASlot, AKind] { Click(ASlot, AKind); });
    ++fButtonsCreated;
    return button;
}

// Creates slots up to AIndex and returns that one. The reference holds only until the next append,
// which may move the list, so it must be used at once, as Layout does.
TqvSelectListToolbar::TRowButtons& TqvSelectListToolbar::Slot(int AIndex) {
    while (fSlots.size() <= AIndex) {
        TRowButtons slot;
        const int index = int(fSlots.size());
        for (int kind = 0; kind < tbCount; ++kind)
            slot.Buttons[kind] = NewButton(TButton(kind), index);
        fSlots.append(slot);
    }
    return fSlots[AIndex];
}

QToolButton* TqvSelectListToolbar::Button(int ARow, TButton AButton) const {
    // isVisible() is also false while the grid itself is hidden, so the result is null then.
    for (const TRowButtons& slot : fSlots)
        if (slot.Row == ARow && slot.Buttons[AButton]->isVisible())
            return slot.Buttons[AButton];
    return nullptr;
}

void TqvSelectListToolbar::PlaceRow(TRowButtons& ASlot, int ARow, const QRect& ACell) {
    // The item is used without a test, so callers must pass only rows that have one; Layout skips
    // the others.
    const TqvSelectItem* item = fGrid->ItemOfRow(ARow);
    const bool full = fGrid->Options().ShowToolbarColumn();
    const int size = ButtonSize();
    ASlot.Row = ARow;
    const std::array<bool, tbCount> shown{full, full, full, true};
    const std::array<bool, tbCount> enabled{
        item->CanAcceptMoveUpEvent(), item->CanAcceptMoveDownEvent(), item->CanAcceptInsertEvent(),
        item->CanAcceptRemoveEvent()};
    for (int kind = 0; kind < tbCount; ++kind) {
        QToolButton* button = ASlot.Buttons[kind];
        if (!shown[kind]) {
            button->hide();
            continue;
        }
        // In the full column delete is the fourth button: with size 21 and a cell at 30 it sits at
        // 30 + 3 * 21 + 1 = 94. Alone it moves to the first place, at 31.
        const int position = full ? kind : 0;
        button->setGeometry(ACell.left() + position * size + 1, ACell.top() + 1, size, size);
        button->setEnabled(enabled[kind]);
        button->show();
    }
}

void TqvSelectListToolbar::Layout() {
    const int size = ButtonSize();
    // Must come before the slots are filled, because new buttons copy the looks prepared here.
    UpdateLooks();
    UpdateShowButton(size, fGrid->CellRect(0, 0));
    fShowButton->show();
    int used = 0;
    if (IsColumnShown()) {
        for (int row = fGrid->TopRow(); row < fGrid->RowCount(); ++row) {
            const QRect cell = fGrid->CellRect(1, row);
            if (cell.isEmpty())
                break;
            // Rows without an item use up no slot, so the slot number and the row number may drift
            // apart.
            if (fGrid->ItemOfRow(row) == nullptr)
                continue;
            PlaceRow(Slot(used), row, cell);
            ++used;
        }
    }
    // Slots left over from a longer layout lose their row and are hidden. When the column is off,
    // used is still 0 and this covers the whole pool.
    for (int i = used; i < fSlots.size(); ++i) {
        fSlots[i].Row = -1;
        for (QToolButton* button : fSlots[i].Buttons)
            button->hide();
    }
}

void TqvSelectListToolbar::Click(int ASlot, TButton AKind) {
    if (ASlot >= fSlots.size())
        return;
    // The item is looked up at the time of the click, and a row without one does nothing. The
    // handler call below is the last use of the pointer, so nothing here depends on the item
    // outliving its removal.
    TqvSelectItem* item = fGrid->ItemOfRow(fSlots[ASlot].Row);
    if (item == nullptr)
        return;
    switch (AKind) {
    case tbUp:
        item->MoveUpHandler(nullptr);
        break;
    case tbDown:
        item->MoveDownHandler(nullptr);
        break;
    case tbInsert:
        item->InsertEmptyItemHandler(nullptr);
        break;
    case tbDelete:
        item->RemoveHandler(nullptr);
        break;
    case tbCount:
        break;
    }
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_select_list_toolbar.cpp"
