#pragma once

#include <QString>

#include <cstring>
#include <memory>

// A growable run of UTF-16 code units for text assembled piece by piece. Appending
// copies the characters into spare room; clearing keeps the room, so that once the
// buffer has grown to the size of the texts written, assembling one makes no
// allocation.
class TqvTextBuffer {
public:
    void Append(const QChar* AText, qsizetype ALength) {
        if (ALength > fCapacity - fSize)
            Grow(ALength);
        if (ALength > 0)
            std::memcpy(fData.get() + fSize, AText, std::size_t(ALength) * sizeof(QChar));
        fSize += ALength;
    }
    void Append(const QString& AText) { Append(AText.constData(), AText.size()); }
    void AppendRepeated(QChar AChar, qsizetype ACount);
    void Clear() { fSize = 0; }

    qsizetype Size() const { return fSize; }
    const QChar* Data() const { return fData.get(); }
    // The text as a string of its own; null when the buffer is empty.
    QString ToString() const { return fSize > 0 ? QString(fData.get(), fSize) : QString(); }

private:
    // Makes room for AMore characters beyond the text, at least doubling the room.
    void Grow(qsizetype AMore);

    std::unique_ptr<QChar[]> fData;
    qsizetype fSize = 0;
    qsizetype fCapacity = 0;
};
