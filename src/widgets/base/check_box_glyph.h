#pragma once

#include <QRect>
#include <QSize>

class QPainter;

// The check boxes lists and grids draw in their cells, in the application style's look.

enum TqvCheckBoxState { cbsUnchecked, cbsChecked, cbsMixed };

// The size of one check-box glyph in the application style, measured at the first call
// and kept for the life of the program.
QSize CheckBoxGlyphSize();

// Draws the check-box glyph for AState centred in ARect, in its disabled look unless
// AEnabled; a rectangle smaller than the glyph shows only the part inside it. The
// painter's state is kept.
void DrawCheckBoxGlyph(QPainter& APainter, const QRect& ARect, TqvCheckBoxState AState,
                       bool AEnabled);
