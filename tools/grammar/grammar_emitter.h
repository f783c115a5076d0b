#pragma once

#include "grammar_model.h"

#include <string>

struct TqvGrammarEmitOptions {
    std::string HeaderInclude; // how the generated source includes the generated header
    std::string HeaderFile;    // paths named by #line directives; empty: no #line at all
    std::string SourceFile;
};

struct TqvGrammarOutput {
    std::string Header;
    std::string Source;
};

// Writes the parser class of an analysed grammar: per rule the lookahead operation
// RWayCalc and the build operation R, one private lookahead method per group, the
// entry operations, and the kind sets as TqvKindSet constants.
class TqvGrammarEmitter {
public:
    static TqvGrammarOutput Emit(const TqvGrammar& grammar, const TqvGrammarEmitOptions& options);
};
