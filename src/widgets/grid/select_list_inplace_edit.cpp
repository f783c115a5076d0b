/*
 * Lets the user edit the current grid cell as text, with a pick list, an ellipsis button,
 * completion and a context menu around one line edit. The grid owns the cell's data:
 * ReloadContents asks it which buttons and picks apply, and CommitEdit writes the text back and
 * then reads the cell again through CancelEdit. An event filter on the line edit sees keys, menu
 * requests and drags first and sends them to HandleKey, ShowContextMenu or ForwardDrag; what these
 * decline goes to the base class. Picking, completing and pasting change only the editor's text
 * until a commit.
 */
#include "widgets/grid/select_list_inplace_edit.h"

#include "core/sql/ast/ast_messages.h"
#include "model/select_item.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

inline constexpr TqvAstMessage kqvQBInsertSubQuery{"qvQBInsertSubQuery", "Insert Sub-Query"};
inline constexpr TqvAstMessage kqvQBCut{"qvQBCut", "Cut"};
inline constexpr TqvAstMessage kqvQBCopy{"qvQBCopy", "Copy"};
inline constexpr TqvAstMessage kqvQBPaste{"qvQBPaste", "Paste"};
inline constexpr TqvAstMessage kqvQBSelectAll{"qvQBSelectAll", "Select All"};

// Line breaks of pasted text go without a blank in their place.
QString WithoutLineBreaks(QString AText) {
    // Both characters are removed separately, so "\r\n", a lone "\r" and a lone "\n" all vanish:
    // "a,\r\nb" becomes "a,b".
    AText.remove(QLatin1Char('\r'));
    AText.remove(QLatin1Char('\n'));
    return AText;
}

} // namespace

// The line edit is the base class's focus widget, and the cast gives null for any other widget
// type. The code below uses fEdit without a test, so the esSimple editor must supply a QLineEdit.
TqvQueryBuilderSelectListInplaceEdit::TqvQueryBuilderSelectListInplaceEdit(
    TqvQueryBuilderSelectListControl* AGrid, QWidget* AParent)
    : TqvGridInplaceEditor(esSimple, AParent)
    , fGrid(AGrid)
    , fEdit(qobject_cast<QLineEdit*>(FocusWidget()))
    , fDropDownButton(new QToolButton(this))
    , fEllipsisButton(new QToolButton(this)) {
    fDropDownButton->setArrowType(Qt::DownArrow);
    fEllipsisButton->setText(QStringLiteral("..."));
    for (QToolButton* button : {fDropDownButton, fEllipsisButton}) {
        // Without a focus policy the buttons leave the keyboard focus in the line edit when they
        // are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        layout()->addWidget(button);
    }
    connect(fDropDownButton, &QToolButton::clicked, this, [this] { ShowPickList(); });
    connect(fEllipsisButton, &QToolButton::clicked, this, [this] { EllipsisAction(); });
    fEdit->installEventFilter(this);
    // This comes last because it needs both buttons and the grid pointer.
    ReloadContents();
}

// Keeps the grid's answers for the cell that is current at this moment. HandleKey, Complete and
// ShowPickList use these stored values and don't ask again, so they have to be refreshed when the
// cell or its contents change. A combo cell with no picks still shows its drop-down button, but
// disabled.
void TqvQueryBuilderSelectListInplaceEdit::ReloadContents() {
    const int col = fGrid->Col();
    const int row = fGrid->Row();
    fDisplayCombobox = fGrid->GetDisplayCombobox(col, row);
    fDisplayButton = fGrid->GetDisplayElipsis(col, row);
    fPickList = fGrid->CellPickList(col, row);
    fDropDownButton->setVisible(fDisplayCombobox);
    fDropDownButton->setEnabled(!fPickList.isEmpty());
    fEllipsisButton->setVisible(fDisplayButton);
}

QStringList TqvQueryBuilderSelectListInplaceEdit::TextsToFit() const {
    return QStringList(Text()) + fPickList;
}

void TqvQueryBuilderSelectListInplaceEdit::CommitEdit() {
    fGrid->CommitCellText(fGrid->Col(), fGrid->Row(), fEdit->text());
    // Reading the cell back replaces the typed text by what the grid now returns for it, and
    // refreshes the buttons and picks, which the commit may have changed.
    CancelEdit();
}

void TqvQueryBuilderSelectListInplaceEdit::CancelEdit() {
    SetText(fGrid->CellText(fGrid->Col(), fGrid->Row()));
    ReloadContents();
    fEdit->selectAll();
}

void TqvQueryBuilderSelectListInplaceEdit::EllipsisAction() {
    // The commit comes first so that the grid's action starts from the typed text and not from the
    // cell's former one. The action gets the screen point at the button's lower left corner.
    fGrid->CommitCellText(fGrid->Col(), fGrid->Row(), fEdit->text());
    fGrid->EllipsisAction(fEllipsisButton->mapToGlobal(QPoint(0, fEllipsisButton->height())));
}

