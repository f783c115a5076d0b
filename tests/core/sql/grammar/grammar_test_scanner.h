/*
 * Cuts SQL text into the tokens that the grammar tests parse. NextToken tries a line break first,
 * then the end of the text, and otherwise lets Scan choose a state from the first character and
 * consume one token. Only plain identifiers then go through LookupKeyword, which can give them a
 * keyword kind. Blanks, line breaks and comments come out as tokens of their own instead of being
 * dropped.
 */
#pragma once

// The scanner of the test grammars: identifiers and keywords, identifiers in double
// quotes, integers, strings in single quotes (an unterminated string or quoted
// identifier is a partial token), symbols, blanks, line breaks and "--" comments.

#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/keyword_table.h"

#include <memory>

// These values share one number space with qvTokenEof and qvTokenBlanks, which the scanner also
// returns, so none may equal either. Counting runs up from 3, and a member inserted in the middle
// renumbers those after it.
enum TqvGrammarTestKind {
    gkIdent = 3,
    gkInteger,
    gkString,
    gkComment,
    gkNoSymbol,
    gkLParen,
    gkRParen,
    gkComma,
    gkDot,
    gkStar,
    gkPlus,
    gkMinus,
    gkSlash,
    gkEqual,
    gkNotEqual,
    gkLess,
    gkGreater,
    gkSemicolon,
    gkSelect,
    gkAll,
    gkDistinct,
    gkFrom,
    gkWhere,
    gkAnd,
    gkOr,
    gkNot,
    gkUnion,
    gkExcept,
    gkAs,
    gkLike,
    gkIn,
    // gkAbs is 34 and gkUpper 46, so a kind minus gkAbs gives 0 to 12 only while these stay
    // consecutive.
    gkAbs, // thirteen function names: the probe rule's decisions 0 to 12
    gkAvg,
    gkCeil,
    gkCount,
    gkFloor,
    gkLower,
    gkMax,
    gkMin,
    gkRound,
    gkSign,
    gkSqrt,
    gkSum,
    gkUpper,
    gkQuotedIdent, // "name" with "" for a quote, kept as written
    gkWith,
    gkInsert,
    gkUpdate,
    gkInto,
    gkFor,
    gkOrder,
    gkBy,
    gkSet,
    gkValues,
    gkCast,
    gkGroup, // words of the parse-test dialect's joins, grouping and predicates
    gkJoin,
    gkOn,
    gkLeft,
    gkInner,
    gkBetween,
    gkRecursive,
};

class TqvGrammarTestScanner : public TqvBaseScanner {
public:
    // The table is built at the first call and shared by all scanners of this class. A new keyword
    // needs a kind above and a row here.
    void LookupKeyword(TqvToken& token) override {
        // clang-format off
        static const TqvKeywordTable keywords{
            {"select", gkSelect}, {"all", gkAll},       {"distinct", gkDistinct},
            {"from", gkFrom},     {"where", gkWhere},   {"and", gkAnd},
            {"or", gkOr},         {"not", gkNot},       {"union", gkUnion},
            {"except", gkExcept}, {"as", gkAs},         {"like", gkLike},
            {"in", gkIn},         {"abs", gkAbs},       {"avg", gkAvg},
            {"ceil", gkCeil},     {"count", gkCount},   {"floor", gkFloor},
            {"lower", gkLower},   {"max", gkMax},       {"min", gkMin},
            {"round", gkRound},   {"sign", gkSign},     {"sqrt", gkSqrt},
            {"sum", gkSum},       {"upper", gkUpper},   {"with", gkWith},
            {"insert", gkInsert}, {"update", gkUpdate}, {"into", gkInto},
            {"for", gkFor},       {"order", gkOrder},   {"by", gkBy},
            {"set", gkSet},       {"values", gkValues}, {"cast", gkCast},
            {"group", gkGroup},   {"join", gkJoin},     {"on", gkOn},
            {"left", gkLeft},     {"inner", gkInner},   {"between", gkBetween},
            {"recursive", gkRecursive}};
        // clang-format on
        keywords.Apply(token);
    }

protected:
    enum State : qint16 {
        sIdent = 1,
        sInteger,
        sString,
        sQuotedIdent,
        sBlank,
        sSymbol,
        sMinus,
        sLess,
        sGreater
    };

