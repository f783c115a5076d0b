#pragma once

#include <QString>

// The whole input text of a scanner, handed out one UTF-16 code unit at a time.
class TqvBuffer {
public:
    // Stores the text and rewinds, so the next Read returns its first code unit.
    void Fill(const QString& text);

    // The code unit at the position, which then advances; -1 at or past the end
    // (the position then stays where it is).
    int Read() { return fPos < bufLen ? fData[fPos++] : -1; }
    // The code unit at the position, or -1 at the end; never moves.
    int Peek() const { return fPos < bufLen ? fData[fPos] : -1; }

    // The aEnd - aBeg - 1 code units from aBeg. Scanners pass the current position as
    // aEnd: having already read their current character, they get the text up to it.
    QString GetString(int aBeg, int aEnd) const;

    int Pos() const { return fPos; }
    // A value at or past the end moves to the end; values below 0 move to the start.
    void SetPos(int value) { fPos = value < 0 ? 0 : (value > bufLen ? bufLen : value); }

    const QString& Text() const { return buf; }
    // The text's bufLen code units, followed by a 0 that a scanner may read as the
    // end's mark (a 0 before it is a code unit of the text).
    const char16_t* Data() const { return fData; }
    int Length() const { return bufLen; }

private:
    QString buf;
    const char16_t* fData = u"";
    int bufLen = 0;
    int fPos = 0;
};
