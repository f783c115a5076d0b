#pragma once

#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/bracket_matches.h"
#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/lookahead_program.h"
#include "core/sql/engine/lookahead_tables.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/tokens.h"
#include "core/sql/engine/way_points.h"
#include "platform/runtime/object.h"

#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

class TqvBaseSQLContext;
class TSQLSelectStatement;
class TSQLSubSelectStatement;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLSelectItem;
class TSQLFromSource;
class TastTokenIdentifier;
class TSQLExpressionsList;
class TqvStringsAheadIndex;
class TqvRuleListMemo;

// What BeginRule hands to EndRule.
struct TqvRuleStart {
    static constexpr int kSeveral = -2;
    static constexpr int kNoRun = -1;
    int Token = kSeveral; // the TokenNum every way stood at, kSeveral when they differed
    // The body need not run: every way stood where the rule is known to fail, or the ways
    // were answered from the list memo.
    bool Skipped = false;
    int Run = kNoRun; // the list memo's record of this run, kNoRun when none
};

// Whether noting a call checks that room was reserved for it: debug builds only.
#ifdef NDEBUG
inline constexpr bool kqvChecksRoomForCalls = false;
#else
inline constexpr bool kqvChecksRoomForCalls = true;
#endif

// Base of every generated dialect parser. A parse runs in two passes: the lookahead
// pass follows all alternatives at once as a list of ways and drops ways as tokens
// rule them out; the build pass replays the decisions of the first way that reached
// the end and builds the tree without testing a token. There is no error recovery:
// a failed parse is reported at BadToken.
//
// Most texts never need more than one way: each decision follows from the tokens
// ahead. RunInOnePass builds such a text in a single pass that takes every decision
// from the same prediction the single-way lookahead makes, and runs the two passes
// only where a decision stays open or the text does not parse.
//
// A parser serves one parse on one thread (the identifier parser of an SQL context is
// reused, one parse at a time). Neither scanner nor context is owned.
class TqvBaseParser : public TqvObject {
    template <TqvInsideBrackets>
    friend class TqvLookaheadRunner;

public:
    TqvBaseParser(TqvBaseScanner* scanner, TqvBaseSQLContext* context);
    ~TqvBaseParser() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    bool StrictLogicalExpressions() const { return fStrictLogicalExpressions; }
    void SetStrictLogicalExpressions(bool value) { fStrictLogicalExpressions = value; }
    bool AllowBooleanConstants() const { return fAllowBooleanConstants; }
    void SetAllowBooleanConstants(bool value) { fAllowBooleanConstants = value; }

    // Whether DropEquivalentWays prunes (it does by default).
    bool PruneEquivalentWays() const { return fPruneEquivalentWays; }
    void SetPruneEquivalentWays(bool value) { fPruneEquivalentWays = value; }
    // Whether a list of one way goes to the single-way forms of the generated grammar
    // (it does by default; see the lookahead of a single way below).
    bool SingleWayLookahead() const { return fSingleWayLookahead; }
    void SetSingleWayLookahead(bool value) { fSingleWayLookahead = value; }
    // Whether the single-way forms look at the tokens after the next one where the next
    // one allows several paths (they do by default). A path dropped so cannot reach the
    // end, so the winner stays; but it may have matched a few tokens first, so a
    // lookahead that fails is run again without, to find the furthest token (Run and
    // RunLookahead do).
    bool PredictsDeeply() const { return fPredictDeeply; }
    void SetPredictDeeply(bool value) { fPredictDeeply = value; }
    // Whether a rule that once left no way from a token is skipped there for the rest
    // of the lookahead (it is by default; see BeginRule).
    bool MemoizeFailedRules() const { return fMemoizeFailedRules; }
    void SetMemoizeFailedRules(bool value) { fMemoizeFailedRules = value; }

    // The index of the first significant token after the furthest token any way
    // matched: where a failed parse is reported.
    int BadToken() const;
    // The index of the text's first token that is not a line break, blanks or a comment.
    int FirstSignificantToken() const;

    // The entry points, each a lookahead operation and its build operation. A dialect
    // parser overrides all of them; here they raise an abstract-call error. A build
    // operation returns a new tree, owned by the caller.
    virtual void ParseSelectWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLSelectStatement> ParseSelect();
    virtual void ParseSubQueryWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLSubSelectStatement> ParseSubQuery();
    virtual void ParseObjectNameWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLDatabaseObject> ParseObjectName();
    virtual void ParseExpressionWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLExpressionItem> ParseExpression();
    virtual void ParseSelectItemWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLSelectItem> ParseSelectItem();
    virtual void ParseLogicalExpressionWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLExpressionItem> ParseLogicalExpression();
    virtual void ParseFromSourceWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLFromSource> ParseFromSource();
    virtual void ParseIdentifierWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TastTokenIdentifier> ParseIdentifier();
    virtual void ParseExpressionsListWayCalc(TqvWayPointsList& ways);
    virtual std::unique_ptr<TSQLExpressionsList> ParseExpressionsList();

    // Drives one entry point: a root way, wayCalc(list), Expect(end of input). When a
    // way survives, the first one is unrolled, the root's decision stepped over, and
    // build() returns the result (make it an owning type, so that a failed consistency
    // check frees it). When none survives, returns an empty result; BadToken then
    // tells where the parse broke down. Lists and the root go back in every case.
    template <class WayCalc, class Build>
    auto Run(WayCalc&& wayCalc, Build&& build) -> decltype(build());

    // Run's result, built in a single pass where it can be (see "one pass" below): the
    // same tree, the same decisions (Decisions(), where the pass records them) and the
    // same error token. Where a decision stays open past its group's own lookahead, or
    // the text does not parse, the partial tree is freed and Run reads the text (Way()
    // then holds the winning way; after a pass without, it is empty).
    template <class WayCalc, class Build>
    auto RunInOnePass(WayCalc&& wayCalc, Build&& build) -> decltype(build());
    // Whether RunInOnePass tries a single pass (it does by default, where the grammar
    // can be built so).
    bool OnePassAllowed() const { return fOnePassAllowed; }
    void SetOnePassAllowed(bool value) { fOnePassAllowed = value; }
    // Whether a single pass records its decisions for Decisions(), as the checks that it
    // decides as the two passes do read them (debug builds do by default). Nothing else
    // reads them: where the pass cannot decide, the two passes start again.
    bool RecordsDecisions() const { return fRecordDecisions; }
    void SetRecordDecisions(bool value) {
        fRecordDecisions = value;
        fKindUnnoted = value ? kNextKindUnread : 0;
    }
    // Whether the parser's build operations may stop at any token or decision without
    // losing a node: a generated parser whose grammar hands every node over at once
    // answers true.
    virtual bool BuildsInOnePass() const { return false; }
    // The class of each kind below the table's bound by which the generated decisions
    // read their tables (ClassToDecideBy); kinds beyond it are of class 0.
    virtual std::span<const TqvKindClass> DecisionClassOfKind() const { return {}; }
    // The class noted where no kind is (KindToDecideBy() < 0): one past the classes of
    // DecisionClassOfKind, for which every table of choices answers none, so that a
    // decision asks its table before it asks whether a kind is noted.
    virtual int UnreadDecisionClass() const { return 0; }

    // The lookahead pass alone: whether the text is one complete construct.
    template <class WayCalc>
    bool RunLookahead(WayCalc&& wayCalc);

