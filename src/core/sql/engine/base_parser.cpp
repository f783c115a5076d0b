#include "core/sql/engine/base_parser.h"

#include "core/foundation/integer_list.h"
#include "core/sql/engine/lookahead_places.h"
#include "core/sql/engine/lookahead_runner.h"
#include "core/sql/engine/rule_list_memo.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/strings_ahead_index.h"
#include "core/sql/engine/way_splices.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

namespace {

[[noreturn]] void AbstractCall(const char* operation) {
    throw EqvException(qvFormat(QStringLiteral("Abstract error: %s is not implemented"),
                                {QString::fromLatin1(operation)}));
}

// Membership in a plain integer array, by a linear scan.
auto InArray(std::span<const int> kinds) {
    return [kinds](const TqvToken* token) { return IntegerInArray(token->kind, kinds); };
}

// The calling thread's indexes of the strings lists that context tests compare.
TqvStringsAheadIndexes& StringsAheadIndexes() {
    thread_local TqvStringsAheadIndexes indexes;
    return indexes;
}

auto IsKind(int kind) {
    return [kind](const TqvToken* token) { return token->kind == kind; };
}

auto InSet(const TqvKindSet& kinds) {
    return [&kinds](const TqvToken* token) { return kinds.Contains(token->kind); };
}

// Room in an array for at least count items, at least doubling, keeping the first used;
// the new items are left unset.
template <class T>
void GrowKeeping(std::unique_ptr<T[]>& items, std::size_t& capacity, std::size_t used,
                 std::size_t count) {
    const std::size_t grown = std::max(count, 2 * capacity);
    auto copy = std::make_unique_for_overwrite<T[]>(grown);
    std::copy_n(items.get(), used, copy.get());
    items = std::move(copy);
    capacity = grown;
}

// Whether this thread's spares are gone: a parser that a static or a thread-local object
// frees at exit may go after them, and must then free its own storage. Trivially
// destroyed, so it can be read to the thread's very end.
thread_local bool tSparesGone = false;

// What the last parsers to go on this thread leave to the next one. A parser mostly serves
// one statement, whose decisions run into the thousands: the next one starts with that
// room instead of growing to it again; and the list memo that earlier parses grew serves
// the next parser, which mostly needs none of it, instead of being allocated afresh.
struct TqvThreadSpares {
    std::unique_ptr<int[]> Decisions;
    std::size_t DecisionCapacity = 0;
    std::unique_ptr<TqvRuleListMemo> ListMemo;

    TqvThreadSpares() = default;
    TqvThreadSpares(const TqvThreadSpares&) = delete;
    TqvThreadSpares& operator=(const TqvThreadSpares&) = delete;
    ~TqvThreadSpares() { tSparesGone = true; }
};
thread_local TqvThreadSpares tSpares;

std::unique_ptr<int[]> TakeSpareDecisions(std::size_t& capacity) {
    capacity = 0;
    if (tSparesGone)
        return nullptr;
    capacity = std::exchange(tSpares.DecisionCapacity, 0);
    return std::move(tSpares.Decisions);
}

void KeepSpareDecisions(std::unique_ptr<int[]>& items, std::size_t capacity) {
    if (tSparesGone || capacity <= tSpares.DecisionCapacity)
        return;
    tSpares.Decisions = std::move(items);
    tSpares.DecisionCapacity = capacity;
}

std::unique_ptr<TqvRuleListMemo> TakeSpareListMemo() {
    if (tSparesGone || !tSpares.ListMemo)
        return std::make_unique<TqvRuleListMemo>();
    return std::move(tSpares.ListMemo);
}

// The memo must hold no run any more (the parser forgets its runs first).
void KeepSpareListMemo(std::unique_ptr<TqvRuleListMemo>& memo) {
    if (memo && !tSparesGone && !tSpares.ListMemo)
        tSpares.ListMemo = std::move(memo);
}

} // namespace

TqvBaseParser::TqvBaseParser(TqvBaseScanner* scanner, TqvBaseSQLContext* context)
    : fSQLContext(context)
    , Scanner(scanner)
    , CurrentWay(GlobalWayPointListsCache().Get()) {
    fDecisions = TakeSpareDecisions(fDecisionCapacity);
}

TqvBaseParser::~TqvBaseParser() {
    ForgetRuleRuns();
    KeepSpareListMemo(fListMemo);
    ForgetWay();
    GlobalWayPointListsCache().Put(std::move(CurrentWay));
    KeepSpareDecisions(fDecisions, fDecisionCapacity);
}

// --- entry points of the base: every dialect overrides them ---

#define QV_ABSTRACT_ENTRY_POINT(Name, Result)                                                      \
    void TqvBaseParser::Name##WayCalc(TqvWayPointsList&) {                                         \
        AbstractCall("TqvBaseParser." #Name "WayCalc");                                            \
    }                                                                                              \
    std::unique_ptr<Result> TqvBaseParser::Name() {                                                \
        AbstractCall("TqvBaseParser." #Name);                                                      \
    }

QV_ABSTRACT_ENTRY_POINT(ParseSelect, TSQLSelectStatement)
QV_ABSTRACT_ENTRY_POINT(ParseSubQuery, TSQLSubSelectStatement)
QV_ABSTRACT_ENTRY_POINT(ParseObjectName, TSQLDatabaseObject)
QV_ABSTRACT_ENTRY_POINT(ParseExpression, TSQLExpressionItem)
QV_ABSTRACT_ENTRY_POINT(ParseSelectItem, TSQLSelectItem)
QV_ABSTRACT_ENTRY_POINT(ParseLogicalExpression, TSQLExpressionItem)
QV_ABSTRACT_ENTRY_POINT(ParseFromSource, TSQLFromSource)
QV_ABSTRACT_ENTRY_POINT(ParseIdentifier, TastTokenIdentifier)
QV_ABSTRACT_ENTRY_POINT(ParseExpressionsList, TSQLExpressionsList)

// --- the grammar's tables ---

void TqvBaseParser::RunLookaheadRule(const TqvLookaheadProgram& program, int rule,
                                     TqvWayPointsList& ways) {
    TqvLookaheadRunner<TqvInsideBrackets::Read>(*this, program).RuleAll(rule, ways);
}

// Tables name predicates and resolvers only where the parser that holds them defines them.
bool TqvBaseParser::TestLookaheadPredicate(int) {
    AbstractCall("TqvBaseParser.TestLookaheadPredicate");
}

bool TqvBaseParser::KeepsWayByMember(int, const TqvWayPoint*) {
    AbstractCall("TqvBaseParser.KeepsWayByMember");
}

#undef QV_ABSTRACT_ENTRY_POINT

// --- nesting ---

// The scanner counts the nesting as it reads each token: reading the whole text is all
// it takes (a parse reads it all anyway).
void TqvBaseParser::CheckNesting() {
    Scanner->Count();
    if (const std::optional<TqvPos>& refused = Scanner->TooDeepPos()) {
        qvRaiseNestingTooDeep(Scanner->TooDeepText(), *refused);
    }
}

void TqvBaseParser::RefuseRuleNesting(int lastToken) {
    --fRuleNesting; // the level refused is not entered: its counter is not destroyed
    const TqvToken* token = Scanner->GetToken(SignificantFrom(lastToken + 1));
    qvRaiseNestingTooDeep(token->val, token->pos);
}

// --- lookahead pass ---

void TqvBaseParser::Expect(TqvWayPointsList& ways, int kind) {
    if (ways.Empty())
        return;
    const bool allowSpaces = Scanner->AllowSpaces();
    const bool allowComments = Scanner->AllowComments();
    ways.DeleteWhere([&](TqvWayPoint* way) {
        for (int i = way->TokenNum + 1;; ++i) {
            const TqvToken* token = Scanner->GetToken(i);
            if (token->kind == kind) {
                if (token->partial)
                    return true;
                way->TokenNum = i;
                fLastGoodToken = std::max(fLastGoodToken, i);
                return false;
            }
            const bool spaces = token->kind == qvTokenEol || token->kind == qvTokenBlanks;
            if (!((spaces && allowSpaces) || (token->isComment && allowComments)))
                return true;
        }
    });
}

void TqvBaseParser::AdvanceWays(TqvWayPointsList& ways, int n) {
    // each point takes over its slot's reference as its parent link
    for (int i = 0; i < ways.Count(); ++i)
        ways.SetItemRaw(i, AdvanceWayPoint(ways.begin()[i], n));
}

void TqvBaseParser::AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                    int n) {
    for (TqvWayPoint* way : source)
        target.Add(NewWayPoint(way, n));
}

