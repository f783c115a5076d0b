/*
 * Indexes a lookahead program by walking each rule's body once and recording where its items
 * stand. The constructor starts Place on each rule, Place descends into groups, and a last pass
 * over the entries settles which calls count as the only one. PlacesOf keeps one finished index
 * per program.
 */
#include "core/sql/engine/lookahead_places.h"

#include <QMutex>

#include <map>
#include <memory>

namespace {

// A call seen more than once: the rule has no only call.
constexpr int kSeveralCalls = -2;

bool IsGroupItem(const TqvLookaheadItem& AItem) {
    return AItem.Kind != TqvLookaheadItemKind::Terminal && AItem.Kind != TqvLookaheadItemKind::Call;
}

} // namespace

TqvLookaheadPlaces::TqvLookaheadPlaces(const TqvLookaheadProgram& AProgram)
    : fItems(AProgram.Items.size())
    , fGroupItems(AProgram.Groups.size(), kNone)
    , fOnlyCalls(AProgram.Rules.size(), kNone)
    , fEndsTheText(AProgram.Rules.size(), false) {
    for (std::size_t rule = 0; rule < AProgram.Rules.size(); ++rule)
        Place(AProgram, AProgram.Rules[rule].Body, kNone, int(rule));
    for (const int entry : AProgram.Entries) {
        // Must run while kSeveralCalls is still distinct from kNone, or an entry called twice
        // would seem uncalled.
        fEndsTheText[std::size_t(entry)] = fOnlyCalls[std::size_t(entry)] == kNone;
        fOnlyCalls[std::size_t(entry)] = kNone;
    }
    for (int& call : fOnlyCalls)
        if (call == kSeveralCalls)
            call = kNone;
}

// Places the sequence's items, and those of the groups among them, a body at a time.
void TqvLookaheadPlaces::Place(const TqvLookaheadProgram& AProgram, TqvLookaheadSequence ASequence,
                               int AGroup, int ARule) {
    for (int i = ASequence.First; i < ASequence.First + ASequence.Count; ++i) {
        fItems[std::size_t(i)] = TPlace{ASequence, AGroup, ARule};
        const TqvLookaheadItem& item = AProgram.Items[std::size_t(i)];
        if (item.Kind == TqvLookaheadItemKind::Call) {
            int& call = fOnlyCalls[std::size_t(item.Index)];
            // A first call at item 5 stores 5; another at item 9 turns it into -2, which further
            // calls leave alone.
            call = call == kNone ? i : kSeveralCalls;
            // The called rule is not entered, so recursive rules cannot make this walk endless.
            continue;
        }
        if (!IsGroupItem(item))
            continue;
        fGroupItems[std::size_t(item.Index)] = i;
        const TqvLookaheadGroup& group = AProgram.Groups[std::size_t(item.Index)];
        for (int k = 0; k < group.BodyCount; ++k)
            Place(AProgram, AProgram.Bodies[std::size_t(group.FirstBody + k)].Items, item.Index,
                  ARule);
    }
}

const TqvLookaheadPlaces& TqvLookaheadPlaces::PlacesOf(const TqvLookaheadProgram& AProgram) {
    // Programs are constants of the generated parsers: their places live as long.
    static QMutex lock;
    // Keyed by the program's address; the index sits behind a pointer, so returned references stay
    // valid as the map grows.
    static std::map<const TqvLookaheadProgram*, std::unique_ptr<const TqvLookaheadPlaces>> places;
    // Held while the index is built, so a second thread waits for the finished one.
    const QMutexLocker locker(&lock);
    std::unique_ptr<const TqvLookaheadPlaces>& known = places[&AProgram];
    if (!known)
        known = std::make_unique<const TqvLookaheadPlaces>(AProgram);
    return *known;
}
