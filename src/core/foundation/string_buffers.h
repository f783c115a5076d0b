#pragma once

#include "platform/runtime/object.h"

#include <QChar>
#include <QString>

#include <vector>

// Collects text pieces and joins them once. Appending never concatenates: pieces
// are held by (shared) reference, and ToWideString allocates the result once.
class TqvSimpleStringBuilder : public TqvObject {
public:
    // Adds a piece; an empty string is ignored. The piece array grows to
    // count*2+100 pieces when full.
    TqvSimpleStringBuilder& Append(const QString& text);
    // Append(text), then a carriage return and line feed.
    TqvSimpleStringBuilder& AppendLine(const QString& text);
    // Drops every piece; the piece capacity stays.
    void Clear();

    // Total length of the pieces, in UTF-16 code units.
    qsizetype GetLength() const { return fLength; }
    qsizetype Count() const { return fCount; }
    qsizetype Capacity() const { return qsizetype(fResult.size()); }

    QString ToWideString() const;

private:
    qsizetype fCount = 0;
    qsizetype fLength = 0;
    std::vector<QString> fResult;
};

// The character buffer a scanner fills one character at a time while it reads a
// token. It starts with room for 64 characters, grows by doubling, and Clear puts
// it back to 64, so one buffer can be reused for every token.
class TqvSimpleCharBuffer : public TqvObject {
public:
    TqvSimpleCharBuffer() { Clear(); }
    TqvSimpleCharBuffer(const TqvSimpleCharBuffer&) = delete;
    TqvSimpleCharBuffer& operator=(const TqvSimpleCharBuffer&) = delete;

    TqvSimpleCharBuffer& Append(QChar ch) {
        if (fCount == fCapacity)
            Grow(fCount + 1);
        fData[fCount++] = ch;
        return *this;
    }
    // Appends every character of the text in order.
    TqvSimpleCharBuffer& Append(const QString& text);

    // Empties the buffer and brings its room back to 64 characters.
    void Clear() {
        fCount = 0;
        if (fCapacity != kInitialCapacity)
            Reset();
    }

    // A copy of the characters held; the buffer keeps them.
    QString ToWideString() const { return QString(fData, fCount); }

    qsizetype Count() const { return fCount; }
    qsizetype Capacity() const { return fCapacity; }

private:
    static constexpr qsizetype kInitialCapacity = 64;

    void Reset();
    // Doubles the room until `needed` characters fit, keeping the characters held.
    void Grow(qsizetype needed);

    qsizetype fCount = 0;
    qsizetype fCapacity = 0;
    // Storage of fCapacity characters; never shared, so fData stays valid.
    QString fResult;
    QChar* fData = nullptr;
};
