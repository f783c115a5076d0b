#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A place in a grammar file, for messages.
struct TqvGrammarPos {
    std::string File;
    int Line = 0;
};

// One problem found in a grammar, written "file:line: message".
struct TqvGrammarDiagnostic {
    TqvGrammarPos Pos;
    std::string Message;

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
