#pragma once

#include "grammar_model.h"

// The owning pointers a rule declares in its first action ("std::unique_ptr<T> name;",
// nothing set) are made and freed on every run of the rule, though most are used only
// where an option, an alternative or a loop is taken: on the common paths of an
// expression's levels, which take none of those, that is a store and a test for each.
// This moves each such declaration into the narrowest part of the rule that holds every
// use of the name: the body of an option, each alternative that uses it (a group's
// alternatives run one at a time), or the entry of a loop (not its body: a value may
// pass from one turn of the loop to the next). A declaration stays where a use is
// outside that part or where the first action could not be read for it (a comment).
class TqvGrammarLocalScopes {
public:
    static void Narrow(TqvGrammar& grammar);
};
