/*
 * Holds the behaviour that SQL dialects share: settings with change notification, extender
 * registration, scanner and parser creation, and answers read from the server profile. A dialect's
 * constructor runs after the base one and replaces defaults such as the profile and the
 * fields-query template. Setters that notify do so only when the effective value changes, and one
 * flag can hold the notifications back. Version detection stays on until a detection, or a result
 * taken from a background copy, switches it off.
 */
#include "core/sql/provider/syntax_provider.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QScopedValueRollback>

namespace {

// Argument 0 is the field list and argument 1 the object. The condition 0<>0 is never true, so the
// query yields columns but no rows.
const QString kDefaultFieldsQueryTemplate = QStringLiteral("select %0:s from %1:s a where 0<>0");

// Being noreturn, it lets the callers below end without returning a value.
[[noreturn]] void RaiseAbstractCall(const QString& AOperation) {
    throw EqvException(QStringLiteral("Abstract error: ") + AOperation);
}

} // namespace

TqvBaseSyntaxProvider::TqvBaseSyntaxProvider(QObject* AOwner)
    : QObject(AOwner) {
    SetQueryToLoadFieldsTemplateDefault(kDefaultFieldsQueryTemplate);
}

TqvBaseSyntaxProvider::~TqvBaseSyntaxProvider() {
    // Handlers run before this class's members are destroyed but after the dialect's own
    // destructor, so virtual calls on the provider reach the base versions.
    fOnDestroyEvent.Fire(this);
}

void TqvBaseSyntaxProvider::Assign(const TqvPersistent* Source) {
    const auto* source = dynamic_cast<const TqvBaseSyntaxProvider*>(Source);
    // A null source and one of another type both end here, and TqvPersistent decides what happens.
    if (source == nullptr) {
        TqvPersistent::Assign(Source);
        return;
    }
    // This setter and SetDetectServerVersion below may each notify; the two fields assigned
    // directly do not.
    SetIdentCaseSens(source->GetIdentCaseSens());
    fDenyIntoClause = source->fDenyIntoClause;
    SetDetectServerVersion(source->DetectServerVersion());
    fAppendLimitForFieldsQuery = source->fAppendLimitForFieldsQuery;
}

TqvLogHelper& TqvBaseSyntaxProvider::Log() {
    // Set on first use: inside the base constructor the dialect's class is not known yet.
    if (fLog.Context().isEmpty())
        fLog.SetContext(
            qvFormat(QStringLiteral("%s(%p)."), {QString::fromLatin1(metaObject()->className()),
                                                 static_cast<const void*>(this)}));
    return fLog;
}

void TqvBaseSyntaxProvider::SendNotifications() {
    if (!fPreventNotifications)
        fOnChangedEvent.Fire(this);
}

void TqvBaseSyntaxProvider::RegisterExtender(const TastClassInfo* ANodeClass,
                                             const TastClassInfo* AExtenderClass) {
    fItems.Register(ANodeClass, AExtenderClass);
    // Set only after Register succeeded: a duplicate throws above and leaves the flag as it was.
    fMayFindExtenders = true;
}

const TastClassInfo* TqvBaseSyntaxProvider::FindExtenderClass(const TastClassInfo* ANodeClass,
                                                              bool FromParent) const {
    return fItems.Find(ANodeClass, FromParent);
}

const TqvScannerClass& TqvBaseSyntaxProvider::GetScannerClass() const {
    RaiseAbstractCall(QStringLiteral("GetScannerClass"));
}

const TqvParserClass& TqvBaseSyntaxProvider::GetParserClass() const {
    RaiseAbstractCall(QStringLiteral("GetParserClass"));
}

QList<int> TqvBaseSyntaxProvider::GetStringTokenIds() const {
    RaiseAbstractCall(QStringLiteral("GetStringTokenIds"));
}

void TqvBaseSyntaxProvider::SetScannerParams(TqvBaseScanner* /*AScanner*/) {}

void TqvBaseSyntaxProvider::SetParserParams(TqvBaseParser* /*AParser*/) {}

std::unique_ptr<TqvBaseScanner> TqvBaseSyntaxProvider::CreateScanner() {
    // The dialect picks the class and then adjusts the instance through SetScannerParams, so code
    // that calls the factory directly misses those parameters.
    std::unique_ptr<TqvBaseScanner> scanner = GetScannerClass().Create();
    SetScannerParams(scanner.get());
    return scanner;
}

