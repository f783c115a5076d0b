#include "grammar_brackets.h"

#include "grammar_paths.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace {

class TqvBracketAnalyzer {
public:
    explicit TqvBracketAnalyzer(TqvGrammar& grammar)
        : fGrammar(grammar) {}

    void Run() {
        FindBracketKinds();
        if (fGrammar.OpenBracketKind < 0 || fGrammar.CloseBracketKind < 0)
            return;
        ComputeBalancedRules();
        for (TqvGrammarRule& rule : fGrammar.Rules) {
            DescribeGroups(rule.Body);
            MarkBracketCloses(rule.Body);
        }
        for (TqvGrammarRule& rule : fGrammar.Rules)
            MarkPathsReadFirst(rule.Body);
    }

private:
    // A place in a sequence; a stack of them is where a path goes on, innermost last.
    struct TqvPlace {
        const TqvGrammarSequence* Sequence;
        std::size_t Index;
    };
    using TqvPlaces = std::vector<TqvPlace>;

    void FindBracketKinds() {
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            FindBracketKindsIn(rule.Body);
    }
    void FindBracketKindsIn(const TqvGrammarSequence& sequence) {
        for (const TqvGrammarItem& item : sequence.Items) {
            if (item.Kind == TqvGrammarItemKind::Terminal && item.Symbol.Quoted) {
                if (item.Symbol.Name == "(")
                    fGrammar.OpenBracketKind = item.Symbol.Kind;
                else if (item.Symbol.Name == ")")
                    fGrammar.CloseBracketKind = item.Symbol.Kind;
            }
            for (const TqvGrammarSequence& body : item.Bodies)
                FindBracketKindsIn(body);
        }
    }

    // How a terminal moves the bracket depth.
    int DepthStep(const TqvGrammarItem& item) const {
        if (item.Kind != TqvGrammarItemKind::Terminal)
            return 0;
        if (item.Symbol.Kind == fGrammar.OpenBracketKind)
            return 1;
        return item.Symbol.Kind == fGrammar.CloseBracketKind ? -1 : 0;
    }

    // How every string an item matches moves the bracket depth: by Net in all, never
    // further down than Lowest on the way (both relative to where it starts); unknown
    // where its strings differ in that, or where a rule called is not known balanced.
    struct TqvDepth {
        bool Known = true;
        int Net = 0;
        int Lowest = 0;
    };
    static constexpr TqvDepth kUnknown{false, 0, 0};

    TqvDepth DepthOf(const TqvGrammarItem& item) const {
        switch (item.Kind) {
        case TqvGrammarItemKind::Action:
            return {};
        case TqvGrammarItemKind::Terminal: {
            const int step = DepthStep(item);
            return {true, step, std::min(step, 0)};
        }
        case TqvGrammarItemKind::Call:
            return fBalanced[std::size_t(item.Rule)] ? TqvDepth{} : kUnknown;
        case TqvGrammarItemKind::Alternatives: {
            TqvDepth depth = DepthOf(item.Bodies.front());
            for (const TqvGrammarSequence& body : item.Bodies) {
                const TqvDepth other = DepthOf(body);
                if (!other.Known || other.Net != depth.Net)
                    return kUnknown;
                depth.Lowest = std::min(depth.Lowest, other.Lowest);
            }
            return depth;
        }
        default: { // an option or repetition: taken any number of times, so it must not move
            const TqvDepth body = DepthOf(item.Bodies.front());
            if (!body.Known || body.Net != 0)
                return kUnknown;
            return body;
        }
        }
    }
    TqvDepth DepthOf(const TqvGrammarSequence& sequence) const {
        TqvDepth depth;
        for (const TqvGrammarItem& item : sequence.Items) {
            const TqvDepth next = DepthOf(item);
            if (!next.Known)
                return kUnknown;
            depth.Lowest = std::min(depth.Lowest, depth.Net + next.Lowest);
            depth.Net += next.Net;
        }
        return depth;
    }
    bool IsBalanced(const TqvGrammarSequence& sequence) const {
        const TqvDepth depth = DepthOf(sequence);
        return depth.Known && depth.Net == 0 && depth.Lowest >= 0;
    }

