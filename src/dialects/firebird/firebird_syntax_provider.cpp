/*
 * Connects the Firebird scanner, parser, profile and extenders to the base provider. The
 * constructor registers the profile and the extenders once, and the overrides answer the base's
 * questions about classes, tokens and types. The state this class adds is the server version:
 * SetServerVersion stores it and notifies, Assign takes it over from another Firebird provider,
 * and SetParserParams turns it into the number the parser works with.
 */
#include "dialects/firebird/firebird_syntax_provider.h"

#include "dialects/firebird/firebird_nodes_extenders.h"
#include "dialects/firebird/firebird_parser.h"
#include "dialects/firebird/firebird_profile.h"
#include "dialects/firebird/firebird_scanner.h"
#include "dialects/firebird/firebird_tokens.h"

#include <QStringList>

#include <iterator>

namespace {

// The parser's version for each setting, in the order of the enumeration.
constexpr int kParserVersions[] = {10, 15, 20, 25, 30};
constexpr int kDefaultParserVersion = 20;

} // namespace

// The enumeration value is the index into kParserVersions, so a new version needs its number at
// the same position. svFirebird2_5 has the value 3 and gives 25; a value of 5 is past the end and
// gives 20.
int qvFirebirdParserVersionOf(TqvFirebirdVersion AVersion) {
    const auto index = std::size_t(AVersion);
    return index < std::size(kParserVersions) ? kParserVersions[index] : kDefaultParserVersion;
}

TqvFirebirdSyntaxProvider::TqvFirebirdSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvFirebirdProfile());
    // The row-limit methods reach FIRST, SKIP and ROWS through these extenders, so without the
    // bindings they would find no clauses to read or set.
    for (const auto& [node, extender] : qvFirebirdExtenders())
        RegisterExtender(node, extender);
    // One row is enough, as the query is there for its columns: {0} takes the field list and {1}
    // the table, which gets the alias a.
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select first 1 {0} from {1} a"));
}

void TqvFirebirdSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // The cast gives null for a null source or a provider of another dialect; the version then
    // stays as it is. Going through the setter means a changed version is also announced.
    if (const auto* source = dynamic_cast<const TqvFirebirdSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

// ---- version ----

void TqvFirebirdSyntaxProvider::SetServerVersion(TqvFirebirdVersion AValue) {
    if (AValue == fServerVersion)
        return;
    // Stored before the notification, so that a user who reads ServerVersion() in response gets
    // the new value.
    fServerVersion = AValue;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvFirebirdSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<FBScanner>();
}

const TqvParserClass& TqvFirebirdSyntaxProvider::GetParserClass() const {
    return qvParserClass<FBParser>();
}

void TqvFirebirdSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // Set after the base's parameters, so that the base cannot overwrite it. The default
    // svFirebird3 gives 30.
    AParser->ServerVersion = qvFirebirdParserVersionOf(fServerVersion);
}

// Text in double quotes is a name in this dialect, so firebirdkQuotedIdentifier is not among the
// kinds.
QList<int> TqvFirebirdSyntaxProvider::GetStringTokenIds() const {
    return {firebirdkString, firebirdkHexString};
}

// ---- types ----

bool TqvFirebirdSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    // The list names the types that do take a size, and the answer is its negation: "VARCHAR"
    // gives false, "integer" gives true. Letter case does not matter, but the whole name must
    // match, so ATypeName has to come without its size.
    static const QStringList sizedTypes = {QStringLiteral("char"),
                                           QStringLiteral("character"),
                                           QStringLiteral("nchar"),
                                           QStringLiteral("national char"),
                                           QStringLiteral("national character"),
                                           QStringLiteral("varchar"),
                                           QStringLiteral("char varying"),
                                           QStringLiteral("character varying")};
    return !sizedTypes.contains(ATypeName, Qt::CaseInsensitive);
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_firebird_syntax_provider.cpp"
