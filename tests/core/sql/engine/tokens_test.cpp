#include "core/sql/engine/tokens.h"

#include "core/sql/engine/token_texts.h"

#include <gtest/gtest.h>

namespace {

enum TqvTextSource { tsConstant, tsShared };

QString TextOf(TqvTextSource ASource, const char* AText) {
    if (ASource == tsConstant)
        return qvConstantText(QString::fromLatin1(AText));
    return QString::fromLatin1(AText); // counts references
}

} // namespace

// A record's text is replaced from and to constant texts and texts that count
// references, by copy and by move: it reads as the new text, and a shared text it held
// is let go, whatever the two kinds are.
TEST(TokenRecordTest, SetTextReplacesEveryKindOfTextByAnyOther) {
    for (TqvTextSource before : {tsConstant, tsShared}) {
        for (TqvTextSource after : {tsConstant, tsShared}) {
            for (bool moved : {false, true}) {
                SCOPED_TRACE(testing::Message() << before << after << moved);
                QString old = TextOf(before, "old_text");
                TqvToken token;
                token.SetText(old);
                EXPECT_EQ(token.val, QStringLiteral("old_text"));
                QString next = TextOf(after, "next");
                if (moved)
                    token.SetText(QString(next));
                else
                    token.SetText(next);
                EXPECT_EQ(token.val, QStringLiteral("next"));
                EXPECT_EQ(token.val.constData(), next.constData());
                // the record let go of a shared text
                EXPECT_TRUE(before != tsShared || old.isDetached());
                token.SetText(qvAsciiCharString(u'x'));
                EXPECT_EQ(token.val, QStringLiteral("x"));
                EXPECT_TRUE(after != tsShared || next.isDetached());
                // constant units in place of either kind of text
                token.SetText(TextOf(after, "again"));
                token.SetConstantUnits(u"yz", 2);
                EXPECT_EQ(token.val, QStringLiteral("yz"));
                EXPECT_EQ(token.val.data_ptr().d, nullptr);
            }
        }
    }
}
