#pragma once

#include "core/foundation/language_sources.h"

#include <QObject>

#include <memory>
#include <vector>

class TqvQBLocalizerBase;

// Owns the loaded languages, knows the current one and every live localizer. When the
// current language changes, every localizer localizes again, in creation order.
// One global instance exists between RegisterBuiltinLanguages and
// UnregisterBuiltinLanguages.
class TqvQBLanguageManager : public QObject {
    Q_OBJECT

public:
    explicit TqvQBLanguageManager(QObject* AOwner = nullptr);
    ~TqvQBLanguageManager() override;

    // Each creates the source completely, then appends it and returns its index; a
    // source that fails to load raises and leaves the manager unchanged. With
    // ADefault the new source becomes DefaultLanguage. The current language stays.
    int AddLanguageFromFile(const QString& ALanguageName, const QString& AFileName,
                            bool ADefault = false);
    int AddLanguageFromResource(const QString& ALanguageName, const QString& AResName,
                                const QString& AResType, bool ADefault = false);
    int AddLanguageFromString(const QString& ALanguageName, const QString& AText,
                              bool ADefault = false);
    int AddLanguageEventBased(const QString& ALanguageName,
                              const TqvReadStringEvent& AReadStringHandler,
                              const TqvReadWideStringEvent& AReadWideStringHandler,
                              const TqvReadStringsEvent& AReadStringsHandler,
                              bool ADefault = false);

    // Deleting the current language first switches to none (which re-localizes).
    // Deleting a language before the current one renumbers the current index, so it
    // keeps naming the same language.
    void DeleteLanguage(int AIndex);

    TqvQBLanguageSourceBase* GetLanguage(int AIndex) const;
    int LanguagesCount() const { return int(fLanguages.size()); }

    TqvQBLanguageSourceBase* DefaultLanguage() const { return fDefaultLanguage; }
    TqvQBLanguageSourceBase* CurrentLanguage() const { return fCurrentLanguage; }
    // ALanguage must be null or one of this manager's languages.
    void SetCurrentLanguage(TqvQBLanguageSourceBase* ALanguage);
    int CurrentLanguageIndex() const { return fCurrentLanguageIndex; }
    // -1 selects no language. An index out of range raises EqvListError and changes
    // nothing. A localizer's error propagates; the new language then stays current
    // and later localizers are not called.
    void SetCurrentLanguageIndex(int AIndex);

    // Called by the localizers' constructor and destructor.
    void AddLocalizer(TqvQBLocalizerBase* ALocalizer);
    void RemoveLocalizer(TqvQBLocalizerBase* ALocalizer);

private:
    int AddLanguage(std::unique_ptr<TqvQBLanguageSourceBase> ALanguage, bool ADefault);
    int IndexOfLanguage(const TqvQBLanguageSourceBase* ALanguage) const;
    void CheckIndex(int AIndex) const;
    void LocalizeAll();

    std::vector<std::unique_ptr<TqvQBLanguageSourceBase>> fLanguages;
    TqvQBLanguageSourceBase* fDefaultLanguage = nullptr;
    TqvQBLanguageSourceBase* fCurrentLanguage = nullptr;
    std::vector<TqvQBLocalizerBase*> fLocalizers;
    int fCurrentLanguageIndex = -1;
};

// The global manager; an assertion failure when it does not exist.
TqvQBLanguageManager* GlobalLanguageManager();

// Creates the global manager with the seventeen built-in languages (resources of type
// "LANGUAGE"), none of them current. Called once at start-up, before any localizer is
// created. If a language fails to load, no manager is created and the error propagates.
void RegisterBuiltinLanguages();
// Frees the global manager and its languages; called at shutdown after every localizer
// is gone. Nothing happens when there is no manager.
void UnregisterBuiltinLanguages();
