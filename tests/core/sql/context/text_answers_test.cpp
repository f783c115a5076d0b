#include "core/sql/context/text_answers.h"

#include <gtest/gtest.h>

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
