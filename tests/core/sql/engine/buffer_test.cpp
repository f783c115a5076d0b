/*
 * Checks the small parts a scanner works with, each on its own: the text buffer, the character
 * set, the table from characters to start states, the token, the set of token kinds and the
 * keyword table. Each test builds its own objects and goes to the edges, such as reading past the
 * end, codes beyond 16 bits, duplicate keys and growth. The one thing that outlives a table is the
 * constant text of a keyword, which separate tables share.
 */
#include "core/sql/engine/buffer.h"
#include "core/sql/engine/char_set.h"
#include "core/sql/engine/keyword_table.h"
#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/start_table.h"
#include "core/sql/engine/tokens.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

TEST(BufferTest, ReadsEveryCodeUnitThenMinusOneWithoutMoving) {
    TqvBuffer buffer;
    buffer.Fill(QStringLiteral("ab"));
    EXPECT_EQ(buffer.Peek(), 'a');
    EXPECT_EQ(buffer.Read(), 'a');
    EXPECT_EQ(buffer.Read(), 'b');
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer.Read(), -1);
        EXPECT_EQ(buffer.Peek(), -1);
        EXPECT_EQ(buffer.Pos(), 2);
    }
    // Filling again also restarts the position, which stood at 2.
    buffer.Fill(QString());
    EXPECT_EQ(buffer.Read(), -1);
    EXPECT_EQ(buffer.Pos(), 0);
}

// A scanner may read the 0 after the text as the end's mark, also when the text is
// the start of longer raw data.
TEST(BufferTest, TheDataEndsInAZeroAfterTheText) {
    // Static because fromRawData does not copy: the array must outlive the strings made over it.
    static constexpr char16_t kData[] = u"abcdef";
    TqvBuffer buffer;
    // For lengths 0, 1 and 3 the raw data goes on with a, b and d where the zero is expected, so
    // passing the caller's pointer through would fail. Only length 6 meets the literal's own
    // terminator.
    for (qsizetype length : {0, 1, 3, 6}) {
        buffer.Fill(QString::fromRawData(reinterpret_cast<const QChar*>(kData), length));
        ASSERT_EQ(buffer.Length(), length);
        EXPECT_EQ(buffer.Data()[length], u'\0') << length;
        EXPECT_EQ(QStringView(buffer.Data(), length), QStringView(kData, length));
    }
    buffer.Fill(QString());
    EXPECT_EQ(buffer.Data()[0], u'\0');
}

// The end argument is a position after a read, so the character before it is left out. After three
// reads the position is 3, and the range 0 to 3 gives "ab" without the c. By the same rule 5 to 6
// is empty, and so is a reversed range.
TEST(BufferTest, GetStringEndsBeforeTheCharacterJustRead) {
    TqvBuffer buffer;
    buffer.Fill(QStringLiteral("abcdefgh"));
    EXPECT_EQ(buffer.GetString(5, 6), QString());
    for (int i = 0; i < 3; ++i)
        buffer.Read();
    EXPECT_EQ(buffer.GetString(0, buffer.Pos()), QStringLiteral("ab"));
    EXPECT_EQ(buffer.GetString(6, 20), QStringLiteral("gh")); // clipped at the end
    EXPECT_EQ(buffer.GetString(4, 2), QString());
}

// Positions outside the text move to its nearest edge: 99 becomes 3, where reading gives -1, and
// -4 becomes 0.
TEST(BufferTest, SetPosClampsToTheText) {
    TqvBuffer buffer;
    buffer.Fill(QStringLiteral("abc"));
    buffer.SetPos(99);
    EXPECT_EQ(buffer.Pos(), 3);
    EXPECT_EQ(buffer.Read(), -1);
    buffer.SetPos(1);
    EXPECT_EQ(buffer.Read(), 'b');
    buffer.SetPos(-4);
    EXPECT_EQ(buffer.Read(), 'a');
}

