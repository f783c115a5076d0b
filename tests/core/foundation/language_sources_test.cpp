/*
 * Exercises the charset tables, the shortening of keys, and the language sources that keep
 * interface texts in INI form. Sources are built from a string, a file, a resource or host
 * handlers, and share one reading interface: section, name and a default for missing texts. A text
 * of several lines is stored as key.0, key.1 and so on, a string list as key.Item0, key.Item1. A
 * read may also find a key with the same last components under another path. Writes change the
 * loaded texts, and a file source needs SaveLanguage to put them on disk.
 */
#include "core/foundation/charsets.h"
#include "core/foundation/language_sources.h"
#include "platform/runtime/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Charsets, NamesMapToCharsetsAndCodePages) {
    struct Case {
        const char* name;
        int charset;
        quint32 codePage;
    };
    // Names are matched without regard to case but are not trimmed: the leading blank in "
    // GREEK_CHARSET" makes it unknown. Unknown names give charset 1, whose code page is 1250.
    const Case cases[] = {
        {"DEFAULT_CHARSET", 1, 1250},   {"russian_charset", 204, 1251},
        {"HEBREW_CHARSET", 177, 1255},  {"EASTEUROPE_CHARSET", 238, 28592},
        {"SHIFTJIS_CHARSET", 128, 932}, {" GREEK_CHARSET", 1, 1250},
        {"unknown", 1, 1250},           {"", 1, 1250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetFromName(c.name), c.charset) << c.name;
        EXPECT_EQ(CodePageFromCharset(CharsetFromName(c.name)), c.codePage) << c.name;
    }
    EXPECT_EQ(qvCharsets().size(), 19u);
    // A charset number outside the table falls back to code page 1250 as well.
    EXPECT_EQ(CodePageFromCharset(3), 1250u);
}

TEST(Charsets, ConvertsThroughCodePagesAndNamesTheFailingOne) {
    const QString russian = QString::fromUtf16(u"\u0416\u0443\u043A");
    EXPECT_EQ(qvWideToCodePage(russian, 1251), QByteArray("\xC6\xF3\xEA"));
    EXPECT_EQ(qvCodePageToWide("\xC6\xF3\xEA", 1251), russian);
    EXPECT_EQ(qvWideToCodePage(QString::fromUtf16(u"\u0159"), 28592), QByteArray("\xF8"));
    // Cyrillic letters have no place in code page 1250. The conversion must raise instead of
    // putting in substitutes, and the message must name the page, which is why the exception is
    // caught and examined.
    try {
        qvWideToCodePage(russian, 1250);
        FAIL() << "no error";
    } catch (const EqvConvertError& e) {
        EXPECT_TRUE(e.Message().contains("1250")) << e.Message().toStdString();
    }
    // In code page 932 the byte 0x81 starts a two-byte character, so alone it is incomplete.
    EXPECT_THROW(qvCodePageToWide("\x81", 932), EqvConvertError);
    // An unsupported code page raises even for plain ASCII text.
    EXPECT_THROW(qvWideToCodePage("a", 4), EqvConvertError);
}

