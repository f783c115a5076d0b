#pragma once

#include "grammar_model.h"

#include <string>
#include <vector>

struct TqvGrammarEmitOptions {
    std::string HeaderInclude; // how the generated source includes the generated header
    std::string HeaderFile;    // paths named by #line directives; empty: no #line at all
    std::string SourceFile;
    // One name per further source file: the rules' operations are spread over the source
    // and these (the names, too, are only for #line directives), so that one grammar's
    // parser compiles in parallel.
    std::vector<std::string> MoreSourceFiles;
    // The groups' predictions beyond the next token in a source of their own (see
    // TqvOperationShare), so that it can compile with other settings; its name is only
    // for #line directives.
    bool PredictionsApart = false;
    std::string PredictionSourceFile;
};

struct TqvGrammarOutput {
    std::string Header;
    std::string Source;                   // the entry operations and the first rules'
    std::vector<std::string> MoreSources; // the other rules', in grammar order
    std::string PredictionSource;         // where asked for: every rule's predictions
};

// Writes the parser class of an analysed grammar: per rule the build operation R, per
// group its paths and decision, the entry operations, the lookahead as tables that the
// base parser's runner walks (TqvLookaheadTables), and the kind sets as TqvKindSet
// constants. Split into several sources, each holds whole rules, the next in grammar
// order, of about the same size, and defines the constants its own operations test
// against; the first holds the entries and the tables.
class TqvGrammarEmitter {
public:
    static TqvGrammarOutput Emit(const TqvGrammar& grammar, const TqvGrammarEmitOptions& options);
};
