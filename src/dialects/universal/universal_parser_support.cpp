// Lookahead tests of the universal grammar that look further than one token. Each
// drops only ways that could neither reach the end nor get further than the ways it
// keeps, so the text's reading and the place of an error stay those of the grammar.

#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_token_tables.h"

namespace {

// What a token is to the walks below, as bits, so that a token costs one lookup.
enum TWalkRole : unsigned {
    kOpens = 1,    // a bracket, a brace or CASE
    kCloses = 2,   // its closing bracket, brace or END
    kSelect = 4,   // the start of a query
    kNameLike = 8, // a bracket after it belongs to a call, a cast or a predicate's list
    // The predicates of a condition, and AND, OR and NOT: no expression holds one
    // outside the brackets of calls, sub-queries, CASE ... END and ODBC escapes.
    kPredicateSign = 16,
    kParameter = 32,
    // What a condition shows outside the brackets of calls and the like.
    kShowsCondition = kPredicateSign | kParameter,
    kEnd = 64, // the end of input
    // What the walk itself acts on; a token with none of these is only visited.
    kWalkSteps = kOpens | kCloses | kSelect | kEnd,
};

constexpr std::array<std::uint8_t, ukNoSymbol + 1> MakeWalkRoles() {
    std::array<std::uint8_t, ukNoSymbol + 1> roles{};
    const auto mark = [&roles](int AKind, unsigned ARole) {
        roles[std::size_t(AKind)] = std::uint8_t(roles[std::size_t(AKind)] | ARole);
    };
    for (int kind : std::initializer_list<int>{ukLParen, ukLBrace, ukKeyword("case")})
        mark(kind, kOpens);
    for (int kind : std::initializer_list<int>{ukRParen, ukRBrace, ukKeyword("end")})
        mark(kind, kCloses);
    mark(ukKeyword("select"), kSelect);
    mark(ukEof, kEnd);
    for (int kind = ukIdentifier; kind <= ukBackquotedIdentifier; ++kind)
        mark(kind, kNameLike);
    for (int kind = ukFirstKeyword; kind <= ukLastKeyword; ++kind)
        mark(kind, kNameLike);
    mark(ukT, kNameLike);
    mark(ukGuid, kNameLike);
    for (int kind : std::initializer_list<int>{
             ukEqual, ukNotEqual, ukBangEqual, ukLessEqual, ukNotGreater, ukLess, ukGreaterEqual,
             ukNotLess, ukGreater, ukKeyword("is"), ukKeyword("not"), ukKeyword("like"),
             ukKeyword("between"), ukKeyword("in"), ukKeyword("exists"), ukKeyword("and"),
             ukKeyword("or")})
        mark(kind, kPredicateSign);
    for (int kind :
         std::initializer_list<int>{ukQuestionParameter, ukColonParameter, ukAtParameter})
        mark(kind, kParameter);
    return roles;
}

unsigned WalkRoleOf(int AKind) {
    static constexpr std::array<std::uint8_t, ukNoSymbol + 1> kRoles = MakeWalkRoles();
    return unsigned(AKind) < kRoles.size() ? kRoles[std::size_t(AKind)] : 0;
}

// Walks the significant tokens from one index on through the brackets that conditions
// and expressions nest in ("plain" ones), stepping over the content of the others:
// brackets after a name or keyword, CASE ... END and ODBC braces, and a query from
// its SELECT to the bracket around it. AVisit gets each token outside those, its role and
// the number of plain brackets open around it, and answers 1 or 0 to end the walk with
// that answer, -1 to go on. The walk answers AOtherwise at the end of input and where
// a bracket closes that was open before the first token.
// It reads the parser's view of the tokens (View: the first significant token from an
// index on), which the lookahead reads anyway.
template <class View>
class TPlainWalk {
public:
    explicit TPlainWalk(View AView)
        : fView(AView) {}

    template <class Visit>
    bool Run(int AFirst, bool AOtherwise, Visit&& AVisit) {
        int plainDepth = 0;
        int closedDepth = 0; // brackets open since the outermost closed one, it included
        unsigned previousRole = kOpens;
        for (int i = AFirst;; ++i) {
            const auto token = fView(i);
            i = token.Index;
            const int kind = token.Kind;
            const unsigned role = WalkRoleOf(kind);
            if ((role & kWalkSteps) == 0 && closedDepth == 0) {
                // most tokens: visited, nothing else
                if (const int answer = AVisit(kind, role, plainDepth); answer >= 0)
                    return answer == 1;
            } else if ((role & kEnd) != 0) {
                return AOtherwise;
            } else if (closedDepth > 0) {
                closedDepth += (role & kOpens) != 0 ? 1 : (role & kCloses) != 0 ? -1 : 0;
            } else if ((role & kOpens) != 0) {
                if (kind == ukLParen && (previousRole & kNameLike) == 0)
                    ++plainDepth;
                else
                    closedDepth = 1;
            } else if ((role & kSelect) != 0) {
                i = CloseOfBracketAround(i + 1) - 1; // that bracket closes next
                continue;
            } else if ((role & kCloses) != 0 && plainDepth == 0) {
                return AOtherwise;
            } else {
                --plainDepth; // a close (every other step is tested above)
            }
            previousRole = role;
        }
    }

