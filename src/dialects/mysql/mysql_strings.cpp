/*
 * Converts between a MySQL literal and the text to edit in one pass each way, taking a backslash
 * and its next character as a pair so that an escaped quote is not mistaken for half of a doubled
 * one.
 */
#include "dialects/mysql/mysql_strings.h"

namespace {

constexpr QChar kBackslash = QLatin1Char('\\');
constexpr QChar kSingleQuote = QLatin1Char('\'');
constexpr QChar kDoubleQuote = QLatin1Char('"');

// The length test keeps a lone quote, which is both first and last character, from passing as a
// literal.
bool IsQuotedBy(const QString& AText, QChar AQuote) {
    return AText.size() >= 2 && AText.front() == AQuote && AText.back() == AQuote;
}

} // namespace

QString qvMySqlStringText(const QString& ALiteral) {
    if (!IsQuotedBy(ALiteral, kSingleQuote) && !IsQuotedBy(ALiteral, kDoubleQuote))
        return ALiteral;
    const QChar quote = ALiteral.front();
    const QStringView inner = QStringView(ALiteral).mid(1, ALiteral.size() - 2);
    QString text;
    text.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        text += inner[i];
        // Inside single quotes it''s becomes it's, while it\'s keeps its backslash.
        if (inner[i] == kBackslash && i + 1 < inner.size())
            text += inner[++i];
        else if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote)
            ++i;
    }
    return text;
}

QString qvMySqlStringLiteral(const QString& AText) {
    QString literal(kSingleQuote);
    literal.reserve(AText.size() + 2);
    for (qsizetype i = 0; i < AText.size(); ++i) {
        literal += AText[i];
        if (AText[i] == kSingleQuote)
            literal += kSingleQuote;
        else if (AText[i] == kBackslash)
            literal += i + 1 < AText.size() ? AText[++i] : kBackslash;
    }
    return literal + kSingleQuote;
}
