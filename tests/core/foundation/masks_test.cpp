/*
 * Checks mask matching both through TMask, compiled once and used for many texts, and through
 * MaskMatches, which takes mask and text in one call. A table of cases fixes the rules for
 * wildcards, quotes, brackets and letter case. A small recursive matcher then gives an independent
 * answer for every short mask and text over a tiny alphabet. Both entry points take the
 * one-character wildcard before the any-length one; swapping them changes the meaning of a mask
 * without a compile error.
 */
#include "core/foundation/masks.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

namespace {

// The mask comes first here, while MaskMatches takes the text first.
struct MaskCase {
    const char* mask;
    const char* text;
    bool caseSensitive;
    bool matches;
};

// GoogleTest finds this by argument type and uses it to describe a failing case instead of dumping
// raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << "mask " << c.mask << " text " << c.text << (c.caseSensitive ? " (cs)" : " (ci)");
}

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, MatchesLikeAnSqlLikePattern) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MaskMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.mask), c.caseSensitive,
                          QLatin1Char('_'), QLatin1Char('%')),
              c.matches);
}

// "%_" matches an empty text because "_" after "%" is dropped, while "_%" still needs one
// character. Quotes and brackets make their content literal and are not part of the text. "%aa" on
// "aaaa" needs a retry: the first "aa" leaves two characters over, so the search must move on to
// the last pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskTest,
    ::testing::Values(
        MaskCase{"CUST%", "CUSTOMERS", true, true}, MaskCase{"CUST%", "CUST", true, true},
        MaskCase{"CUST%", "XCUST", true, false}, MaskCase{"%ORD_R%", "SALESORDERS", true, true},
        MaskCase{"%ORD_R%", "SALESORDRS", true, false}, MaskCase{"_", "", true, false},
        MaskCase{"_", "a", true, true}, MaskCase{"%", "", true, true},
        MaskCase{"%_", "", true, true}, MaskCase{"_%", "", true, false},
        MaskCase{"\"%\"", "%", true, true}, MaskCase{"\"%\"", "x", true, false},
        MaskCase{"\"%\"", "", true, false}, MaskCase{"[dbo]", "dbo", true, true},
        MaskCase{"[dbo]", "[dbo]", true, false}, MaskCase{"[dbo]", "db", true, false},
        MaskCase{"[a_b", "a_b", true, true}, // unclosed: runs to the end
        MaskCase{"\"ab", "ab", true, true}, MaskCase{"ORD%", "orders", true, false},
        MaskCase{"ORD%", "orders", false, true},
        MaskCase{"\u00c9T\u00c9", "\u00e9t\u00e9", false, true},
        MaskCase{"\u00c9T\u00c9", "\u00e9t\u00e9", true, false},
        MaskCase{"%a%b%c", "xaxbxbxc", true, true}, MaskCase{"%a%b%c", "xaxbxbxcx", true, false},
        MaskCase{"a%a", "aaa", true, true}, MaskCase{"%aa", "aaaa", true, true},
        MaskCase{"%%x", "yx", true, true}));

TEST(Mask, CompilesOnceAndMatchesManyTexts) {
    // With "#" as the any-length wildcard, "%" is an ordinary character, so the mask needs a T,
    // any run and then a real percent sign.
    const TMask mask(QStringLiteral("T#%"), QLatin1Char('?'), QLatin1Char('#'));
    EXPECT_TRUE(mask.Matches(u"T%", true));
    EXPECT_TRUE(mask.Matches(u"Tx%", true));
    EXPECT_FALSE(mask.Matches(u"T", true));
}

TEST(Mask, WildcardsComeBeforeQuotesAndBrackets) {
    // Read as an opening quote, the last character would leave just "a" to match and "abc" would
    // fail.
    EXPECT_TRUE(
        MaskMatches(u"abc", QStringLiteral("a\""), true, QLatin1Char('_'), QLatin1Char('"')));
    EXPECT_TRUE(MaskMatches(u"ab", QStringLiteral("a["), true, QLatin1Char('['), QLatin1Char('%')));
}

// Plain recursive wildcard matching, with "_" dropped after "%" as the mask does.
bool ReferenceMatch(QStringView Mask, QStringView Text) {
    if (Mask.isEmpty())
        return Text.isEmpty();
    if (Mask[0] == QLatin1Char('%')) {
        // Swallows the whole run after "%", so "%_a" acts like "%a".
        qsizetype rest = 1;
        while (rest < Mask.size() &&
               (Mask[rest] == QLatin1Char('%') || Mask[rest] == QLatin1Char('_')))
            ++rest;
        // The upper bound is included so that "%" can take all of the text, or match an empty one.
        for (qsizetype skip = 0; skip <= Text.size(); ++skip) {
            if (ReferenceMatch(Mask.mid(rest), Text.mid(skip)))
                return true;
        }
        return false;
    }
    // The emptiness test must come first, since Text[0] is read after it.
    return !Text.isEmpty() && (Mask[0] == QLatin1Char('_') || Mask[0] == Text[0]) &&
           ReferenceMatch(Mask.mid(1), Text.mid(1));
}

// Every word of Length over Alphabet.
QStringList Words(const QString& Alphabet, int Length) {
    // Starting from the empty word and keeping the earlier words on each pass, the list also holds
    // every shorter word. For "ab" and length 2 that is "", a, b, aa, ab, ba and bb.
    QStringList words{QString()};
    for (int i = 0; i < Length; ++i) {
        QStringList longer;
        for (const QString& word : words) {
            for (const QChar c : Alphabet)
                longer << word + c;
        }
        words += longer;
        // Each pass extends the short words again, so the same words come up more than once.
        words.removeDuplicates();
    }
    return words;
}

TEST(Mask, AgreesWithPlainRecursiveMatchingOnEverySmallCase) {
    // This gives 63 texts, and the loop below runs 1365 masks against each of them.
    const QStringList texts = Words(QStringLiteral("ab"), 5);
    for (const QString& mask : Words(QStringLiteral("ab%_"), 5)) {
        const TMask compiled(mask, QLatin1Char('_'), QLatin1Char('%'));
        for (const QString& text : texts)
            ASSERT_EQ(compiled.Matches(text, true), ReferenceMatch(mask, text))
                << "mask " << mask.toStdString() << " text " << text.toStdString();
    }
}

TEST(Mask, AllowsThirtySkipGroupsAndNoMore) {
    // 29 times "%a" plus a final "%" makes 30 groups, and the text needs at least 29 letters to
    // match; 28 are one too few.
    const QString thirty = QStringLiteral("%a").repeated(29) + QStringLiteral("%");
    const QString text = QStringLiteral("a").repeated(29);
    EXPECT_TRUE(MaskMatches(text, thirty, true, QLatin1Char('_'), QLatin1Char('%')));
    EXPECT_FALSE(MaskMatches(text.left(28), thirty, true, QLatin1Char('_'), QLatin1Char('%')));
    try {
        // Adding "a%" makes the 31st group, which the constructor must refuse.
        TMask(thirty + QStringLiteral("a%"), QLatin1Char('_'), QLatin1Char('%'));
        FAIL() << "31 groups compiled";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Mask"));
    }
}

} // namespace
