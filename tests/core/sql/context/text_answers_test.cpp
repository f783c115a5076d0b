#include "core/sql/context/answers_by_text.h"
#include "core/sql/context/text_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

TEST(TqvTextAnswersTest, AnswersOnlyTheExactTextRemembered) {
    TqvTextAnswers answers(8);
    answers.Remember(QStringLiteral("name"), true);
    answers.Remember(QStringLiteral("select"), false);
    EXPECT_EQ(answers.Find(u"name"), std::optional<bool>(true));
    EXPECT_EQ(answers.Find(u"select"), std::optional<bool>(false));
    // Case, length and an empty text all count.
    for (const char16_t* other : {u"Name", u"nam", u"names", u""})
        EXPECT_FALSE(answers.Find(QStringView(other)).has_value())
            << QStringView(other).toString().toStdString();
    // A part of a longer text is looked up in place.
    const QString text = QStringLiteral("a.name.b");
    EXPECT_EQ(answers.Find(QStringView(text).mid(2, 4)), std::optional<bool>(true));
}

TEST(TqvTextAnswersTest, ALaterAnswerReplacesTheEarlierOne) {
    TqvTextAnswers answers(8);
    answers.Remember(QStringLiteral("x"), false);
    answers.Remember(QStringLiteral("x"), true);
    EXPECT_EQ(answers.Find(u"x"), std::optional<bool>(true));
    EXPECT_EQ(answers.Count(), 1u);
}

TEST(TqvTextAnswersTest, StartsAfreshOnceTheBoundIsReached) {
    TqvTextAnswers answers(3);
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        answers.Remember(text, true);
    EXPECT_EQ(answers.Count(), 3u);
    answers.Remember(QStringLiteral("d"), false);
    EXPECT_EQ(answers.Count(), 1u);
    EXPECT_FALSE(answers.Find(u"a").has_value());
    EXPECT_EQ(answers.Find(u"d"), std::optional<bool>(false));
    answers.Clear();
    EXPECT_EQ(answers.Count(), 0u);
}

TEST(TqvTextAnswersTest, KeepsEveryTextApartAsTheMemoryGrows) {
    TqvTextAnswers answers(100000);
    const auto text = [](int i) { return QStringLiteral("name_%1").arg(i); };
    for (int i = 0; i < 5000; ++i) {
        answers.Remember(text(i), i % 3 == 0);
        // What was remembered before the table grew is still there.
        ASSERT_EQ(answers.Find(text(i / 2)), std::optional<bool>((i / 2) % 3 == 0)) << i;
    }
    EXPECT_EQ(answers.Count(), 5000u);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(answers.Find(text(i)), std::optional<bool>(i % 3 == 0)) << i;
    EXPECT_FALSE(answers.Find(text(5000)).has_value());
}

TEST(TqvTextAnswersTest, TextsSharingTheirFirstCharactersStayApart) {
    // A text and a shorter one that starts at the same characters, each looked up
    // repeatedly and in turn: the answers belong to the whole text each time.
    TqvTextAnswers answers(8);
    const QString names = QString::fromUtf16(u"names");
    const QStringView name = QStringView(names).left(4);
    answers.Remember(names, true);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(answers.Find(names), std::optional<bool>(true));
        EXPECT_FALSE(answers.Find(name).has_value());
    }
    answers.Remember(name.toString(), false);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(answers.Find(name), std::optional<bool>(false));
        EXPECT_EQ(answers.Find(names), std::optional<bool>(true));
    }
    answers.Clear();
    EXPECT_FALSE(answers.Find(names).has_value());
    answers.Remember(QStringLiteral("other"), true);
    EXPECT_FALSE(answers.Find(names).has_value());
}

