/*
 * Answers the universal dialect's questions about syntax by passing those that differ between
 * servers to a current server descriptor. The provider owns one descriptor per known server and
 * one for the unknown server, and keeps plain pointers into them for the preferred and the used
 * server. Changing the used server goes through MakeCurrent, which also refreshes the stored
 * quotes, while the other server answers are read from the descriptor at each call. Scanner,
 * parser, string tokens and function names do not depend on the server.
 */
#include "dialects/universal/universal_syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_profile.h"
#include "dialects/universal/universal_scanner.h"
#include "platform/runtime/exceptions.h"

TqvUniversalSyntaxProvider::TqvUniversalSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fBuiltinFunctionNames(
          qvNamesOf(qvUniversalProfile().Names.BuiltinFunctions, kqvNewestVersion))
    , fServerDescriptors(qvMakeServerDescriptors()) {
    SetServerProfile(qvUniversalProfile());
    // The list must not be empty here. Its first entry is SQL Server, which thus becomes both the
    // preferred and the used server of a new provider.
    fPreferredDescriptor = fServerDescriptors.front().get();
    // Kept apart from the list because qvMakeServerDescriptors leaves ustUnknown out; the lookup
    // by type therefore has to check this one as well.
    fDefaultDescriptor = std::make_unique<TqvUnknownServerDescriptor>();
    // Needed before any getter runs, since those reach the server through fServerDescriptor
    // without a null test.
    MakeCurrent(fPreferredDescriptor);
}

TqvUniversalSyntaxProvider::~TqvUniversalSyntaxProvider() = default;

void TqvUniversalSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // A source of another class gives a null cast, and then only the base class's part is copied.
    if (const auto* source = dynamic_cast<const TqvUniversalSyntaxProvider*>(Source)) {
        SetAutoDetectServer(source->AutoDetectServer());
        // Servers are copied by type, not by pointer: the descriptors belong to the source
        // provider, and each setter finds this provider's own one.
        SetPreferredServer(source->PreferredServer());
        SetUsedServer(source->UsedServer());
    }
}

// ---- properties ----

void TqvUniversalSyntaxProvider::SetBuiltinFunctionNames(const QStringList& Value) {
    // Skips the copy when the caller hands back a reference to this very list.
    if (&Value != &fBuiltinFunctionNames)
        fBuiltinFunctionNames = Value;
}

TqvUniversalSyntaxServerType TqvUniversalSyntaxProvider::PreferredServer() const {
    return fPreferredDescriptor->ServerType();
}

void TqvUniversalSyntaxProvider::SetPreferredServer(TqvUniversalSyntaxServerType Value) {
    // Changes the preference only; the used server and its quotes stay as they are. An unknown
    // type throws in the lookup, before the pointer is assigned.
    if (Value != PreferredServer())
        fPreferredDescriptor = FindServerDescriptorByServerType(Value);
}

TqvUniversalSyntaxServerType TqvUniversalSyntaxProvider::UsedServer() const {
    return fServerDescriptor->ServerType();
}

void TqvUniversalSyntaxProvider::SetUsedServer(TqvUniversalSyntaxServerType Value) {
    // The lookup runs before MakeCurrent, so when it throws, the old descriptor and its quotes
    // remain in force together.
    if (Value != UsedServer())
        MakeCurrent(FindServerDescriptorByServerType(Value));
}

// The quotes are the descriptor's constants, kept at hand: identifiers ask for them at
// every write.
void TqvUniversalSyntaxProvider::MakeCurrent(TqvServerDescriptor* ADescriptor) {
    // The pointer and both quotes have to change together, or names would be written with the
    // previous server's quotes. After a switch to ustSQLite, for instance, both hold the double
    // quote from that descriptor's own answers.
    fServerDescriptor = ADescriptor;
    fQuoteBegin = ADescriptor->GetQuoteBegin();
    fQuoteEnd = ADescriptor->GetQuoteEnd();
}

// The pointer returned stays owned by this provider and is never null: a type that no descriptor
// has ends in the exception, so callers use the result unchecked.
TqvServerDescriptor* TqvUniversalSyntaxProvider::FindServerDescriptorByServerType(
    TqvUniversalSyntaxServerType AType) const {
    if (fDefaultDescriptor->ServerType() == AType)
        return fDefaultDescriptor.get();
    for (const std::unique_ptr<TqvServerDescriptor>& descriptor : fServerDescriptors)
        if (descriptor->ServerType() == AType)
            return descriptor.get();
    throw EqvException(QStringLiteral(
        "TqvUniversalSyntaxProvider.FindServerDescriptorByServerType: unknown server type"));
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvUniversalSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<UNIVERSALScanner>();
}

const TqvParserClass& TqvUniversalSyntaxProvider::GetParserClass() const {
    return qvParserClass<UNIVERSALParser>();
}

QList<int> TqvUniversalSyntaxProvider::GetStringTokenIds() const {
    return {ukString};
}

void TqvUniversalSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    // Emptied first, so that repeated calls with one list do not pile up duplicates.
    Names->Clear();
    for (const QString& name : fBuiltinFunctionNames)
        Names->AddBuiltin(name);
}

bool TqvUniversalSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    // The list holds "national chararacter" as the dialect has always spelt it, so
    // "national character" is not among these names.
    static const QStringList kVariableSize{QStringLiteral("char"),
                                           QStringLiteral("character"),
                                           QStringLiteral("nchar"),
                                           QStringLiteral("national char"),
                                           QStringLiteral("national chararacter"),
                                           QStringLiteral("varchar"),
                                           QStringLiteral("char varying"),
                                           QStringLiteral("character varying"),
                                           QStringLiteral("nvarchar"),
                                           QStringLiteral("national char varying"),
                                           QStringLiteral("national character varying"),
                                           QStringLiteral("binary"),
                                           QStringLiteral("varbinary")};
    // The whole name is compared, ignoring letter case: "VarChar" answers false, while "integer",
    // like any other name outside the list, answers true.
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

// ---- answers of the current server descriptor ----

TqvIdentCaseSensitivity TqvUniversalSyntaxProvider::GetIdentCaseSens() const {
    // Read from the descriptor at each call; only the quotes are stored in the provider.
    return fServerDescriptor->GetIdentCaseSens();
}

QString TqvUniversalSyntaxProvider::GetQuoteBegin() const {
    return fQuoteBegin;
}

QString TqvUniversalSyntaxProvider::GetQuoteEnd() const {
    return fQuoteEnd;
}

bool TqvUniversalSyntaxProvider::IsForceBinaryANSIJoins() const {
    return fServerDescriptor->IsForceBinaryANSIJoins();
}

bool TqvUniversalSyntaxProvider::IsSupportCrossJoin() const {
    return fServerDescriptor->IsSupportCrossJoin();
}

bool TqvUniversalSyntaxProvider::IsUniversalExpressions() const {
    return fServerDescriptor->IsUniversalExpressions();
}

bool TqvUniversalSyntaxProvider::IsSupportDatabases() const {
    // Must not be stored the way the quotes are: the descriptor's support field can change while
    // it stays current, for example when the unknown server's descriptor examines loaded objects.
    return fServerDescriptor->IsSupportDatabases();
}

bool TqvUniversalSyntaxProvider::IsSupportSchemas() const {
    // True only if the profile offers schemas and the descriptor's field is set as well.
    return fServerDescriptor->IsSupportSchemas();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_universal_syntax_provider.cpp"
