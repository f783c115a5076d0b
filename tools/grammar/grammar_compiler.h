#pragma once

#include "grammar_emitter.h"
#include "grammar_fallback.h"

#include <string>
#include <vector>

struct TqvGrammarCompileRequest {
    std::string GrammarFile;
    std::string HeaderFile;
    std::string SourceFile;
    std::vector<std::string> MoreSourceFiles; // the source split over these, too
    std::string PredictionSourceFile;         // optional: the predictions beyond the next token
    std::string HeaderInclude; // how the generated source includes the generated header
    std::string DepFile;       // optional: a make-style list of the grammar files read
    // Optional, for a grammar that numbers its token kinds: the enumeration's header and
    // the header of the scanner's keyword table and symbol rows, which includes the first
    // beside the generated parser's header.
    std::string TokensHeaderFile;
    std::string TokenTablesFile;
    bool LineDirectives = true;
    bool WarningsAsErrors = false;
};

// What compiling a grammar tells besides the files it writes.
struct TqvGrammarCompileResult {
    // Places where the actions keep the parser from a single-pass build.
    std::vector<TqvGrammarDiagnostic> Warnings;
    // The same places in a grammar declared "twopass", for the report.
    std::vector<TqvGrammarDiagnostic> Notes;
    // Groups where a way held alone may go over to following all ways at once.
    std::vector<TqvGrammarFallback> Fallbacks;
};

// Reads, analyses and emits a grammar in memory.
TqvGrammarOutput CompileGrammarText(const std::string& text, const std::string& fileName,
                                    const TqvGrammarEmitOptions& options);

// The whole tool: reads the grammar file and its imports, writes the header and the
// source (each only when its text changed, so that nothing rebuilds needlessly) and
// the dependency file. Raises EqvGrammarError for a bad grammar, and for one with
// warnings when they count as errors (then nothing is written), and
// std::runtime_error when a file cannot be written.
TqvGrammarCompileResult CompileGrammar(const TqvGrammarCompileRequest& request);
