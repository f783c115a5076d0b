// Lookahead tests of the universal grammar that look further than one token. Each
// drops only ways that could neither reach the end nor get further than the ways it
// keeps, so the text's reading and the place of an error stay those of the grammar.

#include "dialects/universal/universal_parser.h"

namespace {

bool IsLayout(const TqvToken* AToken) {
    return AToken->kind == ukNewLine || AToken->kind == ukBlank || AToken->isComment;
}

// The predicates of a condition, and AND, OR and NOT: no expression holds one outside
// the brackets of calls, sub-queries, CASE ... END and ODBC escapes.
bool IsPredicateSign(int AKind) {
    static constexpr TqvKindSet kSigns{ukEqual,
                                       ukNotEqual,
                                       ukBangEqual,
                                       ukLessEqual,
                                       ukNotGreater,
                                       ukLess,
                                       ukGreaterEqual,
                                       ukNotLess,
                                       ukGreater,
                                       ukKeyword("is"),
                                       ukKeyword("not"),
                                       ukKeyword("like"),
                                       ukKeyword("between"),
                                       ukKeyword("in"),
                                       ukKeyword("exists"),
                                       ukKeyword("and"),
                                       ukKeyword("or")};
    return kSigns.Contains(AKind);
}

bool IsParameter(int AKind) {
    return AKind == ukQuestionParameter || AKind == ukColonParameter || AKind == ukAtParameter;
}

// A predicate sign or a lone parameter: what a condition shows outside the brackets of
// calls and the like.
bool ShowsCondition(int AKind) {
    return IsPredicateSign(AKind) || IsParameter(AKind);
}

// A bracket after a name or a keyword belongs to a call, a cast or the list of a
// predicate.
bool FollowsName(int APreviousKind) {
    return (APreviousKind >= ukIdentifier && APreviousKind <= ukBackquotedIdentifier) ||
           (APreviousKind >= ukFirstKeyword && APreviousKind <= ukLastKeyword) ||
           APreviousKind == ukT || APreviousKind == ukGuid;
}

// Walks the tokens from one index on through the brackets that conditions and
// expressions nest in ("plain" ones), stepping over the content of the others:
// brackets after a name or keyword, CASE ... END and ODBC braces, and a query from
// its SELECT to the bracket around it. AVisit gets each token outside those and the
// number of plain brackets open around it, and answers 1 or 0 to end the walk with
// that answer, -1 to go on. The walk answers AOtherwise at the end of input and where
// a bracket closes that was open before the first token.
class TPlainWalk {
public:
    explicit TPlainWalk(TqvBaseScanner* AScanner)
        : fScanner(AScanner) {}

    template <class Visit>
    bool Run(int AFirst, bool AOtherwise, Visit&& AVisit) {
        int plainDepth = 0;
        int closedDepth = 0; // brackets open since the outermost closed one, it included
        int previousKind = ukLParen;
        for (int i = AFirst;; ++i) {
            const TqvToken* token = fScanner->GetToken(i);
            if (IsLayout(token))
                continue;
            const int kind = token->kind;
            if (kind == ukEof)
                return AOtherwise;
            const bool opens = kind == ukLParen || kind == ukLBrace || kind == ukKeyword("case");
            const bool closes = kind == ukRParen || kind == ukRBrace || kind == ukKeyword("end");
            if (closedDepth > 0) {
                closedDepth += opens ? 1 : closes ? -1 : 0;
            } else if (opens) {
                if (kind == ukLParen && !FollowsName(previousKind))
                    ++plainDepth;
                else
                    closedDepth = 1;
            } else if (kind == ukKeyword("select")) {
                i = CloseOfBracketAround(i + 1) - 1; // that bracket closes next
                continue;
            } else if (closes && plainDepth == 0) {
                return AOtherwise;
            } else if (closes) {
                --plainDepth;
            } else if (const int answer = AVisit(kind, plainDepth); answer >= 0) {
                return answer == 1;
            }
            previousKind = kind;
        }
    }

    // The index of the token that closes the bracket open at index, or of the end of
    // input.
    int CloseOfBracketAround(int AIndex) const {
        for (int depth = 0;; ++AIndex) {
            const int kind = fScanner->GetToken(AIndex)->kind;
            if (kind == ukEof)
                return AIndex;
            if (kind == ukLParen || kind == ukLBrace || kind == ukKeyword("case"))
                ++depth;
            else if (kind == ukRParen || kind == ukRBrace || kind == ukKeyword("end"))
                if (depth-- == 0)
                    return AIndex;
        }
    }

