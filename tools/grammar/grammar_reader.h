#pragma once

#include "grammar_model.h"

#include <string>

// Reads grammar files into a TqvGrammar (syntax only; names are resolved and sets
// computed by TqvGrammarAnalysis). Raises EqvGrammarError at the first malformed
// construct, with the file and line.
class TqvGrammarReader {
public:
    // Reads the file and every file it imports (paths relative to the importing file).
    static TqvGrammar ReadFile(const std::string& path);
    // Reads grammar text as if it were the file fileName.
    static TqvGrammar ReadText(const std::string& text, const std::string& fileName);
};
