#pragma once

#include "code_writer.h"
#include "grammar_constants.h"
#include "grammar_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TqvLookaheadTables;

// Writes what a rule's groups decide by: each group's paths for a single way standing
// before it (its prediction: the next token's kind, then predicates and resolvers, then
// the tokens after it where several paths share that kind), and its decision for the
// single pass of the build operations. The lookahead itself runs from the grammar's
// tables (TqvLookaheadTables), which call the paths through the table of groups. Groups
// test the kinds that can go on: the grammar's entry and skip tests narrowed by what can
// follow the rule anywhere (see TqvGrammarItem::ViableEntries).
//
// A group's predictions beyond its next token (the paths functions that are not inline)
// can go to a source of their own: they are the one hot code of the lookahead that gains
// from the heaviest optimisation, and the bulk of the parser can then compile lighter.
enum class TqvOperationShare {
    All,
    AllButPredictions, // every operation but the predictions beyond the next token
    PredictionsOnly,
};

class TqvLookaheadEmitter {
public:
    // What the declarations of the lookahead operations open with (see
    // QV_LOOKAHEAD_OPERATION).
    static constexpr const char* kLookahead = "QV_LOOKAHEAD_OPERATION";

    // inlinePaths: whether the paths that the next token settles are inline, which they
    // can be only where every group's paths are defined in the source of the tables.
    TqvLookaheadEmitter(const TqvGrammar& grammar, const TqvLookaheadTables& tables,
                        TqvCodeWriter& source, TqvGrammarConstants& constants,
                        TqvOperationShare share = TqvOperationShare::All, bool inlinePaths = true)
        : fGrammar(grammar)
        , fTables(tables)
        , fSource(source)
        , fConstants(constants)
        , fShare(share)
        , fInlinePaths(inlinePaths) {}

    // The paths and decisions of the rule's groups.
    void WriteRule(std::size_t ruleIndex);
    // Their declarations (private).
    static void DeclarePrivate(const TqvGrammarRule& rule, TqvCodeWriter& header);

    // The group's paths for a single way, and its decision for the build operations.
    static std::string PathsName(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    static std::string DecideName(const TqvGrammarRule& rule, const TqvGrammarItem& group);

    // Whether the group's form that follows every path takes the paths to follow from
    // TakePathsToFollow.
    static bool FollowsChosenPaths(const TqvGrammarItem& group);
    // A group whose paths the next token's class settles alone, with no test after it, decides
    // a single pass from a table of its decisions by class, without going through its
    // paths: the name of that table's function; empty for any other group.
    static std::string ChoiceFunction(TqvGrammarConstants& constants, const TqvGrammarRule& rule,
                                      const TqvGrammarItem& group);
    // The predicates of a body, joined by &&; empty without any.
    static std::string PredicateTests(const TqvGrammarAnnotations& annotations);

private:
    void WriteGroups(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence);

    void WritePaths(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    bool WritesPredictions() const { return fShare != TqvOperationShare::AllButPredictions; }
    bool WritesOthers() const { return fShare != TqvOperationShare::PredictionsOnly; }
    void WriteDecide(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void WriteDecideByPaths(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    std::string SettledChoice(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    // The paths the next token's kind (the expression kind) allows, by the table alone;
    // where noted, the table is read by the class a single pass noted with the kind.
    std::string NextTokenPaths(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                               const std::string& kind, bool noted = false);
    // Whether a predicate or resolver guards one of the group's paths.
    static bool HasGuards(const TqvGrammarItem& group);
    // Whether the group's paths are a table of the next token's kind and, in a function
    // of their own, the tests beyond it, made only while several paths stay open or a
    // guarded one is among them: so where the next token mostly settles the group and the
    // tokens after it or guards tell the rest apart.
    static bool SplitsPaths(const TqvGrammarItem& group);
    // The bodies a guard can stand on: each alternative, or the body of an option or
    // repetition.
    static std::size_t GuardedBodyCount(const TqvGrammarItem& group);
    // The paths whose bodies hold guards (predicates, resolvers) that their entries do not
    // answer (IsGuarded), as path bits.
    static std::uint64_t GuardedPathBits(const TqvGrammarItem& group);
    static bool IsGuarded(const TqvGrammarAnnotations& annotations);
    // Whether few of the kinds that start the group's paths start more than one: a group
    // whose paths share most of their first kinds (a qualifier before a name) is decided
    // beyond the next token nearly every time, and its table read first would only add.
    static bool MostlySettledByNextToken(const TqvGrammarItem& group);
    // At most one kind in this many that start the paths may start several of them.
    static constexpr std::size_t kSettledShare = 4;
    static std::string PathsBeyondName(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    static bool LooksPastBracket(const TqvGrammarItem& group);
    void WritePastBracket(const TqvGrammarItem& group);
    void WriteShadowedPaths(const TqvGrammarItem& group);
    static bool PathsByCompares(const TqvGrammarItem& group,
                                const std::vector<TqvKindIndexSet>& entries);

    std::string GuardTests(const TqvGrammarAnnotations& annotations);
    std::string Contains(const TqvKindIndexSet& set, const std::string& kind);
    // The name of the group's table of sets ahead, for its paths.
    std::string AheadTable(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    // A deep test by the table counting every call (every), or where the group closes, by
    // the closed one (with closedTest) while none of the closing counters' calls is under
    // way.
    void WriteDeepTest(const std::string& test, const std::string& every,
                       const std::optional<std::string>& closed, const std::vector<int>& closing,
                       const std::string& closedTest);
    // Whether a closed table starts some path with fewer kinds than the one counting every
    // call.
    static bool ClosingNarrowsFirstKinds(const TqvGrammarItem& group);
    // The counters as the bits of a mask (OutsideOpenEndedCalls).
    static std::string CountersMask(const std::vector<int>& counters);
    // What the names of the tables counting only the calls that are not open-ended end with.
    static constexpr const char* kClosedSuffix = "_Closed";

    void Open(const std::string& signature);
    void OpenIf(const TqvGrammarAnnotations& annotations, const std::string& condition);
    void Close();

    const TqvGrammar& fGrammar;
    const TqvLookaheadTables& fTables;
    TqvCodeWriter& fSource;
    TqvGrammarConstants& fConstants;
    TqvOperationShare fShare;
    bool fInlinePaths;
};