void TqvQueryBuilderSelectListInplaceEdit::InsertSubQueryTemplate() {
    const QString text = fEdit->text();
    // selectionStart() is -1 without a selection, so the caret is used then, and end equals start
    // because the selected text is empty.
    const int start = fEdit->hasSelectedText() ? fEdit->selectionStart() : fEdit->cursorPosition();
    const int end = start + int(fEdit->selectedText().size());
    // The range tests come before at(), which must not be called outside the text. With "a In ()"
    // and the caret at 6, at(5) is "(" and at(6) is ")", so only "Select From" goes in and no
    // second pair of brackets appears.
    const bool betweenBrackets = !text.isEmpty() && start > 0 && end < text.size() &&
                                 text.at(start - 1) == QLatin1Char('(') &&
                                 text.at(end) == QLatin1Char(')');
    TqvQueryBuilderSelectListControlColumn kind = slcExpression;
    fGrid->ColumnKind(fGrid->Col(), kind);
    QString subQuery = QStringLiteral("Select From");
    if (!betweenBrackets)
        subQuery = kind == slcConditions ? QStringLiteral("In (Select From)")
                                         : QStringLiteral("(Select From)");
    fEdit->setText(text.left(start) + subQuery + text.mid(end));
    // setText() clears the selection, so the template is selected afterwards. An empty criteria
    // cell ends up with all 16 characters of "In (Select From)" selected.
    fEdit->setSelection(start, int(subQuery.size()));
}

void TqvQueryBuilderSelectListInplaceEdit::ShowContextMenu(const QPoint& AScreenPoint) {
    IqvQueryBuilderSite& site = fGrid->Site();
    // The menu is shared, so entries from its last use are cleared first. The host's validation
    // runs after the last entry is added and before the menu opens, and so sees the complete menu.
    site.ClearPopupMenu();
    // The items act through the grid, which outlives this editor while the menu is open.
    const auto add = [&](const QString& ACaption,
                         void (TqvQueryBuilderSelectListControl::*AClick)(IqvMenuItem*),
                         const TqvMenuItemOptions& AOptions) {
        site.AddPopupMenuItem(nullptr, ACaption, TqvMenuClickEvent(fGrid, AClick), AOptions,
                              nullptr);
    };
    // Starting from slcSelect keeps the expression entries out when ColumnKind finds no kind for
    // the column.
    TqvQueryBuilderSelectListControlColumn kind = slcSelect;
    fGrid->ColumnKind(fGrid->Col(), kind);
    if (kind == slcExpression || kind == slcConditions) {
        if (fGrid->IsExpressionBuilderOffered(fGrid->Col()))
            add(qvBuildExpressionCaption(), &TqvQueryBuilderSelectListControl::BuildExpressionClick,
                {.Default = true});
        add(qvAstMessage(kqvQBInsertSubQuery),
            &TqvQueryBuilderSelectListControl::InsertSubQueryClick, {});
        site.AddPopupMenuSeparator(nullptr, {});
    }
    const bool selection = fEdit->hasSelectedText();
    add(qvAstMessage(kqvQBCut), &TqvQueryBuilderSelectListControl::CutClick,
        {.Enabled = selection});
    add(qvAstMessage(kqvQBCopy), &TqvQueryBuilderSelectListControl::CopyClick,
        {.Enabled = selection});
    add(qvAstMessage(kqvQBPaste), &TqvQueryBuilderSelectListControl::PasteClick,
        {.Enabled = !QApplication::clipboard()->text().isEmpty()});
    site.AddPopupMenuSeparator(nullptr, {});
    add(qvAstMessage(kqvQBSelectAll), &TqvQueryBuilderSelectListControl::SelectAllClick, {});
    site.DoValidatePopupMenu(fGrid->ItemOfRow(fGrid->Row()), this);
    site.PopupMenuAt(AScreenPoint);
}

void TqvQueryBuilderSelectListInplaceEdit::ShowPickList() {
    QMenu menu(this);
    for (const QString& item : fPickList)
        menu.addAction(item.isEmpty() ? QStringLiteral(" ") : item)->setData(item);
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
    if (chosen == nullptr)
        return;
    fEdit->setText(chosen->data().toString());
    fEdit->selectAll();
}

bool TqvQueryBuilderSelectListInplaceEdit::Complete(const QString& ACharacter) {
    if (fPickList.isEmpty())
        return false;
    const QString filter = fEdit->text();
    // A selected tail left by the last completion is dropped before the new character is added.
    // With "Descending" in the list, "d" shows the whole word with "escending" selected, and a
    // following "e" gives the candidate "De".
    const QString candidate =
        (fEdit->hasSelectedText() ? filter.left(fEdit->selectionStart()) : filter) + ACharacter;
    for (const QString& item : fPickList) {
        if (!item.startsWith(candidate, Qt::CaseInsensitive))
            continue;
        fEdit->setText(item);
        // The negative length selects backwards from the end, leaving the caret after the typed
        // part. For "Descending" and "d" the call is setSelection(10, -9), which puts the caret at
        // 1.
        fEdit->setSelection(int(item.size()), int(candidate.size()) - int(item.size()));
        return true;
    }
    return false;
}

