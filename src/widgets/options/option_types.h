#pragma once

#include "core/foundation/updatable_persistent.h"
#include "core/sql/builder/update_helpers.h"
#include "widgets/base/align.h"
#include "widgets/base/image_list.h"
#include "widgets/base/screen_dpi.h"

#include <QColor>
#include <QFlags>

// ---- value types of the option classes ----

// Colours are QColor values. An invalid QColor means "no colour of its own": the
// control keeps the colour it would have anyway. System colours are read from the
// application's palette when an option object is made (TqvStandardColors).
QColor qvNoColor();
QColor qvWindowColor();
QColor qvGrayTextColor();

// Text styles of a font, combinable.
enum TqvFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
using TqvFontStyles = QFlags<TqvFontStyle>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvFontStyles)
