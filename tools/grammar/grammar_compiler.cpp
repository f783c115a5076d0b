/*
 * Drives a grammar from text to generated files: read, analyse, narrow the local scopes, emit,
 * then write. The in-memory entry point stops at the emitted text, while the file-based one also
 * checks the request, sorts the hand-over problems by severity and writes the outputs. Its checks
 * come before the first write, so a grammar or request they refuse leaves the existing files
 * alone. The dependency file goes last, once the other writes have gone through.
 */
#include "grammar_compiler.h"

#include "grammar_analysis.h"
#include "grammar_local_scopes.h"
#include "grammar_reader.h"
#include "grammar_token_kinds.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

void WriteIfChanged(const std::string& path, const std::string& text) {
    {
        // Both streams are binary, so the comparison sees the very bytes that would be written.
        // The inner block closes the old file before it is opened again for writing.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::ostringstream current;
            current << old.rdbuf();
            if (current.str() == text)
                return;
        }
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string EscapeForMake(const std::string& path) {
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#')
            escaped += '\\';
        if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

std::string DepFileText(const TqvGrammarCompileRequest& request, const TqvGrammar& grammar) {
    namespace fs = std::filesystem;
    const auto target = [](const std::string& file) {
        return EscapeForMake(fs::absolute(file).lexically_normal().string());
    };
    // Each output asked for is a target of the one rule, so a change in any grammar file read
    // makes all of them out of date. Paths are absolute and normalised, so they don't depend on
    // the directory make runs in.
    std::string text = target(request.HeaderFile) + ' ' + target(request.SourceFile);
    for (const std::string& file : request.MoreSourceFiles)
        text += ' ' + target(file);
    for (const std::string* file :
         {&request.PredictionSourceFile, &request.TokensHeaderFile, &request.TokenTablesFile})
        if (!file->empty())
            text += ' ' + target(*file);
    text += ':';
    for (const std::string& file : grammar.Files)
        text += " \\\n  " + EscapeForMake(fs::absolute(file).lexically_normal().string());
    return text + '\n';
}

// The hand-over problems with the severity given.
std::vector<TqvGrammarDiagnostic> HandOverProblems(const TqvGrammar& grammar,
                                                   TqvGrammarSeverity severity) {
    // Works on a copy: the grammar's own list keeps its severities.
    std::vector<TqvGrammarDiagnostic> problems = grammar.HandOverProblems;
    for (TqvGrammarDiagnostic& problem : problems)
        problem.Severity = severity;
    return problems;
}

// Raises the error of a request for token files that the grammar cannot give.
void CheckTokenFilesRequest(const TqvGrammarCompileRequest& request, const TqvGrammar& grammar) {
    if (request.TokensHeaderFile.empty() && request.TokenTablesFile.empty())
        return;
    if (!grammar.TokenEnum)
        throw EqvGrammarError(TqvGrammarPos{grammar.MainFile},
                              "the token files are asked for, but the tokens block numbers no "
                              "kinds (write \"tokens TqvXTokenKind keyword xkKeyword { ... }\")");
    // Reached with at least one token file asked for, so an empty header name here means the
    // tables were asked for alone. The header without the tables is fine.
    if (request.TokensHeaderFile.empty())
        throw EqvGrammarError(TqvGrammarPos{grammar.MainFile},
                              "the token tables include the tokens header: ask for both");
}

// The enumeration and the scanner's tables, where the request asks for them.
void WriteTokenFiles(const TqvGrammarCompileRequest& request, const TqvGrammar& grammar) {
    if (!request.TokensHeaderFile.empty())
        WriteIfChanged(request.TokensHeaderFile, qvTokensHeaderText(grammar));
    if (request.TokenTablesFile.empty())
        return;
    namespace fs = std::filesystem;
    // The tables include the tokens header from the directory of the parser header's include path,
    // whatever directory it is written to: HeaderInclude "parser/gen.h" and TokensHeaderFile
    // "out/kinds.h" give "parser/kinds.h". The generic form keeps forward slashes on Windows, too.
    const std::string include = (fs::path(request.HeaderInclude).parent_path() /
                                 fs::path(request.TokensHeaderFile).filename())
                                    .generic_string();
    WriteIfChanged(request.TokenTablesFile, qvTokenTablesText(grammar, include));
}

} // namespace

TqvGrammarOutput CompileGrammarText(const std::string& text, const std::string& fileName,
                                    const TqvGrammarEmitOptions& options) {
    TqvGrammar grammar = TqvGrammarReader::ReadText(text, fileName);
    TqvGrammarAnalysis::Analyze(grammar);
    TqvGrammarLocalScopes::Narrow(grammar);
    return TqvGrammarEmitter::Emit(grammar, options);
}

TqvGrammarCompileResult CompileGrammar(const TqvGrammarCompileRequest& request) {
    TqvGrammar grammar = TqvGrammarReader::ReadFile(request.GrammarFile);
    TqvGrammarAnalysis::Analyze(grammar);
    TqvGrammarLocalScopes::Narrow(grammar);
    CheckTokenFilesRequest(request, grammar);
    TqvGrammarCompileResult result;
    // A two-pass grammar gets notes even when warnings count as errors, so hand-over problems
    // never stop it. Otherwise they are warnings, or, under WarningsAsErrors, one error that
    // carries them all; an empty list raises nothing.
    if (grammar.TwoPass)
        result.Notes = HandOverProblems(grammar, TqvGrammarSeverity::Note);
    else if (!request.WarningsAsErrors)
        result.Warnings = HandOverProblems(grammar, TqvGrammarSeverity::Warning);
    else if (!grammar.HandOverProblems.empty())
        throw EqvGrammarError(HandOverProblems(grammar, TqvGrammarSeverity::Error));
    result.Fallbacks = qvFindFallbacks(grammar);
    TqvGrammarEmitOptions options;
    options.HeaderInclude = request.HeaderInclude;
    // An empty name stands for line directives switched off; the emitter gets no other sign of it
    // here.
    const auto lineName = [&](const std::string& file) {
        return request.LineDirectives ? std::filesystem::absolute(file).string() : std::string();
    };
    options.HeaderFile = lineName(request.HeaderFile);
    options.SourceFile = lineName(request.SourceFile);
    // One entry is added per file even when the names are empty, since the number of entries tells
    // how many further sources are wanted.
    for (const std::string& file : request.MoreSourceFiles)
        options.MoreSourceFiles.push_back(lineName(file));
    options.PredictionsApart = !request.PredictionSourceFile.empty();
    if (options.PredictionsApart)
        options.PredictionSourceFile = lineName(request.PredictionSourceFile);
    const TqvGrammarOutput output = TqvGrammarEmitter::Emit(grammar, options);
    WriteIfChanged(request.HeaderFile, output.Header);
    WriteIfChanged(request.SourceFile, output.Source);
    // Sources are matched to files by position, so output.MoreSources must hold at least as many
    // texts as the request names files.
    for (std::size_t k = 0; k < request.MoreSourceFiles.size(); ++k)
        WriteIfChanged(request.MoreSourceFiles[k], output.MoreSources[k]);
    if (options.PredictionsApart)
        WriteIfChanged(request.PredictionSourceFile, output.PredictionSource);
    WriteTokenFiles(request, grammar);
    // An exception from an earlier write skips this step, so the previous dependency file stays as
    // it was.
    if (!request.DepFile.empty())
        WriteIfChanged(request.DepFile, DepFileText(request, grammar));
    return result;
}