void TqvQueryBuilderSelectListInplaceEdit::Paste() {
    // Read-only stops only the user's typing; insert() called from code would still change the
    // text.
    if (fEdit->isReadOnly())
        return;
    const QString text = WithoutLineBreaks(QApplication::clipboard()->text());
    // insert() deletes the selected text even when given an empty string, so a clipboard without
    // usable text must stop here.
    if (text.isEmpty())
        return;
    fEdit->insert(text);
}

bool TqvQueryBuilderSelectListInplaceEdit::HandleKey(QKeyEvent* AEvent) {
    // Enter on the numeric keypad carries the keypad modifier, which would make the exact
    // comparisons below fail.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    // Caught before the line edit's own paste, which would bypass the removal of line breaks.
    // matches() covers all paste shortcuts of the platform.
    if (AEvent->matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    if (fDisplayButton && modifiers == Qt::ControlModifier &&
        (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)) {
        EllipsisAction();
        return true;
    }
    if (modifiers == Qt::AltModifier &&
        (AEvent->key() == Qt::Key_Insert || AEvent->key() == Qt::Key_Delete)) {
        // These keys count as handled whatever the grid does with them, so the line edit never
        // deletes text on Alt+Delete.
        QApplication::sendEvent(fGrid, AEvent);
        return true;
    }
    if (AEvent->key() == Qt::Key_Right && modifiers == Qt::NoModifier && fEdit->hasSelectedText() &&
        fEdit->selectionEnd() == fEdit->text().size()) {
        fEdit->setCursorPosition(int(fEdit->text().size()));
        return true;
    }
    const QString text = AEvent->text();
    // Backspace and similar keys deliver a control character, which isn't printable, so deleting
    // never triggers a completion. Of the modifiers only Shift is let through.
    if (text.isEmpty() || !text.at(0).isPrint() || (modifiers & ~Qt::ShiftModifier) != 0)
        return false;
    return Complete(text);
}

bool TqvQueryBuilderSelectListInplaceEdit::ForwardDrag(QEvent* AEvent) {
    if (AEvent->type() == QEvent::DragLeave)
        return true;
    if (AEvent->type() != QEvent::DragEnter && AEvent->type() != QEvent::DragMove &&
        AEvent->type() != QEvent::Drop)
        return false;
    // The cast holds for all three types, since the drag-enter and drag-move events derive from
    // QDropEvent.
    auto* event = static_cast<QDropEvent*>(AEvent);
    // Adds the offsets from the line edit to this editor and from there to its parent. A drop at
    // (5, 4) in a line edit at (1, 1), in an editor at (120, 40), becomes (126, 45).
    const QPoint point = event->position().toPoint() + pos() + fEdit->pos();
    // Straight to the grid's handlers: sent through the application, a drag move or drop
    // would go back to the editor, the target that took the drag when it entered.
    const auto deliver = [this, event](QDropEvent& AForwarded) {
        fGrid->DragFromEditor(&AForwarded);
        // The grid answers on the copy, but Qt reads the answer from the original event, so the
        // action and the acceptance are carried back.
        event->setDropAction(AForwarded.dropAction());
        event->setAccepted(AForwarded.isAccepted());
    };
    if (AEvent->type() == QEvent::DragEnter) {
        QDragEnterEvent forwarded(point, event->possibleActions(), event->mimeData(),
                                  event->buttons(), event->modifiers());
        deliver(forwarded);
    } else if (AEvent->type() == QEvent::DragMove) {
        QDragMoveEvent forwarded(point, event->possibleActions(), event->mimeData(),
                                 event->buttons(), event->modifiers());
        deliver(forwarded);
    } else {
        QDropEvent forwarded(QPointF(point), event->possibleActions(), event->mimeData(),
                             event->buttons(), event->modifiers());
        deliver(forwarded);
    }
    return true;
}

bool TqvQueryBuilderSelectListInplaceEdit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // What is dragged onto the editor is dragged onto the grid: a field dropped on the
    // open editor goes in where it would on the cell below.
    if (AWatched == fEdit && ForwardDrag(AEvent))
        return true;
    if (AWatched == fEdit && AEvent->type() == QEvent::KeyPress &&
        HandleKey(static_cast<QKeyEvent*>(AEvent)))
        return true;
    if (AWatched == fEdit && AEvent->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(AEvent);
        // A menu asked for from the keyboard has no meaningful mouse position, so it opens at the
        // editor's lower left corner.
        ShowContextMenu(menuEvent->reason() == QContextMenuEvent::Keyboard
                            ? mapToGlobal(QPoint(0, height()))
                            : menuEvent->globalPos());
        return true;
    }
    return TqvGridInplaceEditor::eventFilter(AWatched, AEvent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_select_list_inplace_edit.cpp"
