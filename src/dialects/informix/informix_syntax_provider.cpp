/*
 * Ties the Informix parts together behind the general provider interface: profile, extenders,
 * scanner, parser and literals. Two settings, the server version and the double-quote mode, steer
 * the rest. Detection or a caller sets them through setters that notify on a change, and the
 * parser parameters, string tokens and quotes are then worked out from them at each call.
 */
#include "dialects/informix/informix_syntax_provider.h"

#include "core/metadata/catalog/catalog_informix.h"
#include "core/metadata/metadata_provider.h"
#include "dialects/informix/informix_nodes_extenders.h"
#include "dialects/informix/informix_parser.h"
#include "dialects/informix/informix_profile.h"
#include "dialects/informix/informix_scanner.h"
#include "dialects/informix/informix_tokens.h"

#include <QDateTime>
#include <QLocale>

namespace {

using V = TqvInformixVersions;

// The major version that belongs to the first enumerator, whose value is 0.
constexpr int kFirstMajor = 8;

// The type names whose fields show a size.
const QStringList& SizedTypes() {
    // Names are compared whole, so an entry must be the bare type name without a size.
    static const QStringList types{QStringLiteral("char"),
                                   QStringLiteral("character"),
                                   QStringLiteral("nchar"),
                                   QStringLiteral("national char"),
                                   QStringLiteral("national character"),
                                   QStringLiteral("nvarchar"),
                                   QStringLiteral("varchar"),
                                   QStringLiteral("char varying"),
                                   QStringLiteral("character varying")};
    return types;
}

} // namespace

// Relies on the enumerators being consecutive: svInformixDS8 is 0 and gives 8, svInformixDS11 is 3
// and gives 11. An enumerator put between them would shift the later results.
int qvInformixMajorOf(TqvInformixVersion AVersion) {
    return int(AVersion) + kFirstMajor;
}

// Undoes qvInformixMajorOf for 8 to 11. A newer server is treated as the newest known, so 12 gives
// svInformixDS11 and the parser is told 11.
TqvInformixVersion qvInformixVersionOfMajor(int AMajor) {
    switch (AMajor) {
    case 8:
        return V::svInformixDS8;
    case 9:
        return V::svInformixDS9;
    case 10:
        return V::svInformixDS10;
    default:
        return V::svInformixDS11;
    }
}

TqvInformixSyntaxProvider::TqvInformixSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvInformixProfile());
    for (const auto& [node, extender] : qvInformixExtenders())
        RegisterExtender(node, extender);
}

// A source of another provider class passes on only what the base class copies.
void TqvInformixSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    if (const auto* source = dynamic_cast<const TqvInformixSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

// ---- version and double-quote mode ----

void TqvInformixSyntaxProvider::SetServerVersion(TqvInformixVersion AValue) {
    if (AValue == fServerVersion)
        return;
    // The value is stored before the notification, so that listeners reading it back see the new
    // one.
    fServerVersion = AValue;
    SendNotifications();
}

void TqvInformixSyntaxProvider::SetSupportQuotedIdentifiers(bool AValue) {
    if (AValue == fSupportQuotedIdentifiers)
        return;
    fSupportQuotedIdentifiers = AValue;
    SendNotifications();
}

void TqvInformixSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                      QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    // Leaves before either setting is touched. The test also guards the quote detection below,
    // which raises where SQL cannot be run.
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return;
    SetServerVersion(
        qvInformixVersionOfMajor(GetInformixMajorVersion(AMetadataProvider, AConnection)));
    DoDetectSupportQuotedIdentifiers(AMetadataProvider, AConnection);
}

void TqvInformixSyntaxProvider::DoDetectSupportQuotedIdentifiers(
    TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    SetSupportQuotedIdentifiers(
        CalcInformixSupportQuotedIdentifiers(AMetadataProvider, AConnection));
}

// Takes over both settings, unlike Assign, because the detector has asked the server about the
// quote mode as well. The static cast requires the detector to be an Informix provider.
void TqvInformixSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    const auto& detector = static_cast<const TqvInformixSyntaxProvider&>(ADetector);
    SetServerVersion(detector.ServerVersion());
    SetSupportQuotedIdentifiers(detector.SupportQuotedIdentifiers());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvInformixSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<INFORMIXScanner>();
}

const TqvParserClass& TqvInformixSyntaxProvider::GetParserClass() const {
    return qvParserClass<INFORMIXParser>();
}

void TqvInformixSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // The parser compares major numbers, not enumerators, so svInformixDS10 is passed as 10.
    AParser->ServerVersion = qvInformixMajorOf(fServerVersion);
    AParser->DoubleQuotedIdentifiers = fSupportQuotedIdentifiers;
}

QList<int> TqvInformixSyntaxProvider::GetStringTokenIds() const {
    if (fSupportQuotedIdentifiers)
        return {informixkString};
    return {informixkString, informixkQuotedIdentifier};
}

// While the server reads double-quoted text as strings, a quoted name would turn into a string
// value, so both quote marks are empty.
QString TqvInformixSyntaxProvider::GetQuoteBegin() const {
    return fSupportQuotedIdentifiers ? TqvBaseSyntaxProvider::GetQuoteBegin() : QString();
}

QString TqvInformixSyntaxProvider::GetQuoteEnd() const {
    return fSupportQuotedIdentifiers ? TqvBaseSyntaxProvider::GetQuoteEnd() : QString();
}

// "VARCHAR" is found whatever its case and gives false; "integer" is not in the list and gives
// true.
bool TqvInformixSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    return !SizedTypes().contains(ATypeName, Qt::CaseInsensitive);
}

// ---- date and time literals ----

QString TqvInformixSyntaxProvider::GetTimeString(const QDateTime& ATime) const {
    // 14:05:09 becomes cast('14:05:09' as datetime hour to second).
    return DateTimeCast(ATime, QStringLiteral("hh:mm:ss"), QStringLiteral("hour"));
}

QString TqvInformixSyntaxProvider::GetDateTimeString(const QDateTime& ADateTime) const {
    // Only exact midnight is written as a plain date. Half a second past it is not equal, so it
    // goes through the cast, where the format leaves the fraction out.
    if (ADateTime.time() == QTime(0, 0))
        return GetDateString(ADateTime);
    return DateTimeCast(ADateTime, QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("year"));
}

// AFirstField must name the first field AFormat writes: year for a full date and time, hour for a
// time. The C locale keeps the digits the same whatever the user's settings.
QString TqvInformixSyntaxProvider::DateTimeCast(const QDateTime& AValue, const QString& AFormat,
                                                const QString& AFirstField) const {
    return QStringLiteral("cast(") + QuoteDateLiteral(QLocale::c().toString(AValue, AFormat)) +
           QStringLiteral(" as datetime ") + AFirstField + QStringLiteral(" to second)");
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_informix_syntax_provider.cpp"