    // Refuses a text whose brackets nest deeper than kqvMaxNestingDepth: raises
    // EqvSQLError ("nesting too deep") at the bracket that passes the limit, as the
    // scanner found it while reading (a dialect's scanner may refuse more, such as CASE
    // or prefix operators that nest too deeply). Every parse entry of an SQL context
    // runs it first, so the recursive reading, building and every walk of the tree stay
    // within the limit.
    void CheckNesting();

    // The winning way, root first, after UnrollWay.
    const TqvWayPointsList& Way() const;
    // Lets the winning way go once the tree is built (a parser kept for reuse would
    // hold its points until the next parse).
    void ForgetWay();

    // The decisions of the last parse, root first, while the parser holds them.
    std::span<const int> Decisions() const { return {fDecisions.get(), fDecisionCount}; }

    // The decisions of the chain ending at last, root first, as decimal numbers run
    // together ("0112" for 0, 1, 12), for diagnostics.
    static QString UnrollWayStr(const TqvWayPoint* last);

    int ServerVersion = 0;
    bool DoubleQuotedIdentifiers = true;

protected:
    // --- lookahead pass ---

    // Keeps the ways whose next token (stepping over line breaks and blanks only while
    // the scanner allows spaces, comments only while it allows comments) has the kind
    // and is not partial, and moves them onto it. Kind 0 is the end of input.
    void Expect(TqvWayPointsList& ways, int kind);
    // Records decision n on every way, in place.
    void AdvanceWays(TqvWayPointsList& ways, int n);
    // Appends to target every way of source with decision n recorded; source unchanged.
    void AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source, int n);
    // target.CopyFrom(source), then AdvanceWays(target, n), in one pass.
    void CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source, int n);
    // target.CopyFrom(source), then FilterWaysByKinds(target, kinds) and, on the ways
    // that pass, AdvanceWays(target, n), in one pass; returns whether any passed.
    bool CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                          const TqvKindSet& kinds, int n);
    bool CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source, int kind,
                          int n);

    // Keep the ways whose next token is in kinds (tested first; line breaks, blanks and
    // comments are stepped over otherwise, whatever the scanner allows).
    bool FilterWaysByKinds(TqvWayPointsList& ways, const TqvKindSet& kinds);
    bool FilterWaysByKinds(TqvWayPointsList& ways, std::span<const int> kinds);
    bool FilterWaysByKind(TqvWayPointsList& ways, int kind);
    // Drop the ways whose next token is in kinds.
    bool ExcludeWaysByKinds(TqvWayPointsList& ways, const TqvKindSet& kinds);
    bool ExcludeWaysByKinds(TqvWayPointsList& ways, std::span<const int> kinds);
    bool ExcludeWaysByKind(TqvWayPointsList& ways, int kind);
    // Drop the ways whose second significant token is in kinds.
    bool ExcludeWaysBySecondKinds(TqvWayPointsList& ways, const TqvKindSet& kinds);
    bool ExcludeWaysBySecondKinds(TqvWayPointsList& ways, std::span<const int> kinds);
    // Drop the ways whose next token's text is listed (compared as a string list at
    // its defaults does: ignoring case). A listed blank or comment drops too.
    bool ExcludeWaysByTexts(TqvWayPointsList& ways, const QStringList& texts,
                            Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // All ways of one list stand at the same place in the grammar, so two ways at the
    // same token have the same future, and the earlier one's descendants always come
    // first: the later one can never win nor reach further. Keeps the first way for
    // each token, in order. Does nothing when pruning is off.
    void DropEquivalentWays(TqvWayPointsList& ways);

    // Rule memo. Within one lookahead pass a rule's outcome from a token depends on
    // nothing but the tokens and the parser's fields, so a rule that left no way from
    // a token leaves none there again. A rule's general form opens with BeginRule,
    // which drops the ways standing where the rule is known to fail, and close with
    // EndRule, which records a failure from a single token. The furthest token is not
    // affected: the first, real reading already matched every token a repeat would.
    // Without this, a chain of brackets that no reading completes is read again from
    // every bracket outwards. While several readings are followed (and the memo of what
    // rules leave is on), BeginRule also answers ways at tokens a run of the rule already
    // started from, in the same order, from what that run left (TqvRuleListMemo), and
    // EndRule records what a run left.
    TqvRuleStart BeginRule(TqvWayPointsList& ways, int rule);
    void EndRule(const TqvWayPointsList& ways, int rule, TqvRuleStart start);
    // Forgets every recorded failure; a new lookahead pass starts with this. The
    // generated entry operations and Run call it.
    void BeginLookahead();

    // The rule of the grammar's lookahead tables run on the ways (TqvLookaheadRunner):
    // what a generated entry's lookahead operation runs.
    void RunLookaheadRule(const TqvLookaheadProgram& program, int rule, TqvWayPointsList& ways);
    // The grammar's predicate of that number (its IF annotations of one body, joined):
    // whether it holds. A generated parser with predicates overrides it.
    virtual bool TestLookaheadPredicate(int predicate);
    // The grammar's resolver KeepWaysIf(Member) of that number on one way: whether the
    // parser's test keeps it. A generated parser with such resolvers overrides it.
    virtual bool KeepsWayByMember(int member, const TqvWayPoint* way);

    // --- lookahead of a single way ---
    //
    // Most of the time a list holds one way. The lookahead runner (TqvLookaheadRunner)
    // then runs each rule and group of a grammar in a second form that works on that way
    // in place: a decision is one new point, no list is copied, and a group's tests become
    // lookups on the kind of the way's next token; a group that several readings can take
    // hands the way to its general form. The ways, their order, the winner and the
    // furthest token are those of the general form. The sets tested must not hold line
    // breaks or blanks.

    // The kind of the next significant token of the way (line breaks, blanks and
    // comments stepped over), as the kind filters see it.
    Q_ALWAYS_INLINE int NextKind(const TqvWayPoint* way) {
        return ViewEntry(way->TokenNum + 1).Kind & ~kPartialView;
    }
    // Records decision n on the list's only way.
    static void AdvanceSingle(TqvWayPointsList& ways, int n) {
        TqvWayPoint*& way = ways.Front();
        way = AdvanceWayPoint(way, n);
    }
    // Expect on the list's only way: false, with the list emptied, when it dies.
    bool ExpectSingle(TqvWayPointsList& ways, int kind) {
        if (!fStepsOverLayout)
            return ExpectSingleKeepingLayout(ways, kind);
        TqvWayPoint* way = ways.Front();
        const int index = NextInViewOfKind(way->TokenNum, kind);
        if (index < 0) {
            ways.Clear();
            return false;
        }
        way->TokenNum = index;
        if (index > fLastGoodToken)
            fLastGoodToken = index;
        return true;
    }
    // Deep prediction: where the next token lets a single way take several paths, its
    // next Depth tokens narrow them down to the paths with a string they fit (ahead
    // lists the strings, see TqvPathsAhead).
    // Tokens are read one at a time while several paths stay open; a path left alone is
    // answered without looking further (it may still die on its own way).
    // Inlined into each group's prediction, where the table's sizes are constants.
    template <int Depth, int StringWords>
    Q_ALWAYS_INLINE std::uint64_t KeepPathsAhead(const TqvWayPoint* way, int kind,
                                                 std::uint64_t paths,
                                                 const TqvPathsAhead<Depth, StringWords>& ahead) {
        static_assert(Depth <= kMaxAheadDepth);
        int classes[Depth];
        classes[0] = ahead.ClassOf(kind);
        if (fKindsAhead.At != way->TokenNum)
            StartKindsAhead(way->TokenNum);
        for (int i = 1; i < Depth; ++i) {
            classes[i] = ahead.ClassOf(KindAhead(i));
            paths &= ahead.PathsHoldingAt(i, classes[i]);
            if (!qvSeveral(paths))
                return paths;
        }
        const auto fitting = ahead.StringsFitting(classes);
        for (std::uint64_t open = paths; open != 0;) {
            const int path = std::countr_zero(open);
            open &= open - 1;
            // a path left alone needs no test: it goes on and dies on its own if it must
            if (open == 0 && paths == qvPath(path))
                break;
            if (!ahead.Fits(path, fitting))
                paths &= ~qvPath(path);
        }
        return paths;
    }

    // The same for tables whose strings count fewer of the calls under way than the next
    // token's table (the closed ones): the next token itself may leave one path, without
    // a look at the tokens after it.
    template <int Depth, int StringWords>
    Q_ALWAYS_INLINE std::uint64_t
    KeepClosedPathsAhead(const TqvWayPoint* way, int kind, std::uint64_t paths,
                         const TqvPathsAhead<Depth, StringWords>& ahead) {
        paths &= ahead.PathsHoldingAt(0, ahead.ClassOf(kind));
        return qvSeveral(paths) ? KeepPathsAhead(way, kind, paths, ahead) : paths;
    }

    // Where several paths start with the next token's kind, drops those that cannot take
    // the token after it second (the last path left stays: it fails on its own).
    std::uint64_t KeepPathsByPairs(const TqvWayPoint* way, int kind, std::uint64_t paths,
                                   const TqvPathPairsList& pairs);

    // Prediction in context: where the tokens ahead still leave several paths of a group
    // open in a single pass, each path's strings up to the end of its rule (pathStrings)
    // go on with what follows each call that led there, innermost first (EnterCall), and
    // then the end of input; a path whose strings the next depth tokens fit in none of
    // them cannot reach the end and is dropped. As in the deep prediction, a path left
    // alone is not tested: it goes on and dies on its own if it must. The paths are
    // tested the last first, so that an option's way out (mostly the costlier test, since
    // it climbs the calls) is the one tested and the body the one left.
    std::uint64_t KeepPathsInContext(const TqvWayPoint* way, int kind, std::uint64_t paths,
                                     const TqvStringsAheadList* const* pathStrings, int depth);
    // Where a path opens with a bracket and must go on past its matching close with one
    // of a few kinds (After), and nothing inside that path can leave the brackets
    // unbalanced (the grammar compiler proves both), the path dies unless the token after
    // the close that matches the next token is one of them: a single pass drops it
    // without reading the inside (the last path left stays; a text whose brackets do not
    // close, or with a partial token on the way, keeps every path).
    struct TqvPathPastBracket {
        int Path;
        const TqvKindSet* After;
    };
    std::uint64_t KeepPathsPastBracket(const TqvWayPoint* way, std::uint64_t paths, int open,
                                       int close, std::span<const TqvPathPastBracket> described);
    // A single pass notes what follows a call while the called rule runs (only calls that
    // lead to a group predicting in context do). The room was reserved where the build
    // entered the grammar or the last rule that counts its nesting (ReserveCalls).
    Q_ALWAYS_INLINE void EnterCall(const TqvStringsAheadList& after) {
        if constexpr (kqvChecksRoomForCalls)
            QV_ASSERT_MSG(fCallCount + 1 < fCallCapacity, "a call noted beyond the room reserved");
        fCalls[++fCallCount] = &after;
    }
    // Makes room for as many calls noted on top of those noted now: the most that the
    // grammar notes before it enters the next rule that counts its nesting (no call can
    // cycle without one), which then reserves again.
    Q_ALWAYS_INLINE void ReserveCalls(std::size_t noted) {
        if (fCallCount + noted >= fCallCapacity) [[unlikely]]
            GrowCalls(noted);
    }
    Q_ALWAYS_INLINE void LeaveCall() { --fCallCount; }
    // The calls under way after which the rest of their rule may go on with a token that
    // could also go on with what they called (a window's frame after its ORDER BY list
    // may start with "." or "("), or that every way for such a token to follow a rule goes
    // through (a prefix operator's operand), counted by such kind: where none of a kind's is under
    // way, the tokens that can follow a rule are those that follow its other calls, and
    // the grammar's deep predictions read the tables made for those. The counters are
    // lanes of two words, so that a test of several costs one or two.
    static constexpr int kMaxOpenEndedCounters = 8;
    Q_ALWAYS_INLINE void EnterOpenEndedCall(int counter) {
        QV_ASSERT(counter >= 0 && counter < kMaxOpenEndedCounters);
        fOpenEndedCalls[std::size_t(counter) / kCountersInAWord] += LaneOne(counter);
    }
    Q_ALWAYS_INLINE void LeaveOpenEndedCall(int counter) {
        fOpenEndedCalls[std::size_t(counter) / kCountersInAWord] -= LaneOne(counter);
    }
    // Whether none of the counters' calls (bits of a mask) is under way in a single
    // pass, the only one that enters every call from the grammar's entry on.
    Q_ALWAYS_INLINE bool OutsideOpenEndedCalls(std::uint32_t counters) const {
        return fInOnePass && (fOpenEndedCalls[0] & LanesOf(counters)) == 0 &&
               (fOpenEndedCalls[1] & LanesOf(counters >> kCountersInAWord)) == 0;
    }

    // A significant token as the view tells: for the grammar's own tests that look
    // further ahead than its prediction, which then read no token records.
    struct TqvViewToken {
        int Index;
        int Kind;
        bool Partial;
    };
    TqvViewToken SignificantTokenFrom(int index) {
        const TqvViewEntry entry = ViewEntry(index);
        return {entry.Next, entry.Kind & ~kPartialView, (entry.Kind & kPartialView) != 0};
    }
    // SignificantTokenFrom as a callable, for helpers of the grammar's tests.
    struct TqvViewReader {
        TqvBaseParser* Parser;
        TqvViewToken operator()(int index) const { return Parser->SignificantTokenFrom(index); }
    };
    TqvViewReader ViewReader() { return {this}; }

    // The resolvers' tests on one way: whether they drop it.
    bool IsExcludedBySecondKinds(const TqvWayPoint* way, const TqvKindSet& kinds);
    bool IsExcludedByTexts(const TqvWayPoint* way, const QStringList& texts,
                           Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // The rule memo for one way: whether the rule is known to fail from the token.
    bool IsKnownFailedRule(int token, int rule) const {
        return fFailureCount != 0 && fMemoizeFailedRules && IsKnownFailure(token, rule);
    }
    // Notes that the rule left no way from the token; answers false, what a rule's
    // single-way form answers then.
    bool RuleFailed(int token, int rule) {
        if (fMemoizeFailedRules)
            RecordFailure(token, rule);
        return false;
    }
    // Success memo of the single-way forms. A rule's single-way form that ran from a
    // token once answers a second call there from what the first one left: the same
    // ways in the same order, each the first run's decisions after the way it started
    // from spliced onto the way at hand, standing at the same token. Texts where several readings
    // share their inside (a bracket around a query read both as an operand and as a query, level
    // after level) would otherwise read the inside once per reading, doubling the work with every
    // level. Whether a single-way form goes through the success memo: only while several readings
    // are followed can a rule run again from the same token. Checked inline before any memo is
    // made, so that ordinary texts pay one test per rule for it.
    bool RuleMemoActive() const { return fSeveralReadings != 0 && fMemoizeRuleResults; }
    class TqvRuleMemo {
    public:
        // Made only when RuleMemoActive(): looks the rule up at the ways' token.
        TqvRuleMemo(TqvBaseParser& parser, TqvWayPointsList& ways, int rule);
        TqvRuleMemo(const TqvRuleMemo&) = delete;
        TqvRuleMemo& operator=(const TqvRuleMemo&) = delete;
        ~TqvRuleMemo();
        // Whether the ways were answered from the memo.
        bool Replayed() const { return fReplayed; }
        // Records what the rule left from its token; answers one.
        bool Remember(bool one);

    private:
        TqvBaseParser& fParser;
        TqvWayPointsList& fWays;
        int fRule;
        int fToken;
        TqvWayPoint* fOrigin = nullptr; // retained while the rule runs
        bool fReplayed = false;
    };
    // Held by the general form of a group: while any is held, several readings are
    // followed at once and a rule may run again from a token, so the memo records.
    class TqvSeveralReadings {
    public:
        explicit TqvSeveralReadings(TqvBaseParser& parser)
            : fParser(parser) {
            ++parser.fSeveralReadings;
        }
        TqvSeveralReadings(const TqvSeveralReadings&) = delete;
        TqvSeveralReadings& operator=(const TqvSeveralReadings&) = delete;
        ~TqvSeveralReadings() { --fParser.fSeveralReadings; }

    private:
        TqvBaseParser& fParser;
    };
    // Whether the single-way forms memoize what rules leave (they do by default).
    bool MemoizeRuleResults() const { return fMemoizeRuleResults; }
    void SetMemoizeRuleResults(bool value) { fMemoizeRuleResults = value; }

    // Appends to target every way of source whose next token is in kinds, with decision
    // n recorded: the ways that leave a repetition after a pass.
    void AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                         const TqvKindSet& kinds, int n);
    void AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source, int kind, int n);

    // --- one pass ---
    //
    // While a single pass runs, the build operations decide every group from the
    // group's prediction of a single way standing at the last token taken, and test
    // every terminal. A group left with several paths or none hands over to the
    // lookahead (DecideByLookahead); a terminal that does not match ends the pass by
    // raising TqvOnePassMiss, which RunInOnePass catches.

    // What the lookahead of a single pass runs for a group: the group of the grammar's
    // lookahead tables, whose form that follows every path it runs, and, where its paths
    // may stay open, the strings that can follow the group up to the end of its rule (to
    // the prediction's depth; see DecideInGroup).
    struct TqvGroupLookahead {
        // a group told apart by its own lookahead alone
        constexpr TqvGroupLookahead(const TqvLookaheadProgram& program, int group)
            : Program(&program)
            , Group(group) {}
        constexpr TqvGroupLookahead(const TqvLookaheadProgram& program, int group,
                                    const TqvStringsAheadList* after, int depth,
                                    std::uint64_t followFirst = 0)
            : Program(&program)
            , Group(group)
            , After(after)
            , Depth(depth)
            , FollowFirst(followFirst) {}
        const TqvLookaheadProgram* Program;
        int Group;
        const TqvStringsAheadList* After = nullptr;
        int Depth = 0;
        // The paths that may end the rule where another one goes on: where what follows
        // rules them out, they die as soon as they end, so they are followed first.
        std::uint64_t FollowFirst = 0;
    };

    struct TqvOnePassMiss {};
    bool InOnePass() const { return fInOnePass; }
    // A way point standing where the pass stands, for the predictions.
    const TqvWayPoint* OnePassPoint() {
        fOnePassPoint.TokenNum = tnum;
        return &fOnePassPoint;
    }
    // The decisions of the build operations inline only their common case: a single pass
    // that records nothing, the next token's kind noted (KindToDecideBy), one way left.
    // The rest goes to one call, so that the generated code stays small where it decides:
    // DecideSlowly, where the kind is not noted, and the lookahead, where the paths stay
    // open. A generated decision reads its table by the class noted with the kind, the
    // same for the several levels of an expression that ask at one token:
    //
    //     const int kind = KindToDecideBy();
    //     if (kind < 0) [[unlikely]]
    //         return DecideSlowly(&Parser::ruleDecide_G1);
    //     return DecideChoice(kChoiceOf_rule_G1ByClass[ClassToDecideBy()], kGroup);
    //
    // The kind of the next significant token after the last one taken, as NextKind
    // answers it for OnePassPoint(), where a single pass that records nothing decides by it
    // inline; otherwise kNextKindUnread. Every level of an expression asks it again for
    // the same token, so a token taken notes the kind after it where the view holds it.
    Q_ALWAYS_INLINE int KindToDecideBy() const { return fNextKindInPass; }
    // The class of that kind (DecisionClassOfKind), noted with it: the decisions that
    // read a table by the next token read it by this class.
    Q_ALWAYS_INLINE int ClassToDecideBy() const { return fNextClassInPass; }
    // A generated decision where KindToDecideBy() answers no kind: in the two passes the
    // winning way's; in a single pass decide's own, from the kind read now, and recorded
    // where asked.
    template <class Parser>
    Q_NEVER_INLINE int DecideSlowly(int (Parser::*decide)()) {
        if (!fInOnePass)
            return NextDecision();
        NoteKindInPass(ViewEntry(tnum + 1).Kind & ~kPartialView);
        const int decision = (static_cast<Parser*>(this)->*decide)();
        if (!fRecordDecisions)
            return decision; // the kind stays noted for the decisions after at this token
        ForgetNextKindInPass();
        return RecordDecision(decision);
    }
    // An option's or repetition's decision from its two paths (qvPath(0) to take the
    // body, qvPath(1) to leave): 1 or 0.
    Q_ALWAYS_INLINE int DecideTakeOrLeave(std::uint64_t paths, const TqvGroupLookahead& group) {
        if (paths == qvPath(0) || paths == qvPath(1)) [[likely]]
            return paths == qvPath(0) ? 1 : 0;
        return DecideByLookahead(group);
    }
    // A decision its group's table gave for the next token's kind, or where the table
    // answers none (-1) the lookahead's, following paths.
    Q_ALWAYS_INLINE int DecideChoice(int choice, const TqvGroupLookahead& group,
                                     std::uint64_t paths = kEveryPath) {
        if (choice >= 0) [[likely]]
            return choice;
        return DecideByLookahead(group, paths);
    }
    // An alternatives group's decision: the one path left.
    Q_ALWAYS_INLINE int DecidePath(std::uint64_t paths, const TqvGroupLookahead& group) {
        return DecideChoice(qvChoiceOf(paths), group, paths);
    }
    // Where the pass cannot decide (several paths or none), the lookahead first runs the
    // group alone (its form that follows every path, group.All) from where the pass
    // stands: when the ways that get through the group all took one path, the ways of the
    // other paths died within it, so no reading of the whole text takes them, and the pass
    // goes on with that path. Where the group knows what can follow it (group.After), a
    // way whose next tokens fit neither that nor, past the end of its rule, what follows
    // the calls that led there (as KeepPathsInContext reads them) cannot reach the end
    // either, and only the ways left count. Otherwise the pass ends and the two passes
    // read the text from its start, as Run does: the pass keeps no count of its decisions
    // to go on from (the build up to there is short beside the lookahead over the whole
    // text). Where it records them, debug builds check that they are the first ones of
    // the lookahead's winning way: until a way has a choice, the lookahead of a single
    // way decides as the pass did.
    //
    // An alternatives group passes the paths its prediction left (paths, the ones that can
    // reach the end): the group's lookahead then follows them one at a time, the last
    // first but the cheap ones before the others, each first stepping over the insides of
    // brackets or reading a few tokens of a sub-query (see FollowGroup), and
    // once every path it followed died and one is left, that one is the
    // decision without following it (a bracketed term that starts two paths is then read
    // once, by the pass, instead of once per path). Where that path dies too, so does the
    // pass, and the text fails as the lookahead over the whole text finds.
    static constexpr std::uint64_t kEveryPath = ~std::uint64_t(0);
    int DecideByLookahead(const TqvGroupLookahead& group, std::uint64_t paths = kEveryPath);
    // Where a decision answered none of its group's alternatives, which no decision does:
    // debug builds stop there, and optimised ones test no such value.
    [[noreturn]] Q_ALWAYS_INLINE static void NoSuchAlternative() {
#ifdef NDEBUG
        __builtin_unreachable();
#else
        qvAssertionFailed("a decision answered none of its group's alternatives", __FILE__,
                          __LINE__);
#endif
    }
