#pragma once

#include "grammar_model.h"

#include <string>
#include <vector>

// A numbered tokens block (TqvGrammarTokenEnum) is the one place a dialect's token kinds
// are spelled: qvgrammar checks it and writes from it the enumeration the scanner and the
// providers name kinds by, and the keyword table and symbol rows the scanner reads.

// The problems of a grammar's numbered tokens block: a number, a C++ name or a text
// given twice, a kind every scanner produces left out, a text its section cannot read.
std::vector<TqvGrammarDiagnostic> qvCheckTokenKinds(const TqvGrammar& grammar);

// The header with the enumeration of the block's named kinds.
std::string qvTokensHeaderText(const TqvGrammar& grammar);

// The header with the keyword table (TqvKeywordSpelling), the symbol rows (TqvShape) and
// the compile-time keyword lookup; it includes the enumeration as tokensInclude.
std::string qvTokenTablesText(const TqvGrammar& grammar, const std::string& tokensInclude);
