#pragma once

#include "widgets/base/grid_inplace_editor.h"

class QLineEdit;
class QToolButton;
class TqvQueryBuilderSelectListControl;

// The text editor over the current cell of the select-list grid. Next to the text it
// shows the cell's drop-down button (its pick list as a menu) and ellipsis button, as the
// grid asks for the cell. Typed characters complete to the first pick-list item that
// starts with the text before the caret, the completed tail selected (Right accepts it);
// pasted text loses its line breaks, so a multi-line SQL fragment becomes one line. The
// ellipsis button (or Ctrl+Enter) opens the host's expression builder or the sub-query of
// the cell. Drags over the editor are the grid's.
class TqvQueryBuilderSelectListInplaceEdit : public TqvGridInplaceEditor {
    Q_OBJECT

public:
    TqvQueryBuilderSelectListInplaceEdit(TqvQueryBuilderSelectListControl* AGrid, QWidget* AParent);

    bool DisplayCombobox() const { return fDisplayCombobox; }
    bool DisplayButton() const { return fDisplayButton; }
    QToolButton* DropDownButton() const { return fDropDownButton; }
    QToolButton* EllipsisButton() const { return fEllipsisButton; }
    QLineEdit* LineEdit() const { return fEdit; }
    // Writes the text into the cell and shows the model's text for it, all selected.
    void CommitEdit();
    // Throws the typed text away: the cell's text again, all selected.
    void CancelEdit();
    // Replaces the selection by a sub-query template and selects it: "Select From" between
    // brackets, "In (Select From)" in a criteria cell, else "(Select From)".
    void InsertSubQueryTemplate();
    // Inserts the clipboard's text without its line breaks; nothing when read-only.
    void Paste();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    QStringList TextsToFit() const override;

private:
    bool HandleKey(QKeyEvent* AEvent);
    // Hands a drag event of the text to the grid, at the same place in the grid's viewport;
    // False for other events.
    bool ForwardDrag(QEvent* AEvent);
    // True when the character was completed from the pick list.
    bool Complete(const QString& ACharacter);
    // The editor's menu, in the component's shared popup menu: Build expression... (where
    // the host's builder is offered) and Insert Sub-Query in the expression and criteria
    // cells, the clipboard commands and Select All; the host may adjust it.
    void ShowContextMenu(const QPoint& AScreenPoint);
    // Commits the text, then the grid's ellipsis action for the cell.
    void EllipsisAction();
    void ShowPickList();
    void ReloadContents();

    TqvQueryBuilderSelectListControl* fGrid;
    QLineEdit* fEdit;
    QToolButton* fDropDownButton;
    QToolButton* fEllipsisButton;
    QStringList fPickList;
    bool fDisplayCombobox = false;
    bool fDisplayButton = false;
};
