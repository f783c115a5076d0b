#include "core/sql/engine/buffer.h"

#include <algorithm>

void TqvBuffer::Fill(const QString& text) {
    buf = text;
    bufLen = int(buf.size());
    // utf16() makes sure of the closing 0: a text made from raw data is copied.
    fData = bufLen == 0 ? u"" : reinterpret_cast<const char16_t*>(buf.utf16());
    fPos = 0;
}

QString TqvBuffer::GetString(int aBeg, int aEnd) const {
    const int start = std::max(aBeg, 0);
    const int count = std::min(aEnd - aBeg - 1, bufLen - start);
    if (count <= 0)
        return QString();
    return buf.mid(start, count);
}
