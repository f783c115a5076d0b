// The parts of the syntax provider that work on syntax-tree tokens and names.

#include "core/sql/provider/syntax_provider.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

#include <initializer_list>

namespace {

// Replaces the list's content by one-part, case-insensitive identifiers.
void FillNames(TSQLQualifiedNamesList* ANames, std::initializer_list<const char*> ATexts) {
    QV_ASSERT(ANames != nullptr);
    ANames->Clear();
    for (const char* text : ATexts)
        ANames->AddIdentifier(QString::fromLatin1(text), false);
}

} // namespace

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
    FillNames(Names, {"Count"});
}

void TqvBaseSyntaxProvider::Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {});
}

void TqvBaseSyntaxProvider::GetPrefixed1ParamAggregateNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {"Avg", "Count", "Max", "Min", "Sum"});
}

void TqvBaseSyntaxProvider::GetMultiParamAggregateNames(TSQLQualifiedNamesList* /*Names*/) const {
    // The base dialect has none, and leaves the list as it is.
}

void TqvBaseSyntaxProvider::GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const {
    FillNames(Names, {});
}