#ifndef NDEBUG
    void ExpectLookaheadTakesTheDecisionsTaken();
#endif
    // The one path that the ways through the group took, or -1.
    int DecideInGroup(const TqvGroupLookahead& group, std::uint64_t paths);
    // Where the ways through the group took several paths: reads them on past the group
    // (see the definition) until those left took one path, which it answers; -1 where
    // they die, where what follows is not known or where the tokens read pass the share.
    int DecideBeyondGroup(const TqvGroupLookahead& group, const TqvWayPoint* start,
                          TqvWayPointsList& ways);
    // The path every way took after start; kSeveralPaths where they took more than one,
    // kNoPath where no way is left or one does not come from start.
    static constexpr int kSeveralPaths = -1;
    static constexpr int kNoPath = -2;
    static int PathOfEveryWay(const TqvWayPointsList& ways, const TqvWayPoint* start);
    // The paths that an alternatives group's form following every path takes: its
    // generated form reads them as it starts, and they go back to every path then, so
    // that only DecideInGroup's own call of the form follows fewer.
    std::uint64_t TakePathsToFollow() {
        return std::exchange(fPathsToFollow, kEveryPath);
    }
    // The tokens the groups' own lookaheads read in this pass: once they read more than
    // kGroupLookaheadShare times the tokens the pass went through (nested brackets each
    // open to several readings), the whole text's lookahead decides, so that a text
    // costs a bounded multiple of its length.
    static constexpr int kGroupLookaheadShare = 4;
    static constexpr int kGroupLookaheadAllowance = 256;
    int fGroupLookaheadTokens = 0;
    int fRuleNesting = 0; // the TqvRuleNesting levels open now
    [[noreturn]] void RefuseRuleNesting(int lastToken);
    std::uint64_t fPathsToFollow = kEveryPath;
    // A terminal of the build operations: in a single pass the next significant token
    // must have the kind and be whole; otherwise the lookahead already saw to that.
    // Inline is only the common case, a single pass whose view and scanner hold the
    // token already, so that every terminal of the generated code holds one call.
    Q_ALWAYS_INLINE void Take(int kind) {
        const unsigned next = unsigned(tnum + 1);
        if (fInOnePass && next < fViewSize) [[likely]] {
            const TqvViewEntry entry = fView[next];
            if (entry.Kind == kind) [[likely]] { // a partial token's kind never equals it
                if (TqvToken* token = Scanner->TokenIfRead(entry.Next)) [[likely]] {
                    tnum = entry.Next;
                    t = token;
                    NoteNextKindInPass();
                    return;
                }
            }
        }
        TakeSlow(kind);
    }
    void TakeSlow(int kind);
    // After a token taken: the kind after it, and its class, where the view already holds
    // it (its entries never change once written), else unread; always unread where the
    // decisions are recorded (fKindUnnoted), which DecideSlowly does.
    static constexpr int kNextKindUnread = -1;
    Q_ALWAYS_INLINE void NoteNextKindInPass() {
        const unsigned next = unsigned(tnum + 1);
        if (next >= fViewSize) {
            ForgetNextKindInPass();
            return;
        }
        NoteKindInPass((fView[next].Kind & ~kPartialView) | fKindUnnoted);
    }
    Q_ALWAYS_INLINE void NoteKindInPass(int kind) {
        fNextKindInPass = kind;
        fNextClassInPass = DecisionClassOf(kind);
    }
    Q_ALWAYS_INLINE int DecisionClassOf(int kind) const {
        if (unsigned(kind) < fDecisionClassCount) [[likely]]
            return fDecisionClassOfKind[kind];
        return kind < 0 ? fUnreadClass : 0;
    }
    void ForgetNextKindInPass() {
        fNextKindInPass = kNextKindUnread;
        fNextClassInPass = fUnreadClass;
    }
    void ReadDecisionClasses();
    int fNextKindInPass = kNextKindUnread;
    int fNextClassInPass = 0;
    // DecisionClassOfKind and UnreadDecisionClass, read as a pass starts (ReadDecisionClasses)
    const TqvKindClass* fDecisionClassOfKind = nullptr;
    unsigned fDecisionClassCount = 0;
    int fUnreadClass = 0;

    // The terminal of a way of a group whose ways are, many of them, one terminal alone:
    // kinds holds each such way's kind (kNoTerminalOfWay for the others, which the
    // operation reads itself). A way outside the group takes nothing.
    static constexpr int kNoTerminalOfWay = -1;
    template <std::size_t N>
    Q_ALWAYS_INLINE void TakeTerminalOfWay(const int (&kinds)[N], int way) {
        if (unsigned(way) < N)
            Take(kinds[way]);
    }

    // The count of one rule that can call itself again, directly or through others, for
    // as long as its operation runs: past kqvMaxRuleNesting levels the text is refused
    // with EqvSQLError ("nesting too deep") at the first significant token after
    // lastToken, the one the operation was about to read, before the recursion can
    // outgrow the stack.
    class TqvRuleNesting {
    public:
        TqvRuleNesting(TqvBaseParser& parser, int lastToken)
            : fParser(parser) {
            if (++parser.fRuleNesting > kqvMaxRuleNesting) [[unlikely]]
                parser.RefuseRuleNesting(lastToken);
        }
        ~TqvRuleNesting() { --fParser.fRuleNesting; }
        TqvRuleNesting(const TqvRuleNesting&) = delete;
        TqvRuleNesting& operator=(const TqvRuleNesting&) = delete;

    private:
        TqvBaseParser& fParser;
    };

    // --- build pass ---

    // Lays out the chain ending at last, root first, and resets the build position
    // (wpnum, t, tnum) and fLastGoodToken. The parser holds the chain through one
    // reference to last and its decisions in the order the build pass reads them; the
    // points themselves are listed only when asked (GetWayNode, Way()).
    void UnrollWay(TqvWayPoint* last);
    // The next decision of the winning way, what the grammar branches on. Past the last
    // one it raises EqvListError.
    int NextDecision() {
        if (unsigned(++wpnum) >= fDecisionCount)
            TqvWayPointsList::RaiseIndexError(wpnum);
        return fDecisions[std::size_t(wpnum)];
    }
    // NextDecision's point itself.
    TqvWayPoint* GetWayNode();
    // Moves t to the next token that is not a line break, blanks or a comment.
    TqvToken* AdvanceToken();
    // Asserts that the build pass read every decision the lookahead recorded.
    void CheckAllDecisionsConsumed() const;

    TqvBaseSQLContext* fSQLContext;
    TqvBaseScanner* Scanner;
    int fLastGoodToken = -1;
    bool fStrictLogicalExpressions = true;
    bool fAllowBooleanConstants = false;
    int tnum = -1;
    TqvToken* t = nullptr;
    int wpnum = -1;
    std::unique_ptr<TqvWayPointsList> CurrentWay;
    // The lists that group code borrows (TqvScopedWayList).
    TqvWayListStack fWayLists;

