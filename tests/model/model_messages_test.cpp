/*
 * Checks that each registered language supplies a text for the listed message keys, and that the
 * message lookup follows the language currently chosen in the global manager. The single test
 * looks up one text first, then registers the languages, creates the localizer, walks the
 * languages by index and undoes both steps in reverse order.
 */
#include "core/foundation/language_manager.h"
#include "core/foundation/language_sources.h"
#include "core/foundation/localizers.h"
#include "model/model_messages.h"
#include "model/select_messages.h"

#include <gtest/gtest.h>

namespace {

const TqvAstMessage kModelMessages[] = {
    kqvQBMainQuery,
    kqvQBRemoveBrackets,
    kqvMoveLeft,
    kqvMoveRight,
    kqvQBDialectDontSupportUnions,
    kqvQBDialectDontSupportUnionsInSubQueries,
    kqvQBDialectDontSupportUnionsBrackets,
    kqvQBDialectDontSupportUnionsBracketsInSubQuery,
    kqvQBCantSelectExpression,
    kqvQBBadFieldName,
};

} // namespace

TEST(ModelMessages, EveryBuiltInLanguageTranslatesTheModelTexts) {
    EXPECT_EQ(qvAstMessage(kqvQBMainQuery), "Main");
    RegisterBuiltinLanguages();
    CreateGlobalLocalizer();
    TqvQBLanguageManager* manager = GlobalLanguageManager();
    ASSERT_EQ(manager->LanguagesCount(), 17);
    for (int i = 0; i < manager->LanguagesCount(); ++i) {
        SCOPED_TRACE(manager->GetLanguage(i)->LanguageName().toStdString());
        manager->SetCurrentLanguageIndex(i);
        for (const TqvAstMessage& message : kModelMessages) {
            // Handed to the read as its default, so a key the language lacks comes back as this
            // marker and fails the next check.
            const QString missing = QStringLiteral("<missing>");
            const QString text = manager->GetLanguage(i)->ReadWideString(
                QStringLiteral("Quorvane"), QString::fromLatin1(message.Key), missing);
            EXPECT_NE(text, missing) << message.Key;
            EXPECT_EQ(qvAstMessage(message), text);
        }
    }
    // Pins one real text, so index 1 has to stay the German language.
    manager->SetCurrentLanguageIndex(1);
    EXPECT_EQ(qvAstMessage(kqvQBRemoveBrackets), "Klammern entfernen");
    FreeGlobalLocalizer();
    UnregisterBuiltinLanguages();
}
