/*
 * Converts MySQL versions between text, the catalog's number and the provider's own number.
 * Parsing and the catalog conversion both weigh the minor and patch parts through PartValue, where
 * the count of digits decides the weight. Formatting reverses that weighting, so a change to one
 * side needs a matching change to the other.
 */
#include "dialects/mysql/mysql_version.h"

#include "platform/runtime/exceptions.h"

#include <QRegularExpression>

namespace {

constexpr int kMajorUnit = 10000;
constexpr int kTwoDigits = 10;

// A part's share of the number: one digit counts ten times its place.
int PartValue(const QString& ADigits, int AUnitOfTwoDigits) {
    const int value = ADigits.toInt();
    // The digits must arrive as text because their count matters: with a unit of 100, "7" gives
    // 7000, "07" gives 700 and "10" gives 1000.
    return ADigits.size() == 1 ? value * AUnitOfTwoDigits * kTwoDigits : value * AUnitOfTwoDigits;
}

int FromParts(int AMajor, int AMinor, int APatch) {
    const auto digits = [](int AValue) { return QString::number(AValue); };
    return AMajor * kMajorUnit + PartValue(digits(AMinor), 100) + PartValue(digits(APatch), 1);
}

// Two digits for 1 to 9 after a point, so that they read back with their place.
QString PartText(int AValue) {
    return AValue > 0 && AValue < kTwoDigits ? QStringLiteral("0%1").arg(AValue)
                                             : QString::number(AValue);
}

} // namespace

int qvParseMySqlVersion(const QString& AText) {
    static const QRegularExpression parts(
        QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = parts.match(AText);
    if (!match.hasMatch())
        throw EqvException(QStringLiteral("\"%1\" is invalid version value").arg(AText));
    int version = match.captured(1).toInt() * kMajorUnit;
    // Two digits at most are counted, which keeps the minor share below kMajorUnit: "123" is read
    // as 12 and adds 1200. A missing part adds nothing, so "8" is 80000.
    if (match.hasCaptured(2))
        version += PartValue(match.captured(2).left(2), 100);
    if (match.hasCaptured(3))
        version += PartValue(match.captured(3).left(2), 1);
    return version;
}

QString qvFormatMySqlVersion(int AVersion) {
    QString text = QString::number(AVersion / kMajorUnit);
    const int rest = AVersion % kMajorUnit;
    const int minor = rest / 100;
    // A two-digit minor ending in 0 shortens to one digit: 57021 has minor 70, written "7". Minor
    // 0 in 80012 stays "0", and minor 5 in 50500 becomes "05".
    if (minor < kTwoDigits || minor % kTwoDigits != 0)
        text += QLatin1Char('.') + PartText(minor);
    else
        text += QLatin1Char('.') + QString::number(rest / 1000);
    const int patch = AVersion % 100;
    if (patch == 0)
        return text;
    // The patch follows the same rule: 50010 has patch 10 and falls through to the last line,
    // giving "5.0.1".
    if (patch < kTwoDigits || patch % kTwoDigits != 0)
        return text + QLatin1Char('.') + PartText(patch);
    return text + QLatin1Char('.') + QString::number(patch / kTwoDigits);
}

int qvMySqlVersionFromCatalog(int ACatalogVersion) {
    // 50721 splits into 5, 7 and 21 and comes out as 57021.
    return FromParts(ACatalogVersion / kMajorUnit, ACatalogVersion / 100 % 100,
                     ACatalogVersion % 100);
}