template <class InSet>
void TqvBaseParser::AddAdvancedWaysIf(TqvWayPointsList& target, const TqvWayPointsList& source,
                                      int n, InSet&& inSet) {
    for (TqvWayPoint* way : source)
        if (StopsInSet(way->TokenNum + 1, inSet))
            target.Add(NewWayPoint(way, n));
}

void TqvBaseParser::AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                    const TqvKindSet& kinds, int n) {
    AddAdvancedWaysIf(target, source, n, InSet(kinds));
}

void TqvBaseParser::AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                    int kind, int n) {
    AddAdvancedWaysIf(target, source, n, IsKind(kind));
}

void TqvBaseParser::CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                     int n) {
    if (&target == &source) {
        AdvanceWays(target, n);
        return;
    }
    target.Clear();
    AddAdvancedWays(target, source, n);
}

template <class InSet>
bool TqvBaseParser::CopyAdvancedWaysIf(TqvWayPointsList& target, const TqvWayPointsList& source,
                                       int n, InSet&& inSet) {
    if (&target == &source) {
        if (!KeepWaysWhere(target, true, inSet))
            return false;
        AdvanceWays(target, n);
        return true;
    }
    target.Clear();
    AddAdvancedWaysIf(target, source, n, inSet);
    return !target.Empty();
}

bool TqvBaseParser::CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                     const TqvKindSet& kinds, int n) {
    return CopyAdvancedWaysIf(target, source, n, InSet(kinds));
}

bool TqvBaseParser::CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                     int kind, int n) {
    return CopyAdvancedWaysIf(target, source, n, IsKind(kind));
}

template <class InSet>
bool TqvBaseParser::StopsInSet(int index, InSet&& inSet) {
    for (;; ++index) {
        const TqvToken* token = Scanner->GetToken(index);
        if (inSet(token))
            return true;
        if (!IsSkippable(token))
            return false;
    }
}

template <class InSet>
bool TqvBaseParser::KeepWaysWhere(TqvWayPointsList& ways, bool keepWhenInSet, InSet&& inSet) {
    if (ways.Empty())
        return false;
    return ways.DeleteWhere([&](const TqvWayPoint* way) {
        return StopsInSet(way->TokenNum + 1, inSet) != keepWhenInSet;
    });
}

template <class InSet>
bool TqvBaseParser::SecondStopsInSet(const TqvWayPoint* way, InSet&& inSet) {
    int first = way->TokenNum + 1;
    while (IsSkippable(Scanner->GetToken(first)))
        ++first;
    return StopsInSet(first + 1, inSet);
}

template <class InSet>
bool TqvBaseParser::ExcludeBySecond(TqvWayPointsList& ways, InSet&& inSet) {
    if (ways.Empty())
        return false;
    return ways.DeleteWhere([&](const TqvWayPoint* way) { return SecondStopsInSet(way, inSet); });
}

bool TqvBaseParser::FilterWaysByKinds(TqvWayPointsList& ways, const TqvKindSet& kinds) {
    return KeepWaysWhere(ways, true, InSet(kinds));
}

bool TqvBaseParser::FilterWaysByKinds(TqvWayPointsList& ways, std::span<const int> kinds) {
    return KeepWaysWhere(ways, true, InArray(kinds));
}

bool TqvBaseParser::FilterWaysByKind(TqvWayPointsList& ways, int kind) {
    return KeepWaysWhere(ways, true, IsKind(kind));
}

bool TqvBaseParser::ExcludeWaysByKinds(TqvWayPointsList& ways, const TqvKindSet& kinds) {
    return KeepWaysWhere(ways, false, InSet(kinds));
}

bool TqvBaseParser::ExcludeWaysByKinds(TqvWayPointsList& ways, std::span<const int> kinds) {
    return KeepWaysWhere(ways, false, InArray(kinds));
}

bool TqvBaseParser::ExcludeWaysByKind(TqvWayPointsList& ways, int kind) {
    return KeepWaysWhere(ways, false, IsKind(kind));
}

bool TqvBaseParser::ExcludeWaysBySecondKinds(TqvWayPointsList& ways, const TqvKindSet& kinds) {
    return ExcludeBySecond(ways, InSet(kinds));
}

bool TqvBaseParser::ExcludeWaysBySecondKinds(TqvWayPointsList& ways, std::span<const int> kinds) {
    return ExcludeBySecond(ways, InArray(kinds));
}

bool TqvBaseParser::ExcludeWaysByTexts(TqvWayPointsList& ways, const QStringList& texts,
                                       Qt::CaseSensitivity cs) {
    return KeepWaysWhere(ways, false,
                         [&](const TqvToken* token) { return texts.contains(token->val, cs); });
}

void TqvBaseParser::CheckPassWithoutPrediction(bool parsed) {
    QV_ASSERT_MSG(!parsed, "deep prediction dropped a reading that reaches the end");
}

void TqvBaseParser::GrowView(std::size_t size) {
    GrowKeeping(fView, fViewCapacity, fViewSize, size);
}

TqvBaseParser::TqvViewEntry TqvBaseParser::ViewEntryBeyond(int index) {
    const int at = ViewSignificantFrom(index);
    return unsigned(at) < fViewSize ? fView[std::size_t(at)] : TqvViewEntry{at, qvTokenEof};
}

bool TqvBaseParser::ExpectSingleKeepingLayout(TqvWayPointsList& ways, int kind) {
    TqvWayPoint* way = ways.Front();
    for (int index = way->TokenNum + 1;; ++index) {
        const TqvToken* token = Scanner->GetToken(index);
        if (token->kind == kind && !token->partial) {
            way->TokenNum = index;
            fLastGoodToken = std::max(fLastGoodToken, index);
            return true;
        }
        if (token->kind == kind || !MayStepOver(token))
            break;
    }
    ways.Clear();
    return false;
}

