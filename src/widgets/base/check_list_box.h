#pragma once

#include "widgets/base/check_box_glyph.h"

#include <QListWidget>
#include <QStyle>

class TqvObject;

// A borderless list whose rows start with a check box. The list draws each row's check box
// (at the left, or at the right in a right-to-left layout) and hands the rest of the row
// to DrawListItem, which descendants implement. Every row has one height: the font's pixel
// height plus 5 pixels scaled to the screen.
//
// A left press toggles a row's check box only when it lies inside that box's area; a
// press anywhere else in the row selects the row without toggling. A double click on the
// check box acts as one more press; elsewhere it is a double click. The mouse wheel
// without modifier keys scrolls three rows per notch.
class TqvCheckListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TqvCheckListBox(QWidget* AParent = nullptr);

    int ItemHeight() const { return fItemHeight; }
    // The height that shows every row: item height times row count.
    int CalcOptimalHeight() const { return fItemHeight * count(); }

    // Adds a row showing AName and carrying AObject (not owned).
    QListWidgetItem* AddObject(const QString& AName, TqvObject* AObject);
    TqvObject* ItemObject(int AIndex) const;

    TqvCheckBoxState State(int AIndex) const;
    void SetState(int AIndex, TqvCheckBoxState AState);
    bool Checked(int AIndex) const { return State(AIndex) == cbsChecked; }
    void SetChecked(int AIndex, bool AValue) {
        SetState(AIndex, AValue ? cbsChecked : cbsUnchecked);
    }
    bool ItemEnabled(int AIndex) const;
    void SetItemEnabled(int AIndex, bool AValue);

    // Width of the check-box area at the start of each row.
    int CheckAreaWidth() const;
    // The check-box area of a row with that rectangle (viewport coordinates).
    QRect CheckAreaRect(const QRect& AItemRect) const;
    // The rest of that row, for its text.
    QRect TextAreaRect(const QRect& AItemRect) const;

Q_SIGNALS:
    // The user toggled the check box of row AIndex.
    void ClickCheck(int AIndex);

protected:
    // Draws row AIndex's text area ARect; the painter's brush and pen hold the row's
    // background and text colours (the selection's when selected). Nothing here.
    virtual void DrawListItem(QPainter& APainter, int AIndex, const QRect& ARect,
                              QStyle::State AState);

    void changeEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    friend class TqvCheckListBoxDelegate;

    void UpdateItemHeight();
    // The row whose check-box area holds the point, or -1.
    int CheckAreaRowAt(const QPoint& APoint) const;

    int fItemHeight = 0;
    // Wheel movement not yet turned into whole notches.
    int fWheelRemainder = 0;
};
