#include "core/sql/engine/token_texts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

namespace {

TqvTokenTexts::Entry& Find(TqvTokenTexts& texts, const QString& text) {
    return texts.Find(reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

} // namespace

TEST(TokenTextsTest, KeepsOneSharedStringPerText) {
    TqvTokenTexts texts;
    const QString first = Find(texts, QStringLiteral("row_id")).text;
    const QString again = Find(texts, QString(QStringLiteral("row_id"))).text;
    EXPECT_EQ(first, QStringLiteral("row_id"));
    EXPECT_EQ(again.constData(), first.constData()); // shared, not a second copy
    EXPECT_NE(Find(texts, QStringLiteral("row_ie")).text.constData(), first.constData());
    EXPECT_EQ(texts.Count(), 2);
}

// Texts are hashed and compared in groups of four code units that overlap at the end:
// texts of every length that differ in a single unit anywhere stay apart.
TEST(TokenTextsTest, TellsApartTextsThatDifferInOneCodeUnit) {
    TqvTokenTexts texts;
    for (int length = 1; length <= TqvTokenTexts::kMaxLength; ++length) {
        const QString base(length, QLatin1Char('a'));
        const auto* baseUnits = reinterpret_cast<const char16_t*>(base.constData());
        const QString copy(base.constData(), length);
        EXPECT_TRUE(TqvTokenTexts::Same(copy, baseUnits, length)) << length;
        EXPECT_EQ(TqvTokenTexts::Hash(reinterpret_cast<const char16_t*>(copy.constData()), length),
                  TqvTokenTexts::Hash(baseUnits, length));
        EXPECT_FALSE(TqvTokenTexts::Same(QString(length + 1, QLatin1Char('a')), baseUnits, length));
        QStringList variants{base};
        for (int at = 0; at < length; ++at) {
            QString variant = base;
            for (QChar unit : {QChar(u'\u00e1'), QChar(u'b')}) { // the high byte, the low
                variant[at] = unit;
                variants << variant;
                EXPECT_FALSE(TqvTokenTexts::Same(variant, baseUnits, length)) << length << at;
            }
        }
        for (int round = 0; round < 2; ++round)
            for (const QString& variant : variants)
                ASSERT_EQ(Find(texts, variant).text, variant) << length;
    }
}

// Far more texts than places: each answer is still its own text, old texts come back
// right, and the table stops growing.
TEST(TokenTextsTest, StaysBoundedAndRightBeyondItsPlaces) {
    TqvTokenTexts texts;
    const int count = int(TqvTokenTexts::kMaxSlots) * 5;
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("name%1").arg(i);
        ASSERT_EQ(Find(texts, text).text, text);
    }
    for (int i = 0; i < count; i += 97) {
        const QString text = QStringLiteral("name%1").arg(i);
        ASSERT_EQ(Find(texts, text).text, text);
    }
    EXPECT_EQ(texts.Slots(), TqvTokenTexts::kMaxSlots);
    EXPECT_LE(std::size_t(texts.Count()), TqvTokenTexts::kMaxSlots);
}

// A text pushed out of its place may leave its buffer to the text that takes the place,
// but only when no string handed out holds it: held texts of every length keep theirs.
TEST(TokenTextsTest, ATextPushedOutStaysRightWhereItIsHeld) {
    TqvTokenTexts texts;
    QStringList held;
    QStringList expected;
    for (int i = 0; i < int(TqvTokenTexts::kMaxSlots) * 4; ++i) {
        const QString text =
            QStringLiteral("'%1'").arg(QString(i % 30, QLatin1Char('x')) + QString::number(i));
        if (text.size() > TqvTokenTexts::kMaxLength)
            continue;
        const QString answer = Find(texts, text).text;
        ASSERT_EQ(answer, text);
        if (i % 3 == 0) {
            held << answer;
            expected << text;
        }
    }
    EXPECT_EQ(held, expected);
}

// A text read again stays kept while a stream of texts read once passes through the
// full table: it is still the string handed out before.
TEST(TokenTextsTest, ATextReadAgainOutlastsTextsReadOnce) {
    TqvTokenTexts texts;
    const auto readOnce = [&texts](const QString& APrefix) {
        for (int i = 0; i < int(TqvTokenTexts::kMaxSlots) * 5; ++i)
            Find(texts, APrefix + QString::number(i));
    };
    readOnce(QStringLiteral("first"));
    ASSERT_EQ(texts.Slots(), TqvTokenTexts::kMaxSlots);
    const QString name = QStringLiteral("row_id");
    Find(texts, name);
    const QString kept = Find(texts, name).text;
    readOnce(QStringLiteral("then"));
    EXPECT_EQ(Find(texts, name).text.constData(), kept.constData());
}

TEST(TokenTextsTest, ANewTextHasNoTagAndATagStaysWithItsText) {
    TqvTokenTexts texts;
    TqvTokenTexts::Entry& entry = Find(texts, QStringLiteral("select"));
    EXPECT_EQ(entry.tagOwner, TqvTokenTexts::kNoOwner);
    entry.tag = 42;
    entry.tagOwner = 7;
    Find(texts, QStringLiteral("from")); // may share the pair of places
    const TqvTokenTexts::Entry& again = Find(texts, QStringLiteral("select"));
    EXPECT_EQ(again.tag, 42);
    EXPECT_EQ(again.tagOwner, 7u);
}

TEST(TokenTextsTest, ASingleAsciiCharacterIsAConstantString) {
    const QString a = qvAsciiCharString(u'a');
    EXPECT_EQ(a, QStringLiteral("a"));
    EXPECT_EQ(qvAsciiCharString(u'a').constData(), a.constData());
    EXPECT_EQ(qvAsciiCharString(u' '), QStringLiteral(" "));
    TqvTokenTexts texts;
    EXPECT_EQ(Find(texts, QStringLiteral("x")).text.constData(),
              qvAsciiCharString(u'x').constData());
    EXPECT_EQ(Find(texts, QString(QChar(u'\u00e9'))).text, QString(QChar(u'\u00e9')));
}

// Each thread has a table of its own; the texts handed out outlive the thread.
TEST(TokenTextsTest, EachThreadHasItsOwnTableAndTextsOutliveIt) {
    TqvTokenTexts* mine = TqvTokenTexts::OfThisThread();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(TqvTokenTexts::OfThisThread(), mine);
    TqvTokenTexts* theirs = nullptr;
    QString travelled;
    std::thread worker([&] {
        theirs = TqvTokenTexts::OfThisThread();
        travelled = Find(*theirs, QStringLiteral("customer_id")).text;
    });
    worker.join();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(travelled, QStringLiteral("customer_id"));
}

// A text read often becomes the process's constant string of that text, on every thread.
TEST(TokenTextsTest, AFrequentTextBecomesTheSameConstantOnEveryThread) {
    const QString name = QStringLiteral("frequent_name");
    const auto readOften = [&name] {
        TqvTokenTexts texts;
        QString text;
        for (std::uint32_t i = 0; i <= TqvTokenTexts::kConstantAfter; ++i)
            text = Find(texts, name).text;
        return text;
    };
    const QString here = readOften();
    QString there;
    std::thread worker([&] { there = readOften(); });
    worker.join();
    EXPECT_EQ(here, name);
    EXPECT_EQ(there.constData(), here.constData());
    EXPECT_EQ(qvConstantText(name).constData(), here.constData());
    EXPECT_EQ(qvConstantText(QStringLiteral("other_name")), QStringLiteral("other_name"));
}