int TqvBaseParser::ViewSignificantFrom(int index) {
    if (fViewEnd >= 0)
        return index; // past the end of input: the end itself
    // Ways move a token at a time, so the view reads a stretch ahead of the one asked
    // for. Each layout token waits for the significant one after it; between calls the
    // view ends on a significant token, so every entry it holds is complete.
    // The scanner is asked once for the stretch, and after it for one token at a time
    // while layout goes on, so that it reads no further than the view needs.
    const std::size_t from = fViewSize;
    const std::size_t until = std::max(from, std::size_t(index)) + kViewStretch;
    std::size_t waiting = from; // the first token without its significant one yet
    std::size_t i = from;
    while (fViewEnd < 0 && (i < until || waiting <= std::size_t(index))) {
        const std::size_t last = std::max(i, until - 1);
        const std::span<TqvToken* const> tokens = Scanner->TokensThrough(int(last));
        const std::size_t end = std::min(tokens.size(), last + 1);
        ResizeView(end);
        const std::size_t significant = ReadAndLinkView(tokens, waiting, i, end);
        i = end;
        if (significant != kNoSignificant)
            waiting = significant + 1;
    }
    ResizeView(waiting);
    return std::size_t(index) < waiting ? fView[std::size_t(index)].Next : index;
}

// Blanks and significant tokens alternate without a pattern, so the entries are read and
// linked in one walk back without a branch per token. The scanner reads nothing after
// the end of input, so only the last token read can be it.
std::size_t TqvBaseParser::ReadAndLinkView(std::span<TqvToken* const> tokens, std::size_t waiting,
                                           std::size_t from, std::size_t end) {
    static_assert(qvTokenBlanks == qvTokenEol + 1 && kPartialView == 1 << 30);
    TqvViewEntry* const view = fView.get();
    if (end > from && tokens[end - 1]->kind == qvTokenEof)
        fViewEnd = int(end - 1);
    // the entry of the significant token after the one at hand, as one word; none so far
    std::uint64_t next = std::bit_cast<std::uint64_t>(TqvViewEntry{-1, qvTokenEof});
    for (int i = int(end); i-- > int(from);) {
        const TqvToken& token = *tokens[std::size_t(i)];
        const unsigned kind = unsigned(token.kind);
        const unsigned layout = unsigned(kind - qvTokenEol <= 1) | unsigned(token.isComment);
        const std::uint64_t keep = std::uint64_t(layout) - 1; // all ones for a significant token
        const std::uint64_t own = std::bit_cast<std::uint64_t>(
            TqvViewEntry{i, int(kind | unsigned(token.partial) << 30)});
        next ^= (next ^ own) & keep;
        view[i] = std::bit_cast<TqvViewEntry>(next);
    }
    // Layout read before waits on until a significant token comes: linking it at every
    // stretch would read a long run of line breaks again and again.
    if (std::bit_cast<TqvViewEntry>(next).Next < 0)
        return kNoSignificant;
    for (int i = int(from); i-- > int(waiting);) // layout read before, still waiting
        view[i] = std::bit_cast<TqvViewEntry>(next);
    std::size_t last = end - 1; // layout after the last significant token links to -1
    while (view[last].Next < 0)
        --last;
    return last;
}

bool TqvBaseParser::IsExcludedBySecondKinds(const TqvWayPoint* way, const TqvKindSet& kinds) {
    return SecondStopsInSet(way, InSet(kinds));
}

bool TqvBaseParser::IsExcludedByTexts(const TqvWayPoint* way, const QStringList& texts,
                                      Qt::CaseSensitivity cs) {
    return StopsInSet(way->TokenNum + 1,
                      [&](const TqvToken* token) { return texts.contains(token->val, cs); });
}

void TqvBaseParser::DropEquivalentWays(TqvWayPointsList& ways) {
    if (!fPruneEquivalentWays || ways.Count() < 2)
        return;
    if (ways.Count() <= kFewWays) {
        DropEquivalentFewWays(ways);
        return;
    }
    if (++fSeenStamp == 0) { // the stamp wrapped: forget every old mark
        std::fill(fSeenAt.begin(), fSeenAt.end(), 0u);
        fSeenStamp = 1;
    }
    // A way is dropped when an earlier way of the list stands at the same token.
    // DeleteWhere visits from the last way to the first, so mark the first holder of
    // each token in a forward pass, then drop every other holder.
    int index = 0;
    for (const TqvWayPoint* way : ways) {
        const std::size_t slot = std::size_t(way->TokenNum + 1);
        if (slot >= fSeenAt.size()) {
            fSeenAt.resize(std::max(slot + 1, fSeenAt.size() * 2), 0u);
            fFirstAt.resize(fSeenAt.size(), 0);
        }
        if (fSeenAt[slot] != fSeenStamp) {
            fSeenAt[slot] = fSeenStamp;
            fFirstAt[slot] = index;
        }
        ++index;
    }
    ways.DeleteWhere([&](const TqvWayPoint* way) {
        --index;
        return fFirstAt[std::size_t(way->TokenNum + 1)] != index;
    });
}

// --- rule memo ---

namespace {

// Never 0, which marks an empty slot: token + 2 is at least 1 (the root stands at -1).
std::uint64_t FailureKey(int token, int rule) {
    return (std::uint64_t(std::uint32_t(token + 2)) << 32) | std::uint32_t(rule);
}

std::size_t FailureHash(std::uint64_t key) {
    const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return std::size_t(h ^ (h >> 32)); // low bits from the token as well as the rule
}

// A rule is run again on ways at the same tokens only where groups followed on several
// readings nest (a join waiting for its ON inside another one waiting): the list memo
// records only there, so that a lone ambiguous group costs nothing more.
constexpr int kNestedReadings = 2;

std::uint64_t RuleBit(int rule) {
    return std::uint64_t(1) << (unsigned(rule) % 64);
}

} // namespace

void TqvBaseParser::BeginLookahead() {
    fLastGoodToken = -1;
    ResizeView(0);
    fViewEnd = -1;
    fKindsAhead.At = -2;
    fStepsOverLayout = Scanner->AllowSpaces() && Scanner->AllowComments();
    ForgetRuleRuns();
    if (fFailureCount != 0) {
        std::fill(fFailedRuleBits.begin(), fFailedRuleBits.end(), 0);
        std::fill(fFailures.begin(), fFailures.end(), 0);
        fFailureCount = 0;
    }
}

bool TqvBaseParser::IsKnownFailure(int token, int rule) const {
    const std::size_t slot = std::size_t(token + 1);
    if (slot >= fFailedRuleBits.size() || (fFailedRuleBits[slot] & RuleBit(rule)) == 0)
        return false;
    const std::uint64_t key = FailureKey(token, rule);
    const std::size_t mask = fFailures.size() - 1;
    for (std::size_t i = FailureHash(key) & mask; fFailures[i] != 0; i = (i + 1) & mask)
        if (fFailures[i] == key)
            return true;
    return false;
}

