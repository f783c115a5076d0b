#include "widgets/base/drag_data.h"

#include <QMimeData>

bool HasUnicodeText(const QMimeData* AData) {
    // Not hasText(), which also answers True for a list of dragged files.
    return AData != nullptr && AData->hasFormat(QStringLiteral("text/plain"));
}