// What a thread learnt is found by the very characters asked about, holds only for the
// table and the epoch it came from, and stays with the thread.
TEST(TqvTextAnswersTest, ThreadsKeepWhatTheyLearntUntilTheAnswersChange) {
    TqvTextAnswers answers(8);
    const QString name = QString::fromUtf16(u"name");
    bool answer = false;
    EXPECT_FALSE(answers.FindLearnt(name, answer));
    answers.Remember(name, true);
    ASSERT_TRUE(answers.FindLearnt(name, answer));
    EXPECT_TRUE(answer);
    // An equal text in other characters is not learnt; finding it teaches it.
    const QString copy = QString::fromUtf16(u"name");
    EXPECT_FALSE(answers.FindLearnt(copy, answer));
    EXPECT_EQ(answers.Find(copy), std::optional<bool>(true));
    EXPECT_TRUE(answers.FindLearnt(copy, answer));
    // A text sharing the first characters is another text.
    EXPECT_FALSE(answers.FindLearnt(QString::fromRawData(name.constData(), 3), answer));
    // Another table knows nothing of it.
    TqvTextAnswers other(8);
    EXPECT_FALSE(other.FindLearnt(name, answer));
    // Nor does another thread until it asks the table.
    std::thread([&] {
        bool learnt = false;
        EXPECT_FALSE(answers.FindLearnt(name, learnt));
        EXPECT_EQ(answers.Find(name), std::optional<bool>(true));
        EXPECT_TRUE(answers.FindLearnt(name, learnt));
    }).join();
    // A changed answer replaces what was learnt, here and in every thread.
    answers.Remember(name, false);
    ASSERT_TRUE(answers.FindLearnt(name, answer));
    EXPECT_FALSE(answer);
    EXPECT_FALSE(answers.FindLearnt(copy, answer));
    answers.Clear();
    EXPECT_FALSE(answers.FindLearnt(name, answer));
}

TEST(TqvTextAnswersTest, WhatWasLearntEndsWhereTheBoundStartsAfresh) {
    TqvTextAnswers answers(2);
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (const QString& text : texts)
        answers.Remember(text, true);
    bool answer = false;
    EXPECT_FALSE(answers.FindLearnt(texts[0], answer));
    EXPECT_FALSE(answers.FindLearnt(texts[1], answer));
    EXPECT_TRUE(answers.FindLearnt(texts[2], answer));
}

// Answers by address: the two texts kept last are both found whatever their addresses
// (one place per address loses one of them about once in 64 keeps), a text with other
// characters than those kept is not found even when equal, and an answer counts only in
// its epoch.
TEST(TqvAnswersByTextTest, KeepsTheTwoLastTextsAndAnswersOnlyTheirCharacters) {
    TqvAnswersByText<int, 6> answers;
    constexpr std::uint64_t kEpoch = 1;
    constexpr unsigned kSeed = 62;
    std::vector<QString> texts;
    for (int i = 0; i < 2000; ++i)
        texts.push_back(QStringLiteral("name%1").arg(i));
    // Texts made one after another lie at addresses that seldom meet: kept in another
    // order, a pair of them often does.
    std::shuffle(texts.begin(), texts.end(), std::mt19937(kSeed));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        answers.Keep(texts[i], kEpoch, int(i));
        const int* last = answers.Find(texts[i], kEpoch);
        ASSERT_NE(last, nullptr) << i;
        EXPECT_EQ(*last, int(i));
        if (i > 0) {
            const int* before = answers.Find(texts[i - 1], kEpoch);
            ASSERT_NE(before, nullptr) << i;
            EXPECT_EQ(*before, int(i - 1));
        }
    }
    const QString copy = QString(texts.back().constData(), texts.back().size());
    EXPECT_EQ(answers.Find(copy, kEpoch), nullptr);
    EXPECT_EQ(answers.Find(texts.back(), kEpoch + 1), nullptr);
    answers.Keep(texts.back(), kEpoch + 1, -1);
    EXPECT_EQ(*answers.Find(texts.back(), kEpoch + 1), -1);
}
