/*
 * Turns a rule's name into its index by linear search.
 */
#include "grammar_model.h"

int TqvGrammar::FindRule(const std::string& name) const {
    // Among duplicate names, the first declared wins.
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (Rules[i].Name == name)
            return int(i);
    return -1;
}
