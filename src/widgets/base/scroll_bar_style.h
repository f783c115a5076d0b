#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

// The scroll bars of the pack's own controls draw their thumb darker than its groove, as
// desktop users read a scroll bar. The platform's light style draws a light thumb on a
// darker groove, and on the pack's white, borderless lists that reads the other way round:
// the groove looks like the thumb, at the bottom when the list is at its top.
class TqvScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    void drawComplexControl(ComplexControl AControl, const QStyleOptionComplex* AOption,
                            QPainter* APainter, const QWidget* AWidget = nullptr) const override;

    // The one instance the pack's scroll bars share; the application owns it.
    static TqvScrollBarStyle* Shared();
};

// Gives both scroll bars of AArea that look.
void qvUseScrollBarStyle(QAbstractScrollArea* AArea);
