#pragma once

#include <QString>

#include <cstring>

// A growable run of UTF-16 code units for text assembled piece by piece. Appending
// copies the characters into spare room; clearing keeps the room, so that once the
// buffer has grown to the size of the texts written, assembling one makes no
// allocation. The room is a string's own block, so that the text can be handed out
// as a string without copying it (ToString).
class TqvTextBuffer {
public:
    TqvTextBuffer() = default;
    TqvTextBuffer(const TqvTextBuffer&) = delete;
    TqvTextBuffer& operator=(const TqvTextBuffer&) = delete;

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
        QChar* target = fData + fSize;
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
    // Drops the first ACount characters; the rest moves to the start.
    void DropFront(qsizetype ACount) {
        Reserve(0); // the text handed out stays as it is
        std::memmove(fData, fData + ACount, std::size_t(fSize - ACount) * sizeof(QChar));
        fSize -= ACount;
    }

    qsizetype Size() const { return fSize; }
    const QChar* Data() const { return fData; }
    // The text as a string; null when the buffer is empty. A text that fills most of the
    // room, or too long to copy into a small allocation, is handed out in the room's
    // block, shared: the buffer writes on in that block again once nobody holds the text
    // any more, else in a new block of the same size. A short text in a large room is
    // copied, so that it does not hold on to much room (Copy).
    QString ToString() const {
        if (fSize == 0)
            return QString();
        if (fCapacity == 0) // handed out before, nothing written since
            return fText;
        if (fSize < fCapacity / 2 && fSize <= kLongestCopied)
            return Copy();
        return HandOut();
    }

private:
    // The longest text that ToString copies: a copy of a longer one is a large allocation,
    // which makes the C library sweep all the small blocks freed since the last one (as
    // those of a syntax tree just freed) at every build.
    static constexpr qsizetype kLongestCopied = 400;

    // Makes room for AMore characters beyond the text in a block of the buffer's own, at
    // least doubling the room: the block last handed out when nobody holds its text any
    // more and it has the room, else a new one.
    void Grow(qsizetype AMore);
    // Takes the block last handed out back as the room when the buffer is its only holder.
    bool TakeBackHandedOut();
    QString HandOut() const;
    // The text in a string of its own. When nobody holds the last copy any more, its block
    // takes the text, grown once to the longest copied text: texts that are dropped at
    // once cost no allocation. Else a string of the text's size, for texts that are kept.
    QString Copy() const;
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

    // The block: a string whose size is the room while the buffer has it alone, the
    // text once it is handed out. Changed by handing out (const: the text stays).
    mutable QString fText;
    QChar* fData = nullptr;
    qsizetype fSize = 0;
    // The room to write in: none once the block is handed out, so that the next write
    // takes a new one.
    mutable qsizetype fCapacity = 0;
    // The room of the last block handed out, for the next one.
    mutable qsizetype fHandedOutRoom = 0;
    // The last text copied (Copy).
    mutable QString fCopy;
};
