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
