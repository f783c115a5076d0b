#pragma once

#include "grammar_emitter.h"

#include <string>

struct TqvGrammarCompileRequest {
    std::string GrammarFile;
    std::string HeaderFile;
    std::string SourceFile;
    std::string HeaderInclude; // how the generated source includes the generated header
    std::string DepFile;       // optional: a make-style list of the grammar files read
    bool LineDirectives = true;
};

// Reads, analyses and emits a grammar in memory.
TqvGrammarOutput CompileGrammarText(const std::string& text, const std::string& fileName,
                                    const TqvGrammarEmitOptions& options);

// The whole tool: reads the grammar file and its imports, writes the header and the
// source (each only when its text changed, so that nothing rebuilds needlessly) and
// the dependency file. Raises EqvGrammarError for a bad grammar and
// std::runtime_error when a file cannot be written.
void CompileGrammar(const TqvGrammarCompileRequest& request);
