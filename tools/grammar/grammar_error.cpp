/*
 * Turns positions and diagnostics into text. An error joins its diagnostics into what() once, at
 * construction, so the list must be complete by then.
 */
#include "grammar_error.h"

std::string TqvGrammarPos::Text() const {
    std::string text = File;
    if (Line > 0) {
        text += ':' + std::to_string(Line);
        if (Column > 0)
            text += ':' + std::to_string(Column);
    }
    return text;
}

std::string TqvGrammarDiagnostic::Text() const {
    const char* severity = "error";
    if (Severity == TqvGrammarSeverity::Warning)
        severity = "warning";
    else if (Severity == TqvGrammarSeverity::Note)
        severity = "note";
    return Pos.Text() + ": " + severity + ": " + Message;
}

namespace {

std::string JoinDiagnostics(const std::vector<TqvGrammarDiagnostic>& diagnostics) {
    std::string text;
    for (const TqvGrammarDiagnostic& diagnostic : diagnostics) {
        if (!text.empty())
            text += '\n';
        text += diagnostic.Text();
    }
    return text;
}

} // namespace

// The base is initialised before the member, so the messages are joined before the vector is moved
// from.
EqvGrammarError::EqvGrammarError(std::vector<TqvGrammarDiagnostic> diagnostics)
    : std::runtime_error(JoinDiagnostics(diagnostics))
    , fDiagnostics(std::move(diagnostics)) {}

EqvGrammarError::EqvGrammarError(const TqvGrammarPos& pos, const std::string& message)
    : EqvGrammarError(std::vector<TqvGrammarDiagnostic>{{pos, message}}) {}
