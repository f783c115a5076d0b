/*
 * Checks how EqvSQLError puts its text together: the message it was given, then, if there is a
 * token text, a line break and a sentence naming that token, with line and column when a position
 * is known. The plain tests create no localizer and expect the built-in English sentences. The
 * fixture at the end sets up languages and a localizer, then switches to translated sentences,
 * good and broken. Expected texts are spelled out in full, so a change in wording, spacing or line
 * break shows up here.
 */
#include "core/sql/engine/sql_error.h"

#include "core/foundation/language_manager.h"
#include "core/foundation/localizers.h"

#include <gtest/gtest.h>

namespace {

// The offset is fixed at 40, so a test can tell it apart from line and column. TqvPos is filled as
// offset, column, line: Token("foo", 2, 7) holds {40, 7, 2}.
TqvToken Token(const char* text, int line, int col) {
    TqvToken token;
    token.kind = 3;
    token.val = QString::fromLatin1(text);
    token.pos = TqvPos{40, col, line};
    return token;
}

const QString kInvalid = QStringLiteral("Invalid SELECT statement.");

} // namespace

TEST(SQLErrorTest, TokenGivesTheAtSentenceAfterALineBreak) {
    const TqvToken foo = Token("foo", 2, 7);
    const EqvSQLError error(kInvalid, &foo, ekInvalidSelectStatement);
    EXPECT_EQ(
        error.Message(),
        QStringLiteral("Invalid SELECT statement.\r\n Unexpected token \"foo\" at line 2, pos 7"));
    // The base message stays available without the token sentence, which only Message() carries.
    EXPECT_EQ(error.ErrorMessage(), kInvalid);
    EXPECT_EQ(error.ErrorTokenValue(), QStringLiteral("foo"));
    EXPECT_EQ(error.ErrorPos().pos, 40);
    EXPECT_EQ(error.ErrorPos().line, 2);
    EXPECT_EQ(error.ErrorKind(), ekInvalidSelectStatement);
    // Leaving out the kind gives ekNotSelectStatement.
    EXPECT_EQ(EqvSQLError(kInvalid, &foo).ErrorKind(), ekNotSelectStatement);
}

TEST(SQLErrorTest, WithoutATokenTheMessageStandsAlone) {
    // The cast selects the constructor taking a token pointer rather than the one taking a token
    // text.
    const EqvSQLError error(kInvalid, static_cast<const TqvToken*>(nullptr));
    EXPECT_EQ(error.Message(), kInvalid);
    // A missing position is -1, because offset 0 is a real place at the start of the text.
    EXPECT_EQ(error.ErrorPos().pos, -1);
    EXPECT_EQ(error.ErrorPos().col, -1);
    EXPECT_TRUE(error.ErrorTokenValue().isEmpty());
}

TEST(SQLErrorTest, TokenTextWithAndWithoutPosition) {
    const EqvSQLError at(kInvalid, QStringLiteral("x"), TqvPos{3, 4, 5});
    EXPECT_EQ(at.Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"x\" at line 5, pos 4"));

    EqvSQLError error(kInvalid, QStringLiteral("EOF"));
    EXPECT_EQ(error.Message(), kInvalid + QStringLiteral("\r\n Unexpected token \"EOF\""));
    EXPECT_EQ(error.ErrorPos().pos, -1);
    // Setting a position rebuilds the message, moving from the sentence without a place to the one
    // with it.
    error.SetErrorPos(TqvPos{10, 3, 9});
    EXPECT_EQ(error.Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"EOF\" at line 9, pos 3"));
}

TEST(SQLErrorTest, TokenValueSetterRebuildsOnlyOnChange) {
    EqvSQLError error(kInvalid, QStringLiteral("a"), TqvPos{0, 1, 1});
    // SetMessage replaces the whole text, so "kept" reveals whether a later setter rebuilt it: the
    // same token text must leave it alone, a new one starts again from kInvalid.
    error.SetMessage(QStringLiteral("kept"));
    error.SetErrorTokenValue(QStringLiteral("a"));
    EXPECT_EQ(error.Message(), QStringLiteral("kept"));
    error.SetErrorTokenValue(QStringLiteral("b"));
    EXPECT_EQ(error.Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"b\" at line 1, pos 1"));
    // An empty token text drops the sentence even though a position is still set.
    error.SetErrorTokenValue(QString());
    EXPECT_EQ(error.Message(), kInvalid);
}

