// The universal dialect's tokens read by the shared shape scanner from a table
// (universal_shaped_scanner.h), token for token against the universal scanner: the
// table covers what that tuned scanner reads, on both corpora and on the forms at the
// edges of its tokens.

#include "dialects/universal/universal_shaped_scanner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <string_view>

namespace {

// APath is resolved against the folder of this source file, not the working directory. A file that
// does not open gives a null string, which the corpus test has to reject itself.
QString ReadSourceFile(const QString& APath) {
    QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(APath));
    // Opened without the text flag, so CR LF pairs reach the scanners as they are stored.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

template <class Scanner>
std::unique_ptr<Scanner> Scanning(const QString& AText) {
    std::unique_ptr<Scanner> scanner = TqvBaseScanner::Create<Scanner>();
    scanner->Init(AText);
    return scanner;
}

bool SameToken(const TqvToken& a, const TqvToken& b) {
    return a.kind == b.kind && a.val == b.val && a.pos.pos == b.pos.pos &&
           a.pos.line == b.pos.line && a.pos.col == b.pos.col && a.isComment == b.isComment &&
           a.partial == b.partial;
}

// Every token alike; the first that differs is shown field by field.
void ExpectSameTokens(const QString& AText) {
    // Both scanners stay alive to the end of the function, since the token references below point
    // at tokens obtained from them.
    std::unique_ptr<UNIVERSALScanner> universal = Scanning<UNIVERSALScanner>(AText);
    std::unique_ptr<TqvUniversalShapedScanner> shaped = Scanning<TqvUniversalShapedScanner>(AText);
    const int count = universal->Count();
    // The counts must agree before the loop, or an index valid in one scanner could be past the
    // end of the other. The assertion leaves only this function, so the callers go on with their
    // next text.
    ASSERT_EQ(shaped->Count(), count);
    for (int i = 0; i < count; ++i) {
        const TqvToken& expected = *universal->GetToken(i);
        const TqvToken& actual = *shaped->GetToken(i);
        // The whole-token test comes first so that the trace text is built only for a mismatch.
        if (SameToken(actual, expected))
            continue;
        SCOPED_TRACE("token " + std::to_string(i) + ": " + expected.val.toStdString());
        EXPECT_EQ(actual.kind, expected.kind);
        EXPECT_EQ(actual.val, expected.val);
        EXPECT_EQ(actual.pos.pos, expected.pos.pos);
        EXPECT_EQ(actual.pos.line, expected.pos.line);
        EXPECT_EQ(actual.pos.col, expected.pos.col);
        EXPECT_EQ(actual.isComment, expected.isComment);
        EXPECT_EQ(actual.partial, expected.partial);
        // One missplit token usually shifts those after it, so later differences would only be
        // noise.
        return;
    }
}

TEST(UniversalShapedScannerTest, ReadsBothCorporaAsTheUniversalScanner) {
    for (const char* path : {"../../fixtures/sql/universal_corpus.sql",
                             "../../../bench/dialect/analytic_corpus.sql"}) {
        SCOPED_TRACE(path);
        const QString corpus = ReadSourceFile(QString::fromLatin1(path));
        // Two scans of an empty text would agree, and an unreadable corpus would pass unnoticed.
        ASSERT_FALSE(corpus.isEmpty());
        ExpectSameTokens(corpus);
        // Each line is also read on its own from a fresh start, so a comment or string that spans
        // lines in the corpus is met here cut off.
        for (const QString& line : corpus.split(QLatin1Char('\n')))
            ExpectSameTokens(line);
    }
}

TEST(UniversalShapedScannerTest, ReadsTheEdgesOfEveryFormAsTheUniversalScanner) {
    using namespace std::string_view_literals;
    // The views carry their length, so the text with an embedded U+0000 is not cut there. Many
    // entries stop a token halfway: for "end-ex" the shaped scanner's ReadSpecial takes "end-",
    // "e" and "x", misses the next "e" and marks the token partial.
    const std::u16string_view texts[] = {
        u"select SeLeCt absent end epoch zone ~ ~x t GUID #tmp a$b ending e"sv,
        u"end-exec END-EXEC end-ex end- x end-execx end x e-1 endx- Else-e"sv,
        u"[a]]b] \"q\"\"x\" `b``x` 'it''s' 'two\r\nlines' x [open"sv,
        u"0x1F 0X1f 0x 0123 1. .5 1e5 1E+5 1.5e-3 1e 1e+ 12.5 12E5 12e 12. 1abc"sv,
        u":name :[my name] ? ?1 ?= @@version @\"x\" @select :: $a $1 :[open"sv,
        u".* || | ! != !< !> <> <= >= < > t.* a.b a.5 a.* a. 1.a N'abc' E'abc'"sv,
        u"--x\r\ny a/b a-b a-/b/-c- a-- b\n/ a/* b */-/ /* a /* b */ c */ /* a\r\nb\nc */ x"sv,
        u"a\u00a0 b \u00e9t\u00e9 \u212Aey \u017Fx x\u0000y & \\ ] ^ {d '2020-01-01'} {?= call p}"sv,
        u"a /* x\r\ny\nz */ b 'p\nq' c/\r\nw /* open"sv,
    };
    for (const std::u16string_view text : texts) {
        const QString source = QString::fromUtf16(text.data(), qsizetype(text.size()));
        SCOPED_TRACE(source.toStdString());
        ExpectSameTokens(source);
    }
}

} // namespace
