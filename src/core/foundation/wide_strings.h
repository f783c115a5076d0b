#pragma once

#include "platform/runtime/object.h"

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

using TqvWideStringsDynArray = QList<QString>;

// Compares two texts: negative, zero or positive like a three-way comparison.
using TqvWideStringsCompare = std::function<int(const QString& S1, const QString& S2)>;

// True for the characters that end a line in language files and in TqvWideStrings::Text:
// carriage return, line feed, form feed, next line, line and paragraph separator.
bool IsLineBreakChar(QChar C);

// The non-empty runs of AText between line breaks (a carriage return followed by a line
// feed counts as one break). Empty lines are dropped.
TqvWideStringsDynArray SplitTextLines(const QString& AText);

// The lines of AText between the same line breaks, keeping empty lines: a text of n
// breaks gives n + 1 lines, so joining them with one break gives the text back.
TqvWideStringsDynArray SplitTextLinesKeepingEmpty(const QString& AText);

// A list of wide strings with one object pointer (not owned) per entry. Lines of the
// form "name=value" can be addressed by name.
class TqvWideStrings : public TqvObject {
public:
    TqvWideStrings() = default;

    int Add(const QString& AString, TqvObject* AObject = nullptr);
    void Clear();
    // Later entries move down.
    void Delete(int AIndex);
    // First exact, case-sensitive match, or -1.
    int IndexOf(const QString& AString) const;
    // First line whose name equals AName exactly, or -1.
    int IndexOfName(const QString& AName) const;

    QString GetStrings(int AIndex) const;
    void SetStrings(int AIndex, const QString& AString);
    TqvObject* GetObjects(int AIndex) const;
    void SetObjects(int AIndex, TqvObject* AObject);

    // The text before the first "=", or the whole line when it has none.
    QString GetNames(int AIndex) const;
    // Replaces the part before the first "=", or the whole line when it has none.
    void SetNames(int AIndex, const QString& AName);
    // The text after the first "=", empty when there is none.
    QString ValueFromIndex(int AIndex) const;
    // The value of the first line named AName, empty when there is none.
    QString GetValues(const QString& AName) const;
    // Replaces the value of the first line named AName, or appends "AName=AValue".
    void SetValues(const QString& AName, const QString& AValue);

    int Count() const { return int(fStrings.size()); }

    // The lines joined with a single carriage return.
    QString Text() const;
    // Clears the list and adds the lines of SplitTextLines(AText).
    void SetText(const QString& AText);

    // Each line as UTF-8 followed by carriage return and line feed, without a mark.
    void SaveToStream(QIODevice& AStream) const;

    // Sort the whole lines, or the lines by their names. The sort is stable; objects
    // move with their lines.
    void CustomSort(const TqvWideStringsCompare& ACompare);
    void CustomSortNames(const TqvWideStringsCompare& ACompare);

private:
    void CheckIndex(int AIndex) const;
    void SortBy(const std::function<int(int, int)>& ACompareEntries);

    TqvWideStringsDynArray fStrings;
    QList<TqvObject*> fObjects;
};
