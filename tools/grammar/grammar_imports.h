#pragma once

#include "grammar_model.h"

// Puts a grammar read with its imports together, before its names are resolved:
// - a rule or entry defined in a file replaces one of the same name from a file that it
//   imports, directly or through others (a dialect overrides a rule of the core); two
//   definitions where neither file imports the other stay, and are reported as defined
//   twice;
// - a call of a rule whose body is empty (a hook that no grammar filled) is left out, and
//   so is the empty rule, unless an entry names it: an unfilled hook costs nothing;
// - "alias name = rule;" gives a rule a second name: the calls and entries of that name go
//   to the rule, so a level costs nothing (an alias replaces, and is replaced by, a rule of
//   its name as another rule would);
// - a rule of an imported file that neither an entry nor a rule of the main file reaches
//   is dropped, so that a dialect imports the core without the tokens of the core's rules
//   it replaced.
void qvComposeImports(TqvGrammar& grammar);
