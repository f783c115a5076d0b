#include "core/sql/builder/text_buffer.h"

#include <algorithm>

void TqvTextBuffer::AppendRepeated(QChar AChar, qsizetype ACount) {
    if (ACount <= 0)
        return;
    if (ACount > fCapacity - fSize)
        Grow(ACount);
    std::fill_n(fData + fSize, ACount, AChar);
    fSize += ACount;
}

bool TqvTextBuffer::TakeBackHandedOut() {
    if (fCapacity != 0 || fHandedOutRoom == 0 || !fText.isDetached())
        return false;
    // The block was allocated with this room and shortened when handed out: lengthening
    // it again within its own allocation moves nothing.
    fText.resize(fHandedOutRoom);
    fData = fText.data();
    fCapacity = fHandedOutRoom;
    return true;
}

void TqvTextBuffer::Grow(qsizetype AMore) {
    if (TakeBackHandedOut() && HasRoomFor(AMore))
        return;
    const qsizetype capacity =
        std::max({fSize + AMore, 2 * fCapacity, fHandedOutRoom, qsizetype(256)});
    QString block;
    block.resize(capacity); // the characters are not set: they are written before read
    QChar* data = block.data();
    std::copy_n(fData, fSize, data);
    fText = std::move(block);
    fData = data;
    fCapacity = capacity;
}

QString TqvTextBuffer::HandOut() const {
    fText.resize(fSize); // the block is the buffer's alone: it stays where it is
    fHandedOutRoom = fCapacity;
    fCapacity = 0;
    return fText;
}

QString TqvTextBuffer::Copy() const {
    if (fCopy.isNull() || !fCopy.isDetached()) {
        fCopy = QString(fData, fSize);
        return fCopy;
    }
    if (fCopy.capacity() < fSize)
        fCopy.reserve(kLongestCopied);
    fCopy.resize(fSize); // within its own allocation: nothing moves
    std::copy_n(fData, fSize, fCopy.data());
    return fCopy;
}
