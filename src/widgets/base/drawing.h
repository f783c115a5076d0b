#pragma once

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// Small drawing and geometry routines the visual parts share.

// A grip mark of three embossed square dots in a column, centred in ARect: the dots are a
// quarter of the width on a side, one side apart. The painter's state is kept.
void DrawGripDots(const QRect& ARect, QPainter& APainter);

// The rectangle spanned by two corners: left and top are the smaller coordinates, right()
// and bottom() the larger.
QRect RectFromCorners(const QPoint& A, const QPoint& B);

// ARect moved by +APoint or by -APoint.
QRect RectPlusPoint(const QRect& ARect, const QPoint& APoint);
QRect RectMinusPoint(const QRect& ARect, const QPoint& APoint);

// How the wide-text routines write: with the rectangle filled in the painter's brush
// first, and with right-to-left reading order.
enum TqvTextFlag { tfOpaque = 0x1, tfRtlReading = 0x2 };
Q_DECLARE_FLAGS(TqvTextFlags, TqvTextFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvTextFlags)

// Width and height of AText in the painter's font.
QSize WideCanvasTextExtent(const QPainter& APainter, const QString& AText);

// Writes AText with its top-left corner at (AX, AY), clipped to ARect; with tfOpaque the
// rectangle is filled with the painter's brush first. With tfRtlReading the text reads
// right to left in the same place. The painter's state is kept.
void WideCanvasTextRect(QPainter& APainter, const QRect& ARect, int AX, int AY,
                        const QString& AText, TqvTextFlags AFlags);

// Writes no text: only the background of ARect, when AFlags ask for tfOpaque.
void WideCanvasBlankTextRect(QPainter& APainter, const QRect& ARect, TqvTextFlags AFlags);
