#pragma once

#include "code_writer.h"
#include "grammar_constants.h"
#include "grammar_model.h"

#include <string>
#include <vector>

// Writes a rule's lookahead operations. RWayCalc, the operation callers see, runs the
// general form on two or more ways and hands a single way to RWayCalcOne, the form for
// one way held alone; every group has the same two forms (WayCalcAll_Gn and
// WayCalcOne_Gn). A single-way form goes over to the general form where several
// readings go on, and the general form comes back at the next rule or group that gets
// a single way. Groups test the kinds that can go on: the grammar's entry and skip tests
// narrowed by what can follow the rule anywhere (see TqvGrammarItem::ViableEntries).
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

    TqvLookaheadEmitter(const TqvGrammar& grammar, TqvCodeWriter& source,
                        TqvGrammarConstants& constants,
                        TqvOperationShare share = TqvOperationShare::All)
        : fGrammar(grammar)
        , fSource(source)
        , fConstants(constants)
        , fShare(share) {}

    // The rule's lookahead operations, then those of its groups.
    void WriteRule(std::size_t ruleIndex);
    // Declarations of the group operations and the single-way form of the rule (private).
    static void DeclarePrivate(const TqvGrammarRule& rule, TqvCodeWriter& header);

    // The group's paths for a single way, and its decision for the build operations.
    static std::string PathsName(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    static std::string DecideName(const TqvGrammarRule& rule, const TqvGrammarItem& group);

private:
    static std::string GroupName(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                                 const char* form);

    // What a sequence run for a single way does when one of its calls leaves more or
    // fewer ways than one: the rest of the sequence in the general form, then End.
    struct TqvSequenceEnd {
        std::string Fail; // a statement run when the way died (the list is empty)
        std::string Done; // a statement run when the sequence went to its end with one way
        std::vector<std::string> Others; // lines run after the rest went through the general form
        std::string Labels; // prefix of the labels of this sequence, unique in the function
    };

    void WriteRuleAll(std::size_t ruleIndex);
    void WriteRuleOne(std::size_t ruleIndex);
    void WriteGroups(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence);
    void WriteGroupAll(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void WriteGroupOne(const TqvGrammarRule& rule, const TqvGrammarItem& group);

    void WritePaths(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    bool WritesPredictions() const { return fShare != TqvOperationShare::AllButPredictions; }
    bool WritesOthers() const { return fShare != TqvOperationShare::PredictionsOnly; }
    void WriteDecide(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void WriteDecideByPaths(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    // The paths the next token's kind (the expression AKind) allows, by the table alone.
    std::string NextTokenPaths(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                               const std::string& kind);
    // Whether a predicate or resolver guards one of the group's paths.
    static bool HasGuards(const TqvGrammarItem& group);
    // Whether the group's paths are a table of the next token's kind and, in a function
    // of their own, the tests beyond it, each made only while several paths stay open: so
    // where the tokens after the next one tell its paths apart and nothing else drops one.
    static bool SplitsPaths(const TqvGrammarItem& group);
    // Whether few of the kinds that start the group's paths start more than one: a group
    // whose paths share most of their first kinds (a qualifier before a name) is decided
    // beyond the next token nearly every time, and its table read first would only add.
    static bool MostlySettledByNextToken(const TqvGrammarItem& group);
    // At most one kind in this many that start the paths may start several of them.
    static constexpr std::size_t kSettledShare = 4;
    static std::string PathsBeyondName(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    static bool LooksPastBracket(const TqvGrammarItem& group);
    void WritePastBracket(const TqvGrammarItem& group);
    static bool PathsByCompares(const TqvGrammarItem& group,
                                const std::vector<TqvKindIndexSet>& entries);
    std::string ChoiceFunction(const TqvGrammarRule& rule, const TqvGrammarItem& group);

    void AlternativesAll(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void OptionAll(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void RepetitionAll(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void AlternativesOne(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void AlternativeCases(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void WideAlternativesOne(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void TakeOrLeave(const TqvGrammarRule& rule, const TqvGrammarItem& group,
                     const std::string& take, const std::string& out);
    void OptionOne(const TqvGrammarRule& rule, const TqvGrammarItem& group);
    void RepetitionOne(const TqvGrammarRule& rule, const TqvGrammarItem& group);

    // The items in the general form.
    void SequenceAll(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence,
                     std::size_t from = 0);
    void ItemAll(const TqvGrammarRule& rule, const TqvGrammarItem& item);
    // The items for a single way, with the way to the general form after each call.
    void SequenceOne(const TqvGrammarRule& rule, const TqvGrammarSequence& sequence,
                     const TqvSequenceEnd& end);

    // The resolvers and the entry filter of a body on a list, joined by &&.
    std::string ListTests(const TqvGrammarAnnotations& annotations, const TqvKindIndexSet& entry,
                          const std::string& list);
    // The predicates of a body, and with them its resolvers on the way way, joined by
    // &&; empty without any.
    static std::string PredicateTests(const TqvGrammarAnnotations& annotations);
    // Whether the group's form that follows every path takes the paths to follow from
    // TakePathsToFollow.
    static bool FollowsChosenPaths(const TqvGrammarItem& group);
    std::string GuardTests(const TqvGrammarAnnotations& annotations);
    std::string KindCall(const std::string& function, const std::string& list,
                         const TqvKindIndexSet& set, const std::string& more = "");
    std::string Contains(const TqvKindIndexSet& set, const std::string& kind);
    // The name of the group's table of sets ahead, for its paths.
    std::string AheadTable(const TqvGrammarRule& rule, const TqvGrammarItem& group);

    void Open(const std::string& signature);
    void OpenIf(const TqvGrammarAnnotations& annotations, const std::string& condition);
    void Close();

    const TqvGrammar& fGrammar;
    TqvCodeWriter& fSource;
    TqvGrammarConstants& fConstants;
    TqvOperationShare fShare;
};
