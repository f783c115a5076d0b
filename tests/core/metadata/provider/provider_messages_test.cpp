/*
 * Checks the provider's error texts in each built-in language and the English fallback. The
 * current language is global state, so the first test starts the core, steps through the
 * languages, returns to the default and shuts the core down again.
 */
#include "fake_database.h"

#include "core/foundation/language_manager.h"
#include "core/foundation/language_sources.h"
#include "core/metadata/metadata_provider_messages.h"
#include "core/sql/core_startup.h"

#include <gtest/gtest.h>

TEST(ProviderMessagesTest, EveryBuiltinLanguageTranslatesTheProviderMessages) {
    const QString english =
        QStringLiteral("Connection object is not specified (property Connection is not assigned)");
    qvCoreStartup();
    TqvQBLanguageManager* languages = GlobalLanguageManager();
    ASSERT_EQ(languages->LanguagesCount(), 17);
    for (int i = 0; i < languages->LanguagesCount(); ++i) {
        languages->SetCurrentLanguageIndex(i);
        const QString name = languages->GetLanguage(i)->LanguageName();
        SCOPED_TRACE(name.toStdString());
        const QString connection = qvNoConnectionObjectMessage();
        EXPECT_TRUE(connection.contains(QStringLiteral("Connection"))) << connection.toStdString();
        // Both comparisons must agree: the text equals the English one exactly when the language
        // is English, so a message left untranslated fails here.
        EXPECT_EQ(connection == english, name == QStringLiteral("English"));
        EXPECT_EQ(qvNoMetadataProviderMessage() ==
                      QStringLiteral("Metadata provider is not specified"),
                  name == QStringLiteral("English"));
        const QStringList lines =
            qvErrorExecQueryMessage(qvErrorExecQueryFormat(true), QStringLiteral("E1"),
                                    QStringLiteral("SQL1"))
                .split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);
        // The first line is translated and therefore left out of the comparison.
        EXPECT_EQ(lines.mid(1), QStringList({"E1", "SQL:", "SQL1"}));
    }
    // Index -1 selects the built-in default, whose lines are joined by a bare \r, unlike the \r\n
    // of the listed languages.
    languages->SetCurrentLanguageIndex(-1);
    EXPECT_EQ(qvErrorExecQueryMessage(qvErrorExecQueryFormat(true), QStringLiteral("E1"),
                                      QStringLiteral("SQL1")),
              "Error executing query:\rE1\rSQL:\rSQL1");
    EXPECT_EQ(qvNoConnectionObjectMessage(), english);
    qvCoreShutdown();
}

TEST(ProviderMessagesTest, ATranslationThatDoesNotFitFallsBackToEnglish) {
    // The placeholders ask for numbers but receive strings, so formatting fails and the default
    // English text is used instead.
    EXPECT_EQ(qvErrorExecQueryMessage(QStringLiteral("%0:d %1:d"), QStringLiteral("E1"),
                                      QStringLiteral("SQL1")),
              "Error executing query:\rE1\rSQL:\rSQL1");
}
