/*
 * Joins text in two ways: one class keeps whole pieces and copies them once at the end, the other
 * copies characters straight into a doubling buffer.
 */
#include "core/foundation/string_buffers.h"

#include <algorithm>

TqvSimpleStringBuilder& TqvSimpleStringBuilder::Append(const QString& text) {
    if (text.isEmpty())
        return *this;
    // Room goes from 0 to 100, then 300, then 700 pieces.
    if (fCount >= Capacity())
        fResult.resize(std::size_t(fCount * 2 + 100));
    fResult[std::size_t(fCount)] = text;
    ++fCount;
    fLength += text.size();
    return *this;
}

TqvSimpleStringBuilder& TqvSimpleStringBuilder::AppendLine(const QString& text) {
    return Append(text).Append(QStringLiteral("\r\n"));
}

void TqvSimpleStringBuilder::Clear() {
    // Only the used slots are emptied, which releases their text but keeps the array for reuse.
    std::fill_n(fResult.begin(), fCount, QString());
    fCount = 0;
    fLength = 0;
}

QString TqvSimpleStringBuilder::ToWideString() const {
    switch (fCount) {
    case 0:
        return QString();
    case 1:
        return fResult[0];
    case 2:
        return fResult[0] + fResult[1];
    default:
        break;
    }
    // fLength must equal the sum of the piece sizes, as the copy below has to fill this
    // uninitialized text exactly.
    QString result(fLength, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < fCount; ++i) {
        const QString& piece = fResult[std::size_t(i)];
        out = std::copy(piece.cbegin(), piece.cend(), out);
    }
    return result;
}

TqvSimpleCharBuffer& TqvSimpleCharBuffer::Append(const QString& text) {
    if (fCount + text.size() > fCapacity)
        Grow(fCount + text.size());
    std::copy(text.cbegin(), text.cend(), fData + fCount);
    fCount += text.size();
    return *this;
}

void TqvSimpleCharBuffer::Reset() {
    fResult = QString(kInitialCapacity, Qt::Uninitialized);
    fCapacity = kInitialCapacity;
    fData = fResult.data();
}

void TqvSimpleCharBuffer::Grow(qsizetype needed) {
    qsizetype capacity = fCapacity;
    // With room for 64 and 200 needed this gives 128, then 256. It needs a non-zero start, which
    // the constructor's Clear provides through Reset.
    while (capacity < needed)
        capacity *= 2;
    fResult.resize(capacity);
    fCapacity = capacity;
    fData = fResult.data();
}
