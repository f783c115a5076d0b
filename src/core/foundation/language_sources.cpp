/*
 * Reads and writes translated texts by section and name, from an in-memory ini structure or
 * through callbacks. The ini sources differ only in where they load from; afterwards each takes
 * its charset and reading direction from the loaded text. A text of several lines is stored as
 * numbered keys, and a list as numbered item keys, which reading collects, orders and joins.
 * Reading also accepts keys that agree only in their last path components, whereas writing and
 * clearing work on the exact name.
 */
#include "core/foundation/language_sources.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"
#include "platform/runtime/resources.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {

const QString kGeneralSettings = QStringLiteral("General Settings");
// Numbered lines are rejoined with this separator, so a multi-line text does not keep the kind of
// line break it was written with.
const QString kLineSeparator = QStringLiteral("\r\n");
// The number follows directly without a dot: the first item of "Box.Items" has the key
// "Box.Items.Item0".
const QString kItemSuffix = QStringLiteral(".Item");

// Accepts ASCII digits only, unlike QChar::isDigit, which takes the digits of any script.
bool IsDecimalDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

// A line or item number: an optional sign and decimal digits that fit 32 bits.
std::optional<int> ParseNumber(QStringView AText) {
    // The sign is set aside only for the digit check; the conversion below still sees it, so "-2"
    // gives -2.
    const QStringView digits =
        AText.startsWith(u'-') || AText.startsWith(u'+') ? AText.mid(1) : AText;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsDecimalDigit))
        return std::nullopt;
    // Digits alone do not guarantee a fit: "2147483648" passes the check above but overflows here
    // and gives no number.
    bool ok = false;
    const int value = AText.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The number of AKey as a line of the text AName: 0 for AName itself, n for AName
// followed by "." and the number n; none for any other key.
std::optional<int> LineNumberOf(const QString& AKey, const QString& AName) {
    if (AKey == AName)
        return 0;
    if (AKey.size() > AName.size() + 1 && AKey.startsWith(AName) && AKey.at(AName.size()) == u'.')
        return ParseNumber(QStringView(AKey).mid(AName.size() + 1));
    return std::nullopt;
}

// The number of AKey as an item of the list whose item keys start with APrefix.
std::optional<int> ItemNumberOf(const QString& AKey, const QString& APrefix) {
    // What follows the prefix must be a number and nothing else: with the prefix "Box.Items.Item",
    // "Box.Items.Item12" gives 12 and "Box.Items.ItemHeight" gives none.
    if (!AKey.startsWith(APrefix))
        return std::nullopt;
    return ParseNumber(QStringView(AKey).mid(APrefix.size()));
}

// The lines of a text by number, matching the section's keys (passed through AKeyOf)
// against AName. Where a number occurs twice the first line in file order wins.
template <typename KeyOf>
QMap<int, QString> CollectTextLines(const TqvWideStrings& ASection, const QString& AName,
                                    KeyOf AKeyOf) {
    QMap<int, QString> lines;
    for (int i = 0; i < ASection.Count(); ++i)
        if (const auto number = LineNumberOf(AKeyOf(ASection.GetNames(i)), AName))
            if (!lines.contains(*number))
                lines.insert(*number, ASection.ValueFromIndex(i));
    return lines;
}

// Missing line numbers become empty lines, so a stray huge number in a damaged file
// would make a text of millions of lines; such a text is refused.
constexpr int kMaxLineNumber = 65535;

QString JoinTextLines(const QMap<int, QString>& ALines, const QString& AName) {
    // ALines must not be empty, since an empty map has no last key; ReadWideString checks this
    // before calling.
    const int last = ALines.lastKey();
    if (last > kMaxLineNumber)
        throw EqvConvertError(
            qvFormat("Line number %d of the language text \"%s\" is too large", {last, AName}));
    QStringList result;
    for (int i = 0; i <= last; ++i)
        result.append(ALines.value(i));
    return result.join(kLineSeparator);
}

void CheckNames(const QString& ASectionName, const QString& AName) {
    QV_ASSERT_MSG(!ASectionName.isEmpty(), "Language section name must not be empty");
    QV_ASSERT_MSG(!AName.isEmpty(), "Language text name must not be empty");
}

bool HasLineBreak(const QString& AText) {
    return std::any_of(AText.begin(), AText.end(), IsLineBreakChar);
}

} // namespace

