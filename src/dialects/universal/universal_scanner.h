#pragma once

// The scanner of the universal dialect: identifiers in square brackets, double quotes
// and back quotes, parameters after "?", ":" and "@", hexadecimal numbers, the words
// and braces of ODBC escapes, nested block comments and the dialect's keywords.
// It raises nothing: a character that starts no token becomes a one-character
// ukNoSymbol token, and a token cut off before it was complete (an unterminated
// string or quoted name, "0x" without digits, an exponent without digits, a lone "|"
// or "!", a broken END-EXEC) keeps its kind and is marked partial. So is a bracket,
// brace or CASE that opens more than kqvUniversalMaxNesting levels, and a prefix
// operator or NOT beyond that many in a row: the parser's recursion follows them, and
// such a text then fails there instead of exhausting the stack; the parser reports the
// first such token as nesting too deep.

#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/nesting_limit.h"
#include "dialects/universal/universal_tokens.h"

#include <cstdint>
#include <memory>

inline constexpr int kqvUniversalMaxNesting = kqvMaxNestingDepth;

class UNIVERSALScanner : public TqvBaseScanner {
public:
    // Gives an identifier-shaped token the kind of the keyword its text is, ignoring
    // letter case; other texts keep their kind. Final: every universal scanner shares
    // the answers kept with the texts (KeywordsKey).
    void LookupKeyword(TqvToken& AToken) final;

protected:
    std::unique_ptr<TqvToken> NextToken() override;
    TqvToken* FillTokensUpTo(int index) final;
    void FillStartTable() override;
    std::uint64_t KeywordsKey() const override;

    // At a line break, "--", "/*" or the end of input: reads that token and answers
    // true; otherwise reads nothing.
    bool ReadLineBreakCommentOrEnd(TqvToken& AToken);
    // "--" to the end of the line; only called at "--".
    void ReadLineComment(TqvToken& AToken);
    // "/*" to the matching "*/", nested pairs counted; only called at "/*".
    void ReadBlockComment(TqvToken& AToken);

private:
    enum State : qint16 {
        sIdentifier = 1,
        sNone,
        sBlank,
        sSymbol,
        sMinusOrSlash, // a symbol that may start a comment
        sExclamation,
        sString,
        sQuotedIdentifier,
        sBracketIdentifier,
        sBackquotedIdentifier,
        sDot,
        sZero,
        sNumber,
        sColon,
        sQuestion,
        sAt,
        sLess,
        sGreater,
        sBar,
        sWordE
    };

    // What ReadPlainTokens reads with, asked for once per call: the text, the position
    // it has reached ahead of the current character, the line (plain tokens break no
    // line) and the position before its first character, the start states of plain
    // characters, and the thread's texts to keep words in (never null: without them
    // every token takes the general reading).
    struct TqvPlainCursor {
        const char16_t* text;
        int length;
        int at;
        int line;
        int columnBase;
        const std::uint8_t* states;
        TqvTokenTexts* texts;
    };

    // A cursor at the current character that keeps words in ATexts.
    TqvPlainCursor PlainCursor(TqvTokenTexts& ATexts);
    // Reads the token at the cursor when it is a name, a run of blanks, a symbol of one
    // character or an integer, as nearly every token is, into the record at ANext; then,
    // while there are records before AEnd, the dot and name of a qualified name and a
    // single blank after it. Moves ANext and the cursor past what it read; the current
    // character stays where it was. Reads nothing and answers false at any other token.
    bool ReadPlainTokens(TqvToken*& ANext, TqvToken* AEnd, TqvPlainCursor& ACursor);
    // Reads the name from AFirst to ANameEnd, and the dot and name after it when they are
    // plain; answers where it stopped.
    int ReadPlainName(TqvToken*& ANext, TqvToken* AEnd, const TqvPlainCursor& ACursor, int AFirst,
                      int ANameEnd);
    // Reads a single blank at AAt when there is one and a record for it; answers where
    // the next token starts.
    static int ReadSpaceAfter(TqvToken*& ANext, TqvToken* AEnd, const TqvPlainCursor& ACursor,
                              int AAt);
    // The one-character symbol, or the dot, at AAt.
    void ReadPlainSymbol(TqvToken& AToken, const TqvPlainCursor& ACursor, int AAt);
    void ReadPlainDot(TqvToken& AToken, const TqvPlainCursor& ACursor, int AAt);
    // Sets the position and flags of a plain token. Its kind is stored apart, after the
    // text of a token that is no word, which keeps these stores single ones (the
    // compiler packs neighbouring stores of computed values, at a cost).
    static void StartPlainToken(TqvToken& AToken, const TqvPlainCursor& ACursor, int AFirst);
    // Sets the text of a plain token of ASCII characters from AFirst to AEnd.
    void SetPlainText(TqvToken& AToken, const TqvPlainCursor& ACursor, int AFirst, int AEnd);
    // Reads the name from AFirst to AEnd at the cursor.
    void ReadPlainWord(TqvToken& AToken, const TqvPlainCursor& ACursor, int AFirst, int AEnd);
    // Makes position AAt, where ReadPlainTokens left off, the current character.
    void CatchUp(int AAt);
    // Reads any token from the current character on; ReadPlainTokens' tokens as well.
    void ReadOtherToken(TqvToken& AToken);
    // Resets what the scanner carries from token to token when a text starts.
    void StartIfNewText();
    // The start state of the (lower-cased) current character c; sNone at the end.
    State StateOf(int c) const;
    // The entries of every universal scanner's start table.
    static void FillStates(TqvStartTable& ATable);
    // Consumes the current character.
    void Take() { AdvanceChar(); }
    // Consumes the current character when it is AChar; answers whether it was.
    bool TakeIf(int AChar);
    // Consumes characters while AIsMember holds for them. The character classes do not
    // change with lower-casing, so the input is tested as it is, ahead of reading it.
    template <class Predicate>
    void TakeWhile(Predicate AIsMember);
    void TakeWhileIdentifierChars();
    void TakeDigits();

    // AFirst is the token's first character, already consumed.
    int ScanState(State AState, int AFirst, TqvToken& AToken);
    int ScanNumber(bool AAfterZero, TqvToken& AToken);
    int ScanFraction(TqvToken& AToken);
    int ScanExponent(TqvToken& AToken);
    // Everything up to the closing character; a doubled closing character stands for
    // one and the text goes on. Answers false when the input ends first.
    bool ScanQuoted(int AClose);
    int ScanParameter(int AKind, TqvToken& AToken);
    int ScanWordE(TqvToken& AToken);
    // After the prefix of X'..' (binary), B'..' (bits) or N'..' (national), at its quote.
    int ScanPrefixedLiteral(int APrefix, TqvToken& AToken);
    // Marks a token that opens one level too many and notes it for the parser.
    void RefuseNesting(TqvToken& AToken);
    // Counts the nesting that the token opens or closes; marks it partial when it
    // goes too deep.
    void CountNesting(TqvToken& AToken);
    // The same for a token whose kind has the nesting ANesting (a TqvNesting).
    void CountNesting(int ANesting, TqvToken& AToken);

    const qint16* fAsciiStates = nullptr; // start's states of the 128 ASCII characters
    // The start states of plain tokens by every code unit as read, sNone above ASCII.
    const std::uint8_t* fPlainStates = nullptr;

    int fNesting = 0;   // brackets, braces and CASEs open
    int fPrefixRun = 0; // prefix operators and NOTs in a row
};
