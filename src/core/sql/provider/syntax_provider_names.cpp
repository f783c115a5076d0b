// The parts of the syntax provider that work on syntax-tree tokens and names.

#include "core/sql/provider/syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

namespace {

// Replaces the list's content by one-part, case-insensitive identifiers.
void FillNames(TSQLQualifiedNamesList* ANames, const QStringList& ATexts) {
    QV_ASSERT(ANames != nullptr);
    // Clearing first means a reused list doesn't keep the names of an earlier call.
    ANames->Clear();
    for (const QString& text : ATexts)
        ANames->AddIdentifier(text, false);
}

} // namespace

// Folds only identifiers not marked case sensitive, to the case the dialect is sensitive in: Foo
// becomes FOO under icsSensitiveUpperCase and foo under icsSensitiveLowerCase. Under other
// settings, and for case-sensitive identifiers and other kinds of token, the text comes back as it
// stands; a null token gives an empty string.
QString TqvBaseSyntaxProvider::TokenToString(const TastToken* AToken) const {
    if (AToken == nullptr)
        return QString();
    const auto* identifier = dynamic_cast<const TastTokenIdentifier*>(AToken);
    if (identifier != nullptr && !identifier->CaseSensitive()) {
        if (GetIdentCaseSens() == icsSensitiveUpperCase)
            return AToken->Token().toUpper();
        if (GetIdentCaseSens() == icsSensitiveLowerCase)
            return AToken->Token().toLower();
    }
    return AToken->Token();
}

void TqvBaseSyntaxProvider::GetStarAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, qvNamesOf(fProfile->Names.StarAggregates, ServerProfileVersion()));
}

void TqvBaseSyntaxProvider::Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, qvNamesOf(fProfile->Names.OneParamAggregates, ServerProfileVersion()));
}

void TqvBaseSyntaxProvider::GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, qvNamesOf(fProfile->Names.PrefixedOneParamAggregates, ServerProfileVersion()));
}

// Appends to what the list already holds, where the getters built on FillNames replace it; a
// caller that wants only these names passes an empty list.
void TqvBaseSyntaxProvider::GetMultiParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    for (const QString& name :
         qvNamesOf(fProfile->Names.MultiParamAggregates, ServerProfileVersion()))
        Names->AddIdentifier(name, false);
}

void TqvBaseSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    // Filling with no names just checks and empties the list; the names then go in through
    // AddBuiltin instead of AddIdentifier.
    FillNames(Names, {});
    for (const QString& name : qvNamesOf(fProfile->Names.BuiltinFunctions, ServerProfileVersion()))
        Names->AddBuiltin(name);
}
