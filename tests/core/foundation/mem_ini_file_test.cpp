/*
 * Checks the in-memory ini store by loading text, reading sections back and comparing the bytes it
 * saves. Small helpers run the byte streams through a buffer and copy a section's lines into a
 * plain list. One sample with mixed line breaks, comments and repeated headers serves the parsing,
 * byte order mark and saving tests. Loading adds to what a store already holds, so tests that
 * expect exact content begin with a new one.
 */
#include "core/foundation/mem_ini_file.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Saved(const TqvWideStringMemIniFile& ini) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ini.SaveToStream(buffer);
    return buffer.data();
}

void LoadBytes(TqvWideStringMemIniFile& ini, const QByteArray& bytes) {
    QBuffer buffer;
    // The data must be set before opening, because QBuffer ignores setData on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ini.LoadFromStream(buffer);
}

// Returns the section's whole lines, key and value together, in stored order.
QStringList SectionLines(const TqvWideStringMemIniFile& ini, const QString& section) {
    TqvWideStrings lines;
    ini.ReadSection(section, lines);
    QStringList result;
    for (int i = 0; i < lines.Count(); ++i)
        result.append(lines.GetStrings(i));
    return result;
}

// Mixes CRLF, LF and CR breaks and ends without one. It also has a line before the first header,
// which belongs to no section and is dropped.
const QByteArray kSample = "; comment\r\n"
                           "before=ignored\r\n"
                           "[General Settings]\r\n"
                           "CharSet=RUSSIAN_CHARSET\r\n"
                           "\r\n"
                           "  [ Spaced Name ]  \r\n"
                           "  key = value \r\n"
                           "   ; indented comment\r\n"
                           "[general settings]\n"
                           "CharSet=GREEK_CHARSET\r"
                           "[General Settings]\r\n"
                           "Last=no break";

TEST(MemIniFile, ParsesSectionsCommentsAndRawLines) {
    TqvWideStringMemIniFile ini;
    LoadBytes(ini, kSample);
    // Names are compared with case, so "General Settings" and "general settings" are two sections,
    // while the repeated "General Settings" adds none.
    ASSERT_EQ(ini.SectionCount(), 3);
    EXPECT_EQ(ini.SectionName(0), "General Settings");
    EXPECT_EQ(ini.SectionName(1), " Spaced Name ");
    EXPECT_EQ(ini.SectionName(2), "general settings");
    // A repeated header continues its section; the last line keeps its text whole.
    EXPECT_EQ(SectionLines(ini, "General Settings"),
              QStringList({"CharSet=RUSSIAN_CHARSET", "Last=no break"}));
    // Blanks outside the header's brackets are dropped and those inside belong to the name. The
    // indented comment is not kept.
    EXPECT_EQ(SectionLines(ini, " Spaced Name "), QStringList({"  key = value "}));
    EXPECT_EQ(ini.ReadString("general settings", "CharSet", "d"), "GREEK_CHARSET");
    // Lines are stored untrimmed: the key includes its blanks.
    EXPECT_EQ(ini.ReadString(" Spaced Name ", "key", "default"), "default");
    // The line is split at "=" with nothing trimmed, so both the key and the value carry their
    // blanks.
    EXPECT_EQ(ini.ReadString(" Spaced Name ", "  key ", "default"), " value ");
    EXPECT_EQ(ini.ReadString("Missing", "key", "default"), "default");
}

TEST(MemIniFile, ByteOrderMarkIsOptional) {
    TqvWideStringMemIniFile withMark, withoutMark;
    LoadBytes(withMark, "\xEF\xBB\xBF" + kSample);
    LoadBytes(withoutMark, kSample);
    EXPECT_EQ(Saved(withMark), Saved(withoutMark));
    EXPECT_EQ(SectionLines(withMark, "General Settings").first(), "CharSet=RUSSIAN_CHARSET");
}

TEST(MemIniFile, InvalidUtf8BecomesReplacementCharacters) {
    TqvWideStringMemIniFile ini;
    // The bytes FF and FE never occur in valid UTF-8, and each becomes one replacement character.
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    LoadBytes(ini, "[S]\r\nk=a\xFF\xFE"
                   "b\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), QString::fromUtf16(u"a\uFFFD\uFFFDb"));
}

TEST(MemIniFile, SavesWithMarkCrLfAndBlankLineBetweenSections) {
    TqvWideStringMemIniFile ini;
    LoadBytes(ini, kSample);
    // Saving is not a copy of the input: comments are gone, the two "General Settings" parts are
    // joined at the place of the first, and line breaks are uniform.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "[General Settings]\r\nCharSet=RUSSIAN_CHARSET\r\nLast=no break\r\n"
                                "\r\n[ Spaced Name ]\r\n  key = value \r\n"
                                "\r\n[general settings]\r\nCharSet=GREEK_CHARSET\r\n";
    EXPECT_EQ(Saved(ini), expected);
    // Loading the saved form and saving again must give the same bytes.
    TqvWideStringMemIniFile reloaded;
    LoadBytes(reloaded, Saved(ini));
    EXPECT_EQ(Saved(reloaded), expected);
}

TEST(MemIniFile, WritesClearsAndReplacesSections) {
    TqvWideStringMemIniFile ini;
    ini.WriteString("S", "Caption", "one");
    ini.WriteString("S", "Caption", "two");
    ini.WriteString("S", "CaptionX", "x");
    ini.WriteString("S", "Other", "o");
    // The second write replaced the first in place. CaptionX is a line of its own, because writing
    // compares the whole key.
    EXPECT_EQ(SectionLines(ini, "S"), QStringList({"Caption=two", "CaptionX=x", "Other=o"}));
    EXPECT_TRUE(ini.IsStringStartsExists("S", "Capt"));
    EXPECT_FALSE(ini.IsStringStartsExists("S", "capt"));

    // Works on the start of the line and not on the key, so it removes CaptionX along with
    // Caption.
    ini.ClearStringStarts("S", "Caption");
    EXPECT_EQ(SectionLines(ini, "S"), QStringList({"Other=o"}));

    TqvWideStrings lines;
    lines.Add("a=1");
    // Writing creates the missing section T, but replaces all lines of the existing S, so Other is
    // lost.
    ini.WriteSection("T", lines);
    ini.WriteSection("S", lines);
    EXPECT_EQ(SectionLines(ini, "S"), QStringList({"a=1"}));
    EXPECT_EQ(SectionLines(ini, "T"), QStringList({"a=1"}));

    // Clearing leaves an empty section that still exists; deleting takes it out, and T moves up to
    // index 0.
    ini.ClearSection("S");
    EXPECT_TRUE(ini.IsSectionExists("S"));
    EXPECT_TRUE(SectionLines(ini, "S").isEmpty());
    ini.DeleteSection("S");
    EXPECT_FALSE(ini.IsSectionExists("S"));
    EXPECT_EQ(ini.SectionName(0), "T");
}

TEST(MemIniFile, LoadingAddsToWhatIsHeld) {
    TqvWideStringMemIniFile ini;
    ini.LoadFromWideString("[S]\na=1");
    // The second load appends b to the existing S and adds T, where a replacing load would lose a.
    ini.LoadFromWideString("[S]\nb=2\n[T]\nc=3");
    EXPECT_EQ(SectionLines(ini, "S"), QStringList({"a=1", "b=2"}));
    ini.Clear();
    EXPECT_EQ(ini.SectionCount(), 0);
}

} // namespace