// Normally two components stay, the object and its property. Trailing item names and numbers do
// not count as the property, so "a.b.c.Caption.12" keeps "c.Caption.12", and an indexed collection
// item keeps the collection's name before it.
TEST(NormalizeLanguageKey, KeepsTheLastPathComponents) {
    const std::pair<const char*, const char*> cases[] = {
        {"pObjects.pLeftObj.lLeftObject.Caption", "lLeftObject.Caption"},
        {"gbAppearance.cbBorderStyle.Items.Item0", "cbBorderStyle.Items.Item0"},
        {"lLeftObject.Caption", "lLeftObject.Caption"},
        {"Caption", "Caption"},
        {"a.b.c.Caption.12", "c.Caption.12"},
        {"p.grid.Columns.Items[0].Title.Caption", "Columns.Items[0].Title.Caption"},
        {"", ""},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(NormalizeLanguageKey(key), expected) << key;
}

class IniSourceTest : public ::testing::Test {
protected:
    static TqvQBLanguageSourceString Make(const QString& quorvaneLines) {
        return TqvQBLanguageSourceString("Test", "[Quorvane]\n" + quorvaneLines);
    }
    // The marker default tells a missing key from one stored with an empty text.
    QString Read(TqvQBLanguageSourceBase& source, const QString& name) {
        return source.ReadWideString("Quorvane", name, "<default>");
    }
};

TEST_F(IniSourceTest, ReadsNumberedLinesWithGapsAsEmptyLines) {
    auto source = Make("qvQBErrorExecQuery.0=a\nqvQBErrorExecQuery.1=b\n"
                       "qvQBErrorExecQuery.2=c\nqvQBErrorExecQuery.3=d\n"
                       "lWelcome.Caption.0=first\nlWelcome.Caption.3=fourth\n"
                       "lWelcome.Caption.5=sixth\n"
                       "Bare=zero\nBare.1=one\n"
                       "Negative.-1=x\n");
    EXPECT_EQ(Read(source, "qvQBErrorExecQuery"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(Read(source, "lWelcome.Caption"), "first\r\n\r\n\r\nfourth\r\n\r\nsixth");
    EXPECT_EQ(Read(source, "Bare"), "zero\r\none");
    EXPECT_EQ(Read(source, "Negative"), "");
    EXPECT_EQ(Read(source, "Missing"), "<default>");
}

// Gaps are filled with empty lines, so number 2000000000 would ask for two billion of them. The
// read raises with the key's name, and other keys of the source stay readable.
TEST_F(IniSourceTest, AHugeLineNumberIsAClearError) {
    auto source = Make("Damaged.0=a\nDamaged.2000000000=b\nFine=f\n");
    try {
        Read(source, "Damaged");
        FAIL() << "no error";
    } catch (const EqvConvertError& e) {
        EXPECT_TRUE(e.Message().contains("Damaged")) << e.Message().toStdString();
    }
    EXPECT_EQ(Read(source, "Fine"), "f");
}

TEST_F(IniSourceTest, ANumberedLineNeedsTheDotAfterTheKey) {
    // "Column12" is a key of its own, not line 2 of "Column".
    auto source = Make("Column12=twelve\nColumn=col\nColumn.1=next\nColumnX.1=other\n");
    EXPECT_EQ(Read(source, "Column"), "col\r\nnext");
    EXPECT_EQ(Read(source, "Column1"), "<default>");
    EXPECT_EQ(Read(source, "Column12"), "twelve");
}

TEST_F(IniSourceTest, KeysAreExactAndCaseSensitive) {
    auto source = Make("Key = spaced\nkey=lower\n");
    // Blanks around the equals sign are not trimmed, so the stored name ends in a blank and does
    // not match "Key"; "key" differs in case.
    EXPECT_EQ(Read(source, "Key"), "<default>");
    EXPECT_EQ(Read(source, "key"), "lower");
    EXPECT_EQ(source.ReadWideString("quorvane", "key", "d"), "d");
}

// Both sides are compared by their last components: "pButtons.bOk.Caption" and
// "pOther.bOk.Caption" both end in "bOk.Caption". Numbered lines are put together in this pass
// too, and "Caption12" without a dot is still no line.
TEST_F(IniSourceTest, RelaxedPassFindsTheSameLastComponentsUnderAnotherPath) {
    auto source = Make("pOther.bOk.Caption=OK!\n"
                       "pPages.tsOne.lText.Caption.0=l0\npPages.tsOne.lText.Caption.2=l2\n"
                       "lAbc.Caption12=not a line\n");
    EXPECT_EQ(Read(source, "pButtons.bOk.Caption"), "OK!");
    EXPECT_EQ(Read(source, "Form.tsTwo.lText.Caption"), "l0\r\n\r\nl2");
    EXPECT_EQ(Read(source, "lText.Caption"), "l0\r\n\r\nl2");
    EXPECT_EQ(Read(source, "p.lAbc.Caption"), "<default>");
}

TEST_F(IniSourceTest, WritingReplacesOnlyTheKeysOwnLines) {
    auto source = Make("qvQBUnexpectedTokenAt=at\nqvQBUnexpectedToken=old\n"
                       "qvQBUnexpectedToken.1=old second\n");
    source.WriteWideString("Quorvane", "qvQBUnexpectedToken", "new");
    EXPECT_EQ(Read(source, "qvQBUnexpectedToken"), "new");
    EXPECT_EQ(Read(source, "qvQBUnexpectedTokenAt"), "at");

    source.WriteWideString("Quorvane", "qvQBUnexpectedToken", "one\r\ntwo");
    // Language() gives the raw entries. Going from one line to several must remove the bare key,
    // which would otherwise compete with .0 as the first line.
    EXPECT_EQ(source.Language().ReadString("Quorvane", "qvQBUnexpectedToken", "<none>"), "<none>");
    EXPECT_EQ(source.Language().ReadString("Quorvane", "qvQBUnexpectedToken.0", ""), "one");
    EXPECT_EQ(source.Language().ReadString("Quorvane", "qvQBUnexpectedToken.1", ""), "two");
    EXPECT_EQ(Read(source, "qvQBUnexpectedTokenAt"), "at");

    source.ClearWideString("Quorvane", "qvQBUnexpectedToken");
    EXPECT_EQ(Read(source, "qvQBUnexpectedToken"), "<default>");
    EXPECT_EQ(Read(source, "qvQBUnexpectedTokenAt"), "at");
}

TEST_F(IniSourceTest, WriteThenReadKeepsBlankLines) {
    auto source = Make("");
    const QString texts[] = {"", "single", "a\r\n\r\nb", "\r\nlead", "trail\r\n", "x\r\n\r\n"};
    for (const QString& text : texts) {
        source.WriteWideString("New Section", "Text", text);
        EXPECT_EQ(source.ReadWideString("New Section", "Text", "<default>"), text)
            << text.toStdString();
    }
    // Other break kinds come back as carriage return and line feed.
    source.WriteWideString("New Section", "Text", "a\nb");
    EXPECT_EQ(source.ReadWideString("New Section", "Text", ""), "a\r\nb");
}

// Empty names and a null result list are caller errors, reported as assertion failures and not
// answered with the default.
TEST_F(IniSourceTest, EmptyNamesAreAssertionFailures) {
    auto source = Make("");
    EXPECT_THROW(source.ReadWideString("", "a", ""), EqvAssertionFailed);
    EXPECT_THROW(source.ReadWideString("S", "", ""), EqvAssertionFailed);
    EXPECT_THROW(source.WriteWideString("S", "", "v"), EqvAssertionFailed);
    EXPECT_THROW(source.ClearStrings("", "a"), EqvAssertionFailed);
    EXPECT_THROW(source.ReadStrings("S", "a", nullptr, nullptr), EqvAssertionFailed);
}

TEST_F(IniSourceTest, ReadStringsFillsGapsWithDefaults) {
    auto source = Make("Form.cb.Items.Item0=zero\nForm.cb.Items.Item2=two\n"
                       "Form.cb.Items.ItemX=bad\nForm.cb.ItemsMore.Item1=other\n");
    const QStringList defaults = {"d0", "d1", "d2"};
    QStringList result = {"stale"};
    // Found items are packed, not placed by their number: Item0 and Item2 become entries 0 and 1,
    // and the default at index 2 completes the list. "ItemX" is skipped for want of a number.
    source.ReadStrings("Quorvane", "Panel.cb.Items", &result, &defaults);
    EXPECT_EQ(result, QStringList({"zero", "two", "d2"}));

    const QStringList one = {"only"};
    // The number of defaults limits the result: with one default the second stored item is
    // dropped, and without defaults the list ends up empty.
    source.ReadStrings("Quorvane", "cb.Items", &result, &one);
    EXPECT_EQ(result, QStringList({"zero"}));
    source.ReadStrings("Quorvane", "cb.Items", &result, nullptr);
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(IniSourceTest, WriteStringsReplacesExactlyTheItems) {
    auto source =
        Make("cb.Items.Item0=a\ncb.Items.Item1=b\ncb.Items.Item2=c\ncb.Items.ItemCount=3\n");
    // Item2 must vanish because the new list is shorter. "ItemCount" is not "Item" followed by a
    // number, so it is left alone.
    source.WriteStrings("Quorvane", "cb.Items", {"x", "y"});
    EXPECT_EQ(source.Language().ReadString("Quorvane", "cb.Items.Item2", "<none>"), "<none>");
    EXPECT_EQ(source.Language().ReadString("Quorvane", "cb.Items.ItemCount", ""), "3");
    const QStringList defaults = {"1", "2", "3"};
    QStringList result;
    source.ReadStrings("Quorvane", "cb.Items", &result, &defaults);
    EXPECT_EQ(result, QStringList({"x", "y", "3"}));

    // An item takes one INI line and cannot hold a break. The check comes before any change: the
    // "ok" ahead of the bad item is not stored either.
    EXPECT_THROW(source.WriteStrings("Quorvane", "cb.Items", {"ok", "line\nbreak"}),
                 EqvConvertError);
    source.ReadStrings("Quorvane", "cb.Items", &result, &defaults);
    EXPECT_EQ(result, QStringList({"x", "y", "3"}));

    source.ClearStrings("Quorvane", "cb.Items");
    source.ReadStrings("Quorvane", "cb.Items", &result, &defaults);
    EXPECT_EQ(result, defaults);
}

TEST(LanguageSettings, CharsetAndReadingOrderComeFromGeneralSettings) {
    struct Case {
        const char* text;
        int charset;
        TBiDiMode mode;
    };
    // Without a BiDiMode entry the Hebrew charset implies right to left, and an explicit entry
    // wins over the charset. Values and section names are case sensitive: "bidilefttoright" gives
    // right to left, and "[general settings]" is not found at all.
    const Case cases[] = {
        {"", 1, bdLeftToRight},
        {"[General Settings]\nCharSet=HEBREW_CHARSET", 177, bdRightToLeft},
        {"[General Settings]\nCharSet=arabic_charset\nBiDiMode=BiDiLeftToRight", 178,
         bdLeftToRight},
        {"[General Settings]\nCharSet=GREEK_CHARSET\nBiDiMode=BiDiRightToLeft", 161, bdRightToLeft},
        {"[General Settings]\nBiDiMode=bidilefttoright", 1, bdRightToLeft},
        {"[general settings]\nCharSet=HEBREW_CHARSET", 1, bdLeftToRight},
    };
    for (const Case& c : cases) {
        TqvQBLanguageSourceString source("L", c.text);
        EXPECT_EQ(source.Charset(), c.charset) << c.text;
        EXPECT_EQ(source.BiDiMode(), c.mode) << c.text;
    }
}

TEST(LanguageSettings, AnsiTextsUseTheLanguagesCodePage) {
    TqvQBLanguageSourceString source(
        "Russian", QString::fromUtf16(u"[General Settings]\nCharSet=RUSSIAN_CHARSET\n"
                                      u"[S]\nk=\u0416\nlatin=\u00E4"));
    EXPECT_EQ(source.CodePage(), 1251u);
    EXPECT_EQ(source.ReadAnsiString("S", "k", "x"), QByteArray("\xC6"));
    // The default is already in bytes and comes back unchanged.
    EXPECT_EQ(source.ReadAnsiString("S", "missing", "\xC6"), QByteArray("\xC6"));
    // The letter exists in the language but not in code page 1251. That raises; the default is for
    // missing keys.
    EXPECT_THROW(source.ReadAnsiString("S", "latin", "x"), EqvConvertError);
    // Bytes are decoded with the language's own code page before they are stored, so the wide read
    // returns the two Cyrillic letters.
    source.WriteAnsiString("S", "w", "\xC6\xF3");
    EXPECT_EQ(source.ReadWideString("S", "w", ""), QString::fromUtf16(u"\u0416\u0443"));
    source.ClearAnsiString("S", "w");
    EXPECT_EQ(source.ReadWideString("S", "w", "gone"), "gone");
}

TEST(LanguageFile, LoadsSavesAndReportsMissingFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.lng");
    {
        // The inner block closes the file, which flushes the bytes to disk before the source opens
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The leading byte order mark must be skipped, or the first section header would not be
        // recognised and the charset would stay 1. The last line has no line break and must still
        // be read.
        file.write("\xEF\xBB\xBF[General Settings]\r\nCharSet=GREEK_CHARSET\r\n[Quorvane]\r\nk=v");
    }
    TqvQBLanguageSourceFile source("Greek", path);
    EXPECT_EQ(source.Charset(), 161);
    EXPECT_EQ(source.ReadWideString("Quorvane", "k", ""), "v");

    source.WriteWideString("Quorvane", "k", "two\r\nlines");
    source.WriteWideString("General Settings", "CharSet", "TURKISH_CHARSET");
    source.SaveLanguage();
    // The same object follows the changed setting; the second source then proves that the file was
    // written.
    EXPECT_EQ(source.Charset(), 162);
    TqvQBLanguageSourceFile reloaded("Again", path);
    EXPECT_EQ(reloaded.ReadWideString("Quorvane", "k", ""), "two\r\nlines");
    EXPECT_EQ(reloaded.Charset(), 162);

    try {
        TqvQBLanguageSourceFile missing("Missing", dir.filePath("none.lng"));
        FAIL() << "no error";
    } catch (const EqvStreamError& e) {
        EXPECT_TRUE(e.Message().contains("none.lng")) << e.Message().toStdString();
    }
}

TEST(LanguageFile, AFailedSaveRaisesAndKeepsTheLoadedTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString path = dir.filePath("sub/test.lng");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Quorvane]\nk=v\n");
    }
    TqvQBLanguageSourceFile source("L", path);
    // The source has loaded its texts by now, so removing the folder affects just the save.
    ASSERT_TRUE(QDir(dir.filePath("sub")).removeRecursively());
    source.WriteWideString("Quorvane", "k", "changed");
    try {
        source.SaveLanguage();
        FAIL() << "no error";
    } catch (const EqvStreamError& e) {
        EXPECT_TRUE(e.Message().contains("test.lng")) << e.Message().toStdString();
    }
    // The edit survives the failed save, so a caller can try again.
    EXPECT_EQ(source.ReadWideString("Quorvane", "k", ""), "changed");
}

TEST(LanguageResource, MissingResourceRaises) {
    EXPECT_THROW(TqvQBLanguageSourceResource("X", "NOSUCH.LNG", "LANGUAGE"), EqvResourceNotFound);
}

class Handlers : public TqvObject {
public:
    // Returns its arguments instead of a text, so the test can see what was passed on.
    void ReadAnsi(const QString& section, const QString& name, const QByteArray&,
                  QByteArray& result) {
        result = (section + "/" + name).toUtf8();
    }
    // Leaves the result alone for other names; the source must then return the default.
    void ReadWide(const QString& section, const QString& name, const QString& def,
                  QString& result) {
        if (name == "known")
            result = section + ":" + def;
    }
    // Appends without clearing, which reveals what the source put in the list beforehand: the
    // defaults, and not the caller's old content.
    void ReadList(const QString&, const QString&, const QStringList*, QStringList& result) {
        result.append("added");
    }
};

TEST(LanguageEvents, ReadsGoThroughTheHostsHandlers) {
    Handlers h;
    TqvQBLanguageSourceEvents all("E", TqvReadStringEvent(&h, &Handlers::ReadAnsi),
                                  TqvReadWideStringEvent(&h, &Handlers::ReadWide),
                                  TqvReadStringsEvent(&h, &Handlers::ReadList));
    EXPECT_EQ(all.ReadWideString("S", "known", "d"), "S:d");
    EXPECT_EQ(all.ReadWideString("S", "other", "d"), "d");
    EXPECT_EQ(all.ReadAnsiString("S", "n", "d"), QByteArray("S/n"));
    const QStringList defaults = {"a"};
    QStringList result = {"old"};
    all.ReadStrings("S", "L", &result, &defaults);
    EXPECT_EQ(result, QStringList({"a", "added"}));
    all.WriteWideString("S", "known", "ignored");
    EXPECT_EQ(all.Charset(), 1);

    TqvQBLanguageSourceEvents wideOnly("W", {}, TqvReadWideStringEvent(&h, &Handlers::ReadWide),
                                       {});
    // Without an 8-bit handler the wide handler is asked and its text converted.
    EXPECT_EQ(wideOnly.ReadAnsiString("S", "known", "d"), QByteArray("S:d"));
    // With no list handler the target is not touched: the expected value is what the earlier read
    // left there.
    wideOnly.ReadStrings("S", "L", &result, &defaults);
    EXPECT_EQ(result, QStringList({"a", "added"}));
}

} // namespace