    // The greatest solution: every rule balanced at first, then those whose body is not
    // given the others struck out until none changes (a derivation of a rule left is
    // balanced by induction on its height).
    void ComputeBalancedRules() {
        fBalanced.assign(fGrammar.Rules.size(), true);
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r) {
                if (fBalanced[r] && !IsBalanced(fGrammar.Rules[r].Body)) {
                    fBalanced[r] = false;
                    changed = true;
                }
            }
        }
    }

    // The next item of the path at places, leaving finished sequences outwards; null at
    // the end of the path.
    static const TqvGrammarItem* NextItem(TqvPlaces& places) {
        while (!places.empty()) {
            TqvPlace& place = places.back();
            if (place.Index < place.Sequence->Items.size())
                return &place.Sequence->Items[place.Index++];
            places.pop_back();
        }
        return nullptr;
    }
    static const TqvGrammarItem* NextNonAction(TqvPlaces& places) {
        const TqvGrammarItem* item = NextItem(places);
        while (item != nullptr && item->Kind == TqvGrammarItemKind::Action)
            item = NextItem(places);
        return item;
    }

    // The kinds the path can go on with past the bracket that its first token opens;
    // none when it does not open with one, when something inside may not keep the
    // brackets balanced, or when what follows the close is not known within the path.
    TqvKindIndexSet PastBracket(const TqvGrammarSequence& path) const {
        TqvPlaces places{{&path, 0}};
        const TqvGrammarItem* item = NextNonAction(places);
        // a rule called first is entered: its first item is the path's too
        while (item != nullptr && item->Kind == TqvGrammarItemKind::Call) {
            places.push_back({&fGrammar.Rules[std::size_t(item->Rule)].Body, 0});
            item = NextNonAction(places);
        }
        if (item == nullptr || DepthStep(*item) != 1)
            return {};
        for (int depth = 1; depth > 0;) {
            item = NextItem(places);
            if (item == nullptr)
                return {};
            // the close that matches must be one of the path's own terminals
            const TqvDepth moved = DepthOf(*item);
            if (!moved.Known ||
                (item->Kind != TqvGrammarItemKind::Terminal && depth + moved.Lowest < 1))
                return {};
            depth += moved.Net;
        }
        item = NextNonAction(places);
        if (item == nullptr)
            return {};
        if (item->Kind == TqvGrammarItemKind::Terminal)
            return {item->Symbol.Kind};
        if (item->Kind == TqvGrammarItemKind::Call) {
            const TqvGrammarRule& rule = fGrammar.Rules[std::size_t(item->Rule)];
            if (!rule.Nullable)
                return rule.First;
        }
        return {};
    }

    // Every open bracket of the sequence and of the bodies within it whose matching close
    // is one of the sequence's own items.
    void MarkBracketCloses(TqvGrammarSequence& sequence) {
        for (std::size_t i = 0; i < sequence.Items.size(); ++i) {
            TqvGrammarItem& item = sequence.Items[i];
            if (DepthStep(item) == 1)
                item.ItemsToClose = ItemsToClose(sequence, i + 1, true);
            for (TqvGrammarSequence& body : item.Bodies)
                MarkBracketCloses(body);
        }
    }
    // The items (actions not counted) from from up to the item that closes a bracket
    // opened before it, when every item between keeps the brackets balanced; 0 otherwise.
    // The item that closes it is the matching close or, where groups may, a group of
    // alternatives each of which closes it among its own items: a derived table's query
    // or a bracketed join, each followed by the close.
    int ItemsToClose(const TqvGrammarSequence& sequence, std::size_t from,
                     bool groupsMayClose) const {
        TqvDepth inside;
        int items = 0;
        for (std::size_t i = from; i < sequence.Items.size(); ++i) {
            const TqvGrammarItem& item = sequence.Items[i];
            if (item.Kind == TqvGrammarItemKind::Action)
                continue;
            ++items;
            if (groupsMayClose && ClosesInEveryAlternative(item))
                return inside.Net == 0 ? items : 0;
            if (DepthStep(item) == -1 && inside.Net == 0)
                return items;
            const TqvDepth moved = DepthOf(item);
            if (!moved.Known)
                return 0;
            inside.Lowest = std::min(inside.Lowest, inside.Net + moved.Lowest);
            inside.Net += moved.Net;
            if (inside.Lowest < 0)
                return 0;
        }
        return 0;
    }
    bool ClosesInEveryAlternative(const TqvGrammarItem& item) const {
        return item.Kind == TqvGrammarItemKind::Alternatives &&
               std::all_of(item.Bodies.begin(), item.Bodies.end(),
                           [&](const TqvGrammarSequence& body) {
                               return ItemsToClose(body, 0, false) > 0;
                           });
    }

    void DescribeGroups(TqvGrammarSequence& sequence) {
        for (TqvGrammarItem& item : sequence.Items) {
            if (!item.IsGroup())
                continue;
            const std::size_t described =
                item.Kind == TqvGrammarItemKind::Alternatives ? item.Bodies.size() : 1;
            item.PastBracket.assign(described, {});
            for (std::size_t k = 0; k < described; ++k)
                item.PastBracket[k] = PastBracket(item.Bodies[k]);
            for (TqvGrammarSequence& body : item.Bodies)
                DescribeGroups(body);
        }
    }

    // Whether the body opens a round bracket after at most kItemsBeforeBracket terminals
    // and calls (actions aside), with a call right inside it of a rule that cannot match
    // nothing and starts with at most kFewOpeningKinds kinds.
    bool OpensNarrowBracket(const TqvGrammarSequence& body) const {
        std::size_t before = 0;
        for (auto item = body.Items.begin(); item != body.Items.end(); ++item) {
            if (item->Kind == TqvGrammarItemKind::Action)
                continue;
            if (item->Kind == TqvGrammarItemKind::Terminal &&
                item->Symbol.Kind == fGrammar.OpenBracketKind)
                return OpensWithNarrowCall(std::next(item), body.Items.end());
            const bool plain = item->Kind == TqvGrammarItemKind::Terminal ||
                               item->Kind == TqvGrammarItemKind::Call;
            if (!plain || ++before > kItemsBeforeBracket)
                return false;
        }
        return false;
    }

    bool OpensWithNarrowCall(std::vector<TqvGrammarItem>::const_iterator item,
                             std::vector<TqvGrammarItem>::const_iterator end) const {
        while (item != end && item->Kind == TqvGrammarItemKind::Action)
            ++item;
        if (item == end || item->Kind != TqvGrammarItemKind::Call)
            return false;
        const TqvGrammarRule& inside = fGrammar.Rules[std::size_t(item->Rule)];
        return !inside.Nullable && inside.First.size() <= kFewOpeningKinds;
    }

    // The alternatives of a group (of no more than a path mask holds) that pass the test,
    // one bit a path.
    template <class Test>
    static std::uint64_t PathsWhere(const TqvGrammarItem& group, Test&& test) {
        std::uint64_t paths = 0;
        if (group.Kind == TqvGrammarItemKind::Alternatives && group.Bodies.size() <= kMaxGroupPaths)
            for (std::size_t k = 0; k < group.Bodies.size(); ++k)
                if (test(group.Bodies[k]))
                    paths |= std::uint64_t(1) << k;
        return paths;
    }

    // The paths a group's lookahead reads before the others (the brackets' closes marked).
    void MarkPathsReadFirst(TqvGrammarSequence& sequence) {
        for (TqvGrammarItem& item : sequence.Items) {
            item.ReadBrieflyFirst = PathsWhere(
                item, [this](const TqvGrammarSequence& body) { return OpensNarrowBracket(body); });
            item.EnclosedPaths = PathsWhere(item, IsOneBracket);
            for (TqvGrammarSequence& body : item.Bodies)
                MarkPathsReadFirst(body);
        }
    }

    // Whether the body, actions aside, opens a bracket and ends at the item that closes it.
    static bool IsOneBracket(const TqvGrammarSequence& body) {
        const TqvGrammarItem* open = nullptr;
        int items = 0;
        for (const TqvGrammarItem& item : body.Items) {
            if (item.Kind == TqvGrammarItemKind::Action)
                continue;
            if (open == nullptr)
                open = &item;
            ++items;
        }
        return open != nullptr && open->ItemsToClose > 0 && open->ItemsToClose == items - 1;
    }

    static constexpr std::size_t kItemsBeforeBracket = 1;
    static constexpr std::size_t kFewOpeningKinds = 4;

    TqvGrammar& fGrammar;
    std::vector<bool> fBalanced;
};

} // namespace

void TqvGrammarBrackets::Compute(TqvGrammar& grammar) {
    TqvBracketAnalyzer(grammar).Run();
}