// Shortens a key to its last two components, or three when it ends in a digit, so that a line or
// item number does not push out part of the name. "Form1.Panel.Button.Caption" becomes
// "Button.Caption", and "Form1.Panel.Button.Caption.1" becomes "Button.Caption.1". A key with too
// few dots is returned whole.
QString NormalizeLanguageKey(const QString& AKey) {
    if (AKey.isEmpty())
        return AKey;
    const qsizetype bracket = AKey.indexOf(u'[');
    // Dots from the first bracket on are not counted as separators: "A.B.Items[0.5].Text" becomes
    // "B.Items[0.5].Text".
    const qsizetype scanEnd = bracket < 0 ? AKey.size() : bracket;
    const int dotsToKeep = IsDecimalDigit(AKey.back()) ? 3 : 2;
    int dots = 0;
    for (qsizetype i = scanEnd - 1; i >= 0; --i)
        if (AKey.at(i) == u'.' && ++dots == dotsToKeep)
            return AKey.mid(i + 1);
    return AKey;
}

// ---------------------------------------------------------------------------------------
// TqvQBLanguageSourceBase

TqvQBLanguageSourceBase::TqvQBLanguageSourceBase(const QString& ALanguageName)
    : fLanguageName(ALanguageName) {}

// Goes through the wide string of the same name, so a derived class need not supply an ANSI
// version. The default takes the same route, and characters the code page cannot hold may not
// survive it.
QByteArray TqvQBLanguageSourceBase::ReadAnsiString(const QString& ASectionName,
                                                   const QString& AStringName,
                                                   const QByteArray& ADefaultValue) {
    const quint32 codePage = CodePage();
    const QString wideDefault = qvCodePageToWide(ADefaultValue, codePage);
    return qvWideToCodePage(ReadWideString(ASectionName, AStringName, wideDefault), codePage);
}

// ANSI and wide access share one entry, so this replaces a text written with WriteWideString under
// the same name.
void TqvQBLanguageSourceBase::WriteAnsiString(const QString& ASectionName,
                                              const QString& AStringName,
                                              const QByteArray& AValue) {
    WriteWideString(ASectionName, AStringName, qvCodePageToWide(AValue, CodePage()));
}

void TqvQBLanguageSourceBase::ClearAnsiString(const QString& ASectionName,
                                              const QString& AStringName) {
    ClearWideString(ASectionName, AStringName);
}

// A source without list support leaves the target list as the caller passed it.
void TqvQBLanguageSourceBase::ReadStrings(const QString&, const QString&, QStringList*,
                                          const QStringList*) {}

void TqvQBLanguageSourceBase::WriteStrings(const QString&, const QString&, const QStringList&) {}

void TqvQBLanguageSourceBase::ClearStrings(const QString&, const QString&) {}

void TqvQBLanguageSourceBase::ReadCharsetAndReadingOrder() {
    // The charset is read first because it decides the default direction: Hebrew and Arabic
    // default to right-to-left, the others to left-to-right.
    const TFontCharset charset = CharsetFromName(ReadWideString(
        kGeneralSettings, QStringLiteral("CharSet"), QStringLiteral("DEFAULT_CHARSET")));
    const bool rightToLeft = charset == qvHebrewCharset || charset == qvArabicCharset;
    const QString leftToRight = QStringLiteral("BiDiLeftToRight");
    const QString biDiMode =
        ReadWideString(kGeneralSettings, QStringLiteral("BiDiMode"),
                       rightToLeft ? QStringLiteral("BiDiRightToLeft") : leftToRight);
    // Both fields are set after both reads, so a read that raises leaves the old pair in place.
    fCharset = charset;
    // Only the exact text "BiDiLeftToRight" gives left-to-right; any other value counts as
    // right-to-left.
    fBiDiMode = biDiMode == leftToRight ? bdLeftToRight : bdRightToLeft;
}

// ---------------------------------------------------------------------------------------
// TqvQBLanguageSourceIniFile

TqvQBLanguageSourceIniFile::TqvQBLanguageSourceIniFile(const QString& ALanguageName)
    : TqvQBLanguageSourceBase(ALanguageName)
    , fLanguage(std::make_unique<TqvWideStringMemIniFile>()) {}

void TqvQBLanguageSourceIniFile::ClearSection(const QString& ASectionName) {
    fLanguage->ClearSection(ASectionName);
}

void TqvQBLanguageSourceIniFile::DeleteSection(const QString& ASectionName) {
    fLanguage->DeleteSection(ASectionName);
}