// Messages and token texts carry names and translations that may contain "%": they
// are never taken as a format.
TEST(SQLErrorTest, PercentInMessageOrTokenIsKeptAsWritten) {
    const QString message = QStringLiteral("Unknown object \"t%s%0:d%\".");
    const TqvToken token = Token("%d%%", 1, 2);
    EXPECT_EQ(EqvSQLError(message, &token).Message(),
              message + QStringLiteral("\r\n Unexpected token \"%d%%\" at line 1, pos 2"));
    EXPECT_EQ(EqvSQLError(message, QStringLiteral("%s")).Message(),
              message + QStringLiteral("\r\n Unexpected token \"%s\""));
    EXPECT_EQ(EqvSQLError(message, static_cast<const TqvToken*>(nullptr)).Message(), message);
}

TEST(SQLErrorTest, IsAnEqvException) {
    try {
        throw EqvSQLError(kInvalid, QStringLiteral("x"));
    } catch (const EqvException& e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EqvSQLError"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(kInvalid));
    }
}

namespace {

// The built-in languages and the pack's localizer, as the core start-up creates them.
class LocalizedSQLErrorTest : public ::testing::Test {
protected:
    // gtest runs this before each test of the fixture, and TearDown undoes the two steps in
    // reverse order.
    void SetUp() override {
        RegisterBuiltinLanguages();
        CreateGlobalLocalizer();
    }
    void TearDown() override {
        FreeGlobalLocalizer();
        UnregisterBuiltinLanguages();
    }
    static void UseLanguage(const QString& text) {
        TqvQBLanguageManager* manager = GlobalLanguageManager();
        // The index returned for the added language is made current at once, so errors built
        // afterwards read its sentences.
        manager->SetCurrentLanguageIndex(
            manager->AddLanguageFromString(QStringLiteral("Test"), text));
    }
};

} // namespace

TEST_F(LocalizedSQLErrorTest, ReadsTheSentencesOfTheCurrentLanguage) {
    const TqvToken foo = Token("foo", 2, 7);
    EXPECT_EQ(EqvSQLError(kInvalid, &foo).Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"foo\" at line 2, pos 7"));
    // The arguments are token, line and column, numbered from 0, so a translation may reorder
    // them: %1:d takes 2, %2:d takes 7 and %0:s takes foo. A doubled percent sign comes out as
    // one.
    UseLanguage(QStringLiteral("[Quorvane]\n"
                               "qvQBUnexpectedTokenAt= Zeile %1:d, Spalte %2:d: \"%0:s\"\n"
                               "qvQBUnexpectedToken= Token \"%s\" (100%%)\n"));
    EXPECT_EQ(EqvSQLError(kInvalid, &foo).Message(),
              kInvalid + QStringLiteral("\r\n Zeile 2, Spalte 7: \"foo\""));
    EXPECT_EQ(EqvSQLError(kInvalid, QStringLiteral("x")).Message(),
              kInvalid + QStringLiteral("\r\n Token \"x\" (100%)"));
}

// A translation whose placeholders do not fit falls back to the built-in sentence
// instead of losing the error.
TEST_F(LocalizedSQLErrorTest, BrokenTranslationFallsBackToTheBuiltInSentence) {
    // Index 5 lies beyond the three arguments, the lone percent sign ends no placeholder, and %d
    // is offered a text. Each constructor form below meets one of these sentences.
    UseLanguage(QStringLiteral("[Quorvane]\n"
                               "qvQBUnexpectedTokenAt= %5:d %s%\n"
                               "qvQBUnexpectedToken= %d\n"));
    const TqvToken foo = Token("foo", 2, 7);
    EXPECT_EQ(EqvSQLError(kInvalid, &foo).Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"foo\" at line 2, pos 7"));
    EXPECT_EQ(EqvSQLError(kInvalid, QStringLiteral("x")).Message(),
              kInvalid + QStringLiteral("\r\n Unexpected token \"x\""));
}
