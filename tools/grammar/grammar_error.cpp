#include "grammar_error.h"

std::string TqvGrammarDiagnostic::Text() const {
    return Pos.File + ":" + std::to_string(Pos.Line) + ": " + Message;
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

EqvGrammarError::EqvGrammarError(std::vector<TqvGrammarDiagnostic> diagnostics)
    : std::runtime_error(JoinDiagnostics(diagnostics))
    , fDiagnostics(std::move(diagnostics)) {}

EqvGrammarError::EqvGrammarError(const TqvGrammarPos& pos, const std::string& message)
    : EqvGrammarError(std::vector<TqvGrammarDiagnostic>{{pos, message}}) {}
