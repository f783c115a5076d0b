#include "core/sql/engine/buffer.h"

#include <algorithm>

void TqvBuffer::Fill(const QString& text) {
    buf = text;
    fData = reinterpret_cast<const char16_t*>(buf.constData());
    bufLen = int(buf.size());
    fPos = 0;
}

QString TqvBuffer::GetString(int aBeg, int aEnd) const {
    const int start = std::max(aBeg, 0);
    const int count = std::min(aEnd - aBeg - 1, bufLen - start);
    if (count <= 0)
        return QString();
    return buf.mid(start, count);
}
