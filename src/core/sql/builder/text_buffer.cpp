#include "core/sql/builder/text_buffer.h"

#include <algorithm>

void TqvTextBuffer::AppendRepeated(QChar AChar, qsizetype ACount) {
    if (ACount <= 0)
        return;
    if (ACount > fCapacity - fSize)
        Grow(ACount);
    std::fill_n(fData.get() + fSize, ACount, AChar);
    fSize += ACount;
}

void TqvTextBuffer::Grow(qsizetype AMore) {
    const qsizetype capacity = std::max({fSize + AMore, 2 * fCapacity, qsizetype(256)});
    std::unique_ptr<QChar[]> data(new QChar[std::size_t(capacity)]);
    std::copy_n(fData.get(), fSize, data.get());
    fData = std::move(data);
    fCapacity = capacity;
}