void TqvBaseParser::GrowFailures() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(64, fFailures.size() * 2), 0);
    old.swap(fFailures);
    const std::size_t mask = fFailures.size() - 1;
    for (std::uint64_t key : old) {
        if (key == 0)
            continue;
        std::size_t i = FailureHash(key) & mask;
        while (fFailures[i] != 0)
            i = (i + 1) & mask;
        fFailures[i] = key;
    }
}

void TqvBaseParser::RecordFailure(int token, int rule) {
    if ((fFailureCount + 1) * 2 > fFailures.size())
        GrowFailures();
    const std::size_t slot = std::size_t(token + 1);
    if (slot >= fFailedRuleBits.size())
        fFailedRuleBits.resize(std::max(slot + 1, fFailedRuleBits.size() * 2), 0);
    fFailedRuleBits[slot] |= RuleBit(rule);
    const std::uint64_t key = FailureKey(token, rule);
    const std::size_t mask = fFailures.size() - 1;
    std::size_t i = FailureHash(key) & mask;
    while (fFailures[i] != 0 && fFailures[i] != key)
        i = (i + 1) & mask;
    if (fFailures[i] == 0)
        ++fFailureCount;
    fFailures[i] = key;
}

TqvRuleStart TqvBaseParser::BeginRule(TqvWayPointsList& ways, int rule) {
    TqvRuleStart start;
    if (fMemoizeFailedRules && fFailureCount != 0) {
        ways.DeleteWhere(
            [&](const TqvWayPoint* way) { return IsKnownFailure(way->TokenNum, rule); });
        start.Skipped = ways.Empty();
        if (start.Skipped)
            return start;
    }
    if (fMemoizeRuleResults && fSeveralReadings >= kNestedReadings) {
        TqvRuleListMemo& memo = ListMemo();
        if (memo.Replay(rule, ways)) {
            start.Skipped = true;
            return start;
        }
        start.Run = memo.Start(rule, ways);
    }
    start.Token = ways[0]->TokenNum;
    for (const TqvWayPoint* way : ways) {
        if (way->TokenNum != start.Token) {
            start.Token = TqvRuleStart::kSeveral;
            break;
        }
    }
    return start;
}

void TqvBaseParser::EndRule(const TqvWayPointsList& ways, int rule, TqvRuleStart start) {
    if (start.Run != TqvRuleStart::kNoRun)
        fListMemo->Finish(start.Run, ways);
    if (ways.Empty() && start.Token != TqvRuleStart::kSeveral && fMemoizeFailedRules)
        RecordFailure(start.Token, rule);
}

TqvRuleListMemo& TqvBaseParser::ListMemo() {
    if (!fListMemo)
        fListMemo = TakeSpareListMemo();
    return *fListMemo;
}

// --- success memo ---

TqvBaseParser::TqvRuleMemo::TqvRuleMemo(TqvBaseParser& parser, TqvWayPointsList& ways, int rule)
    : fParser(parser)
    , fWays(ways)
    , fRule(rule)
    , fToken(ways.Front()->TokenNum) {
    TqvRuleRun run;
    if (parser.FindRuleRun(fToken, rule, run)) {
        parser.ReplayRuleRun(ways, run);
        fReplayed = true;
        return;
    }
    fOrigin = ways.Front();
    RetainWayPoint(fOrigin);
}

TqvBaseParser::TqvRuleMemo::~TqvRuleMemo() {
    if (fOrigin != nullptr)
        ReleaseWayPoint(fOrigin);
}

bool TqvBaseParser::TqvRuleMemo::Remember(bool one) {
    if (fOrigin != nullptr && !fWays.Empty()) {
        fParser.RecordRuleRun(fToken, fRule, fOrigin, fWays);
        fOrigin = nullptr; // the record holds the reference now
    }
    return one;
}

bool TqvBaseParser::FindRuleRun(int token, int rule, TqvRuleRun& run) const {
    if (fUsedRuleRuns.empty())
        return false;
    const std::uint64_t key = FailureKey(token, rule);
    const std::size_t mask = fRuleRuns.size() - 1;
    for (std::size_t i = FailureHash(key) & mask; fRuleRuns[i].Key != 0; i = (i + 1) & mask) {
        if (fRuleRuns[i].Key == key) {
            run = fRuleRuns[i].Run;
            return true;
        }
    }
    return false;
}

void TqvBaseParser::GrowRuleRuns() {
    std::vector<TqvRuleRunSlot> old(std::max<std::size_t>(64, fRuleRuns.size() * 2),
                                    TqvRuleRunSlot{0, {}});
    old.swap(fRuleRuns);
    const std::size_t mask = fRuleRuns.size() - 1;
    for (std::uint32_t& used : fUsedRuleRuns) {
        const TqvRuleRunSlot& slot = old[used];
        std::size_t i = FailureHash(slot.Key) & mask;
        while (fRuleRuns[i].Key != 0)
            i = (i + 1) & mask;
        fRuleRuns[i] = slot;
        used = std::uint32_t(i);
    }
}

void TqvBaseParser::RecordRuleRun(int token, int rule, TqvWayPoint* origin,
                                  const TqvWayPointsList& ways) {
    const auto first = std::uint32_t(fRuleResults.size());
    for (TqvWayPoint* way : ways) {
        RetainWayPoint(way);
        fRuleResults.push_back({way, way->TokenNum});
    }
    if ((fUsedRuleRuns.size() + 1) * 2 > fRuleRuns.size())
        GrowRuleRuns();
    const std::uint64_t key = FailureKey(token, rule);
    const std::size_t mask = fRuleRuns.size() - 1;
    std::size_t i = FailureHash(key) & mask;
    while (fRuleRuns[i].Key != 0 && fRuleRuns[i].Key != key)
        i = (i + 1) & mask;
    if (fRuleRuns[i].Key == 0)
        fUsedRuleRuns.push_back(std::uint32_t(i));
    fRuleRuns[i] = {key, {origin, first, std::uint32_t(fRuleResults.size())}};
}

// Each result is the origin, moved on to a later token, or a chain of decisions after it:
// the chain is spliced onto the way at hand, not copied, so that a replay costs the same
// however many decisions the run took.
void TqvBaseParser::ReplayRuleRun(TqvWayPointsList& ways, const TqvRuleRun& run) {
    TqvRetainedWayPoint start(ways.Front());
    ways.Clear();
    for (std::uint32_t i = run.First; i < run.End; ++i) {
        const TqvRuleResult result = fRuleResults[i];
        TqvWayPoint* way = result.Last == run.Origin
                               ? start.Get()
                               : qvWaySplices::New(start.Get(), result.Last, run.Origin);
        way->TokenNum = result.Token;
        ways.Add(way);
    }
}

void TqvBaseParser::ForgetRuleRuns() {
    if (fListMemo)
        fListMemo->Forget();
    if (fUsedRuleRuns.empty())
        return;
    for (const std::uint32_t used : fUsedRuleRuns) {
        ReleaseWayPoint(fRuleRuns[used].Run.Origin);
        fRuleRuns[used].Key = 0;
    }
    fUsedRuleRuns.clear();
    for (const TqvRuleResult& result : fRuleResults)
        ReleaseWayPoint(result.Last);
    fRuleResults.clear();
}

