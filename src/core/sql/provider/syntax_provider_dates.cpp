// Date and time literals of the syntax provider: writing them in the dialect's form
// and reading the texts users type for them.
//
// Values are wall-clock times: parsed values carry Qt::UTC only so that no daylight
// saving gap can shift or reject them; writing uses the value's own date and time.

#include "core/sql/provider/syntax_provider.h"

#include "core/foundation/helpers.h"
#include "platform/runtime/format.h"

#include <QLocale>

#include <initializer_list>

namespace {

// Fixed formats, independent of the user's locale: the server reads these.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kCastFormat = QStringLiteral("cast('%s' as %s)");

// The day a time without a date belongs to: the first day of the date-time scale.
const QDate kDayZero(1899, 12, 30);

// The accepted spellings, tried in order; single letters also read two digits.
const QStringList kDateFormats{QStringLiteral("yyyy-M-d")};
const QStringList kTimeFormats{QStringLiteral("h:m:s"), QStringLiteral("h:m:s.z"),
                               QStringLiteral("h:m")};

QString CastLiteral(const QString& AValue, const QString& ATypeWord) {
    return qvFormat(kCastFormat, {AValue, ATypeWord});
}

QString FormatFixed(const QDateTime& AValue, const QString& AFormat) {
    return QLocale::c().toString(AValue, AFormat);
}

// The first spelling of AFormats that reads the whole text.
template <class TValue>
TValue ParseFixed(const QString& AText, const QStringList& AFormats) {
    for (const QString& format : AFormats) {
        const TValue value = TValue::fromString(AText, format);
        if (value.isValid())
            return value;
    }
    return {};
}

QDate ParseFixedDate(const QString& AText) {
    return ParseFixed<QDate>(AText, kDateFormats);
}

QTime ParseFixedTime(const QString& AText) {
    return ParseFixed<QTime>(AText, kTimeFormats);
}

// A date, optionally followed by blanks and a time.
QDateTime ParseFixedDateTime(const QString& AText) {
    const qsizetype blank = AText.indexOf(QLatin1Char(' '));
    const QDate date = ParseFixedDate(blank < 0 ? AText : AText.left(blank));
    if (!date.isValid())
        return {};
    if (blank < 0)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    const QTime time = ParseFixedTime(AText.mid(blank).trimmed());
    return time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

// The user's locale, in its short and then its long form.
template <class TValue, class TParse>
TValue ParseLocal(const QString& AText, TParse AParse) {
    const QLocale locale;
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const TValue value = AParse(locale, AText, format);
        if (value.isValid())
            return value;
    }
    return {};
}

bool Store(const QDateTime& AValue, QDateTime& ATarget) {
    if (!AValue.isValid())
        return false;
    ATarget = AValue;
    return true;
}

} // namespace

QString TqvBaseSyntaxProvider::GetDateString(const QDateTime& ADate) const {
    return CastLiteral(FormatFixed(ADate, kDateFormat), QStringLiteral("date"));
}

QString TqvBaseSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    return CastLiteral(FormatFixed(ATime, kTimeFormat), QStringLiteral("time"));
}

QString TqvBaseSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return CastLiteral(FormatFixed(ADateTime, kDateFormat + QLatin1Char(' ') + kTimeFormat),
                       QStringLiteral("timestamp"));
}

bool TqvBaseSyntaxProvider::TryParseDate(const QString& ADateString, QDateTime& ADate) const {
    const QString text = ADateString.trimmed();
    QDate date = ParseFixedDate(text);
    if (!date.isValid())
        date = ParseLocal<QDate>(
            text, [](const QLocale& L, const QString& T, auto F) { return L.toDate(T, F); });
    return Store(date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime(), ADate);
}

bool TqvBaseSyntaxProvider::TryParseTime(const QString& ATimeString, QDateTime& ATime) const {
    const QString text = ATimeString.trimmed();
    QTime time = ParseFixedTime(text);
    if (!time.isValid())
        time = ParseLocal<QTime>(
            text, [](const QLocale& L, const QString& T, auto F) { return L.toTime(T, F); });
    return Store(time.isValid() ? QDateTime(kDayZero, time, Qt::UTC) : QDateTime(), ATime);
}

bool TqvBaseSyntaxProvider::TryParseDateTime(const QString& ADateTimeString,
                                             QDateTime& ADateTime) const {
    const QString text = ADateTimeString.trimmed();
    QDateTime value = ParseFixedDateTime(text);
    if (!value.isValid()) {
        value = ParseLocal<QDateTime>(
            text, [](const QLocale& L, const QString& T, auto F) { return L.toDateTime(T, F); });
        if (value.isValid())
            value = QDateTime(value.date(), value.time(), Qt::UTC);
    }
    return Store(value, ADateTime);
}

QString TqvBaseSyntaxProvider::QuoteDateLiteral(const QString& ADate) const {
    return QuoteStringLiteral(ADate);
}
