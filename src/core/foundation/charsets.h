#pragma once

#include <QByteArray>
#include <QString>

#include <span>

// A font character set number, as language files name it in "CharSet".
using TFontCharset = quint8;

constexpr TFontCharset qvDefaultCharset = 1;
constexpr TFontCharset qvHebrewCharset = 177;
constexpr TFontCharset qvArabicCharset = 178;

// One known character set: its name in language files, its number and the code page
// used for 8-bit texts of a language with that character set.
struct TqvCharsetInfo {
    const char* Name;
    TFontCharset Charset;
    quint32 CodePage;
};

std::span<const TqvCharsetInfo> qvCharsets();

// The charset named AName (compared after upper-casing, not trimmed); 1 for any other.
TFontCharset CharsetFromName(const QString& AName);
// The code page of ACharset; 1250 for a number that is not a known charset.
quint32 CodePageFromCharset(TFontCharset ACharset);

// Conversions between wide text and 8-bit text in a code page. A code page the system
// does not know, a character with no mapping in the code page, and bytes that are not
// valid in it raise EqvConvertError naming the code page.
QByteArray qvWideToCodePage(const QString& AText, quint32 ACodePage);
QString qvCodePageToWide(const QByteArray& AText, quint32 ACodePage);
