/*
 * Maps font character sets to code pages and converts text between Unicode and those code pages.
 * The lookups scan one fixed table and fall back to a default instead of failing, while the
 * conversions raise an error. Both conversion directions go through UTF-8 and share one iconv
 * routine, which opens and closes its own converter, so no state is kept between calls.
 */
#include "core/foundation/charsets.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <iconv.h>

namespace {

constexpr quint32 kFallbackCodePage = 1250;

// Lookups scan from the top and take the first match, so names and numbers should stay unique.
constexpr TqvCharsetInfo kCharsets[] = {
    {"ANSI_CHARSET", 0, 1250},         {"DEFAULT_CHARSET", 1, 1250},
    {"SYMBOL_CHARSET", 2, 1250},       {"MAC_CHARSET", 77, 1250},
    {"SHIFTJIS_CHARSET", 128, 932},    {"HANGEUL_CHARSET", 129, 949},
    {"JOHAB_CHARSET", 130, 1361},      {"GB2312_CHARSET", 134, 936},
    {"CHINESEBIG5_CHARSET", 136, 950}, {"GREEK_CHARSET", 161, 1253},
    {"TURKISH_CHARSET", 162, 1254},    {"VIETNAMESE_CHARSET", 163, 1258},
    {"HEBREW_CHARSET", 177, 1255},     {"ARABIC_CHARSET", 178, 1256},
    {"BALTIC_CHARSET", 186, 1257},     {"RUSSIAN_CHARSET", 204, 1251},
    {"THAI_CHARSET", 222, 874},        {"EASTEUROPE_CHARSET", 238, 28592},
    {"OEM_CHARSET", 255, 1250},
};

// The system converter's name of a code page.
QByteArray IconvName(quint32 ACodePage) {
    // Two pages need a name of their own; the others are built from the number, so 1251 becomes
    // "CP1251".
    switch (ACodePage) {
    case 1361:
        return "JOHAB";
    case 28592:
        return "ISO-8859-2";
    default:
        return "CP" + QByteArray::number(ACodePage);
    }
}

// Converts ABytes between UTF-8 and the code page with iconv. Unknown code pages,
// characters without a mapping and invalid input all raise EqvConvertError.
QByteArray Convert(const QByteArray& ABytes, quint32 ACodePage, bool AToCodePage) {
    const QByteArray codePageName = IconvName(ACodePage);
    const QByteArray utf8 = "UTF-8";
    iconv_t cd = AToCodePage ? iconv_open(codePageName.constData(), utf8.constData())
                             : iconv_open(utf8.constData(), codePageName.constData());
    // iconv_open reports failure as -1 cast to the handle type, not as null. Such a handle must be
    // neither used nor closed.
    bool ok = cd != reinterpret_cast<iconv_t>(-1);
    // In either direction no input byte yields more than four output bytes.
    QByteArray out(ABytes.size() * 4 + 16, Qt::Uninitialized);
    size_t outLeft = size_t(out.size());
    if (ok) {
        // iconv takes a non-const input pointer but does not write to the input bytes, so dropping
        // const does not alter ABytes.
        char* in = const_cast<char*>(ABytes.constData());
        size_t inLeft = size_t(ABytes.size());
        char* outPtr = out.data();
        // The second call flushes the shift state, so stateful code pages end cleanly.
        ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
             iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1);
        iconv_close(cd);
    }
    // Raised after the converter is closed, so a failed conversion does not leak the handle.
    if (!ok)
        throw EqvConvertError(
            qvFormat("Cannot convert text %s code page %d (%s)",
                     {AToCodePage ? "to" : "from", ACodePage, QString::fromLatin1(codePageName)}));
    // outLeft counts the unused bytes: 3 input bytes give a buffer of 28, and if 25 remain the
    // result keeps 3.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

} // namespace

std::span<const TqvCharsetInfo> qvCharsets() {
    return kCharsets;
}

TFontCharset CharsetFromName(const QString& AName) {
    // Table names are upper case, so "russian_charset" finds 204.
    const QString upper = AName.toUpper();
    for (const TqvCharsetInfo& info : kCharsets)
        if (upper == QLatin1String(info.Name))
            return info.Charset;
    return qvDefaultCharset;
}

quint32 CodePageFromCharset(TFontCharset ACharset) {
    for (const TqvCharsetInfo& info : kCharsets)
        if (info.Charset == ACharset)
            return info.CodePage;
    // Number 5, for example, is not in the table and ends here.
    return kFallbackCodePage;
}

QByteArray qvWideToCodePage(const QString& AText, quint32 ACodePage) {
    return Convert(AText.toUtf8(), ACodePage, true);
}

QString qvCodePageToWide(const QByteArray& AText, quint32 ACodePage) {
    return QString::fromUtf8(Convert(AText, ACodePage, false));
}
