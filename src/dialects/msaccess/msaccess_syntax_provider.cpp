/*
 * Adapts the shared syntax provider to Access and keeps the settings that vary per instance, above
 * all the JET version. The constructor installs the fixed profile and the TOP and INTO extender;
 * afterwards SetParserParams passes the chosen version to each parser it is given. Changes of the
 * version or of the join-bracket setting go through setters that send notifications.
 */
#include "dialects/msaccess/msaccess_syntax_provider.h"

#include "core/foundation/unit_search.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/msaccess/msaccess_nodes.h"
#include "dialects/msaccess/msaccess_parser.h"
#include "dialects/msaccess/msaccess_profile.h"
#include "dialects/msaccess/msaccess_scanner.h"
#include "dialects/msaccess/msaccess_tokens.h"

namespace {

// One row is enough to know an object's fields.
const QString kFieldsQueryTemplate = QStringLiteral("select top 1 {0} from {1} a");

} // namespace

TqvMSAccessSyntaxProvider::TqvMSAccessSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvMSAccessProfile());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TAccessSubQuerySelectExpressionExtender::StaticClassInfo());
    // The template has two slots, {0} in the select list and {1} for the source, which gets the
    // alias "a".
    SetQueryToLoadFieldsTemplateDefault(kFieldsQueryTemplate);
}

void TqvMSAccessSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // The cast gives null for a null Source or a provider of another dialect, and then nothing
    // beyond the base class's own Assign is done.
    if (const auto* source = dynamic_cast<const TqvMSAccessSyntaxProvider*>(Source)) {
        SetServerVersion(source->ServerVersion());
        fLoadQueriesWithParameters = source->fLoadQueriesWithParameters;
        fLoadLinkedTables = source->fLoadLinkedTables;
    }
}

// ---- settings ----

void TqvMSAccessSyntaxProvider::SetServerVersion(TqvQBServerVersionMSAccess Value) {
    fServerVersion = Value;
    SendNotifications();
}

void TqvMSAccessSyntaxProvider::SetBracketsInComplexJoinMandatory(bool Value) {
    // Setting the value it already has returns early, so listeners are notified only of a real
    // change.
    if (Value == fBracketsInComplexJoinMandatory)
        return;
    fBracketsInComplexJoinMandatory = Value;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvMSAccessSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<ACCESSScanner>();
}

const TqvParserClass& TqvMSAccessSyntaxProvider::GetParserClass() const {
    return qvParserClass<ACCESSParser>();
}

void TqvMSAccessSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // The grammar compares JET numbers, not enumerators, so the setting is translated through the
    // profile's version rows: the default svMSJET4 reaches the parser as 4.
    AParser->ServerVersion = ServerProfile().Versions.MajorOfSetting(fServerVersion);
}

QList<int> TqvMSAccessSyntaxProvider::GetStringTokenIds() const {
    return {msaccesskString};
}

// Asked of every name read or written.
bool TqvMSAccessSyntaxProvider::IsValidIdentInternal(const QString& AIdent) const {
    const QStringView text(AIdent);
    // A leading "[" is taken as already quoted and is tested first, so "[my_table]" passes
    // although it holds an underscore. "my_table" fails and "Orders" passes, as does an empty
    // name.
    return text.startsWith(u'[') || !qvHoldsUnit(text, u'_');
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_msaccess_syntax_provider.cpp"
