/*
 * Joins the Sybase scanner, parser, profile and SELECT extender into one syntax provider. The
 * server family, ASA or ASE, is its main state: it is set by hand, copied, or detected through a
 * connection, and each way ends in SetServerVersion. The family then decides the version number
 * given to the parser and the case rule for names.
 */
#include "dialects/sybase/sybase_syntax_provider.h"

#include "core/metadata/catalog/catalog_sybase.h"
#include "core/metadata/metadata_provider.h"
#include "dialects/sybase/sybase_nodes.h"
#include "dialects/sybase/sybase_parser.h"
#include "dialects/sybase/sybase_profile.h"
#include "dialects/sybase/sybase_scanner.h"
#include "dialects/sybase/sybase_tokens.h"

namespace {

using V = TqvSybaseServerVersions;

} // namespace

// Looks the family up in the profile's version rows: ASA gives 100 and ASE gives 0.
int qvSybaseParserVersion(TqvQBServerVersionSybase AVersion) {
    return qvSybaseProfile().Versions.MajorOfSetting(AVersion);
}

TqvSybaseSyntaxProvider::TqvSybaseSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fDefaultSchema(QStringLiteral("dbo")) {
    SetServerProfile(qvSybaseProfile());
    // From here on a single SELECT gets the extender in which the parser stores the row limit.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TSybaseSubQuerySelectExpressionExtender::StaticClassInfo());
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select top 1 {0} from {1} a"));
}

void TqvSybaseSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // A source of another dialect passes on only what the base class copies; the family stays as
    // it is.
    if (const auto* source = dynamic_cast<const TqvSybaseSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

// ---- server family ----

void TqvSybaseSyntaxProvider::SetServerVersion(TqvQBServerVersionSybase Value) {
    // Setting the same family again sends no notifications.
    if (Value == fServerVersion)
        return;
    fServerVersion = Value;
    SendNotifications();
}

void TqvSybaseSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    // Without a provider that can run SQL the family can't be probed, so the present setting is
    // kept.
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return;
    SetServerVersion(IsSybaseAnywhereServer(AMetadataProvider, AConnection) ? V::svSybaseASA
                                                                            : V::svSybaseASE);
}

void TqvSybaseSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    // The cast is unchecked: the detector has to be a Sybase provider too.
    SetServerVersion(static_cast<const TqvSybaseSyntaxProvider&>(ADetector).ServerVersion());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvSybaseSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SybaseScanner>();
}

const TqvParserClass& TqvSybaseSyntaxProvider::GetParserClass() const {
    return qvParserClass<SybaseParser>();
}

void TqvSybaseSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // Set for each parser, so one prepared before a change of family keeps the old number.
    AParser->ServerVersion = qvSybaseParserVersion(fServerVersion);
}

QList<int> TqvSybaseSyntaxProvider::GetStringTokenIds() const {
    return {sybasekString};
}

TqvIdentCaseSensitivity TqvSybaseSyntaxProvider::GetIdentCaseSens() const {
    // Overrides the profile's single value, as only ASE treats names as case-sensitive.
    return fServerVersion == V::svSybaseASE ? icsSensitiveUpperCase : icsNonSensitive;
}

bool TqvSybaseSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kSizedTypes{QStringLiteral("char"),    QStringLiteral("nchar"),
                                         QStringLiteral("varchar"), QStringLiteral("nvarchar"),
                                         QStringLiteral("binary"),  QStringLiteral("varbinary")};
    // The list holds the types that take a length, hence the negation: "VarChar" gives false,
    // "int" true. The whole text is compared, so pass the bare type name without a length.
    return !kSizedTypes.contains(ATypeName, Qt::CaseInsensitive);
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_sybase_syntax_provider.cpp"