QString TqvQBLanguageSourceIniFile::ReadWideString(const QString& ASectionName,
                                                   const QString& AStringName,
                                                   const QString& ADefaultValue) {
    CheckNames(ASectionName, AStringName);
    TqvWideStrings section;
    fLanguage->ReadSection(ASectionName, section);
    // The first pass takes keys under the exact name. Only if it finds nothing are both sides
    // shortened, so a request for "Form1.Panel.Button.Caption" can be met by
    // "Form2.Button.Caption" in the same section.
    QMap<int, QString> lines =
        CollectTextLines(section, AStringName, [](const QString& AKey) { return AKey; });
    // Not under its own path: look for the same last path components anywhere.
    if (lines.isEmpty())
        lines = CollectTextLines(section, NormalizeLanguageKey(AStringName), NormalizeLanguageKey);
    return lines.isEmpty() ? ADefaultValue : JoinTextLines(lines, AStringName);
}

void TqvQBLanguageSourceIniFile::WriteWideString(const QString& ASectionName,
                                                 const QString& AStringName,
                                                 const QString& AValue) {
    // The old text goes first, because a shorter new one would otherwise leave surplus numbered
    // lines that the next read would join in.
    ClearWideString(ASectionName, AStringName);
    const TqvWideStringsDynArray lines = SplitTextLinesKeepingEmpty(AValue);
    if (lines.size() <= 1) {
        fLanguage->WriteString(ASectionName, AStringName, AValue);
        return;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        fLanguage->WriteString(ASectionName, AStringName + u'.' + QString::number(i), lines.at(i));
}

void TqvQBLanguageSourceIniFile::ClearWideString(const QString& ASectionName,
                                                 const QString& AStringName) {
    CheckNames(ASectionName, AStringName);
    // Removes the plain key and its numbered lines together. Keys that match only in shortened
    // form stay, so a later read may still find a text through them.
    fLanguage->ClearStrings(ASectionName, [&](const QString& AKey) {
        return LineNumberOf(AKey, AStringName).has_value();
    });
}

void TqvQBLanguageSourceIniFile::ReadStrings(const QString& ASectionName,
                                             const QString& AStringsName, QStringList* AStrings,
                                             const QStringList* ADefStrings) {
    QV_ASSERT_MSG(!AStringsName.isEmpty(), "Language strings name must not be empty");
    QV_ASSERT_MSG(AStrings != nullptr, "No target list to read the strings into");
    // Shortening fits both sides together: "Form1.Box.Items" gives the prefix "Box.Items.Item",
    // and the key "Form1.Box.Items.Item3" ends in a digit, keeps three components and becomes
    // "Box.Items.Item3".
    const QString prefix = NormalizeLanguageKey(AStringsName) + kItemSuffix;
    TqvWideStrings section;
    fLanguage->ReadSection(ASectionName, section);
    std::vector<std::pair<int, QString>> items;
    for (int i = 0; i < section.Count(); ++i)
        if (const auto number = ItemNumberOf(NormalizeLanguageKey(section.GetNames(i)), prefix))
            items.emplace_back(*number, section.ValueFromIndex(i));
    // Sorting by number puts item 10 after item 2, and the stable sort keeps items with equal
    // numbers in file order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // The default list fixes the length: surplus items are dropped, missing ones at the end come
    // from the defaults, and without defaults the result is empty. The result is built apart, so
    // AStrings may be the same list as ADefStrings.
    QStringList result;
    const qsizetype count = ADefStrings ? ADefStrings->size() : 0;
    for (qsizetype i = 0; i < count; ++i)
        result.append(i < qsizetype(items.size()) ? items[size_t(i)].second : ADefStrings->at(i));
    *AStrings = result;
}

void TqvQBLanguageSourceIniFile::WriteStrings(const QString& ASectionName,
                                              const QString& AStringsName,
                                              const QStringList& AStrings) {
    // An item is one line of the file: a line break would split it on the next load.
    for (const QString& item : AStrings)
        if (HasLineBreak(item))
            throw EqvConvertError(
                qvFormat("An item of the list \"%s\" contains a line break", {AStringsName}));
    // All items have passed the check by now, so a refused list leaves the stored one untouched.
    // Clearing also removes the tail of a longer old list.
    ClearStrings(ASectionName, AStringsName);
    for (qsizetype i = 0; i < AStrings.size(); ++i)
        fLanguage->WriteString(ASectionName, AStringsName + kItemSuffix + QString::number(i),
                               AStrings.at(i));
}

void TqvQBLanguageSourceIniFile::ClearStrings(const QString& ASectionName,
                                              const QString& AStringsName) {
    CheckNames(ASectionName, AStringsName);
    // Uses the full name, unlike ReadStrings, so items of a list that merely shares the last
    // components are kept.
    const QString prefix = AStringsName + kItemSuffix;
    fLanguage->ClearStrings(
        ASectionName, [&](const QString& AKey) { return ItemNumberOf(AKey, prefix).has_value(); });
}

// ---------------------------------------------------------------------------------------
// Loaders

TqvQBLanguageSourceFile::TqvQBLanguageSourceFile(const QString& ALanguageName,
                                                 const QString& AFileName)
    : TqvQBLanguageSourceIniFile(ALanguageName)
    , fFileName(AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EqvStreamError(
            qvFormat("Cannot open file \"%s\". %s", {AFileName, file.errorString()}));
    // Loading has to come first, since the charset and direction are read from the loaded text.
    Language().LoadFromStream(file);
    ReadCharsetAndReadingOrder();
}

void TqvQBLanguageSourceFile::SaveLanguage() {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place.
    QSaveFile file(fFileName);
    // Where no temporary file can be created, the target is written directly, and the old content
    // is then not preserved.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw EqvStreamError(
            qvFormat("Cannot create file \"%s\". %s", {fFileName, file.errorString()}));
    Language().SaveToStream(file);
    // Commit also reports errors from the earlier writes, so this one test covers the whole save.
    if (!file.commit())
        throw EqvStreamError(
            qvFormat("Cannot write file \"%s\". %s", {fFileName, file.errorString()}));
    // The general settings may have been rewritten since loading, and writing a string does not
    // refresh the fields derived from them.
    ReadCharsetAndReadingOrder();
}

