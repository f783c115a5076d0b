/*
 * Compares qualified names as flat token lists, with the context deciding when two tokens are
 * equal.
 */
#include "core/sql/ast/name_tokens.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

TqvNameTokens qvNameTokens(const TSQLQualifiedName* AName) {
    TqvNameTokens tokens;
    if (AName)
        AName->GetAllTokensToCompare(tokens);
    return tokens;
}

bool qvNameTokensLead(TqvBaseSQLContext* AContext, const TqvNameTokens& ALead,
                      const TqvNameTokens& AList) {
    // Also keeps the index into AList in range below. An empty ALead, such as that of a null name,
    // leads any list.
    if (ALead.size() > AList.size())
        return false;
    for (std::size_t i = 0; i < ALead.size(); ++i)
        if (AContext->CompareTokens(ALead[i], AList[i]) != 0)
            return false;
    return true;
}