private:
    // The first token from index on that is not a line break, blanks or a comment.
    int SignificantFrom(int index) const;
    static bool IsSkippable(const TqvToken* token) {
        return token->kind == qvTokenEol || token->kind == qvTokenBlanks || token->isComment;
    }
    // Whether Expect may step over the token, as the scanner allows.
    bool MayStepOver(const TqvToken* token) const {
        const bool spaces = token->kind == qvTokenEol || token->kind == qvTokenBlanks;
        return (spaces && Scanner->AllowSpaces()) || (token->isComment && Scanner->AllowComments());
    }
    // The index of the first token from index on that is in the set, or that is not
    // skippable; and whether it was in the set.
    template <class InSet>
    bool StopsInSet(int index, InSet&& inSet);
    template <class InSet>
    bool KeepWaysWhere(TqvWayPointsList& ways, bool keepWhenInSet, InSet&& inSet);
    // StopsInSet from the second significant token after the way.
    template <class InSet>
    bool SecondStopsInSet(const TqvWayPoint* way, InSet&& inSet);
    template <class InSet>
    bool ExcludeBySecond(TqvWayPointsList& ways, InSet&& inSet);
    // Appends to target every way of source that stops in the set, with decision n.
    template <class InSet>
    void AddAdvancedWaysIf(TqvWayPointsList& target, const TqvWayPointsList& source, int n,
                           InSet&& inSet);
    template <class InSet>
    bool CopyAdvancedWaysIf(TqvWayPointsList& target, const TqvWayPointsList& source, int n,
                            InSet&& inSet);
    // Puts a root way into ways and runs wayCalc and the final Expect on it; when no
    // way gets through, a pass without deep prediction finds the furthest token.
    template <class WayCalc>
    bool LookaheadFromRoot(TqvWayPointsList& ways, WayCalc& wayCalc);
    template <class WayCalc>
    bool LookaheadPass(TqvWayPointsList& ways, WayCalc& wayCalc);
    // Deep prediction only drops ways that cannot reach the end: a text it failed on
    // must fail without it too.
    static void CheckPassWithoutPrediction(bool parsed);

    bool IsKnownFailure(int token, int rule) const;

    // The kinds of the significant tokens after the next one of a way, as deep
    // predictions read them. Several groups predict at one token (a column's term, then
    // each option of its name), so what one read serves the next.
    static constexpr int kMaxAheadDepth = 8;
    struct TqvKindsAhead {
        int At = -2;        // the way's token; none at first
        int Read = 1;       // positions read, the next token's own (0) included
        int LastIndex = -1; // the index of the last token read
        std::array<int, kMaxAheadDepth> Kinds{};
    };
    void StartKindsAhead(int tokenNum) {
        // read before the stores, so that the prediction's own read of the entry serves
        const int next = SignificantFrom(tokenNum + 1);
        fKindsAhead.At = tokenNum;
        fKindsAhead.Read = 1;
        fKindsAhead.LastIndex = next;
    }
    // The kind at the position (1 and on) after the next token of fKindsAhead.At. Positions
    // are read in order: each one before it must have been asked for first. Inline even
    // in a test of two tables (a closed one and the one counting every call).
    Q_ALWAYS_INLINE int KindAhead(int position) {
        TqvKindsAhead& ahead = fKindsAhead;
        if (position >= ahead.Read) {
            const TqvViewEntry entry = ViewEntry(ahead.LastIndex + 1);
            ahead.LastIndex = entry.Next;
            ahead.Kinds[std::size_t(position)] = entry.Kind & ~kPartialView;
            ahead.Read = position + 1;
        }
        return ahead.Kinds[std::size_t(position)];
    }
    TqvKindsAhead fKindsAhead;

    // The lookahead's compact view of the tokens, filled as far as ways look and
    // started afresh by BeginLookahead: for each token, the index of the first
    // significant token from it on and that token's kind (kPartialView added for a
    // partial one), side by side, so that the next token's kind is one read. An index
    // past the end of input stands for the end itself.
    struct TqvViewEntry {
        int Next;
        int Kind;
    };
    static constexpr int kPartialView = 1 << 30;
    static constexpr int kViewStretch = 128;
    static constexpr std::size_t kNoSignificant = ~std::size_t(0);
    Q_ALWAYS_INLINE TqvViewEntry ViewEntry(int index) {
        if (unsigned(index) < fViewSize) [[likely]]
            return fView[std::size_t(index)];
        return ViewEntryBeyond(index);
    }
    int SignificantFrom(int index) {
        return ViewEntry(index).Next;
    }
    // ViewEntry where the view does not reach the index yet: it reads further.
    TqvViewEntry ViewEntryBeyond(int index);
    int ViewSignificantFrom(int index);
    // The view's entries are written before they are read, so growing leaves new ones
    // unset.
    void ResizeView(std::size_t size) {
        if (size > fViewCapacity) [[unlikely]]
            GrowView(size);
        fViewSize = unsigned(size);
    }
    void GrowView(std::size_t size);
    // Fills the view's entries of tokens from..end and, when a significant token comes
    // among them, of the layout tokens from waiting on that wait for it; answers the last
    // significant token, or kNoSignificant (the entries of layout then wait on).
    std::size_t ReadAndLinkView(std::span<TqvToken* const> tokens, std::size_t waiting,
                                std::size_t from, std::size_t end);
    // The index of the first significant token after last when it has the kind and is
    // whole, as the view tells (a partial token never matches); -1 otherwise.
    int NextInViewOfKind(int last, int kind) {
        const TqvViewEntry entry = ViewEntry(last + 1);
        return entry.Kind == kind ? entry.Next : -1;
    }
    // AdvanceToken where the view does not answer at once.
    TqvToken* AdvanceTokenSlow();
    // ExpectSingle while line breaks, blanks or comments are not stepped over.
    bool ExpectSingleKeepingLayout(TqvWayPointsList& ways, int kind);
    void RecordFailure(int token, int rule);
    void GrowFailures();

    // Runs the group's lookahead from start into ways (see DecideByLookahead): the paths
    // one at a time where several are given. Answers the path left alone, read in full
    // or not at all, where every other one died, else -1.
    int FollowGroup(const TqvGroupLookahead& group, std::uint64_t paths, TqvWayPoint* start,
                    TqvWayPointsList& ways);
    // Whether a path's ways after the group can reach the end: any of them, and where the
    // group knows what follows it, any whose next tokens fit that in context.
    bool AnyWayGoesOn(const TqvGroupLookahead& group, const TqvWayPointsList& ways);
    // Runs the group's form that follows every path on start alone, following paths:
    // whether it stepped over the inside of a bracket (see TqvInsideBrackets).
    bool FollowPaths(const TqvGroupLookahead& group, std::uint64_t paths, TqvWayPoint* start,
                     TqvWayPointsList& ways, TqvInsideBrackets inside = TqvInsideBrackets::Read);
    // What reading a path no further than a few tokens found (ReadPathBriefly).
    enum class TqvBriefReading {
        Died, // every way died short of the limit: the path cannot reach the end
        Read, // every way left the group short of it, as a reading in full leaves them
        Cut,  // a way reached the limit: nothing is known
    };
    // Reads one path in full, but no rule from past kBriefReadTokens tokens after start.
    // Most paths that the prediction leaves open beside the one the text takes die within
    // a few tokens, often inside a bracket (a call's argument read as a sub-query dies at
    // its first name), where stepping over the bracket would read the whole path first.
    TqvBriefReading ReadPathBriefly(const TqvGroupLookahead& group, std::uint64_t path,
                                    TqvWayPoint* start, TqvWayPointsList& ways);
    static constexpr int kBriefReadTokens = 4;
    static constexpr int kNoReadLimit = std::numeric_limits<int>::max();
    // While a brief reading runs, the last token a way may stand on when a rule starts.
    int fReadLimit = kNoReadLimit;
    bool fReadLimitReached = false;
    // Whether a rule starting after the token is not read, as a brief reading stops there
    // (the limit then noted as reached).
    Q_ALWAYS_INLINE bool StopsAtReadLimit(int token) {
        if (token <= fReadLimit) [[likely]]
            return false;
        fReadLimitReached = true;
        return true;
    }
    bool HasReadLimit() const {
        return fReadLimit != kNoReadLimit;
    }

    // Starts a single pass: a fresh view and an empty list of decisions but the root's.
    void BeginOnePass();
    // Whether nothing but the end of input is left after the last token taken.
    bool OnePassAtEnd();
    // A terminal that does not match in a single pass: the text does not parse.
    [[noreturn]] static void MissTerminal();
    // Records a decision of the single pass, where it records them.
    Q_ALWAYS_INLINE int RecordDecision(int decision) {
        const std::size_t slot = std::size_t(wpnum + 1);
        if (slot >= fDecisionCapacity) [[unlikely]]
            return RecordDecisionGrowing(decision);
        return StoreDecision(slot, decision);
    }
    // Records decision in slot, the one after the last, which has room for it.
    Q_ALWAYS_INLINE int StoreDecision(std::size_t slot, int decision) {
        wpnum = int(slot);
        fDecisions[slot] = decision;
        fDecisionCount = slot + 1;
        return decision;
    }
    // RecordDecision where the list is full: kept out of line, so that the common path
    // saves no registers.
    int RecordDecisionGrowing(int decision);
    // Room for at least count decisions, keeping those recorded.
    void GrowDecisions(std::size_t count);

    // The index of the bracket that closes the one at openIndex, -1 where none does
    // before the end of input or a partial token. A pass looks at brackets from the
    // outside in, so the walk notes every pair it passes (fBracketMatches, forgotten as
    // a pass begins) and later walks jump over them: the brackets of a text are walked
    // once in all.
    int MatchingBracket(int openIndex, int open, int close);
    // Moves every way whose next token is the open bracket to the bracket that closes
    // it, and drops the others, as reading the bracket and its inside at most could:
    // whether it did. It does nothing where a way's bracket has no close (reading it
    // finds where the text goes wrong) or where layout is not stepped over.
    bool StepsOverBrackets(TqvWayPointsList& ways, int open, int close);
    void NoteBracketMatch(int openIndex, int closeIndex);
    TqvBracketMatches fBracketMatches;
    std::vector<int> fOpenBrackets;

    static constexpr int kFewWays = 8;
    void DropEquivalentFewWays(TqvWayPointsList& ways);

    bool fPruneEquivalentWays = true;
    bool fMemoizeFailedRules = true;
    bool fPredictDeeply = true;
    bool fSingleWayLookahead = true;
    // What follows the calls that led to the running rule of a single pass, outermost first,
    // above a list that passes no kind over (the end of input), so that the climb of
    // FitsAfterCall tests one set for each call. The stack only grows: noting a call costs
    // a store.
    std::unique_ptr<const TqvStringsAheadList*[]> fCalls;
    std::size_t fCallCount = 0;
    std::size_t fCallCapacity = 0;
    // A counter's calls under way are at most a few calls of the grammar, each nested in
    // itself only through a rule that counts its nesting: a lane of 16 bits holds them.
    static constexpr int kCountersInAWord = 4;
    static constexpr int kLaneBits = 64 / kCountersInAWord;
    static constexpr int kMostCallsOfACounter = 4;
    static_assert((kqvMaxRuleNesting + 1) * kMostCallsOfACounter < (1 << kLaneBits));
    static constexpr std::uint64_t LaneOne(int counter) {
        return std::uint64_t(1) << (kLaneBits * (counter % kCountersInAWord));
    }
    // The lanes of the first kCountersInAWord counters of the mask.
    static constexpr std::uint64_t LanesOf(std::uint32_t counters) {
        std::uint64_t lanes = 0;
        for (int counter = 0; counter < kCountersInAWord; ++counter)
            if ((counters >> counter & 1u) != 0)
                lanes |= ((std::uint64_t(1) << kLaneBits) - 1) << (kLaneBits * counter);
        return lanes;
    }
    std::array<std::uint64_t, kMaxOpenEndedCounters / kCountersInAWord> fOpenEndedCalls{};
    void GrowCalls(std::size_t noted);
    // The kinds of the tokens a context test compares, where they were read: they stay
    // unchanged while the test runs.
    struct TqvTokensAhead {
        int Depth = 0;
        const int* Kinds = nullptr;
    };
    // The depth significant tokens after the one at tokenNum, as the view tells.
    TqvTokensAhead ReadTokensAhead(int tokenNum, int depth);
    // Where ReadTokensAhead leaves the kinds it read.
    std::array<int, kMaxAheadDepth> fTokensRead{};
    // The same after a way whose next token has the kind, through the kinds the deep
    // predictions read (fKindsAhead), where they stay: a group predicting in context
    // mostly read them first, so that only the kind itself is stored (at position 0,
    // which the deep predictions pass as an argument instead).
    Q_ALWAYS_INLINE TqvTokensAhead TokensAheadOf(const TqvWayPoint* way, int kind, int depth) {
        if (fKindsAhead.At != way->TokenNum)
            StartKindsAhead(way->TokenNum);
        for (int i = 1; i < depth; ++i) // read in order, each once
            KindAhead(i);
        fKindsAhead.Kinds[0] = kind;
        return {depth, fKindsAhead.Kinds.data()};
    }
    // index is the list's own (StringsAheadIndexes), null for a list not indexed.
    bool FitsInContext(const TqvStringsAheadList& strings, const TqvStringsAheadIndex* index,
                       const TqvTokensAhead& ahead, int at, int frame);
    // The same for one string of a list.
    Q_ALWAYS_INLINE bool FitsString(const TqvStringAhead& string, const TqvTokensAhead& ahead,
                                    int at, int frame);
    // Whether the depth tokens after the way's token fit what follows the group (after)
    // and, past its rule's end, the calls that led there.
    bool FollowsInContext(const TqvWayPoint* way, const TqvStringsAheadList& after, int depth);
    // The path the way took at the start point, or -1 when it has no decision after it.
    static int PathFrom(const TqvWayPoint* way, const TqvWayPoint* start);
    // Whether the tokens from position at on fit what follows the call of frame: the calls
    // that pass the token at the position over (TqvStringsAheadList::PassesOver) are
    // stepped over down to the first that does not, whose list then takes the tokens.
    // In line in FitsInContext, its only caller, which it calls again past a call's list.
    Q_ALWAYS_INLINE bool FitsAfterCall(const TqvTokensAhead& ahead, int at, int frame);
    // Forgets the calls noted, as a pass that raised leaves them.
    void ForgetCalls() {
        fCallCount = 0;
        fOpenEndedCalls = {};
    }
    bool fOnePassAllowed = true;