// A short list is compared pairwise: no marks to reset, no memory touched.
void TqvBaseParser::DropEquivalentFewWays(TqvWayPointsList& ways) {
    int tokens[kFewWays];
    int count = 0;
    for (const TqvWayPoint* way : ways)
        tokens[count++] = way->TokenNum;
    int index = count;
    ways.DeleteWhere([&](const TqvWayPoint* way) {
        --index;
        for (int earlier = 0; earlier < index; ++earlier)
            if (tokens[earlier] == way->TokenNum)
                return true;
        return false;
    });
}

// --- one pass ---

int TqvBaseParser::DecideByLookahead(const TqvGroupLookahead& group, std::uint64_t paths) {
    if (const int decision = DecideInGroup(group, paths); decision >= 0)
        return decision;
#ifndef NDEBUG
    if (fRecordDecisions)
        ExpectLookaheadTakesTheDecisionsTaken();
#endif
    throw TqvOnePassMiss{};
}

#ifndef NDEBUG
void TqvBaseParser::ExpectLookaheadTakesTheDecisionsTaken() {
    const std::vector<int> taken(fDecisions.get(), fDecisions.get() + wpnum + 1);
    const QScopedValueRollback<bool> lookahead(fInOnePass, false);
    TqvPooledWayList ways;
    auto wayCalc = [this](TqvWayPointsList& list) {
        fOnePassLookahead->Call(fOnePassLookahead->WayCalc, list);
    };
    if (!LookaheadFromRoot(*ways, wayCalc))
        return; // the two passes find where the text fails
    UnrollWay((*ways)[0]);
    QV_ASSERT_MSG(std::equal(taken.begin(), taken.end(), fDecisions.get()),
                  "the single pass decided otherwise than the lookahead");
}
#endif

int TqvBaseParser::DecideInGroup(const TqvGroupLookahead& group, std::uint64_t paths) {
    if (fGroupLookaheadTokens > kGroupLookaheadShare * (tnum + kGroupLookaheadAllowance))
        return -1;
    const QScopedValueRollback<bool> lookahead(fInOnePass, false);
    ForgetRuleRuns();
    TqvPooledWayList ways;
    TqvRetainedWayPoint start(GlobalWayPointsCache().Get(nullptr, 0));
    start.Get()->TokenNum = tnum;
    const int alone = FollowGroup(group, paths, start.Get(), *ways);
    ForgetRuleRuns();
    if (alone >= 0)
        return alone;
    int furthest = tnum;
    for (const TqvWayPoint* way : *ways)
        furthest = std::max(furthest, way->TokenNum);
    fGroupLookaheadTokens += furthest - tnum;
    // the path every way took; failing that, the one every way that can go on took (a way
    // that fits nothing that follows cannot reach the end); failing that, the path the ways
    // left take further on
    int decision = PathOfEveryWay(*ways, start.Get());
    if (decision != kSeveralPaths)
        return decision >= 0 ? decision : -1;
    if (group.After != nullptr) {
        ways->DeleteWhere([&](const TqvWayPoint* way) {
            return !FollowsInContext(way, *group.After, group.Depth);
        });
        decision = PathOfEveryWay(*ways, start.Get());
        if (decision != kSeveralPaths)
            return decision >= 0 ? decision : -1;
    }
    decision = DecideBeyondGroup(group, start.Get(), *ways);
    ForgetRuleRuns();
    return decision;
}

// The ways read on as the lookahead over the whole text reads them from the group on:
// the rest of the sequence that holds the group, then of each group around it (a
// repetition may first go round again), up to the end of its rule, and on after the one
// call that leads to that rule, until a rule that several calls or the start of a parse
// may lead to: there the text around the ways is no longer known, but where only the
// start of a parse leads to it, the end of the text follows. Two readings that meet
// again stand at one token in one place, and the lookahead keeps the one of the earlier
// path, so a choice that only the rest of a bracket settles (a word that is both a
// keyword and the name of a function before a bracket) is settled there.
int TqvBaseParser::DecideBeyondGroup(const TqvGroupLookahead& group, const TqvWayPoint* start,
                                     TqvWayPointsList& ways) {
    const TqvLookaheadPlaces& places = TqvLookaheadPlaces::PlacesOf(*group.Program);
    TqvLookaheadRunner<TqvInsideBrackets::Read> runner(*this, *group.Program);
    const int share = kGroupLookaheadShare * (tnum + kGroupLookaheadAllowance);
    int furthest = tnum;
    // the path the ways left took, or kSeveralPaths while they took more than one
    const auto settled = [&] {
        const int path = PathOfEveryWay(ways, start);
        for (const TqvWayPoint* way : ways)
            furthest = std::max(furthest, way->TokenNum);
        if (path == kSeveralPaths && fGroupLookaheadTokens + furthest - tnum > share)
            return kNoPath;
        return path;
    };
    // the rest of the sequence that holds the item, an item at a time
    const auto readOnAfter = [&](int item) {
        const TqvLookaheadSequence sequence = places.SequenceOf(item);
        int path = kSeveralPaths;
        for (int next = item + 1; next < sequence.First + sequence.Count && path == kSeveralPaths;
             ++next) {
            runner.ItemAt(next, ways);
            path = settled();
        }
        return path;
    };
    int decision = kSeveralPaths;
    for (int item = places.GroupItem(group.Group);
         item != TqvLookaheadPlaces::kNone && (decision = readOnAfter(item)) == kSeveralPaths;) {
        const int enclosing = places.EnclosingGroup(item);
        if (enclosing == TqvLookaheadPlaces::kNone) {
            const int rule = places.RuleOf(item);
            if (places.EndsTheText(rule)) {
                Expect(ways, qvTokenEof);
                decision = settled();
                break;
            }
            item = places.OnlyCall(rule);
            continue;
        }
        if (group.Program->Groups[std::size_t(enclosing)].Kind ==
            TqvLookaheadGroupKind::Repetition) {
            runner.GroupAll(enclosing, ways);
            if ((decision = settled()) != kSeveralPaths)
                break;
        }
        item = places.GroupItem(enclosing);
    }
    fGroupLookaheadTokens += furthest - tnum;
    return decision >= 0 ? decision : -1;
}

int TqvBaseParser::PathOfEveryWay(const TqvWayPointsList& ways, const TqvWayPoint* start) {
    int common = kNoPath;
    for (const TqvWayPoint* way : ways) {
        const int path = PathFrom(way, start);
        if (path < 0)
            return kNoPath;
        if (common >= 0 && path != common)
            return kSeveralPaths;
        common = path;
    }
    return common;
}

namespace {

// The order a group's paths are followed in: the last first, those followed first
// (TqvGroupLookahead::FollowFirst, TqvLookaheadGroup::EnclosedPaths) before the others.
class TqvPathOrder {
public:
    TqvPathOrder(std::uint64_t paths, std::uint64_t first)
        : fLeft(paths)
        , fRound((paths & first) != 0 ? paths & first : paths) {}
    bool Done() const { return fLeft == 0; }
    int Next() {
        const int path = std::bit_width(fRound) - 1; // the last path left in the round
        fRound &= ~qvPath(path);
        fLeft &= ~qvPath(path);
        if (fRound == 0)
            fRound = fLeft;
        return path;
    }

private:
    std::uint64_t fLeft;
    std::uint64_t fRound;
};

} // namespace

