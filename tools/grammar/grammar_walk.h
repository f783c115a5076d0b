#pragma once

#include "grammar_model.h"

#include <vector>

// Hands every item of the sequence, nested ones included, to visit, outer items first.
template <class Sequence, class Visit>
void qvForEachItem(Sequence& sequence, Visit&& visit) {
    for (auto& item : sequence.Items) {
        visit(item);
        for (auto& body : item.Bodies)
            qvForEachItem(body, visit);
    }
}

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

// The languages each rule starts: the least solution of first[r] = Of(body of r), grown
// from none until no rule's language changes. Languages provides Of(sequence), whose calls
// read firsts as it grows; Language provides Covers and Unite.
template <class Languages, class Language>
void qvComputeRuleFirsts(const Languages& languages, const TqvGrammar& grammar,
                         std::vector<Language>& firsts, const Language& none) {
    firsts.assign(grammar.Rules.size(), none);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t r = 0; r < grammar.Rules.size(); ++r) {
            const Language first = languages.Of(grammar.Rules[r].Body);
            if (firsts[r].Covers(first))
                continue;
            firsts[r].Unite(first);
            changed = true;
        }
    }
}

// Every call counts in what can follow the rule it calls.
struct TqvEveryCallCounts {
    bool operator()(const TqvGrammarItem&) const { return true; }
};

// What can follow each rule: the end of input (every rule's lookahead can run on its own),
// and what follows each of its calls that counts.
template <class Languages, class Language, class Counts = TqvEveryCallCounts>
void qvComputeRuleFollows(const Languages& languages, TqvGrammar& grammar,
                          std::vector<Language>& follows, const Language& end, Counts counts = {}) {
    follows.assign(grammar.Rules.size(), end);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
            qvWalkWithFollow(languages, grammar.Rules[r].Body, follows[r],
                             [&](TqvGrammarItem& item, const Language& after) {
                                 if (item.Kind != TqvGrammarItemKind::Call || !counts(item))
                                     return;
                                 Language& follow = follows[std::size_t(item.Rule)];
                                 if (follow.Covers(after))
                                     return;
                                 follow.Unite(after);
                                 changed = true;
                             });
    }
}

// The languages of items and sequences for a walk, from a language type's own pieces:
// Language provides Then, Unite and Covers; Derived provides Nothing() (the empty string),
// None() (no string), Token(kind) and First(rule) (the language a rule starts).
template <class Derived, class Language>
class TqvItemLanguages {
public:
    Language Of(const TqvGrammarItem& item) const {
        switch (item.Kind) {
        case TqvGrammarItemKind::Terminal:
            return Self().Token(item.Symbol.Kind);
        case TqvGrammarItemKind::Call:
            return Self().First(item.Rule);
        case TqvGrammarItemKind::Action:
            return Self().Nothing();
        case TqvGrammarItemKind::Alternatives: {
            Language language = Self().None();
            for (const TqvGrammarSequence& body : item.Bodies)
                language.Unite(Of(body));
            return language;
        }
        case TqvGrammarItemKind::Option: {
            Language language = Of(item.Bodies.front());
            language.Unite(Self().Nothing());
            return language;
        }
        case TqvGrammarItemKind::Repetition:
            return Loop(Of(item.Bodies.front()), Self().Nothing());
        }
        return Self().Nothing();
    }

    Language Of(const TqvGrammarSequence& sequence) const {
        Language language = Self().Nothing();
        for (const TqvGrammarItem& item : sequence.Items)
            language = language.Then(Of(item));
        return language;
    }

    // Any number of passes of body, then after: the least X with X = after | body X.
    static Language Loop(const Language& body, const Language& after) {
        Language loop = after;
        for (;;) {
            const Language more = body.Then(loop);
            if (loop.Covers(more))
                return loop;
            loop.Unite(more);
        }
    }

    static Language Then(const Language& first, const Language& next) { return first.Then(next); }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};
