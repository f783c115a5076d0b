/*
 * Checks how a text becomes a list of tokens: their kinds, texts and positions, how far reading
 * goes, and what outlasts a new text or a failed read. Tests ask for tokens by zero-based index,
 * and GetToken scans only as far as that index needs. MakeScanner gives a scanner with its text
 * already set, while one from Create needs Init before the first read. Blanks, line breaks and
 * comments are tokens too and take up an index, so the words of "a b" stand at 0 and 2, with the
 * end token at 3.
 */
#include "test_scanner.h"

#include "core/sql/engine/token_texts.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One expected token. Line and column both count from 1.
struct TokenShape {
    int kind;
    const char* val;
    int line;
    int col;
};

// Compares from index 0 on. If the scanner yields fewer tokens than listed, GetToken goes on
// returning the end token, so the surplus shows up as mismatches.
void ExpectTokens(TestScanner& scanner, std::initializer_list<TokenShape> shapes) {
    int i = 0;
    for (const TokenShape& shape : shapes) {
        const TqvToken* token = scanner.GetToken(i);
        EXPECT_EQ(token->kind, shape.kind) << "token " << i;
        EXPECT_EQ(token->val, QString::fromLatin1(shape.val)) << "token " << i;
        EXPECT_EQ(token->pos.line, shape.line) << "token " << i;
        EXPECT_EQ(token->pos.col, shape.col) << "token " << i;
        ++i;
    }
    // Count reads the text to its end, so tokens beyond the listed ones are caught here as well.
    EXPECT_EQ(scanner.Count(), i);
}

} // namespace

TEST(ScannerTest, EmptyTextIsOneEndOfInputToken) {
    auto scanner = MakeScanner(QString());
    const TqvToken* eof = scanner->GetToken(0);
    EXPECT_TRUE(eof->IsEof());
    EXPECT_EQ(eof->val, QStringLiteral("EOF"));
    EXPECT_EQ(scanner->Count(), 1);
    // An index past the end gives the same end token object, so looking ahead needs no bounds
    // check.
    EXPECT_EQ(scanner->GetToken(5), eof);
}