std::unique_ptr<TqvBaseParser> TqvBaseSyntaxProvider::CreateParser(TqvBaseScanner* AScanner,
                                                                   TqvBaseSQLContext* ASQLContext) {
    std::unique_ptr<TqvBaseParser> parser = GetParserClass().Create(AScanner, ASQLContext);
    SetParserParams(parser.get());
    return parser;
}

void TqvBaseSyntaxProvider::SetIdentCaseSens(TqvIdentCaseSensitivity Value) {
    if (fIdentCaseSens == Value)
        return;
    fIdentCaseSens = Value;
    SendNotifications();
}

bool TqvBaseSyntaxProvider::IsIdentifiersCaseSensitive() const {
    // Read through the virtual getter, so a dialect that overrides it changes this answer too.
    const TqvIdentCaseSensitivity rule = GetIdentCaseSens();
    return rule == icsSensitiveUpperCase || rule == icsSensitiveLowerCase;
}

bool TqvBaseSyntaxProvider::IsNonQuotedIdentifiersToUpperCase() const {
    return GetIdentCaseSens() == icsSensitiveUpperCase;
}

bool TqvBaseSyntaxProvider::IsValidIdentInternal(const QString& /*AIdent*/) const {
    return true;
}

void TqvBaseSyntaxProvider::GetComparisonOperators(QStringList* sl) const {
    QV_ASSERT(sl != nullptr);
    *sl = qvNamesOf(fProfile->Names.ComparisonOperators, ServerProfileVersion());
}

void TqvBaseSyntaxProvider::SetServerProfile(const TqvServerProfile& AProfile) {
    // Only the address is kept, so the profile must outlive the provider.
    fProfile = &AProfile;
    // Written directly rather than through the virtual setter, so setting a profile notifies
    // nobody.
    fIdentCaseSens = AProfile.IdentCase;
}

void TqvBaseSyntaxProvider::ConnectionChanged(TqvBaseMetadataProvider* /*MetadataProvider*/) {}

QString TqvBaseSyntaxProvider::ServerName() const {
    if (!fProfile->Name.empty())
        return qvProfileText(fProfile->Name);
    return QString::fromLatin1(metaObject()->className());
}

bool TqvBaseSyntaxProvider::DetectServerVersion() const {
    return CanDetectServerVersion() && fDetectServerVersion;
}

void TqvBaseSyntaxProvider::SetDetectServerVersion(bool Value) {
    // When the dialect cannot detect, both sides of the comparison are false: nothing is stored or
    // notified, and the stored value stays as it was.
    const bool effective = Value && CanDetectServerVersion();
    if (effective == DetectServerVersion())
        return;
    fDetectServerVersion = effective;
    SendNotifications();
}

void TqvBaseSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* /*AMetadataProvider*/,
                                                  QObject* /*AConnection*/) {
    SetDetectServerVersion(false);
}

bool TqvBaseSyntaxProvider::TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader) {
    // The loader must be of exactly this class, and detection must be on here and off there. If it
    // is off here as well, the version was already settled and stays.
    const bool detectedOnLoader = ALoader.metaObject() == metaObject() && DetectServerVersion() &&
                                  !ALoader.DetectServerVersion();
    if (!detectedOnLoader)
        return false;
    {
        // Setters called by TakeDetectedServerVersion would each notify. The rollback restores the
        // earlier flag at the end of the block, so the single notification below goes out unless
        // the caller had set the flag itself.
        const QScopedValueRollback<bool> quiet(fPreventNotifications, true);
        TakeDetectedServerVersion(ALoader);
    }
    SendNotifications();
    return true;
}

void TqvBaseSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& /*ADetector*/) {
    SetDetectServerVersion(false);
}

QString TqvBaseSyntaxProvider::QueryToLoadFieldsTemplate() const {
    // An empty user template means that none is set, so an empty query template cannot be chosen.
    return fQueryToLoadFieldsTemplate.isEmpty() ? fQueryToLoadFieldsTemplateDefault
                                                : fQueryToLoadFieldsTemplate;
}

void TqvBaseSyntaxProvider::SetQueryToLoadFieldsTemplate(const QString& Value) {
    if (Value == fQueryToLoadFieldsTemplate)
        return;
    // Storing the default as empty keeps this provider following it: if the dialect's default
    // changes later, the new one is answered.
    fQueryToLoadFieldsTemplate = Value == fQueryToLoadFieldsTemplateDefault ? QString() : Value;
}

void TqvBaseSyntaxProvider::SetQueryToLoadFieldsTemplateDefault(const QString& Value) {
    fQueryToLoadFieldsTemplateDefault = Value;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_syntax_provider.cpp"
