#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command line of qvgrammar, args without the program name:
//
//   GRAMMAR --header OUT.h --source OUT.cpp --include HEADER-INCLUDE
//           [--depfile OUT.d] [--no-line] [--werror] [--report]
//
// Problems go to err, one a line, as "file:line:column: error: message" or "warning:";
// the warnings are the places where the actions keep the parser from a single-pass
// build, and --werror makes them errors. --report lists on out every group where a way
// held alone may go over to following all ways at once, with the reason. Answers the
// exit status: 0 when the files were written, 1 for a grammar that does not compile
// (nothing written), 2 for a wrong command line.
int qvRunGrammarTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
