/*
 * Splits text into lines with and without empty ones, and works a string list that keeps an object
 * beside each line and can read lines as name=value pairs. Both split functions run over one table
 * of inputs, so their difference shows side by side. The list tests build their own list, so no
 * state passes between them; they cover lookup, renaming, deletion, joining, saving and sorting.
 */
#include "core/foundation/wide_strings.h"
#include "platform/runtime/exceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The text is UTF-16 so that breaks outside ASCII and surrogate pairs can be written directly.
struct SplitCase {
    const char16_t* text;
    QStringList lines;
    QStringList linesKeepingEmpty;
};

TEST(SplitTextLines, SplitsAtEveryBreakKindAndDropsEmptyRuns) {
    // CR LF counts as one break. "a\n\r\nb\r\n" therefore has three breaks and four pieces: "a",
    // "", "b" and "", of which two remain once empty ones are dropped. Empty text is one empty
    // piece or none.
    const SplitCase cases[] = {
        {u"", {}, {""}},
        {u"one", {"one"}, {"one"}},
        {u"a\r\nb", {"a", "b"}, {"a", "b"}},
        {u"a\nb\rc", {"a", "b", "c"}, {"a", "b", "c"}},
        {u"a\u000Cb\u0085c\u2028d\u2029e", {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {u"a\n\r\nb\r\n", {"a", "b"}, {"a", "", "b", ""}},
        {u"\r\r", {}, {"", "", ""}},
        {u"x\U0001F600y\nz",
         {QString::fromUtf16(u"x\U0001F600y"), "z"},
         {QString::fromUtf16(u"x\U0001F600y"), "z"}},
    };
    for (const SplitCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(SplitTextLines(text), c.lines) << text.toStdString();
        EXPECT_EQ(SplitTextLinesKeepingEmpty(text), c.linesKeepingEmpty) << text.toStdString();
    }
}

TEST(WideStrings, NamesAndValuesUseTheFirstEqualsSign) {
    TqvWideStrings list;
    list.Add("key=a=b");
    list.Add("bare");
    // Blanks around the name belong to it, so "spaced" is not found below but " spaced " is.
    list.Add(" spaced = v");
    EXPECT_EQ(list.GetNames(0), "key");
    EXPECT_EQ(list.ValueFromIndex(0), "a=b");
    // A line without an equals sign is all name and has an empty value.
    EXPECT_EQ(list.GetNames(1), "bare");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.IndexOfName("bare"), 1);
    EXPECT_EQ(list.IndexOfName("spaced"), -1);
    EXPECT_EQ(list.GetValues(" spaced "), " v");
    EXPECT_EQ(list.GetValues("missing"), "");

    // Replaces what stands before the first equals sign and keeps the rest; a line without one is
    // replaced whole.
    list.SetNames(0, "renamed");
    list.SetNames(1, "whole");
    EXPECT_EQ(list.GetStrings(0), "renamed=a=b");
    EXPECT_EQ(list.GetStrings(1), "whole");

    list.SetValues("renamed", "new");
    // An unknown name is appended as a new line, here at index 3.
    list.SetValues("added", "x");
    EXPECT_EQ(list.GetStrings(0), "renamed=new");
    EXPECT_EQ(list.GetStrings(3), "added=x");
}

TEST(WideStrings, IndexOfIsExactAndCaseSensitive) {
    TqvWideStrings list;
    list.Add("Alpha");
    list.Add("alpha");
    list.Add("alpha");
    EXPECT_EQ(list.IndexOf("alpha"), 1);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOfName("Alpha"), 0);
}

TEST(WideStrings, DeleteMovesObjectsWithTheirLines) {
    // The lists a and b serve merely as objects with distinct addresses.
    TqvWideStrings list, a, b;
    list.Add("a", &a);
    list.Add("b", &b);
    list.Delete(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetStrings(0), "b");
    EXPECT_EQ(list.GetObjects(0), &b);
    // One line is left, so index 1 is already out of range.
    EXPECT_THROW(list.Delete(1), EqvListError);
    EXPECT_THROW(list.GetStrings(-1), EqvListError);
}

TEST(WideStrings, TextJoinsWithCarriageReturnAndSplitsOnWrite) {
    TqvWideStrings list;
    // The empty line is dropped, which leaves three. Reading joins them with a lone CR and adds
    // none at the end.
    list.SetText("one\r\n\r\ntwo\nthree");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(), "one\rtwo\rthree");
}

TEST(WideStrings, SaveToStreamWritesUtf8LinesWithCrLfAndNoMark) {
    TqvWideStrings list;
    list.Add(QString::fromUtf16(u"\u00E4=1"));
    list.Add("b");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToStream(buffer);
    // U+00E4 becomes the two bytes C3 A4, and the last line gets its CR LF too.
    EXPECT_EQ(buffer.data(), QByteArray("\xC3\xA4=1\r\nb\r\n"));
}

TEST(WideStrings, CustomSortsAreStableAndSortNamesOnly) {
    TqvWideStrings list;
    for (const char* line : {"b=1", "a=2", "b=0", "a=1"})
        list.Add(line);
    // Lines with equal names keep their order: "a=2" stays before "a=1" and "b=1" before "b=0".
    // The whole-line sort below then orders them by value.
    list.CustomSortNames([](const QString& s1, const QString& s2) { return s1.compare(s2); });
    EXPECT_EQ(list.Text(), "a=2\ra=1\rb=1\rb=0");
    list.CustomSort([](const QString& s1, const QString& s2) { return s1.compare(s2); });
    EXPECT_EQ(list.Text(), "a=1\ra=2\rb=0\rb=1");
}

} // namespace
