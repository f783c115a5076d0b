#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A place in a grammar file, for messages. Line and column count from 1; 0 means not
// known (a whole file, or a whole line).
struct TqvGrammarPos {
    std::string File;
    int Line = 0;
    int Column = 0;

    // "file:line:column", leaving out what is not known.
    std::string Text() const;
};

enum class TqvGrammarSeverity { Error, Warning, Note };

// One problem found in a grammar, written "file:line:column: error: message" (or
// "warning:", "note:"), as compilers write theirs, so that editors can go to the place.
struct TqvGrammarDiagnostic {
    TqvGrammarPos Pos;
    std::string Message;
    TqvGrammarSeverity Severity = TqvGrammarSeverity::Error;

    std::string Text() const;
};

// Raised for a grammar that cannot be compiled. Carries every problem found;
// what() lists them one a line.
class EqvGrammarError : public std::runtime_error {
public:
    explicit EqvGrammarError(std::vector<TqvGrammarDiagnostic> diagnostics);
    EqvGrammarError(const TqvGrammarPos& pos, const std::string& message);

    const std::vector<TqvGrammarDiagnostic>& Diagnostics() const { return fDiagnostics; }

private:
    std::vector<TqvGrammarDiagnostic> fDiagnostics;
};
