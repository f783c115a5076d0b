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
        Reserve(ALength);
        AppendInRoom(AText, ALength);
    }
    void Append(const QString& AText) { Append(AText.constData(), AText.size()); }
    void Append(QChar AChar) {
        Reserve(1);
        AppendInRoom(AChar);
    }
    // Makes room for AMore characters beyond the text.
    void Reserve(qsizetype AMore) {
        if (!HasRoomFor(AMore))
            Grow(AMore);
    }
    bool HasRoomFor(qsizetype AMore) const { return AMore <= fCapacity - fSize; }
    // Appending where the room is known to be there (HasRoomFor).
    void AppendInRoom(const QChar* AText, qsizetype ALength) {
        QChar* target = fData.get() + fSize;
        fSize += ALength;
        CopyChars(target, AText, ALength);
    }
    // The string's own characters, null for a null string (then nothing is copied):
    // constData's substitute of an empty text for null costs a test.
    void AppendInRoom(const QString& AText) {
        AppendInRoom(reinterpret_cast<const QChar*>(AText.data_ptr().data()), AText.size());
    }
    void AppendInRoom(QChar AChar) { fData[fSize++] = AChar; }
    void AppendRepeated(QChar AChar, qsizetype ACount);
    void Clear() { fSize = 0; }

    qsizetype Size() const { return fSize; }
    const QChar* Data() const { return fData.get(); }
    // The text as a string of its own; null when the buffer is empty.
    QString ToString() const { return fSize > 0 ? QString(fData.get(), fSize) : QString(); }

private:
    // Makes room for AMore characters beyond the text, at least doubling the room.
    void Grow(qsizetype AMore);
    // Most pieces are a few characters long, the commonest one (blanks and punctuation):
    // they are copied with two fixed-size copies that may overlap, which compile to plain
    // moves, instead of a call of memcpy.
    static void CopyChars(QChar* ATarget, const QChar* ASource, qsizetype ALength) {
        const std::size_t bytes = std::size_t(ALength) * sizeof(QChar);
        if (bytes == 2) {
            *ATarget = *ASource;
        } else if (bytes >= 8 && bytes <= 16) {
            std::memcpy(ATarget, ASource, 8);
            std::memcpy(reinterpret_cast<char*>(ATarget) + bytes - 8,
                        reinterpret_cast<const char*>(ASource) + bytes - 8, 8);
        } else if (bytes >= 4 && bytes < 8) {
            std::memcpy(ATarget, ASource, 4);
            std::memcpy(reinterpret_cast<char*>(ATarget) + bytes - 4,
                        reinterpret_cast<const char*>(ASource) + bytes - 4, 4);
        } else if (bytes > 16) {
            std::memcpy(ATarget, ASource, bytes);
        }
    }

    std::unique_ptr<QChar[]> fData;
    qsizetype fSize = 0;
    qsizetype fCapacity = 0;
};
