/*
 * Keeps a list of text lines with an object pointer beside each, and reads a line as "name=value"
 * on demand. fStrings and fObjects run in parallel: whatever adds, deletes or reorders entries
 * must change both, so that one index fits both. Names and values are not stored apart but cut
 * from the line at its first "=" on each call. The split functions turn a text into lines and also
 * serve SetText.
 */
#include "core/foundation/wide_strings.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QIODevice>

#include <algorithm>
#include <numeric>

namespace {

constexpr QChar kNameValueSeparator = u'=';

// "a\r\n\nb" gives "a" and "b", or "a", "" and "b" when AKeepEmpty is set.
TqvWideStringsDynArray SplitLines(const QString& AText, bool AKeepEmpty) {
    TqvWideStringsDynArray lines;
    const qsizetype length = AText.size();
    qsizetype start = 0;
    auto endLine = [&](qsizetype end) {
        if (AKeepEmpty || end > start)
            lines.append(AText.mid(start, end - start));
    };
    // Surrogates are never break characters, so walking UTF-16 units one by one
    // steps over a surrogate pair as a whole.
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = AText.at(i);
        if (!IsLineBreakChar(c))
            continue;
        endLine(i);
        // A CR LF pair is one break; counted as two, it would add an empty line after each line
        // when empty lines are kept.
        if (c == u'\r' && i + 1 < length && AText.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is a line too. With AKeepEmpty, "a\n" gives "a" and "", and an
    // empty text gives one empty line.
    endLine(length);
    return lines;
}

qsizetype SeparatorPos(const QString& ALine) {
    return ALine.indexOf(kNameValueSeparator);
}

// "a=b=c" has the name "a"; a line without "=" is all name.
QString NameOf(const QString& ALine) {
    const qsizetype pos = SeparatorPos(ALine);
    return pos < 0 ? ALine : ALine.left(pos);
}

} // namespace

bool IsLineBreakChar(QChar C) {
    switch (C.unicode()) {
    case 0x000A:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

TqvWideStringsDynArray SplitTextLines(const QString& AText) {
    return SplitLines(AText, false);
}

TqvWideStringsDynArray SplitTextLinesKeepingEmpty(const QString& AText) {
    return SplitLines(AText, true);
}

int TqvWideStrings::Add(const QString& AString, TqvObject* AObject) {
    fStrings.append(AString);
    fObjects.append(AObject);
    return Count() - 1;
}

void TqvWideStrings::Clear() {
    fStrings.clear();
    // Only the pointers go. An owner of the objects has to free them before this call, while they
    // can still be reached.
    fObjects.clear();
}

void TqvWideStrings::Delete(int AIndex) {
    CheckIndex(AIndex);
    fStrings.removeAt(AIndex);
    fObjects.removeAt(AIndex);
}

int TqvWideStrings::IndexOf(const QString& AString) const {
    return int(fStrings.indexOf(AString));
}

int TqvWideStrings::IndexOfName(const QString& AName) const {
    // "key" matches the lines "key=1" and "key" but not "keys=1". A name that itself holds "=" is
    // never found, since the compared part ends before the first "=".
    for (int i = 0; i < Count(); ++i) {
        const QString& line = fStrings.at(i);
        const qsizetype pos = SeparatorPos(line);
        if (QStringView(line).left(pos < 0 ? line.size() : pos) == AName)
            return i;
    }
    return -1;
}

QString TqvWideStrings::GetStrings(int AIndex) const {
    CheckIndex(AIndex);
    return fStrings.at(AIndex);
}

void TqvWideStrings::SetStrings(int AIndex, const QString& AString) {
    CheckIndex(AIndex);
    fStrings[AIndex] = AString;
}

TqvObject* TqvWideStrings::GetObjects(int AIndex) const {
    CheckIndex(AIndex);
    return fObjects.at(AIndex);
}

void TqvWideStrings::SetObjects(int AIndex, TqvObject* AObject) {
    CheckIndex(AIndex);
    fObjects[AIndex] = AObject;
}

QString TqvWideStrings::GetNames(int AIndex) const {
    return NameOf(GetStrings(AIndex));
}

void TqvWideStrings::SetNames(int AIndex, const QString& AName) {
    CheckIndex(AIndex);
    QString& line = fStrings[AIndex];
    const qsizetype pos = SeparatorPos(line);
    // mid(pos) keeps the "=", so renaming "a=1" to "b" gives "b=1", while a bare "a" becomes a
    // bare "b".
    line = pos < 0 ? AName : AName + line.mid(pos);
}

QString TqvWideStrings::ValueFromIndex(int AIndex) const {
    const QString line = GetStrings(AIndex);
    const qsizetype pos = SeparatorPos(line);
    // "a=" and "a" both give an empty text, so the result does not tell whether a separator was
    // there.
    return pos < 0 ? QString() : line.mid(pos + 1);
}

QString TqvWideStrings::GetValues(const QString& AName) const {
    const int index = IndexOfName(AName);
    return index < 0 ? QString() : ValueFromIndex(index);
}

void TqvWideStrings::SetValues(const QString& AName, const QString& AValue) {
    const int index = IndexOfName(AName);
    if (index < 0) {
        // An empty AValue still adds a line, "name=".
        Add(AName + kNameValueSeparator + AValue);
        return;
    }
    QString& line = fStrings[index];
    line = line.left(SeparatorPos(line) + 1) + AValue;
}

QString TqvWideStrings::Text() const {
    // No break follows the last line. SetText splits at these breaks but drops empty lines, so
    // "a", "", "b" comes back as "a", "b".
    return fStrings.join(u'\r');
}

void TqvWideStrings::SetText(const QString& AText) {
    Clear();
    for (const QString& line : SplitTextLines(AText))
        Add(line);
}

void TqvWideStrings::SaveToStream(QIODevice& AStream) const {
    QByteArray bytes;
    for (const QString& line : fStrings) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // Everything goes out in one write, and a partial write counts as a failure just like an error
    // result.
    if (AStream.write(bytes) != bytes.size())
        throw EqvStreamError(qvFormat("Stream write error: %s", {AStream.errorString()}));
}

void TqvWideStrings::CustomSort(const TqvWideStringsCompare& ACompare) {
    SortBy([&](int a, int b) { return ACompare(fStrings.at(a), fStrings.at(b)); });
}

void TqvWideStrings::CustomSortNames(const TqvWideStringsCompare& ACompare) {
    SortBy([&](int a, int b) { return ACompare(NameOf(fStrings.at(a)), NameOf(fStrings.at(b))); });
}

// Sorts indices instead of lines, so both lists can be rebuilt in the same order: "c", "a", "b"
// gives the order 1, 2, 0. Entries that compare equal keep their places relative to each other.
// The lists are swapped in last, so a compare function that raises leaves them unchanged. It must
// order entries consistently and must not change the list while sorting.
void TqvWideStrings::SortBy(const std::function<int(int, int)>& ACompareEntries) {
    std::vector<int> order(fStrings.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ACompareEntries(a, b) < 0; });
    TqvWideStringsDynArray strings;
    QList<TqvObject*> objects;
    strings.reserve(fStrings.size());
    objects.reserve(fObjects.size());
    for (int i : order) {
        strings.append(fStrings.at(i));
        objects.append(fObjects.at(i));
    }
    fStrings.swap(strings);
    fObjects.swap(objects);
}

// Gives callers an error they can catch; Qt's own list access checks the index by assertion only.
void TqvWideStrings::CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        throw EqvListError(qvFormat("List index out of bounds (%d)", {AIndex}));
}
