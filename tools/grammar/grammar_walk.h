#pragma once

#include "grammar_model.h"

// Walks a sequence from its last item to its first and hands every item, nested ones
// included, what can follow it: after for the last item, and for each item before, the
// item's own language followed by what follows it. Options and alternatives pass on what
// follows them to their bodies; a repetition's body is followed by another pass or by
// what follows the repetition. Languages provides Of(item) -> L, Then(L, L) -> L and
// Loop(body, after) -> L (any number of passes of body, then after).
template <class Languages, class Language, class Visit>
void qvWalkWithFollow(const Languages& languages, TqvGrammarSequence& sequence,
                      const Language& after, Visit&& visit) {
    Language following = after;
    for (std::size_t i = sequence.Items.size(); i-- > 0;) {
        TqvGrammarItem& item = sequence.Items[i];
        visit(item, following);
        if (item.Kind == TqvGrammarItemKind::Repetition) {
            TqvGrammarSequence& body = item.Bodies.front();
            qvWalkWithFollow(languages, body, languages.Loop(languages.Of(body), following), visit);
        } else {
            for (TqvGrammarSequence& body : item.Bodies)
                qvWalkWithFollow(languages, body, following, visit);
        }
        following = languages.Then(languages.Of(item), following);
    }
}