// The ways of each path are those the group's lookahead over every path leaves for it,
// so that, merged in the order of the paths with the equivalent ones dropped, they are
// that lookahead's ways but for the paths the prediction ruled out (they cannot reach
// the end, nor can a way standing where one of theirs stood). A path dies where none of
// its ways goes on as what follows the group allows; once every path followed died and
// one is left, that one is the decision without following it.
//
// A path that dies mostly does so right after a bracket, or right after the group where
// what follows rules it out (a join's table before its ON), and its ways tell that
// wherever they stand: so each path is first read stepping over the insides of brackets
// (TqvInsideBrackets), which leaves every way the full reading would and maybe more, so
// a path that dies so dies anyway. Only where several paths live so are those read again
// in full, until one is left, since the decision then needs their ways exactly; the one
// path left is the decision without its inside read at all (an inside the pass reads
// anyway). A path that is one bracket is so read in a few steps, whatever its inside
// holds, and where it dies the path after it is left without being read: such paths are
// followed first (a bracketed condition beside a comparison of a bracketed operand).
// A path that opens a bracket around a sub-query (TqvLookaheadGroup::ReadBrieflyFirst)
// dies inside it, at its first tokens, wherever the bracket holds something else: such
// a path is first read in full for a few tokens, and only followed as above where that
// reading stops at its limit.
int TqvBaseParser::FollowGroup(const TqvGroupLookahead& group, std::uint64_t paths,
                               TqvWayPoint* start, TqvWayPointsList& ways) {
    if (!qvSeveral(paths) || paths == kEveryPath) {
        FollowPaths(group, kEveryPath, start, ways);
        return -1;
    }
    const TqvLookaheadGroup& described = group.Program->Groups[std::size_t(group.Group)];
    const std::uint64_t first = paths & (group.FollowFirst | described.EnclosedPaths);
    // A list for each path followed, by path: a list is a pool's, taken and given back
    // under its lock, so it is taken for a path only when the path is followed.
    std::vector<std::optional<TqvPooledWayList>> followed(std::size_t(std::bit_width(paths)));
    const auto listOf = [&followed](int APath) -> TqvWayPointsList& {
        std::optional<TqvPooledWayList>& list = followed[std::size_t(APath)];
        if (!list)
            list.emplace();
        return **list;
    };
    std::uint64_t live = 0;
    std::uint64_t steppedOver = 0; // live paths read only stepping over brackets
    for (TqvPathOrder order(paths, first); !order.Done();) {
        const int path = order.Next();
        const std::uint64_t bit = qvPath(path);
        if (order.Done() && live == 0)
            return path; // every other path died
        TqvWayPointsList& list = listOf(path);
        if ((bit & described.ReadBrieflyFirst) != 0) {
            const TqvBriefReading brief = ReadPathBriefly(group, bit, start, list);
            if (brief == TqvBriefReading::Died)
                continue;
            if (brief == TqvBriefReading::Read) {
                if (AnyWayGoesOn(group, list))
                    live |= bit;
                continue;
            }
        }
        if (FollowPaths(group, bit, start, list, TqvInsideBrackets::StepOver)) {
            ForgetRuleRuns(); // what the rules left holds ways that the insides may not give
            if (AnyWayGoesOn(group, list)) {
                steppedOver |= bit;
                live |= bit;
            }
            list.Clear();
        } else if (AnyWayGoesOn(group, list)) {
            live |= bit;
        }
    }
    // the paths read stepping over brackets, in the same order, until one is left
    for (TqvPathOrder order(steppedOver, first); !order.Done() && qvSeveral(live);) {
        const int path = order.Next();
        const std::uint64_t bit = qvPath(path);
        TqvWayPointsList& list = listOf(path);
        FollowPaths(group, bit, start, list);
        if (!AnyWayGoesOn(group, list))
            live &= ~bit;
    }
    if (live != 0 && !qvSeveral(live))
        return std::countr_zero(live); // every other path died
    TqvPooledWayList merged;
    for (std::optional<TqvPooledWayList>& list : followed)
        if (list)
            merged->AppendMoved(**list);
    DropEquivalentWays(*merged);
    ways.MoveFrom(*merged);
    return -1;
}

TqvBaseParser::TqvBriefReading TqvBaseParser::ReadPathBriefly(const TqvGroupLookahead& group,
                                                              std::uint64_t path,
                                                              TqvWayPoint* start,
                                                              TqvWayPointsList& ways) {
    const QScopedValueRollback<int> limit(fReadLimit, start->TokenNum + kBriefReadTokens);
    const QScopedValueRollback<bool> reached(fReadLimitReached, false);
    // a rule stopped at the limit failed for this reading only
    const QScopedValueRollback<bool> failures(fMemoizeFailedRules, false);
    FollowPaths(group, path, start, ways);
    ForgetRuleRuns(); // what the rules left may lack the ways stopped at the limit
    if (fReadLimitReached) {
        ways.Clear();
        return TqvBriefReading::Cut;
    }
    return ways.Empty() ? TqvBriefReading::Died : TqvBriefReading::Read;
}

bool TqvBaseParser::AnyWayGoesOn(const TqvGroupLookahead& group, const TqvWayPointsList& ways) {
    if (group.After == nullptr)
        return !ways.Empty();
    return std::any_of(ways.begin(), ways.end(), [&](const TqvWayPoint* way) {
        return FollowsInContext(way, *group.After, group.Depth);
    });
}

bool TqvBaseParser::FollowPaths(const TqvGroupLookahead& group, std::uint64_t paths,
                                TqvWayPoint* start, TqvWayPointsList& ways,
                                TqvInsideBrackets inside) {
    ways.Clear();
    ways.Add(start);
    fPathsToFollow = paths;
    bool steppedOver = false;
    if (inside == TqvInsideBrackets::StepOver) {
        TqvLookaheadRunner<TqvInsideBrackets::StepOver> runner(*this, *group.Program);
        runner.GroupAll(group.Group, ways);
        steppedOver = runner.SteppedOver();
    } else {
        TqvLookaheadRunner<TqvInsideBrackets::Read>(*this, *group.Program)
            .GroupAll(group.Group, ways);
    }
    QV_ASSERT_MSG(fPathsToFollow == kEveryPath, "a group's lookahead left paths to follow");
    return steppedOver;
}

int TqvBaseParser::PathFrom(const TqvWayPoint* way, const TqvWayPoint* start) {
    int first = -1; // the decision visited last is the one taken right after start
    const bool fromStart =
        qvVisitDecisions(way, start, [&](const TqvWayPoint* point) { first = point->Data; });
    return fromStart ? first : -1;
}

bool TqvBaseParser::FollowsInContext(const TqvWayPoint* way, const TqvStringsAheadList& after,
                                     int depth) {
    const TqvTokensAhead ahead = ReadTokensAhead(way->TokenNum, depth);
    return FitsInContext(after, StringsAheadIndexes().Of(after), ahead, 0, int(fCallCount) - 1);
}