    // Whether a SELECT follows index, after any number of opening brackets (a
    // partial one ends them: no reading gets past it).
    bool IsQueryAt(int AIndex) const {
        for (int i = AIndex;; ++i) {
            const TqvToken* token = fScanner->GetToken(i);
            if (!IsLayout(token) && (token->kind != ukLParen || token->partial))
                return token->kind == ukKeyword("select") && !token->partial;
        }
    }

    // The index of the first significant token from index on.
    int Significant(int AIndex) const {
        while (IsLayout(fScanner->GetToken(AIndex)))
            ++AIndex;
        return AIndex;
    }

    int KindAt(int AIndex) const { return fScanner->GetToken(AIndex)->kind; }

private:
    TqvBaseScanner* fScanner;
};

} // namespace

// A condition shows a predicate, AND, OR, NOT or a lone parameter outside the
// brackets of calls and the like: its own brackets open at its start, inside each
// other, or after AND, OR or NOT, which are signs themselves. An argument without one
// before its end can only be an expression, and its condition reading would die no
// further on than the expression reading; without this test, nested calls would be
// read both ways at every level, doubling the work per level.
bool UNIVERSALParser::MayBeCondition(const TqvWayPoint* AWay) const {
    return TPlainWalk(Scanner).Run(AWay->TokenNum + 1, false, [](int AKind, int APlainDepth) {
        if (AKind == ukComma && APlainDepth == 0)
            return 0; // the end of the argument
        return ShowsCondition(AKind) ? 1 : -1;
    });
}

// Brackets before a query nest statements, so a query text is a SELECT after any
// number of opening brackets. Without this test, every bracket of a nested
// expression would also be followed as the start of a sub-query down to its
// innermost bracket.
bool UNIVERSALParser::IsQueryAhead(const TqvWayPoint* AWay) const {
    return TPlainWalk(Scanner).IsQueryAt(AWay->TokenNum + 1);
}

// A predicate whose left operand starts with a bracket: when the bracket holds a
// predicate, AND, OR or NOT outside inner calls and the like, it can only be the
// bracket of a condition, since no expression holds one; the expression reading
// would die inside it, where the condition reading gets at least as far. Without
// this test, each bracket of nested conditions would also be read as an expression
// down to the innermost one.
bool UNIVERSALParser::MayBeOperandInBrackets(const TqvWayPoint* AWay) const {
    TPlainWalk walk(Scanner);
    const int first = walk.Significant(AWay->TokenNum + 1);
    if (walk.KindAt(first) != ukLParen || walk.IsQueryAt(first + 1))
        return true;
    return walk.Run(first + 1, true,
                    [](int AKind, int) { return IsPredicateSign(AKind) ? 0 : -1; });
}

// A condition in brackets holds a predicate, AND, OR, NOT or a lone parameter outside
// inner calls and the like. Brackets without one can only be an operand's: reading them
// as a condition would take the same expression and die at the first token after it,
// where the operand reading gets at least as far. Without this test, every bracketed
// operand of a predicate would be read both ways up to its end.
bool UNIVERSALParser::MayBeConditionInBrackets(const TqvWayPoint* AWay) const {
    TPlainWalk walk(Scanner);
    const int first = walk.Significant(AWay->TokenNum + 1);
    return walk.Run(first + 1, false,
                    [](int AKind, int) { return ShowsCondition(AKind) ? 1 : -1; });
}

// A predicate opens with NOT only when it has no left operand: NOT LIKE, NOT BETWEEN or
// NOT IN. Before anything else a NOT negates what follows, and the predicate reading
// would die at the token after the NOT, which the negation reading takes as well.
bool UNIVERSALParser::MayBeLogicalTerm(const TqvWayPoint* AWay) const {
    TPlainWalk walk(Scanner);
    const int first = walk.Significant(AWay->TokenNum + 1);
    if (walk.KindAt(first) != ukKeyword("not"))
        return true;
    static constexpr TqvKindSet kAfterNot{ukKeyword("like"), ukKeyword("between"), ukKeyword("in")};
    return kAfterNot.Contains(walk.KindAt(walk.Significant(first + 1)));
}