TqvQBLanguageSourceResource::TqvQBLanguageSourceResource(const QString& ALanguageName,
                                                         const QString& AResName,
                                                         const QString& ResType)
    : TqvQBLanguageSourceIniFile(ALanguageName) {
    Language().LoadFromBytes(qvLoadResource(AResName, ResType));
    ReadCharsetAndReadingOrder();
}

TqvQBLanguageSourceString::TqvQBLanguageSourceString(const QString& ALanguageName,
                                                     const QString& AString)
    : TqvQBLanguageSourceIniFile(ALanguageName) {
    Language().LoadFromWideString(AString);
    ReadCharsetAndReadingOrder();
}

// ---------------------------------------------------------------------------------------
// TqvQBLanguageSourceEvents

TqvQBLanguageSourceEvents::TqvQBLanguageSourceEvents(
    const QString& ALanguageName, const TqvReadStringEvent& AReadStringHandler,
    const TqvReadWideStringEvent& AReadWideStringHandler,
    const TqvReadStringsEvent& AReadStringsHandler)
    : TqvQBLanguageSourceBase(ALanguageName)
    , fOnReadString(AReadStringHandler)
    , fOnReadWideString(AReadWideStringHandler)
    , fOnReadStrings(AReadStringsHandler) {}

QByteArray TqvQBLanguageSourceEvents::ReadAnsiString(const QString& ASectionName,
                                                     const QString& AStringName,
                                                     const QByteArray& ADefaultValue) {
    // Without an ANSI handler the base class converts and calls ReadWideString, so the wide
    // handler, if set, answers ANSI requests too.
    if (!fOnReadString)
        return TqvQBLanguageSourceBase::ReadAnsiString(ASectionName, AStringName, ADefaultValue);
    QByteArray result = ADefaultValue;
    fOnReadString(ASectionName, AStringName, ADefaultValue, result);
    return result;
}

QString TqvQBLanguageSourceEvents::ReadWideString(const QString& ASectionName,
                                                  const QString& AStringName,
                                                  const QString& ADefaultValue) {
    // The result starts as the default, so a handler that does not know the name can simply leave
    // it alone.
    QString result = ADefaultValue;
    if (fOnReadWideString)
        fOnReadWideString(ASectionName, AStringName, ADefaultValue, result);
    return result;
}

void TqvQBLanguageSourceEvents::ReadStrings(const QString& ASectionName,
                                            const QString& AStringsName, QStringList* AStrings,
                                            const QStringList* ADefStrings) {
    // Without a handler the target list is not touched, not even to receive the defaults.
    if (!fOnReadStrings)
        return;
    QV_ASSERT_MSG(AStrings != nullptr, "No target list to read the strings into");
    *AStrings = ADefStrings ? *ADefStrings : QStringList();
    // The target already holds the defaults, or is empty if there are none, so the handler may
    // change single items or replace the whole list.
    fOnReadStrings(ASectionName, AStringsName, ADefStrings, *AStrings);
}
