/*
 * Looks for groups whose next token can leave more than one path open, visiting a group before the
 * groups nested in it. Reason compares the paths two by two and returns the text of a finding, or
 * an empty string, which keeps the group out of the list. Where the group predicts beyond the next
 * token, a shared first token is not enough: the two paths must also share a longer string.
 * Predicates and resolvers do not clear a pair; they are named in its message.
 */
#include "grammar_fallback.h"

#include "code_text.h"
#include "grammar_paths.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

using TqvSequenceAhead = std::vector<TqvKindIndexSet>;

// Holds the grammar by reference, so the grammar must outlive it. Run moves the result out, so a
// finder serves for one run.
class TqvFallbackFinder {
public:
    explicit TqvFallbackFinder(const TqvGrammar& grammar)
        : fGrammar(grammar) {
        // emplace leaves an existing entry alone, so a later token of the same kind does not
        // replace the spelling.
        for (const TqvGrammarToken& token : grammar.Tokens)
            fSpellings.emplace(token.Symbol.Kind, token.Symbol.Spelling());
    }

    std::vector<TqvGrammarFallback> Run() {
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            Visit(rule, rule.Body);
        return std::move(fFallbacks);
    }

private:
    void Visit(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence) {
        for (const TqvGrammarItem& item : sequence.Items) {
            if (!item.IsGroup())
                continue;
            if (const std::string reason = Reason(item); !reason.empty())
                fFallbacks.push_back({item.Pos, rule.Name, item.GroupNumber, reason});
            // Nested groups are visited whether or not the outer one was reported, each with its
            // own entry.
            for (const TqvGrammarSequence& body : item.Bodies)
                Visit(rule, body);
        }
    }

    // Why the group may fall back, pair of paths by pair; empty when it never does.
    std::string Reason(const TqvGrammarItem& group) const {
        // Tested before the pairs, and its reason replaces theirs. Size alone is not enough: a
        // larger group whose paths share no kinds and carry no tests goes on to the comparison
        // below, which then decides.
        if (group.Bodies.size() > kMaxGroupPaths && (qvPathsShareKinds(group) || Guarded(group)))
            return "its " + std::to_string(group.Bodies.size()) +
                   " alternatives are more than the " + std::to_string(kMaxGroupPaths) +
                   " a way held alone tells apart";
        const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
        const bool ahead = qvPredictsAhead(group);
        std::vector<std::string> pairs;
        // Each pair is compared once, with i below j. With first kinds {a, b}, {b} and {c}, only
        // paths 0 and 1 overlap, so without further prediction the reason is "alternatives 0 and 1
        // can both start with" the spelling of b.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                const TqvKindIndexSet shared = qvKindsInBoth(entries[i], entries[j]);
                if (shared.empty())
                    continue;
                // Without prediction the next token is all there is to go by, so one shared kind
                // makes the finding. PathsAhead is read only in the other branch.
                if (!ahead) {
                    pairs.push_back(PathPair(group, i, j) + " can both start with " +
                                    Spelling(*shared.begin()) + Guards(group, i, j));
                } else if (const auto string = SharedString(group, i, j, shared)) {
                    pairs.push_back(PathPair(group, i, j) + " both go on with " + *string +
                                    Guards(group, i, j));
                }
            }
        }
        return Join(pairs, "; ");
    }

    // A string of the next tokens that both paths can go on with, as the prediction
    // compares them, starting with one of the shared kinds; none when the prediction
    // tells the paths apart.
    std::optional<std::string> SharedString(const TqvGrammarItem& group, std::size_t i,
                                            std::size_t j, const TqvKindIndexSet& shared) const {
        const auto string = qvSharedString(group.PathsAhead[i], group.PathsAhead[j], shared);
        if (!string)
            return std::nullopt;
        return Spellings(*string);
    }

    // Alternatives are numbered from 0. An option or repetition has just two paths, so its wording
    // needs no numbers.
    static std::string PathPair(const TqvGrammarItem& group, std::size_t i, std::size_t j) {
        if (group.Kind == TqvGrammarItemKind::Option)
            return "taking the option and skipping it";
        if (group.Kind == TqvGrammarItemKind::Repetition)
            return "another pass and leaving the repetition";
        return "alternatives " + std::to_string(i) + " and " + std::to_string(j);
    }

    // Whether a predicate or resolver tests any alternative.
    static bool Guarded(const TqvGrammarItem& group) {
        return std::any_of(
            group.Bodies.begin(), group.Bodies.end(), [](const TqvGrammarSequence& body) {
                return !body.Annotations.Predicates.empty() || !body.Annotations.Resolvers.empty();
            });
    }

    // What may still tell the two paths apart on the way itself.
    static std::string Guards(const TqvGrammarItem& group, std::size_t i, std::size_t j) {
        // In an option or repetition only path 0 has a body; path 1 skips or leaves and has no
        // annotations. Without this bound, Bodies would be indexed past its end for path 1.
        const std::size_t guarded =
            group.Kind == TqvGrammarItemKind::Alternatives ? group.Bodies.size() : 1;
        std::vector<std::string> tests;
        for (const std::size_t path : {i, j}) {
            if (path >= guarded)
                continue;
            const TqvGrammarAnnotations& annotations = group.Bodies[path].Annotations;
            for (const TqvGrammarCode& predicate : annotations.Predicates)
                tests.push_back("IF(" + predicate.Text + ")");
            for (const TqvGrammarResolver& resolver : annotations.Resolvers)
                tests.push_back(ResolverName(resolver));
        }
        if (tests.empty())
            return {};
        // One test gives "(unless IF(x) tells them apart)", two give "(unless IF(x), IF(y) tell
        // them apart)".
        return " (unless " + Join(tests, ", ") + (tests.size() == 1 ? " tells" : " tell") +
               " them apart)";
    }

    static std::string ResolverName(const TqvGrammarResolver& resolver) {
        switch (resolver.Kind) {
        case TqvResolverKind::SecondKinds:
            return "ExcludeWaysBySecondKinds";
        case TqvResolverKind::Kinds:
            return "ExcludeWaysByKinds";
        case TqvResolverKind::Texts:
            return "ExcludeWaysByTexts";
        case TqvResolverKind::Member:
            return "KeepWaysIf(" + resolver.Member + ")";
        }
        return {};
    }

    // The kinds as tokens, up to the end of input.
    std::string Spellings(const std::vector<int>& kinds) const {
        std::vector<std::string> words;
        // Nothing can follow the end of input, so the text stops there: a token followed by two
        // end kinds is written as the token and one "<end of input>".
        for (const int kind : kinds) {
            words.push_back(Spelling(kind));
            if (kind == fGrammar.EofKind)
                break;
        }
        return Join(words, " ");
    }

    // The end of input has its own wording, whatever the tokens declare. A kind without a declared
    // token falls back to its name in Kinds, so it must be a valid index there.
    std::string Spelling(int kind) const {
        if (kind == fGrammar.EofKind)
            return "<end of input>";
        const auto found = fSpellings.find(kind);
        return found != fSpellings.end() ? found->second : fGrammar.Kinds[std::size_t(kind)];
    }

    const TqvGrammar& fGrammar;
    std::map<int, std::string> fSpellings; // the first token declared of each kind
    std::vector<TqvGrammarFallback> fFallbacks;
};

} // namespace

std::string TqvGrammarFallback::Text() const {
    return Pos.Text() + ": note: group " + std::to_string(Group) + " of " + Rule +
           " may follow all ways at once: " + Reason;
}

std::vector<TqvGrammarFallback> qvFindFallbacks(const TqvGrammar& grammar) {
    return TqvFallbackFinder(grammar).Run();
}