TEST(ScannerTest, LineBreaksAreCountedAndWrittenAsCrLfOrCr) {
    // Each text holds one break between two words. CR LF stays together as one token, while a lone
    // LF comes out as CR, so val can differ from the input.
    struct Case {
        const char* text;
        const char* eol;
    } cases[] = {{"a\r\nb", "\r\n"}, {"a\nb", "\r"}, {"a\rb", "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto scanner = MakeScanner(QString::fromLatin1(c.text));
        // The break belongs to the line it ends, at column 2; the line number goes up only for the
        // token after it.
        ExpectTokens(*scanner, {{kIdent, "a", 1, 1},
                                {qvTokenEol, c.eol, 1, 2},
                                {kIdent, "b", 2, 1},
                                {qvTokenEof, "EOF", 2, 2}});
        EXPECT_TRUE(scanner->GetToken(1)->IsEol());
    }
}

TEST(ScannerTest, PositionsColumnsAndKeywords) {
    auto scanner = MakeScanner(QStringLiteral(" SELECT x1,\r\n  2 FROM t!=u!"));
    // "SELECT" fills columns 2 to 7, so the next blank is at 8. The line break is one token at
    // column 12, and columns start again at 1 behind it.
    ExpectTokens(*scanner, {{qvTokenBlanks, " ", 1, 1},
                            {kSelect, "SELECT", 1, 2},
                            {qvTokenBlanks, " ", 1, 8},
                            {kIdent, "x1", 1, 9},
                            {kComma, ",", 1, 11},
                            {qvTokenEol, "\r\n", 1, 12},
                            {qvTokenBlanks, "  ", 2, 1},
                            {kNumber, "2", 2, 3},
                            {qvTokenBlanks, " ", 2, 4},
                            {kFrom, "FROM", 2, 5},
                            {qvTokenBlanks, " ", 2, 9},
                            {kIdent, "t", 2, 10},
                            {kNotEqual, "!=", 2, 11},
                            {kIdent, "u", 2, 13},
                            {kNotEqual, "!", 2, 14},
                            {qvTokenEof, "EOF", 2, 15}});
    // pos.pos is a zero-based offset into the whole text: 11 characters before the break, 2 for CR
    // LF, then 4 for the blanks and "2", which puts "FROM" at 17.
    EXPECT_EQ(scanner->GetToken(9)->pos.pos, 17);
    // A lone "!" gets the same kind as "!=", so only the partial flag tells them apart.
    EXPECT_FALSE(scanner->GetToken(12)->partial);
    EXPECT_TRUE(scanner->GetToken(14)->partial);
}

TEST(ScannerTest, CommentsKeepLinesCountedAndFailedCommentStartsAreUndone) {
    auto scanner = MakeScanner(QStringLiteral("a/*x\r\ny*/b -- c\nd/e-f"));
    ExpectTokens(*scanner, {{kIdent, "a", 1, 1},
                            {kComment, "/*x\r\ny*/", 1, 2},
                            {kIdent, "b", 2, 4},
                            {qvTokenBlanks, " ", 2, 5},
                            {kComment, "-- c", 2, 6},
                            {qvTokenEol, "\r", 2, 10},
                            {kIdent, "d", 3, 1},
                            {kNoSymbol, "/", 3, 2},
                            {kIdent, "e", 3, 3},
                            {kNoSymbol, "-", 3, 4},
                            {kIdent, "f", 3, 5},
                            {qvTokenEof, "EOF", 3, 6}});
    EXPECT_TRUE(scanner->GetToken(1)->isComment);
}

TEST(ScannerTest, LowerCasesTheCurrentCharacterButKeepsTheText) {
    auto scanner = MakeScanner(QStringLiteral("SeLeCt From"));
    EXPECT_EQ(scanner->GetToken(0)->kind, kSelect);
    EXPECT_EQ(scanner->GetToken(0)->val, QStringLiteral("SeLeCt"));
    EXPECT_EQ(scanner->GetToken(2)->kind, kFrom);
}

TEST(ScannerTest, ScansLazilyAndOnlyOnce) {
    auto scanner = MakeScanner(QStringLiteral("a b c d e"));
    EXPECT_EQ(scanner->TokensRead(), 0);
    const TqvToken* fourth = scanner->GetToken(3);
    // Index 3 needs tokens 0 to 3, hence four reads; going back to index 1 adds none.
    EXPECT_EQ(scanner->TokensRead(), 4);
    const TqvToken* second = scanner->GetToken(1);
    EXPECT_EQ(scanner->TokensRead(), 4);
    EXPECT_EQ(second->val, QStringLiteral(" "));
    EXPECT_EQ(scanner->GetToken(3), fourth);
    // Five words, four blanks and the end token make 10.
    EXPECT_EQ(scanner->Count(), 10);
    EXPECT_EQ(scanner->GetToken(1000)->kind, qvTokenEof);
    EXPECT_EQ(scanner->TokensRead(), 10);
}

// Tokens stay where they are while thousands more are read; texts are cut from the input.
TEST(ScannerTest, ManyTokensKeepTheirPlaceAndText) {
    QStringList words;
    for (int i = 0; i < 1000; ++i)
        words << QStringLiteral("w%1").arg(i);
    auto scanner = MakeScanner(words.join(QLatin1Char(' ')));
    const TqvToken* early = scanner->GetToken(10);
    // 1000 words, 999 blanks and the end token. Word i stands at index 2 * i, so index 10 is "w5".
    EXPECT_EQ(scanner->Count(), 2000);
    EXPECT_EQ(scanner->GetToken(10), early);
    EXPECT_EQ(early->val, QStringLiteral("w5"));
    EXPECT_EQ(scanner->GetToken(1998)->val, QStringLiteral("w999"));
    EXPECT_EQ(scanner->GetToken(1999)->val, QStringLiteral("EOF"));

    scanner->Init(QStringLiteral("abc de"));
    scanner->GetToken(0); // reads "abc": the current character is the blank
    EXPECT_EQ(scanner->TextFrom(0), QStringLiteral("abc"));
    // TextFrom takes an offset and stops before the current character, here at offset 3, so 2
    // leaves "c" and 3 leaves nothing.
    EXPECT_EQ(scanner->TextFrom(2), QStringLiteral("c"));
    EXPECT_EQ(scanner->TextFrom(3), QString());
}

TEST(ScannerTest, InitStartsOverOnANewText) {
    auto scanner = MakeScanner(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(scanner->Count(), 6);
    scanner->Init(QStringLiteral("x y"));
    EXPECT_EQ(scanner->TokensRead(), 0);
    ExpectTokens(*scanner, {{kIdent, "x", 1, 1},
                            {qvTokenBlanks, " ", 1, 2},
                            {kIdent, "y", 1, 3},
                            {qvTokenEof, "EOF", 1, 4}});
}

TEST(ScannerTest, CreateFillsTheStartTableAndTheBlankIsIgnored) {
    auto scanner = TqvBaseScanner::Create<TestScanner>();
    // Both digits lead to the same start state.
    EXPECT_EQ(scanner->StartTable().GetItems('7'), scanner->StartTable().GetItems('0'));
    EXPECT_NE(scanner->StartTable().GetItems(','), scanner->StartTable().DefaultState());
    EXPECT_TRUE(scanner->Ignores(' '));
    EXPECT_FALSE(scanner->Ignores('\t'));
    EXPECT_TRUE(scanner->AllowSpaces());
    EXPECT_TRUE(scanner->AllowComments());
    EXPECT_THROW(scanner->GetToken(0), EqvAssertionFailed); // no text yet
}

namespace {

// The word "x" is a keyword of this scanner while special is set.
class SwitchingScanner : public TestScanner {
public:
    bool special = false;
    // Runs with token.val already set, since the answer depends on it. Other words fall through to
    // the base keywords.
    void LookupKeyword(TqvToken& token) override {
        if (special && token.val == QStringLiteral("x"))
            token.kind = kFrom;
        else
            TestScanner::LookupKeyword(token);
    }
    using TqvBaseScanner::ForgetKeywordLookups;
};

// Init starts over each time, so one scanner can be asked about several words in turn.
int FirstKind(TqvBaseScanner& scanner, const QString& text) {
    scanner.Init(text);
    return scanner.GetToken(0)->kind;
}

} // namespace

// Word texts read before, by this scanner or another on the thread, are shared.
TEST(ScannerTest, WordTextsAreSharedAcrossInitAndScanners) {
    auto first = MakeScanner(QStringLiteral("alpha beta"));
    // Holding this copy keeps the buffer alive, so an equal address later means shared text and
    // not reused memory.
    const QString alpha = first->GetToken(0)->val;
    first->Init(QStringLiteral("beta alpha"));
    EXPECT_EQ(first->GetToken(2)->val, QStringLiteral("alpha"));
    EXPECT_EQ(first->GetToken(2)->val.constData(), alpha.constData());
    auto second = MakeScanner(QStringLiteral("alpha"));
    EXPECT_EQ(second->GetToken(0)->val.constData(), alpha.constData());

    // A word longer than kMaxLength is compared by value only; it must still read correctly and
    // leave the next word's lookup intact.
    const QString longWord(TqvTokenTexts::kMaxLength + 8, QLatin1Char('w'));
    auto third = MakeScanner(longWord + QStringLiteral(" select"));
    EXPECT_EQ(third->GetToken(0)->kind, kIdent);
    EXPECT_EQ(third->GetToken(0)->val, longWord);
    EXPECT_EQ(third->GetToken(2)->kind, kSelect);
}

// The keyword answers kept with a text belong to the scanner that asked; a scanner
// whose keywords change forgets its answers.
TEST(ScannerTest, KeywordAnswersStayWithTheirScanner) {
    auto plain = TqvBaseScanner::Create<TestScanner>();
    auto switching = TqvBaseScanner::Create<SwitchingScanner>();
    switching->special = true;
    EXPECT_EQ(FirstKind(*switching, QStringLiteral("x")), kFrom);
    EXPECT_EQ(FirstKind(*plain, QStringLiteral("x")), kIdent);
    // Asked again after the plain scanner answered differently for the same text, to show that
    // neither answer replaces the other.
    EXPECT_EQ(FirstKind(*switching, QStringLiteral("x")), kFrom);
    EXPECT_EQ(FirstKind(*plain, QStringLiteral("from")), kFrom);
    switching->special = false;
    // Must follow the change of special and precede the next read, or the kept kFrom answer for
    // "x" could be used again.
    switching->ForgetKeywordLookups();
    EXPECT_EQ(FirstKind(*switching, QStringLiteral("x")), kIdent);
    EXPECT_EQ(FirstKind(*switching, QStringLiteral("FROM")), kFrom);
}

namespace {

// Throws when it comes to the number 7, as a dialect whose reading fails would.
class ThrowingScanner : public TestScanner {
protected:
    // Throws after the base class has made the token, so the unique_ptr frees it during unwinding.
    std::unique_ptr<TqvToken> NextToken() override {
        std::unique_ptr<TqvToken> token = TestScanner::NextToken();
        if (token->kind == kNumber && token->val == QStringLiteral("7"))
            throw std::runtime_error("unreadable");
        return token;
    }
};

} // namespace

// A failed reading lists the tokens read before it, whole, and no record of its own.
TEST(ScannerTest, AFailedReadingKeepsTheTokensReadBeforeIt) {
    auto scanner = TqvBaseScanner::Create<ThrowingScanner>();
    scanner->Init(QStringLiteral("a b 7 c"));
    // Index 6 can only be reached through "7" at index 4, so four tokens are listed when the read
    // fails.
    EXPECT_THROW(scanner->GetToken(6), std::runtime_error);
    // Stops the test on a mismatch, because with fewer tokens listed the calls below would scan on
    // instead of returning kept ones.
    ASSERT_EQ(scanner->TokensRead(), 4);
    EXPECT_EQ(scanner->GetToken(2)->val, QStringLiteral("b"));
    EXPECT_EQ(scanner->GetToken(3)->kind, qvTokenBlanks);
    EXPECT_EQ(scanner->GetToken(3)->pos.col, 4);
}