// Codes are reduced modulo 65536, so 65568 and 131104 both mean 32, and -1 means 0xFFFF.
TEST(CharSetTest, UsesTheLowSixteenBits) {
    TqvCharSet set;
    EXPECT_FALSE(set.GetItems(32));
    set.SetItems(65536 + 32, true);
    EXPECT_TRUE(set.GetItems(32));
    EXPECT_TRUE(set.GetItems(2 * 65536 + 32));
    set.SetItems(32, false);
    EXPECT_FALSE(set.GetItems(65536 + 32));
    set.SetItems(0xFFFF, true);
    EXPECT_TRUE(set.GetItems(-1));
    set.SetItems(0x0416, true);
    // The copy keeps its own contents: removing a character from the original afterwards must not
    // show in it.
    const TqvCharSet copy = set;
    set.SetItems(0x0416, false);
    EXPECT_FALSE(set.GetItems(0x0416));
    EXPECT_TRUE(copy.GetItems(0x0416));
    EXPECT_TRUE(copy.GetItems(0xFFFF));
    EXPECT_FALSE(copy.GetItems(0x0417));
}

TEST(StartTableTest, OverwritesKeysAndFallsBackToTheDefaultState) {
    TqvStartTable table;
    EXPECT_EQ(table.GetItems('x'), 0);
    table.SetItems('a', 5);
    table.SetItems('a', 7);
    table.SetItems(0x0416, 9); // beyond ASCII
    table.SetItems(0x0416, 11);
    // Four calls but two keys: SetItems replaces the state of a key that is already there.
    EXPECT_EQ(table.EntriesCount(), 2);
    EXPECT_EQ(table.GetItems('a'), 7);
    EXPECT_EQ(table.GetItems(0x0416), 11);
    EXPECT_EQ(table.GetItems(65536 + 'a'), 7);
    // IndexOfChar tells a missing key apart with -1, whereas GetItems hides it behind the default
    // state.
    EXPECT_EQ(table.IndexOfChar('q'), -1);
    table.SetDefaultState(-3);
    EXPECT_EQ(table.GetItems('x'), -3);
    EXPECT_EQ(table.GetItems(0x0417), -3);
}

// AddEntry returns the index of the new entry. The first 32 keys fit the capacity of 32, and the
// next one raises it to 64. Reading the old keys afterwards proves that characters and states were
// both carried over, still paired.
TEST(StartTableTest, ThirtyThirdKeyGrowsBothArraysByThirtyTwo) {
    TqvStartTable table;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(table.AddEntry(0x100 + i, qint16(i)), i);
    EXPECT_EQ(table.Capacity(), 32);
    table.SetItems('z', 99);
    EXPECT_EQ(table.Capacity(), 64);
    EXPECT_EQ(table.EntriesCount(), 33);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(table.GetItems(0x100 + i), i);
    EXPECT_EQ(table.GetItems('z'), 99);
}

// Unlike SetItems, AddEntry does not look for an existing key, so both entries are stored and a
// lookup stops at the first. One pair is ASCII and one beyond it, since both ranges must follow
// the same rule.
TEST(StartTableTest, DuplicateEntryAnswersTheFirst) {
    TqvStartTable table;
    table.AddEntry('a', 1);
    table.AddEntry('a', 2);
    table.AddEntry(0x0416, 3);
    table.AddEntry(0x0416, 4);
    EXPECT_EQ(table.IndexOfChar('a'), 0);
    EXPECT_EQ(table.GetItems('a'), 1);
    EXPECT_EQ(table.GetItems(0x0416), 3);
    table.Clear();
    EXPECT_EQ(table.EntriesCount(), 0);
    EXPECT_EQ(table.GetItems('a'), table.DefaultState());
}

// A new token counts as the end of the text until its kind is set. A line end is exactly one of
// the three listed texts, so "\n\r" is not one.
TEST(TokenTest, Predicates) {
    TqvToken token;
    EXPECT_TRUE(token.IsEof());
    for (const char* eol : {"\r\n", "\r", "\n"}) {
        token.val = QString::fromLatin1(eol);
        EXPECT_TRUE(token.IsEol()) << eol;
    }
    token.val = QStringLiteral("\n\r");
    EXPECT_FALSE(token.IsEol());
    token.kind = qvTokenBlanks;
    EXPECT_TRUE(token.IsIgnored());
    EXPECT_FALSE(token.IsEof());
}

