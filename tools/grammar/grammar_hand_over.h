#pragma once

#include "grammar_error.h"
#include "grammar_model.h"

#include <vector>

// A single-pass build stops wherever a token or a decision does not fit, and the stack
// unwinds from there. A node handed out through an out parameter that is a plain
// pointer ("T*& node") is owned by nobody until an action takes it, so nothing that can
// stop the build may run between (an owning parameter, such as a std::unique_ptr,
// frees its node when the stack unwinds, and needs none of this):
//  - after a call that hands out a node, the next thing run must be an action (or the
//    end of the rule);
//  - after an action that hands out the rule's own node, nothing but actions may run
//    up to the end of the rule.
// Reports each place that breaks this; the names must be resolved. A grammar with such
// places is built in two passes only.
void qvCheckNodeHandOver(const TqvGrammar& grammar, std::vector<TqvGrammarDiagnostic>& problems);