#ifdef NDEBUG
    bool fRecordDecisions = false;
#else
    bool fRecordDecisions = true;
#endif
    // What a noted kind is or'ed with: unread wherever the decisions are recorded.
    int fKindUnnoted = fRecordDecisions ? kNextKindUnread : 0;
    bool fInOnePass = false;
    TqvWayPoint fOnePassPoint;
    // The entry's lookahead operation while RunInOnePass runs.
    struct TqvOnePassLookahead {
        const void* WayCalc;
        void (*Call)(const void* wayCalc, TqvWayPointsList& ways);
    };
    const TqvOnePassLookahead* fOnePassLookahead = nullptr;
    // Whether AdvanceToken may read the view: while Run's build pass runs, right after the
    // lookahead of the same text.
    bool fBuildFromView = false;
    // Whether Expect steps over line breaks, blanks and comments, as it mostly does:
    // then it reads the view.
    bool fStepsOverLayout = true;
    std::unique_ptr<TqvViewEntry[]> fView;
    unsigned fViewSize = 0; // the entries in use, at most the capacity
    std::size_t fViewCapacity = 0;
    int fViewEnd = -1; // the index of the end of input once the view reached it
    // Failed rules by token (index TokenNum + 1): one bit per rule number modulo 64
    // answers most lookups; an open-addressing table of token and rule keys (0 for an
    // empty slot) answers exactly. Both are reused from pass to pass.
    std::vector<std::uint64_t> fFailedRuleBits;
    std::vector<std::uint64_t> fFailures;
    std::size_t fFailureCount = 0;
    // The success memo: for each rule and token that a single-way form left ways from,
    // the way it started from and its results (their last points, retained, with the
    // token each stood at); cleared with every new lookahead pass.
    struct TqvRuleResult {
        TqvWayPoint* Last;
        int Token;
    };
    struct TqvRuleRun {
        TqvWayPoint* Origin;
        std::uint32_t First; // results [First, End) of fRuleResults
        std::uint32_t End;
    };
    // The list memo of the general forms, made when first needed.
    TqvRuleListMemo& ListMemo();
    std::unique_ptr<TqvRuleListMemo> fListMemo;
    bool FindRuleRun(int token, int rule, TqvRuleRun& run) const;
    void RecordRuleRun(int token, int rule, TqvWayPoint* origin, const TqvWayPointsList& ways);
    void ReplayRuleRun(TqvWayPointsList& ways, const TqvRuleRun& run);
    void ForgetRuleRuns();
    bool fMemoizeRuleResults = true;
    int fSeveralReadings = 0;
    // The runs by token and rule (FailureKey), in an open-addressing table reused from
    // pass to pass (key 0 for an empty slot), and the slots in use, so that forgetting
    // touches only those: a group's lookahead in a single pass fills and empties it often.
    struct TqvRuleRunSlot {
        std::uint64_t Key;
        TqvRuleRun Run;
    };
    void GrowRuleRuns();
    std::vector<TqvRuleRunSlot> fRuleRuns;
    std::vector<std::uint32_t> fUsedRuleRuns;
    std::vector<TqvRuleResult> fRuleResults;
    // Per-token marks of DropEquivalentWays, reused so that pruning never allocates
    // once the marks cover the text.
    std::vector<unsigned> fSeenAt;
    std::vector<int> fFirstAt;
    unsigned fSeenStamp = 0;
    // The winning way, held through one reference to its last point, and its decisions
    // root first. Every unroll writes the decisions over whole, so their storage grows
    // without being cleared (a parser made for one statement would clear it each time).
    TqvWayPoint* fWinningLast = nullptr;
    std::unique_ptr<int[]> fDecisions;
    std::size_t fDecisionCount = 0;
    std::size_t fDecisionCapacity = 0;
};

