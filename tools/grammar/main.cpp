// qvgrammar: compiles a grammar file into the C++ parser class of a dialect (see
// grammar_tool.h for the command line).

#include "grammar_tool.h"

#include <iostream>

int main(int argc, char** argv) {
    return qvRunGrammarTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