TqvBaseParser::TqvTokensAhead TqvBaseParser::ReadTokensAhead(int tokenNum, int depth) {
    QV_ASSERT(depth <= kMaxAheadDepth && depth <= kqvMaxStringAhead);
    for (int i = 0, last = tokenNum; i < depth; ++i) {
        const TqvViewEntry entry = ViewEntry(last + 1);
        fTokensRead[std::size_t(i)] = entry.Kind & ~kPartialView;
        last = entry.Next;
    }
    return {depth, fTokensRead.data()};
}

void TqvBaseParser::BeginOnePass() {
    fGroupLookaheadTokens = 0;
    fBracketMatches.Clear();
    ForgetCalls();
    ReadDecisionClasses();
    ForgetWay();
    BeginLookahead();
    wpnum = -1;
    t = nullptr;
    tnum = -1;
    ForgetNextKindInPass();
    if (fRecordDecisions)
        RecordDecision(0); // the root's
}

void TqvBaseParser::ReadDecisionClasses() {
    const std::span<const TqvKindClass> classes = DecisionClassOfKind();
    fDecisionClassOfKind = classes.data();
    fDecisionClassCount = unsigned(classes.size());
    fUnreadClass = UnreadDecisionClass();
}

bool TqvBaseParser::OnePassAtEnd() {
    return NextInViewOfKind(tnum, qvTokenEof) >= 0;
}

void TqvBaseParser::MissTerminal() {
    throw TqvOnePassMiss{};
}

void TqvBaseParser::TakeSlow(int kind) {
    if (!fInOnePass) {
        AdvanceToken();
        return;
    }
    const TqvViewEntry next = ViewEntry(tnum + 1);
    if (next.Kind != kind) // a partial token's kind never equals it
        MissTerminal();
    tnum = next.Next;
    t = Scanner->GetToken(next.Next);
    NoteNextKindInPass();
}

int TqvBaseParser::RecordDecisionGrowing(int decision) {
    GrowDecisions(std::size_t(wpnum) + 2);
    return RecordDecision(decision);
}

void TqvBaseParser::GrowCalls(std::size_t noted) {
    const std::size_t used = fCallCapacity == 0 ? 0 : fCallCount + 1;
    GrowKeeping(fCalls, fCallCapacity, used, fCallCount + noted + 1);
    static constexpr TqvStringsAheadList kEndOfInput; // it passes no kind over
    fCalls[0] = &kEndOfInput;
}

void TqvBaseParser::GrowDecisions(std::size_t count) {
    GrowKeeping(fDecisions, fDecisionCapacity, fDecisionCount, count);
}

// --- build pass ---

void TqvBaseParser::UnrollWay(TqvWayPoint* last) {
    RetainWayPoint(last); // before the old way goes, in case they share points
    ForgetWay();
    fWinningLast = last;
    std::size_t length = 0;
    qvVisitDecisions(last, nullptr, [&](const TqvWayPoint*) { ++length; });
    if (length > fDecisionCapacity) {
        fDecisionCapacity = std::max(length, 2 * fDecisionCapacity);
        fDecisions = std::make_unique_for_overwrite<int[]>(fDecisionCapacity);
    }
    fDecisionCount = length;
    int* slot = fDecisions.get() + length;
    qvVisitDecisions(last, nullptr, [&](const TqvWayPoint* point) { *--slot = point->Data; });
    wpnum = -1;
    t = nullptr;
    tnum = -1;
    fLastGoodToken = -1;
}

TqvToken* TqvBaseParser::AdvanceToken() {
    const unsigned next = unsigned(tnum + 1);
    if (fBuildFromView && next < fViewSize) {
        const int index = fView[next].Next;
        if (TqvToken* token = Scanner->TokenIfRead(index)) {
            tnum = index;
            return t = token;
        }
    }
    return AdvanceTokenSlow();
}

TqvToken* TqvBaseParser::AdvanceTokenSlow() {
    if (fBuildFromView) {
        tnum = SignificantFrom(tnum + 1);
        return t = Scanner->GetToken(tnum);
    }
    do
        t = Scanner->GetToken(++tnum);
    while (IsSkippable(t));
    return t;
}

void TqvBaseParser::ForgetWay() {
    CurrentWay->Clear();
    fDecisionCount = 0;
    if (fWinningLast != nullptr) {
        // the last point holds the others through their parents: one release frees all
        ReleaseWayPoint(fWinningLast);
        fWinningLast = nullptr;
    }
}

TqvWayPoint* TqvBaseParser::GetWayNode() {
    NextDecision();
    return Way()[wpnum];
}

const TqvWayPointsList& TqvBaseParser::Way() const {
    if (CurrentWay->Empty() && fWinningLast != nullptr) { // listed on first use
        std::vector<TqvWayPoint*> points;
        bool spliced = false;
        for (TqvWayPoint* point = fWinningLast; point != nullptr; point = point->Parent) {
            spliced = spliced || qvWaySplices::IsSplice(point);
            points.push_back(point);
        }
        if (spliced) { // a copy of the decisions, each point the parent of the next
            std::vector<int> decisions;
            qvVisitDecisions(fWinningLast, nullptr,
                             [&](const TqvWayPoint* point) { decisions.push_back(point->Data); });
            TqvWayPoint* point = nullptr;
            for (auto decision = decisions.rbegin(); decision != decisions.rend(); ++decision) {
                point = NewWayPoint(point, *decision);
                CurrentWay->Add(point);
            }
        } else {
            for (auto point = points.rbegin(); point != points.rend(); ++point)
                CurrentWay->Add(*point);
        }
    }
    return *CurrentWay;
}

void TqvBaseParser::CheckAllDecisionsConsumed() const {
    QV_ASSERT_MSG(wpnum == int(fDecisionCount) - 1,
                  "the build pass did not read exactly the decisions of the winning way");
}

QString TqvBaseParser::UnrollWayStr(const TqvWayPoint* last) {
    std::vector<int> decisions;
    qvVisitDecisions(last, nullptr,
                     [&](const TqvWayPoint* point) { decisions.push_back(point->Data); });
    QString result;
    for (auto it = decisions.rbegin(); it != decisions.rend(); ++it)
        result += QString::number(*it);
    return result;
}

int TqvBaseParser::BadToken() const {
    return SignificantFrom(fLastGoodToken + 1);
}

int TqvBaseParser::FirstSignificantToken() const {
    return SignificantFrom(0);
}

int TqvBaseParser::SignificantFrom(int index) const {
    while (IsSkippable(Scanner->GetToken(index)))
        ++index;
    return index;
}

std::uint64_t TqvBaseParser::KeepPathsByPairs(const TqvWayPoint* way, int kind, std::uint64_t paths,
                                              const TqvPathPairsList& pairs) {
    // kinds below the lowest wrap round to large numbers
    const unsigned at = unsigned(kind - pairs.LowestFirst);
    if (at >= unsigned(pairs.StartsCount - 1))
        return paths;
    const TqvPathPair* pair = pairs.Pairs + pairs.Starts[at];
    const TqvPathPair* const end = pairs.Pairs + pairs.Starts[at + 1];
    if (pair == end)
        return paths;
    if (fKindsAhead.At != way->TokenNum)
        StartKindsAhead(way->TokenNum);
    const int second = KindAhead(1);
    for (; pair != end; ++pair) {
        const std::uint64_t path = qvPath(pair->Path);
        if ((paths & path) != 0 && paths != path && !pair->Seconds->Contains(second))
            paths &= ~path;
    }
    return paths;
}