template <class WayCalc>
bool TqvBaseParser::LookaheadPass(TqvWayPointsList& ways, WayCalc& wayCalc) {
    BeginLookahead();
    TqvRetainedWayPoint root(GlobalWayPointsCache().Get(nullptr, 0));
    ways.Add(root.Get());
    wayCalc(ways);
    ForgetRuleRuns();
    Expect(ways, qvTokenEof);
    return !ways.Empty();
}

template <class WayCalc>
bool TqvBaseParser::LookaheadFromRoot(TqvWayPointsList& ways, WayCalc& wayCalc) {
    if (LookaheadPass(ways, wayCalc) || !fPredictDeeply)
        return !ways.Empty();
    const QScopedValueRollback<bool> withoutPrediction(fPredictDeeply, false);
    const bool parsed = LookaheadPass(ways, wayCalc);
    CheckPassWithoutPrediction(parsed);
    return parsed;
}

template <class WayCalc>
bool TqvBaseParser::RunLookahead(WayCalc&& wayCalc) {
    TqvPooledWayList ways;
    return LookaheadFromRoot(*ways, wayCalc);
}

template <class WayCalc, class Build>
auto TqvBaseParser::RunInOnePass(WayCalc&& wayCalc, Build&& build) -> decltype(build()) {
    if (!fOnePassAllowed || !fSingleWayLookahead || !BuildsInOnePass())
        return Run(wayCalc, build);
    BeginOnePass();
    if (!fStepsOverLayout)
        return Run(wayCalc, build);
    using Calc = const std::remove_cvref_t<WayCalc>;
    const TqvOnePassLookahead lookahead{&wayCalc, [](const void* calc, TqvWayPointsList& ways) {
                                            (*static_cast<Calc*>(calc))(ways);
                                        }};
    const QScopedValueRollback<const TqvOnePassLookahead*> entry(fOnePassLookahead, &lookahead);
    const QScopedValueRollback<bool> onePass(fInOnePass, true);
    const QScopedValueRollback<bool> fromView(fBuildFromView, false);
    try {
        auto result = build();
        if (!fInOnePass || OnePassAtEnd())
            return result;
    } catch (const TqvOnePassMiss&) {
    }
    // the text does not parse, or a decision needs the lookahead over the whole text: the
    // two passes read it
    fInOnePass = false;
    return Run(wayCalc, build);
}

template <class WayCalc, class Build>
auto TqvBaseParser::Run(WayCalc&& wayCalc, Build&& build) -> decltype(build()) {
    ForgetCalls(); // a pass that raised left its calls noted
    ReadDecisionClasses();
    ForgetNextKindInPass(); // the build decides by the winning way
    TqvPooledWayList ways;
    if (!LookaheadFromRoot(*ways, wayCalc))
        return {};
    UnrollWay((*ways)[0]);
    NextDecision(); // the root's decision
    // the build pass reads the tokens through the view the lookahead made of this text
    const QScopedValueRollback<bool> fromView(fBuildFromView, true);
    auto result = build();
    CheckAllDecisionsConsumed();
    return result;
}
