// Date-time literals of Sybase: a value with a time of day is a cast to datetime, since the
// TIMESTAMP of ASE is a binary row version that would compare the text as bytes. Dates and
// times alone keep the base forms; ":" separates the parts of a time whatever the locale.

#include "dialects/sybase/sybase_syntax_provider.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kDateTimeType = QStringLiteral("DateTime");

} // namespace

QString TqvSybaseSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return QStringLiteral("cast(") +
           QuoteDateLiteral(QLocale::c().toString(ADateTime, kDateTimeFormat)) +
           QStringLiteral(" as datetime)");
}

QString TqvSybaseSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = GetCastStringLiteral(AParsedExpression, kDateTimeType);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