std::uint64_t TqvBaseParser::KeepPathsInContext(const TqvWayPoint* way, int kind,
                                                std::uint64_t paths,
                                                const TqvStringsAheadList* const* pathStrings,
                                                int depth) {
    QV_ASSERT(depth <= kMaxAheadDepth && depth <= kqvMaxStringAhead);
    const TqvTokensAhead ahead = TokensAheadOf(way, kind, depth);
    const int innermost = int(fCallCount) - 1;
    for (std::uint64_t open = paths; open != 0;) {
        const int path = std::bit_width(open) - 1; // the last path open
        open &= ~qvPath(path);
        if (open == 0 && paths == qvPath(path))
            break; // left alone
        const TqvStringsAheadList& strings = *pathStrings[path];
        // Mostly a way out of an option: one string, the rest of the rule, then the calls.
        const bool fits = strings.Count == 1
                              ? FitsString(strings.Strings[0], ahead, 0, innermost)
                              : !strings.StartsWithout(ahead.Kinds[0]) &&
                                    FitsInContext(strings, StringsAheadIndexes().Of(strings), ahead,
                                                  0, innermost);
        if (!fits)
            paths &= ~qvPath(path);
    }
    return paths;
}

Q_ALWAYS_INLINE bool TqvBaseParser::FitsAfterCall(const TqvTokensAhead& ahead, int at, int frame) {
    const int kind = ahead.Kinds[at];
    QV_ASSERT(kind >= 0 && kind < TqvKindSet::kMaxKinds);
    const TqvKindSet::TqvMember member = TqvKindSet::MemberOf(kind);
    const TqvStringsAheadList* const* calls = fCalls.get() + 1; // calls[-1] stops every kind
    while (!calls[frame]->Stops().Contains(member))
        --frame;
    if (frame < 0) // every call passed it over: the end of input follows
        return kind == qvTokenEof;
    const TqvStringsAheadList& after = *calls[frame];
    if (after.StartsWithout(kind)) // a list that cannot end at once, none of whose strings fit
        return false;
    return FitsInContext(after, StringsAheadIndexes().Of(after), ahead, at, frame - 1);
}

// Whether the tokens from position at on fit one of the strings, and where a string ends its
// rule, what follows the call of frame (and the calls below it) takes the rest.
// The strings that fit are found through the list's index, a few set lookups per token;
// those that end their rule are then tried once for each length, since what follows the
// call depends on where the string ends and not on the string.
bool TqvBaseParser::FitsInContext(const TqvStringsAheadList& strings,
                                  const TqvStringsAheadIndex* index, const TqvTokensAhead& ahead,
                                  int at, int frame) {
    const int depth = ahead.Depth;
    if (index != nullptr) {
        const std::uint64_t fitting = index->Fitting(ahead.Kinds + at, depth - at);
        if ((fitting & index->GoingOn()) != 0)
            return true;
        for (std::uint32_t lengths = index->EndingLengths(fitting); lengths != 0;
             lengths &= lengths - 1) {
            const int next = at + std::countr_zero(lengths);
            if (next >= depth)
                return true;
            if (frame < 0 ? ahead.Kinds[next] == qvTokenEof : FitsAfterCall(ahead, next, frame))
                return true;
        }
        return false;
    }
    // a list not indexed: string by string
    for (int s = 0; s < strings.Count; ++s)
        if (FitsString(strings.Strings[s], ahead, at, frame))
            return true;
    return false;
}

bool TqvBaseParser::FitsString(const TqvStringAhead& string, const TqvTokensAhead& ahead, int at,
                               int frame) {
    const int depth = ahead.Depth;
    const int compared = std::min(string.Length, depth - at);
    for (int i = 0; i < compared; ++i)
        if (!string.Sets[i]->Contains(ahead.Kinds[at + i]))
            return false;
    const int next = at + string.Length;
    if (string.GoesOn || next >= depth)
        return true;
    if (frame < 0) // the end of the entry's rule: the end of input follows
        return ahead.Kinds[next] == qvTokenEof;
    return FitsAfterCall(ahead, next, frame);
}

std::uint64_t TqvBaseParser::KeepPathsPastBracket(const TqvWayPoint* way, std::uint64_t paths,
                                                  int open, int close,
                                                  std::span<const TqvPathPastBracket> described) {
    const TqvViewEntry first = ViewEntry(way->TokenNum + 1);
    if (first.Kind != open) // a partial bracket's kind never equals it
        return paths;
    const int closing = MatchingBracket(first.Next, open, close);
    if (closing < 0)
        return paths;
    const TqvViewEntry after = ViewEntry(closing + 1);
    if ((after.Kind & kPartialView) != 0)
        return paths;
    for (const TqvPathPastBracket& path : described) {
        const std::uint64_t bit = qvPath(path.Path);
        if ((paths & bit) != 0 && paths != bit && !path.After->Contains(after.Kind))
            paths &= ~bit;
    }
    return paths;
}

bool TqvBaseParser::StepsOverBrackets(TqvWayPointsList& ways, int open, int close) {
    if (!fStepsOverLayout)
        return false;
    for (const TqvWayPoint* way : ways) {
        const TqvViewEntry first = ViewEntry(way->TokenNum + 1);
        if (first.Kind == open && MatchingBracket(first.Next, open, close) < 0)
            return false;
    }
    ways.DeleteWhere([&](TqvWayPoint* way) {
        const TqvViewEntry first = ViewEntry(way->TokenNum + 1);
        if (first.Kind != open) // a partial bracket's kind never equals it
            return true;
        way->TokenNum = MatchingBracket(first.Next, open, close); // noted by now
        return false;
    });
    return true;
}

void TqvBaseParser::NoteBracketMatch(int openIndex, int closeIndex) {
    fBracketMatches.Note(openIndex, closeIndex);
}

int TqvBaseParser::MatchingBracket(int openIndex, int open, int close) {
    if (const int noted = fBracketMatches.Find(openIndex); noted != TqvBracketMatches::kNotNoted)
        return noted;
    fOpenBrackets.clear();
    fOpenBrackets.push_back(openIndex);
    for (int index = openIndex;;) {
        const TqvViewEntry entry = ViewEntry(index + 1);
        index = entry.Next;
        const int noted =
            entry.Kind == open ? fBracketMatches.Find(index) : TqvBracketMatches::kNotNoted;
        if (noted >= 0) {
            index = noted;
        } else if (entry.Kind == open && noted == TqvBracketMatches::kNotNoted) {
            fOpenBrackets.push_back(index);
        } else if (entry.Kind == close) {
            NoteBracketMatch(fOpenBrackets.back(), index);
            fOpenBrackets.pop_back();
            if (fOpenBrackets.empty())
                return index;
        } else if (entry.Kind == open || entry.Kind == qvTokenEof ||
                   (entry.Kind & kPartialView) != 0) {
            // no close for any bracket still open (a known unclosed one, the end, or a
            // token no way can take): none of them will find one
            for (const int opened : fOpenBrackets)
                NoteBracketMatch(opened, -1);
            return -1;
        }
    }
}
