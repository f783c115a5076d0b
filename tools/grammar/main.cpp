// qvgrammar: compiles a grammar file into the C++ parser class of a dialect.
//
//   qvgrammar GRAMMAR --header OUT.h --source OUT.cpp --include HEADER-INCLUDE
//             [--depfile OUT.d] [--no-line]
//
// Problems are printed as "file:line: message", one a line, and exit with status 1.

#include "grammar_compiler.h"

#include <cstring>
#include <iostream>

namespace {

int Usage() {
    std::cerr << "usage: qvgrammar GRAMMAR --header OUT.h --source OUT.cpp --include NAME "
                 "[--depfile OUT.d] [--no-line]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    TqvGrammarCompileRequest request;
    for (int i = 1; i < argc; ++i) {
        const auto next = [&](std::string& target) {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };
        const char* arg = argv[i];
        bool ok = true;
        if (std::strcmp(arg, "--header") == 0)
            ok = next(request.HeaderFile);
        else if (std::strcmp(arg, "--source") == 0)
            ok = next(request.SourceFile);
        else if (std::strcmp(arg, "--include") == 0)
            ok = next(request.HeaderInclude);
        else if (std::strcmp(arg, "--depfile") == 0)
            ok = next(request.DepFile);
        else if (std::strcmp(arg, "--no-line") == 0)
            request.LineDirectives = false;
        else if (arg[0] != '-' && request.GrammarFile.empty())
            request.GrammarFile = arg;
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    if (request.GrammarFile.empty() || request.HeaderFile.empty() || request.SourceFile.empty() ||
        request.HeaderInclude.empty())
        return Usage();
    try {
        CompileGrammar(request);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