    // The index of the token that closes the bracket open at index, or of the end of
    // input.
    int CloseOfBracketAround(int AIndex) {
        for (int depth = 0;; ++AIndex) {
            const auto token = fView(AIndex);
            AIndex = token.Index;
            if (token.Kind == ukEof)
                return AIndex;
            const unsigned role = WalkRoleOf(token.Kind);
            if ((role & kOpens) != 0)
                ++depth;
            else if ((role & kCloses) != 0 && depth-- == 0)
                return AIndex;
        }
    }

    // Whether a SELECT follows index, after any number of opening brackets (a
    // partial one ends them: no reading gets past it).
    bool IsQueryAt(int AIndex) {
        for (int i = AIndex;; ++i) {
            const auto token = fView(i);
            i = token.Index;
            if (token.Kind != ukLParen || token.Partial)
                return token.Kind == ukKeyword("select") && !token.Partial;
        }
    }

    // The index of the first significant token from index on.
    int Significant(int AIndex) { return fView(AIndex).Index; }

    int KindAt(int AIndex) { return fView(AIndex).Kind; }

private:
    View fView;
};

} // namespace

// A condition shows a predicate, AND, OR, NOT or a lone parameter outside the
// brackets of calls and the like: its own brackets open at its start, inside each
// other, or after AND, OR or NOT, which are signs themselves. An argument without one
// before its end can only be an expression, and its condition reading would die no
// further on than the expression reading; without this test, nested calls would be
// read both ways at every level, doubling the work per level.
bool UNIVERSALParser::MayBeCondition(const TqvWayPoint* AWay) {
    return TPlainWalk(ViewReader())
        .Run(AWay->TokenNum + 1, false, [](int AKind, unsigned ARole, int APlainDepth) {
            if (AKind == ukComma && APlainDepth == 0)
                return 0; // the end of the argument
            return (ARole & kShowsCondition) != 0 ? 1 : -1;
        });
}

// Brackets before a query nest statements, so a query text is a SELECT after any
// number of opening brackets. Without this test, every bracket of a nested
// expression would also be followed as the start of a sub-query down to its
// innermost bracket.
bool UNIVERSALParser::IsQueryAhead(const TqvWayPoint* AWay) {
    return TPlainWalk(ViewReader()).IsQueryAt(AWay->TokenNum + 1);
}

// A predicate whose left operand starts with a bracket: when the bracket holds a
// predicate, AND, OR or NOT outside inner calls and the like, it can only be the
// bracket of a condition, since no expression holds one; the expression reading
// would die inside it, where the condition reading gets at least as far. Without
// this test, each bracket of nested conditions would also be read as an expression
// down to the innermost one.
bool UNIVERSALParser::MayBeOperandInBrackets(const TqvWayPoint* AWay) {
    TPlainWalk walk(ViewReader());
    const int first = walk.Significant(AWay->TokenNum + 1);
    if (walk.KindAt(first) != ukLParen || walk.IsQueryAt(first + 1))
        return true;
    return walk.Run(first + 1, true, [](int, unsigned ARole, int) {
        return (ARole & kPredicateSign) != 0 ? 0 : -1;
    });
}

// A condition in brackets holds a predicate, AND, OR, NOT or a lone parameter outside
// inner calls and the like. Brackets without one can only be an operand's: reading them
// as a condition would take the same expression and die at the first token after it,
// where the operand reading gets at least as far. Without this test, every bracketed
// operand of a predicate would be read both ways up to its end.
bool UNIVERSALParser::MayBeConditionInBrackets(const TqvWayPoint* AWay) {
    TPlainWalk walk(ViewReader());
    const int first = walk.Significant(AWay->TokenNum + 1);
    return walk.Run(first + 1, false, [](int, unsigned ARole, int) {
        return (ARole & kShowsCondition) != 0 ? 1 : -1;
    });
}

// A predicate opens with NOT only when it has no left operand: NOT LIKE, NOT BETWEEN or
// NOT IN. Before anything else a NOT negates what follows, and the predicate reading
// would die at the token after the NOT, which the negation reading takes as well.
bool UNIVERSALParser::MayBeLogicalTerm(const TqvWayPoint* AWay) {
    TPlainWalk walk(ViewReader());
    const int first = walk.Significant(AWay->TokenNum + 1);
    if (walk.KindAt(first) != ukKeyword("not"))
        return true;
    static constexpr TqvKindSet kAfterNot{ukKeyword("like"), ukKeyword("between"), ukKeyword("in")};
    return kAfterNot.Contains(walk.KindAt(walk.Significant(first + 1)));
}
