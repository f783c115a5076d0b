// Date and time literals of SQL Server: CONVERT of an ODBC canonical text, written with
// ":" between the parts of a time whatever the locale, and read back from that form.

#include "dialects/mssql/mssql_syntax_provider.h"

#include <QDateTime>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// HH with no AM/PM part is the 24-hour clock, and the case of the letters counts: MM above is the
// month, mm here the minute. Neither format has milliseconds, so the literals drop them.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// AText goes between the quotes unchanged, so it must hold no quote of its own; the callers pass
// only formatted dates and times. 5 March 2024 as datetime with style 120 gives convert(datetime,
// '2024-03-05', 120).
QString ConvertLiteral(const QString& AType, const QString& AText, const QString& AStyle) {
    return QStringLiteral("convert(") + AType + QStringLiteral(", '") + AText +
           QStringLiteral("', ") + AStyle + QStringLiteral(")");
}

} // namespace

QString TqvMSSQLSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return ConvertLiteral(QStringLiteral("datetime"), ADate.toString(kDateFormat),
                          QStringLiteral("120"));
}

QString TqvMSSQLSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return ConvertLiteral(QStringLiteral("time"), ATime.toString(kTimeFormat),
                          QStringLiteral("108"));
}

// Midnight is written as the date alone.
QString TqvMSSQLSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    // The comparison counts milliseconds: 00:00:00.000 is midnight, while 00:00:00.250 is not and
    // gets 00:00:00 after its date.
    const bool midnight = ADateTime.time() == QTime(0, 0);
    const QString text = midnight
                             ? ADateTime.toString(kDateFormat)
                             : ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat);
    return ConvertLiteral(QStringLiteral("datetime"), text, QStringLiteral("120"));
}

QString TqvMSSQLSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    // An empty text means that no literal came out of the expression, which is then left to the
    // base provider. GetTime and GetDateTime fall back the same way.
    const QString text = GetConvertStringLiteral(AParsedExpression, QStringLiteral("DateTime"));
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDate(AParsedExpression) : text;
}

QString TqvMSSQLSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = GetConvertStringLiteral(AParsedExpression, QStringLiteral("Time"));
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetTime(AParsedExpression) : text;
}

QString TqvMSSQLSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = GetConvertStringLiteral(AParsedExpression, QStringLiteral("DateTime"));
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
