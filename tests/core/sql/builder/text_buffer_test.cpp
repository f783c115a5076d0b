#include "core/sql/builder/text_buffer.h"

#include <gtest/gtest.h>

namespace {

QString Repeated(QChar AChar, qsizetype ACount) {
    return QString(ACount, AChar);
}

// A text handed out shares the buffer's block: what the buffer writes afterwards, or
// after clearing, must not show in it.
TEST(TextBufferTest, ATextHandedOutStaysAsItWasWhateverIsWrittenNext) {
    struct Case {
        const char* Name;
        qsizetype Length;
        bool ClearFirst;
    };
    const Case cases[] = {
        {"long text, then more", 200, false},       {"long text, then cleared", 200, true},
        {"short text, then more", 3, false},        {"short text, then cleared", 3, true},
        {"text beyond the first room", 1000, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TqvTextBuffer buffer;
        const QString first = Repeated(QChar(u'a'), test.Length);
        buffer.Append(first);
        const QString handed = buffer.ToString();
        EXPECT_EQ(buffer.ToString(), first); // asked again
        if (test.ClearFirst)
            buffer.Clear();
        buffer.Append(Repeated(QChar(u'b'), 300));
        buffer.AppendRepeated(QChar(u'c'), 5);
        buffer.Append(QChar(u'd'));
        EXPECT_EQ(handed, first);
        const QString expected = (test.ClearFirst ? QString() : first) +
                                 Repeated(QChar(u'b'), 300) + Repeated(QChar(u'c'), 5) +
                                 QChar(u'd');
        EXPECT_EQ(buffer.Size(), expected.size());
        EXPECT_EQ(QString(buffer.Data(), buffer.Size()), expected);
        EXPECT_EQ(buffer.ToString(), expected);
        EXPECT_EQ(handed, first);
    }
}

// Building text after text makes no allocation once the room has grown: a text handed
// out shares the block, which the buffer writes in again when nobody holds the text any
// more; while someone does, the buffer writes elsewhere.
TEST(TextBufferTest, TheBlockOfATextHandedOutIsWrittenInAgainOnlyOnceTheTextIsDropped) {
    struct Case {
        const char* Name;
        qsizetype Room;   // characters written first, to grow the room
        qsizetype Length; // characters of the text handed out
    };
    const Case cases[] = {
        {"text filling the room", 300, 300},
        {"long text in a larger room", 4000, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TqvTextBuffer buffer;
        buffer.Append(Repeated(QChar(u'r'), test.Room));
        buffer.Clear();
        buffer.Append(Repeated(QChar(u'a'), test.Length));
        const QChar* block = buffer.Data();
        {
            const QString handed = buffer.ToString();
            EXPECT_EQ(handed.constData(), block); // shared, not copied
            buffer.Clear();
            buffer.Append(Repeated(QChar(u'b'), 10));
            EXPECT_NE(buffer.Data(), block); // held: written elsewhere
            EXPECT_EQ(handed, Repeated(QChar(u'a'), test.Length));
        }
        buffer.Append(Repeated(QChar(u'c'), test.Length));
        const QChar* second = buffer.Data();
        buffer.ToString(); // handed out and dropped at once
        buffer.Clear();
        buffer.Append(Repeated(QChar(u'd'), 10));
        EXPECT_EQ(buffer.Data(), second);
        EXPECT_EQ(buffer.ToString(), Repeated(QChar(u'd'), 10));
    }
}

// A short text in a large room is copied; the copy's block serves the next short text
// only when the copy was dropped, so that a text kept keeps its characters.
TEST(TextBufferTest, AShortTextIsCopiedIntoTheLastCopyOnlyOnceThatIsDropped) {
    TqvTextBuffer buffer;
    buffer.Append(Repeated(QChar(u'r'), 1000));
    buffer.Clear();
    buffer.Append(Repeated(QChar(u'a'), 20));
    const QString kept = buffer.ToString();
    EXPECT_NE(kept.constData(), buffer.Data()); // a copy
    buffer.Clear();
    buffer.Append(Repeated(QChar(u'b'), 30));
    const QChar* dropped = buffer.ToString().constData(); // kept is held: a new copy
    EXPECT_NE(dropped, kept.constData());
    buffer.Clear();
    buffer.Append(Repeated(QChar(u'c'), 10));
    const QString again = buffer.ToString();
    EXPECT_EQ(again.constData(), dropped); // the dropped copy's block
    EXPECT_EQ(again, Repeated(QChar(u'c'), 10));
    EXPECT_EQ(kept, Repeated(QChar(u'a'), 20));
}

// Dropping the front moves the rest to the start, within the buffer's own block: a text
// handed out before keeps its characters.
TEST(TextBufferTest, DroppingTheFrontKeepsTheRestAndATextHandedOut) {
    for (const qsizetype length : {qsizetype(3), qsizetype(600)}) {
        SCOPED_TRACE(length);
        TqvTextBuffer buffer;
        const QString text = Repeated(QChar(u'a'), length) + QStringLiteral("bcd");
        buffer.Append(text);
        const QString handed = buffer.ToString();
        buffer.DropFront(length);
        EXPECT_EQ(QString(buffer.Data(), buffer.Size()), QStringLiteral("bcd"));
        EXPECT_EQ(handed, text);
        buffer.Append(QChar(u'e'));
        buffer.DropFront(0);
        EXPECT_EQ(buffer.ToString(), QStringLiteral("bcde"));
    }
}

TEST(TextBufferTest, AnEmptyBufferGivesANullText) {
    TqvTextBuffer buffer;
    EXPECT_TRUE(buffer.ToString().isNull());
    buffer.Append(Repeated(QChar(u'x'), 256));
    const QString handed = buffer.ToString();
    buffer.Clear();
    EXPECT_TRUE(buffer.ToString().isNull());
    EXPECT_EQ(handed, Repeated(QChar(u'x'), 256));
}

} // namespace
