/*
 * Supplies the colours that option objects start with: an invalid one and two from
 * TqvStandardColors.
 */
#include "widgets/options/option_types.h"

#include "widgets/base/standard_colors.h"

QColor qvNoColor() {
    return QColor();
}

QColor qvWindowColor() {
    return TqvStandardColors::ContentColor();
}

QColor qvGrayTextColor() {
    return TqvStandardColors::InactiveTextColor();
}
