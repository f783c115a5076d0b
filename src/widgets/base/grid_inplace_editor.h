#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

// How a cell is edited in place: plain text, text with a button that opens a dialog
// (ellipsis), or text with a drop-down list to pick from.
enum TqvEditStyle { esSimple, esEllipsis, esPickList };

// The in-place editor of TqvDrawGridBase: one line of text, in the style the cell asks for.
class TqvGridInplaceEditor : public QWidget {
    Q_OBJECT

public:
    TqvGridInplaceEditor(TqvEditStyle AStyle, QWidget* AParent);

    TqvEditStyle EditStyle() const { return fStyle; }
    QString Text() const;
    void SetText(const QString& AText);
    // The choices of a pick-list editor.
    void SetPickList(const QStringList& AItems);
    QStringList PickList() const;
    // The widget that takes the keyboard focus and the keys.
    QWidget* FocusWidget() const;
    // How wide the editor must be to show its text, or its widest choice, whole beside
    // its buttons.
    int WidthToFit() const;

protected:
    // The texts the editor must show whole: its text and its choices.
    virtual QStringList TextsToFit() const;

Q_SIGNALS:
    // The ellipsis button was clicked.
    void ButtonClicked();

private:
    TqvEditStyle fStyle;
    QLineEdit* fEdit = nullptr;
    QComboBox* fCombo = nullptr;
    QToolButton* fButton = nullptr;
};
