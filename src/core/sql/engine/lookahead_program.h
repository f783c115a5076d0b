#pragma once

// A generated grammar's lookahead as data: its rules, groups and their bodies as
// constant tables that one routine walks (TqvLookaheadRunner), instead of generated
// functions for each rule and group. The lookahead runs rarely next to the single pass, so
// the tables cost little speed, and a parser compiles in a fraction of the time.

#include "core/sql/engine/kind_set.h"

#include <QStringList>

#include <cstdint>
#include <span>

class TqvBaseParser;
struct TqvWayPoint;

// Kinds a way's next token is tested against: one kind (Set null), or a set.
struct TqvLookaheadKinds {
    int Kind = -1;
    const TqvKindSet* Set = nullptr;
};

// A group's item names its kind too, so that running it reads the group's record once.
enum class TqvLookaheadItemKind : std::uint8_t {
    Terminal,     // Index: the token kind
    Call,         // Index: the rule called
    Alternatives, // Index: the group, and so on
    Option,
    Repetition,
};

struct TqvLookaheadItem {
    TqvLookaheadItemKind Kind;
    int Index;
};

// An open round bracket whose matching close is ItemsToClose items further on in its
// sequence (or held by each alternative of the group that many items on), with only items
// between that keep the brackets balanced: a lookahead that only asks where a path goes on
// may step over the inside (TqvInsideBrackets::StepOver).
struct TqvLookaheadClose {
    int Item; // the bracket's terminal, in TqvLookaheadProgram::Items
    int ItemsToClose;
};

// The items of a rule's body or of a group's body, in TqvLookaheadProgram::Items.
struct TqvLookaheadSequence {
    int First = 0;
    int Count = 0;
};

enum class TqvLookaheadResolverKind : std::uint8_t {
    SecondKinds, // drops the ways whose second significant token is in Kinds
    Kinds,       // drops the ways whose next token is in Kinds
    Texts,       // drops the ways whose next token's text is in Texts
    Member,      // keeps the ways the parser's test Member keeps (KeepsWayByMember)
};

struct TqvLookaheadResolver {
    TqvLookaheadResolverKind Kind;
    TqvLookaheadKinds Kinds;
    const QStringList* Texts = nullptr;
    int Member = -1;
};

// A body of a group: an alternative, or the body of an option or repetition.
struct TqvLookaheadBody {
    TqvLookaheadSequence Items;
    TqvLookaheadKinds Entry; // the kinds that may start it
    // The parser's predicate that must hold (TestLookaheadPredicate), or -1.
    int Predicate = -1;
    // Its resolvers, in TqvLookaheadProgram::Resolvers, tested in order.
    int FirstResolver = 0;
    int ResolverCount = 0;
};

enum class TqvLookaheadGroupKind : std::uint8_t { Alternatives, Option, Repetition };

// A group's paths for a single way standing at the way, as qvPath bits (a generated
// parser's member).
using TqvLookaheadPaths = std::uint64_t (TqvBaseParser::*)(const TqvWayPoint* way);
// A wide group's decision by the next token's kind: the one alternative, or -1.
using TqvLookaheadChoice = int (*)(int kind);

struct TqvLookaheadGroup {
    TqvLookaheadGroupKind Kind;
    // An alternatives group that its single-pass decision may ask to follow only some
    // of its paths (TqvBaseParser::TakePathsToFollow).
    bool FollowsChosenPaths = false;
    int FirstBody = 0; // in TqvLookaheadProgram::Bodies
    int BodyCount = 0;
    TqvLookaheadKinds Skip; // an option's or repetition's kinds that may follow it
    // The paths of a single way; null for a group of more alternatives than a path mask
    // holds, which decides by Choice where it has one and otherwise follows every path.
    TqvLookaheadPaths Paths = nullptr;
    TqvLookaheadChoice Choice = nullptr;
    // The alternatives whose every way may die inside a bracket within a few tokens: a
    // single pass's lookahead reads them briefly before it follows them (one bit a path).
    std::uint64_t ReadBrieflyFirst = 0;
    // The alternatives that are one bracket, whose reading steps over its inside at once:
    // a single pass's lookahead follows them before the others (one bit a path).
    std::uint64_t EnclosedPaths = 0;
};

struct TqvLookaheadRule {
    TqvLookaheadSequence Body;
    bool GuardsNesting = false; // counts its levels (TqvBaseParser::TqvRuleNesting)
};

// How a lookahead reads what a bracket with a known close encloses (TqvLookaheadClose).
// Read follows it item by item. StepOver moves a way that stands before the bracket
// straight to its matching close:
// every way that reading the inside would leave is then still there (the inside can
// only end at that close), but also ones it would not, so a path that dies in such a
// reading dies in the full one too, and one that lives must be read again to know its
// ways exactly.
enum class TqvInsideBrackets : bool { Read, StepOver };

// Every table of one grammar; a rule's number and a group's are their indexes.
struct TqvLookaheadProgram {
    std::span<const TqvLookaheadRule> Rules;
    std::span<const TqvLookaheadGroup> Groups;
    std::span<const TqvLookaheadBody> Bodies;
    std::span<const TqvLookaheadItem> Items;
    std::span<const TqvLookaheadResolver> Resolvers;
    // In the order of their items, and the round brackets' kinds where there are any.
    std::span<const TqvLookaheadClose> Closes = {};
    int OpenBracket = -1;
    int CloseBracket = -1;
    // The rules a parse may start with: the build may run one of them from outside the
    // grammar, so what follows its end is not known from its calls.
    std::span<const int> Entries = {};
};
