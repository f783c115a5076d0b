#pragma once

#include <vector>

class TastToken;
class TqvBaseSQLContext;
class TSQLQualifiedName;

// The tokens a name is compared by, its link's first (GetAllTokensToCompare); none for
// a null name.
using TqvNameTokens = std::vector<TastToken*>;
TqvNameTokens qvNameTokens(const TSQLQualifiedName* AName);

// True when ALead has no more tokens than AList and each equals the token of AList in
// its place by the context's comparison.
bool qvNameTokensLead(TqvBaseSQLContext* AContext, const TqvNameTokens& ALead,
                      const TqvNameTokens& AList);
