// The helpers that the Access grammar's actions call.

#include "dialects/msaccess/msaccess_parser.h"

#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/msaccess/msaccess_token_tables.h"

#include <algorithm>
#include <array>

// INTO is refused only when a provider is present and denies it. A parser with no context, or a
// context with no provider, accepts the clause.
bool ACCESSParser::IntoAllowed() const {
    const TqvBaseSyntaxProvider* provider = fSQLContext ? fSQLContext->SyntaxProvider() : nullptr;
    return provider == nullptr || !provider->DenyIntoClause();
}

// Turns the text of a keyword token into an identifier node, so that a word the scanner reported
// as a keyword can still serve as a name.
std::unique_ptr<TastTokenIdentifier> ACCESSParser::KeywordName(const TqvToken& AToken) const {
    return TastTokenIdentifier::Create(fSQLContext, AToken.val, false);
}

// The token's kind, not AText, decides how the name is stored, while AText is what gets stored. A
// token of kind "first" adds its text as a keyword, and one outside the six listed kinds, such as
// "abs", adds it as a built-in name.
std::unique_ptr<TSQLQualifiedName> ACCESSParser::BuiltInName(const TqvToken& AToken,
                                                             const QString& AText) const {
    // The words that are also the statement's own keywords.
    static constexpr std::array kKeywordNamed = {
        msaccesskKeyword("all"),   msaccesskKeyword("bnot"), msaccesskKeyword("distinct"),
        msaccesskKeyword("first"), msaccesskKeyword("last"), msaccesskKeyword("not")};
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(fSQLContext);
    if (std::find(kKeywordNamed.begin(), kKeywordNamed.end(), AToken.kind) != kKeywordNamed.end())
        name->AddKeyword(AText);
    else
        name->AddBuiltin(AText);
    return name;
}

// Builds a call whose single argument is a sub-query: the identifier becomes a one-part qualified
// name, the statement is wrapped in a select expression, and that becomes the only item of the
// parameter list. Going through FunctionCall gives it the same aggregate handling as an ordinary
// call; DISTINCT is passed as false.
std::unique_ptr<TSQLExpressionItem>
ACCESSParser::SubQueryCall(std::unique_ptr<TastTokenIdentifier> AName,
                           std::unique_ptr<TSQLSubSelectStatement> ASubQuery) {
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(fSQLContext);
    name->AddName(std::move(AName));
    std::unique_ptr<TSQLExpressionSelect> select = TSQLExpressionSelect::Create(fSQLContext);
    select->SetSubQuery(std::move(ASubQuery));
    std::unique_ptr<TSQLExpressionsList> params = TSQLExpressionsList::Create(fSQLContext);
    params->Add(std::move(select));
    return FunctionCall(std::move(name), false, std::move(params));
}

std::unique_ptr<TSQLExpressionItem>
ACCESSParser::FunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                           std::unique_ptr<TSQLExpressionsList> AParams) {
    std::unique_ptr<TSQLExpressionItem> call =
        NewFunctionCall(std::move(AName), ADistinct, std::move(AParams));
    // AName has been moved into the call by now, so the name is reached through the finished node.
    // Only a call that came out as an aggregate has its name normalized; other calls are returned
    // as built.
    if (auto* aggregate = qvAstCast<TSQLExpressionAggregate>(call.get()))
        NormalizeAggregateName(aggregate->Name());
    return call;
}