    void FillStartTable() override {
        // A character without an entry below lands in sIdent too, so Scan must still check that it
        // is a letter.
        start.SetDefaultState(sIdent);
        for (char c = '0'; c <= '9'; ++c)
            start.SetItems(c, sInteger);
        start.SetItems('\'', sString);
        start.SetItems('"', sQuotedIdent);
        start.SetItems(' ', sBlank);
        start.SetItems('\t', sBlank);
        // The characters '-', '<' and '>' are not in this list because their tokens can depend on
        // the next character.
        for (char c : {'(', ')', ',', '.', '*', '+', '/', '=', ';'})
            start.SetItems(c, sSymbol);
        start.SetItems('-', sMinus);
        start.SetItems('<', sLess);
        start.SetItems('>', sGreater);
    }

    std::unique_ptr<TqvToken> NextToken() override {
        if (auto eol = ScanNewLine())
            return eol;
        auto token = std::make_unique<TqvToken>();
        // The position is taken before Scan moves on, since TextFrom below cuts the text from
        // here.
        token->pos = CurrentPos();
        if (ch == -1) {
            token->kind = qvTokenEof;
            return token;
        }
        token->kind = Scan(*token);
        token->val = TextFrom(token->pos.pos);
        // The text must be set by now, as the lookup gets nothing but the token. A quoted "select"
        // has another kind and so never becomes a keyword.
        if (token->kind == gkIdent)
            LookupKeyword(*token);
        return token;
    }

private:
    // Only lower-case letters count, so an upper-case one starts an identifier only if ch arrives
    // already folded.
    static bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    void Take() { AdvanceChar(); }

    int Scan(TqvToken& token) {
        switch (start.GetItems(ch)) {
        case sIdent:
            // Leaving the switch here leads to the gkNoSymbol exit, which still takes one
            // character, so the scan cannot stall on an unknown one.
            if (!IsLetter(ch))
                break;
            while (IsLetter(ch) || IsDigit(ch))
                Take();
            return gkIdent;
        case sInteger:
            while (IsDigit(ch))
                Take();
            return gkInteger;
        case sString:
            return ScanQuoted(token, '\'', gkString);
        case sQuotedIdent:
            return ScanQuoted(token, '"', gkQuotedIdent);
        case sBlank:
            while (ch == ' ' || ch == '\t')
                Take();
            return qvTokenBlanks;
        case sSymbol:
            return ScanSymbol();
        case sMinus:
            Take();
            if (ch != '-')
                return gkMinus;
            // The line break is left in place and becomes the next token.
            while (ch != -1 && ch != '\r' && ch != '\n')
                Take();
            token.isComment = true;
            return gkComment;
        case sLess:
            Take();
            // Only "<>" is joined: "<=" gives gkLess and then gkEqual.
            if (ch == '>') {
                Take();
                return gkNotEqual;
            }
            return gkLess;
        case sGreater:
            Take();
            return gkGreater;
        }
        Take();
        return gkNoSymbol;
    }

    int ScanSymbol() {
        // Take replaces ch, so the character is kept first.
        const int c = ch;
        Take();
        switch (c) {
        case '(':
            return gkLParen;
        case ')':
            return gkRParen;
        case ',':
            return gkComma;
        case '.':
            return gkDot;
        case '*':
            return gkStar;
        case '+':
            return gkPlus;
        case '/':
            return gkSlash;
        case '=':
            return gkEqual;
        default:
            // Only ';' is left here. A character added to sSymbol without a case above would come
            // out as a semicolon.
            return gkSemicolon;
        }
    }

    // 'text' (or "name") with the quote doubled inside; without its closing quote
    // the token is partial.
    int ScanQuoted(TqvToken& token, int quoteChar, int kind) {
        Take();
        while (true) {
            if (ch == -1 || ch == '\r' || ch == '\n') {
                token.partial = true;
                return kind;
            }
            const bool quote = ch == quoteChar;
            Take();
            // A quote closes the token only if no second one follows. In 'it''s' the quote after
            // "it" is followed by another, so both are taken and the loop goes on to the last
            // quote.
            if (quote && ch != quoteChar)
                return kind;
            if (quote)
                Take();
        }
    }
};
