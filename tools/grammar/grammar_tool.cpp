/*
 * Reads the command line into a compile request, runs the compiler on it and turns the outcome
 * into messages and an exit status. A command line that cannot be read ends in the usage text
 * before anything is compiled. A failed compilation arrives as an exception, whose text goes to
 * the error stream; warnings alone leave the status at success.
 */
#include "grammar_tool.h"

#include "grammar_compiler.h"

#include <ostream>

namespace {

constexpr int kExitCompiled = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Report stays outside the request because it only decides what is printed after compiling.
struct TqvToolOptions {
    TqvGrammarCompileRequest Request;
    bool Report = false;
};

// Returns the status for a wrong command line, so that the caller can print and leave in one
// statement.
int Usage(std::ostream& err) {
    err << "usage: qvgrammar GRAMMAR --header OUT.h --source OUT.cpp [--source MORE.cpp ...] "
           "[--prediction-source OUT.cpp] --include NAME [--depfile OUT.d] "
           "[--tokens-header OUT.h --token-tables OUT.h] [--no-line] [--werror] [--report]\n";
    return kExitUsage;
}

// Reads the command line; false when it is not one qvgrammar takes.
bool ReadArguments(const std::vector<std::string>& args, TqvToolOptions& options) {
    TqvGrammarCompileRequest& request = options.Request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it is, even one that starts with a dash, and moves i past it.
        // With --header at index 1, the value comes from index 2 and the loop goes on at 3. False
        // when nothing follows.
        const auto value = [&](std::string& target) {
            if (i + 1 >= args.size())
                return false;
            target = args[++i];
            return true;
        };
        bool ok = true;
        // The order of the tests matters for --source: the first one fills SourceFile, and later
        // ones fall through to the branch that appends to MoreSourceFiles. A second grammar name
        // fails the test for an empty GrammarFile and ends as an unknown argument.
        if (arg == "--header")
            ok = value(request.HeaderFile);
        else if (arg == "--source" && request.SourceFile.empty())
            ok = value(request.SourceFile);
        else if (arg == "--source")
            ok = value(request.MoreSourceFiles.emplace_back());
        else if (arg == "--prediction-source")
            ok = value(request.PredictionSourceFile);
        else if (arg == "--include")
            ok = value(request.HeaderInclude);
        else if (arg == "--depfile")
            ok = value(request.DepFile);
        else if (arg == "--tokens-header")
            ok = value(request.TokensHeaderFile);
        else if (arg == "--token-tables")
            ok = value(request.TokenTablesFile);
        else if (arg == "--no-line")
            request.LineDirectives = false;
        else if (arg == "--werror")
            request.WarningsAsErrors = true;
        else if (arg == "--report")
            options.Report = true;
        else if (!arg.empty() && arg[0] != '-' && request.GrammarFile.empty())
            request.GrammarFile = arg;
        else
            ok = false;
        if (!ok)
            return false;
    }
    // These four have no default; the other options may be left out.
    return !request.GrammarFile.empty() && !request.HeaderFile.empty() &&
           !request.SourceFile.empty() && !request.HeaderInclude.empty();
}

void PrintWarnings(const TqvToolOptions& options, const TqvGrammarCompileResult& result,
                   std::ostream& err) {
    for (const TqvGrammarDiagnostic& warning : result.Warnings)
        err << warning.Text() << '\n';
    // The note stands once after all the warnings, and not at all when there are none.
    if (!result.Warnings.empty())
        err << options.Request.GrammarFile
            << ": note: the parser builds in two passes only until these are mended "
               "(--werror makes them errors)\n";
}

void PrintReport(const TqvGrammarCompileResult& result, std::ostream& out) {
    for (const TqvGrammarDiagnostic& note : result.Notes)
        out << note.Text() << '\n';
    for (const TqvGrammarFallback& fallback : result.Fallbacks)
        out << fallback.Text() << '\n';
}

} // namespace

int qvRunGrammarTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TqvToolOptions options;
    if (!ReadArguments(args, options))
        return Usage(err);
    try {
        // Warnings and report are printed only when this returns; if it throws, the message of the
        // exception is all that appears.
        const TqvGrammarCompileResult result = CompileGrammar(options.Request);
        PrintWarnings(options, result, err);
        if (options.Report)
            PrintReport(result, out);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kExitFailed;
    }
    return kExitCompiled;
}
