#include "widgets/grid/select_list_toolbar.h"

#include "model/select_item.h"
#include "model/select_list.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/options/select_list_options.h"

#include <QToolButton>

namespace {

// The arrows and signs of the buttons when the options hold no images of their own.
constexpr std::array<Qt::ArrowType, TqvSelectListToolbar::tbCount> kToolbarArrows{
    Qt::UpArrow, Qt::DownArrow, Qt::NoArrow, Qt::NoArrow};
const char* const kToolbarSigns[TqvSelectListToolbar::tbCount] = {"", "", "+", "\u00d7"};
constexpr int kToolbarFullButtons = 4;
constexpr int kToolbarColumnMargin = 2;

} // namespace

TqvSelectListToolbar::TqvSelectListToolbar(TqvQueryBuilderSelectListControl* AGrid)
    : QObject(AGrid)
    , fGrid(AGrid)
    , fShowButton(new QToolButton(AGrid->viewport())) {
    fShowButton->setAutoRaise(true);
    fShowButton->setFocusPolicy(Qt::NoFocus);
    connect(fShowButton, &QToolButton::clicked, this, [this] {
        TqvSelectListOptions& options = fGrid->Options();
        options.SetShowToolbarColumn(!options.ShowToolbarColumn());
    });
}

TqvSelectListToolbar::~TqvSelectListToolbar() = default;

bool TqvSelectListToolbar::IsColumnShown() const {
    const TqvSelectListOptions& options = fGrid->Options();
    return options.ShowToolbarColumn() || options.ToolbarDeleteAlwaysVisible();
}

int TqvSelectListToolbar::ButtonSize() const {
    return fGrid->DefaultRowHeight() - 1;
}

void TqvSelectListToolbar::SizeColumn() {
    if (!IsColumnShown())
        return;
    const int buttons = fGrid->Options().ShowToolbarColumn() ? kToolbarFullButtons : 1;
    fGrid->SetColWidths(1, buttons * ButtonSize() + kToolbarColumnMargin);
}

QToolButton* TqvSelectListToolbar::NewButton(TButton AKind, int ASlot) {
    auto* button = new QToolButton(fGrid->viewport());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (kToolbarArrows[AKind] != Qt::NoArrow)
        button->setArrowType(kToolbarArrows[AKind]);
    else
        button->setText(QString::fromUtf8(kToolbarSigns[AKind]));
    connect(button, &QToolButton::clicked, this, [this, ASlot, AKind] { Click(ASlot, AKind); });
    ++fButtonsCreated;
    return button;
}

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
    for (const TRowButtons& slot : fSlots)
        if (slot.Row == ARow && slot.Buttons[AButton]->isVisible())
            return slot.Buttons[AButton];
    return nullptr;
}

void TqvSelectListToolbar::PlaceRow(TRowButtons& ASlot, int ARow, const QRect& ACell) {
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
        const int position = full ? kind : 0;
        button->setGeometry(ACell.left() + position * size + 1, ACell.top() + 1, size, size);
        button->setEnabled(enabled[kind]);
        button->show();
    }
}

void TqvSelectListToolbar::Layout() {
    const int size = ButtonSize();
    const QRect corner = fGrid->CellRect(0, 0);
    fShowButton->setArrowType(fGrid->Options().ShowToolbarColumn() ? Qt::LeftArrow
                                                                   : Qt::RightArrow);
    fShowButton->setGeometry(corner.left(), corner.top(), corner.width(),
                             std::min(size, corner.height()));
    fShowButton->show();
    int used = 0;
    if (IsColumnShown()) {
        for (int row = fGrid->TopRow(); row < fGrid->RowCount(); ++row) {
            const QRect cell = fGrid->CellRect(1, row);
            if (cell.isEmpty())
                break;
            if (fGrid->ItemOfRow(row) == nullptr)
                continue;
            PlaceRow(Slot(used), row, cell);
            ++used;
        }
    }
    for (int i = used; i < fSlots.size(); ++i) {
        fSlots[i].Row = -1;
        for (QToolButton* button : fSlots[i].Buttons)
            button->hide();
    }
}

void TqvSelectListToolbar::Click(int ASlot, TButton AKind) {
    if (ASlot >= fSlots.size())
        return;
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
