/*
 * Finds a language by its name in the global manager, makes its index the program-wide selection,
 * and clears that selection when the scope object is destroyed.
 */
#pragma once

// A built-in language made current for one scope; no language is current afterwards.

#include "core/foundation/language_manager.h"
#include "core/foundation/language_sources.h"
#include "core/foundation/localizers.h"

#include <gtest/gtest.h>

#include <QString>

class TLanguageScope {
public:
    explicit TLanguageScope(const QString& AName) {
        TqvQBLanguageManager* manager = GlobalLanguageManager();
        for (int i = 0; i < manager->LanguagesCount(); ++i)
            if (manager->GetLanguage(i)->LanguageName() == AName)
                manager->SetCurrentLanguageIndex(i);
        EXPECT_TRUE(manager->CurrentLanguage() != nullptr) << AName.toStdString();
    }
    // Sets -1, not the index found on entry, so an inner scope that ends leaves an outer one
    // without its language.
    ~TLanguageScope() { GlobalLanguageManager()->SetCurrentLanguageIndex(-1); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;
};
