// Date and time literals of MS Access: the value between "#" signs, with ":" between the parts of
// a time whatever the locale, and read back from a "#" literal or a quoted string.

#include "dialects/msaccess/msaccess_syntax_provider.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/tokens.h"

#include <QDateTime>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QChar kDateSign = QLatin1Char('#');

QString DateLiteral(const QString& AText) {
    return kDateSign + AText + kDateSign;
}

// The text inside a "#" literal or a quoted string (its doubled quotes collapsed); empty for
// anything else, a GUID literal included.
QString LiteralText(TSQLExpressionItem* AExpression) {
    const auto* constant = qvAstCast<TSQLExpressionConstant>(StripBrackets(AExpression));
    if (constant == nullptr || constant->Count() != 1)
        return QString();
    const auto* token = qvAstCast<TastTokenString>(constant->GetItems(0));
    if (token == nullptr)
        return QString();
    const QString& text = token->Token();
    if (text.size() < 2)
        return QString();
    const QChar open = text.front();
    if (open == kDateSign && text.back() == kDateSign)
        return text.mid(1, text.size() - 2);
    if ((open == QLatin1Char('\'') || open == QLatin1Char('"')) && text.back() == open) {
        QString inner = text.mid(1, text.size() - 2);
        return inner.replace(QString(2, open), QString(open));
    }
    return QString();
}

} // namespace

QString TqvMSAccessSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return DateLiteral(ADate.toString(kDateFormat));
}

QString TqvMSAccessSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return DateLiteral(ATime.toString(kTimeFormat));
}

// Midnight is written as the date alone.
QString TqvMSAccessSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return DateLiteral(ADateTime.toString(kDateFormat + QLatin1Char(' ') + kTimeFormat));
}

QString TqvMSAccessSyntaxProvider::QuoteDateLiteral(const QString& ADate) const {
    return DateLiteral(ADate);
}

QString TqvMSAccessSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    const QString text = LiteralText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDate(AParsedExpression) : text;
}

QString TqvMSAccessSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = LiteralText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetTime(AParsedExpression) : text;
}

QString TqvMSAccessSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString text = LiteralText(AParsedExpression);
    return text.isEmpty() ? TqvBaseSyntaxProvider::GetDateTime(AParsedExpression) : text;
}