// Valid kinds run from 0 to 1023. Asking about a kind outside that range just answers false, but
// building a set with one throws.
TEST(KindSetTest, ContainsExactlyItsKinds) {
    static constexpr TqvKindSet kSet{0, 2, 63, 64, 1023};
    static_assert(kSet.Contains(63) && kSet.Contains(64) && !kSet.Contains(65));
    for (int kind = -2; kind < 1030; ++kind) {
        const bool listed = kind == 0 || kind == 2 || kind == 63 || kind == 64 || kind == 1023;
        EXPECT_EQ(kSet.Contains(kind), listed) << kind;
    }
    EXPECT_TRUE(TqvKindSet{}.Empty());
    EXPECT_FALSE(kSet.Empty());
    EXPECT_THROW(TqvKindSet({1024}), EqvException);
    EXPECT_THROW(TqvKindSet({-1}), EqvException);
}

TEST(KeywordTableTest, FindsLowerCasedTextLikeALinearComparison) {
    // The literal with the sharp s is split because a hex escape takes every hex digit that
    // follows, and the e would become part of \x9f.
    TqvKeywordTable table{{"select", 10},
                          {"From", 11},
                          {"stra\xc3\x9f"
                           "e",
                           12}};
    table.Add(QStringLiteral("SELECT"), 99); // already there: the first kind stays
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Find(u"SeLeCt"), 10);
    EXPECT_EQ(table.Find(u"from"), 11);
    EXPECT_EQ(table.Find(u"STRA\u00DFE"), 12);
    EXPECT_EQ(table.Find(u"selec"), -1);
    EXPECT_EQ(table.Find(u""), -1);
    // A text far longer than the stored keywords must simply be not found.
    EXPECT_EQ(table.Find(QString(200, u'a')), -1);

    // Apply changes the kind from 3 to 11 but keeps the spelling of the token's text.
    TqvToken token;
    token.kind = 3;
    token.val = QStringLiteral("FROM");
    EXPECT_TRUE(table.Apply(token));
    EXPECT_EQ(token.kind, 11);
    EXPECT_EQ(token.val, QStringLiteral("FROM"));
    token.val = QStringLiteral("fromx");
    EXPECT_FALSE(table.Apply(token));
}

// A keyword written in its lower or upper case gets the process's one constant string
// of that spelling; other spellings keep their text.
TEST(KeywordTableTest, ApplySharesTheKeywordsConstantText) {
    const TqvKeywordTable first{{"select", 10},
                                {"stra\xc3\x9f"
                                 "e",
                                 12}};
    const TqvKeywordTable second{{"SELECT", 20}};
    struct Case {
        const char16_t* Text;
        int Kind;
        bool Shared;
    };
    // The upper case of the sharp s is SS, so STRAßE is neither the lower nor the upper spelling
    // of its keyword and keeps its own text.
    const Case cases[] = {{u"select", 10, true},
                          {u"SELECT", 10, true},
                          {u"Select", 10, false},
                          {u"STRA\u00DFE", 12, false},
                          {u"stra\u00dfe", 12, true}};
    for (const Case& test : cases) {
        // Makes a fresh copy of the characters, so its address cannot be that of the keyword's
        // constant.
        const QString text = QString::fromUtf16(test.Text);
        SCOPED_TRACE(text.toStdString());
        TqvToken token;
        token.val = text;
        ASSERT_TRUE(first.Apply(token));
        EXPECT_EQ(token.kind, test.Kind);
        EXPECT_EQ(token.val, text);
        // A different address with equal text means that Apply swapped in the constant; the same
        // address means that the token still shares the input's characters.
        EXPECT_EQ(token.val.constData() != text.constData(), test.Shared);
        // The second table holds only select, so the comparison across tables is limited to its
        // shared spellings.
        if (!test.Shared || test.Kind != 10)
            continue;
        TqvToken again; // another table, the same constant
        again.val = text;
        ASSERT_TRUE(second.Apply(again));
        EXPECT_EQ(again.kind, 20);
        EXPECT_EQ(again.val.constData(), token.val.constData());
    }
}

// Keywords go in as kw and are looked up as KW, so growth must keep matching regardless of case;
// kw500 is the first number not added.
TEST(KeywordTableTest, ManyKeywordsSurviveGrowth) {
    TqvKeywordTable table;
    for (int i = 0; i < 500; ++i)
        table.Add(QStringLiteral("kw%1").arg(i), i);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(table.Find(QStringLiteral("KW%1").arg(i)), i);
    EXPECT_EQ(table.Find(u"kw500"), -1);
}
