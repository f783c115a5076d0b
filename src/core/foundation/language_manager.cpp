/*
 * Keeps a list of language sources, tracks which one is current, and makes the registered
 * localizers run again when that changes. The current language is held both as an index and as a
 * pointer, and the two must change together. Sources are owned here, while localizers are only
 * referenced and must register and unregister themselves. A single global instance is filled with
 * the built-in languages and has to exist before GlobalLanguageManager is called.
 */
#include "core/foundation/language_manager.h"

#include "core/foundation/localizers.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QPointer>

#include <algorithm>

namespace {

std::unique_ptr<TqvQBLanguageManager> gLanguageManager;

struct TqvBuiltinLanguage {
    const char* LanguageName;
    const char* ResourceName;
};

// The order of the entries fixes the indexes in the global manager: English is 0, German is 1.
// Both strings are read as Latin-1.
constexpr TqvBuiltinLanguage kBuiltinLanguages[] = {
    {"English", "ENGLISH.LNG"},
    {"German", "GERMAN.LNG"},
    {"Spanish", "SPANISH.LNG"},
    {"Italian", "ITALIAN.LNG"},
    {"Chinese", "CHINESE.LNG"},
    {"Czech", "CZECH.LNG"},
    {"Portuguese(Brazil)", "PORTUGUESE_BRAZIL.LNG"},
    {"Turkish", "TURKISH.LNG"},
    {"Japanese", "JAPANESE.LNG"},
    {"Russian", "RUSSIAN.LNG"},
    {"Swedish", "SWEDISH.LNG"},
    {"French", "FRENCH.LNG"},
    {"Bulgarian", "BULGARIAN.LNG"},
    {"Greek", "GREEK.LNG"},
    {"Farsi", "FARSI.LNG"},
    {"Polish", "POLISH.LNG"},
    {"Dutch", "DUTCH.LNG"},
};

} // namespace

TqvQBLanguageManager::TqvQBLanguageManager(QObject* AOwner)
    : QObject(AOwner) {}

TqvQBLanguageManager::~TqvQBLanguageManager() {
    // Localizers that outlive the manager must not reach it any more.
    for (TqvQBLocalizerBase* localizer : fLocalizers)
        localizer->fManager = nullptr;
}

// The source arrives fully built, so one that raised while loading never gets this far. Appending
// leaves existing indexes valid.
int TqvQBLanguageManager::AddLanguage(std::unique_ptr<TqvQBLanguageSourceBase> ALanguage,
                                      bool ADefault) {
    fLanguages.push_back(std::move(ALanguage));
    // The pointer refers to the source itself, not to its slot in the vector, so it stays valid
    // when the vector grows.
    if (ADefault)
        fDefaultLanguage = fLanguages.back().get();
    return LanguagesCount() - 1;
}

int TqvQBLanguageManager::AddLanguageFromFile(const QString& ALanguageName,
                                              const QString& AFileName, bool ADefault) {
    return AddLanguage(std::make_unique<TqvQBLanguageSourceFile>(ALanguageName, AFileName),
                       ADefault);
}

int TqvQBLanguageManager::AddLanguageFromResource(const QString& ALanguageName,
                                                  const QString& AResName, const QString& AResType,
                                                  bool ADefault) {
    return AddLanguage(
        std::make_unique<TqvQBLanguageSourceResource>(ALanguageName, AResName, AResType), ADefault);
}

int TqvQBLanguageManager::AddLanguageFromString(const QString& ALanguageName, const QString& AText,
                                                bool ADefault) {
    return AddLanguage(std::make_unique<TqvQBLanguageSourceString>(ALanguageName, AText), ADefault);
}

int TqvQBLanguageManager::AddLanguageEventBased(
    const QString& ALanguageName, const TqvReadStringEvent& AReadStringHandler,
    const TqvReadWideStringEvent& AReadWideStringHandler,
    const TqvReadStringsEvent& AReadStringsHandler, bool ADefault) {
    return AddLanguage(
        std::make_unique<TqvQBLanguageSourceEvents>(ALanguageName, AReadStringHandler,
                                                    AReadWideStringHandler, AReadStringsHandler),
        ADefault);
}

void TqvQBLanguageManager::DeleteLanguage(int AIndex) {
    CheckIndex(AIndex);
    // The switch to no language happens while the source still exists, so localizers never run
    // against a deleted one.
    if (AIndex == fCurrentLanguageIndex)
        SetCurrentLanguageIndex(-1);
    if (fDefaultLanguage == fLanguages[size_t(AIndex)].get())
        fDefaultLanguage = nullptr;
    fLanguages.erase(fLanguages.begin() + AIndex);
    // Only the number moves; fCurrentLanguage already points to the right source. With index 3
    // current, deleting language 1 makes the current index 2. It is changed directly because going
    // through SetCurrentLanguageIndex would localize everything again for the same language.
    if (AIndex < fCurrentLanguageIndex)
        --fCurrentLanguageIndex;
}

TqvQBLanguageSourceBase* TqvQBLanguageManager::GetLanguage(int AIndex) const {
    CheckIndex(AIndex);
    return fLanguages[size_t(AIndex)].get();
}

// Compares addresses, so two sources with the same name remain distinct.
int TqvQBLanguageManager::IndexOfLanguage(const TqvQBLanguageSourceBase* ALanguage) const {
    const auto it = std::find_if(fLanguages.begin(), fLanguages.end(),
                                 [&](const auto& language) { return language.get() == ALanguage; });
    return it == fLanguages.end() ? -1 : int(it - fLanguages.begin());
}

void TqvQBLanguageManager::SetCurrentLanguage(TqvQBLanguageSourceBase* ALanguage) {
    const int index = ALanguage ? IndexOfLanguage(ALanguage) : -1;
    QV_ASSERT_MSG(!ALanguage || index >= 0, "The language does not belong to the manager");
    if (ALanguage != fCurrentLanguage)
        SetCurrentLanguageIndex(index);
}

void TqvQBLanguageManager::SetCurrentLanguageIndex(int AIndex) {
    if (AIndex == fCurrentLanguageIndex)
        return;
    // -1 is a valid choice here but not for CheckIndex, so it bypasses the check. The check comes
    // before either field is changed.
    if (AIndex != -1)
        CheckIndex(AIndex);
    // Index and pointer are both set before the localizers run, so a localizer that asks for the
    // current language gets the new one.
    fCurrentLanguageIndex = AIndex;
    fCurrentLanguage = AIndex < 0 ? nullptr : fLanguages[size_t(AIndex)].get();
    LocalizeAll();
}

// Works on a copy of the list, because localizers may register or unregister during the round and
// so change fLocalizers. One that registers during the round is not called by it.
void TqvQBLanguageManager::LocalizeAll() {
    // A localizer may free others while it localizes; those are skipped.
    std::vector<QPointer<TqvQBLocalizerBase>> localizers(fLocalizers.begin(), fLocalizers.end());
    for (const auto& localizer : localizers)
        if (localizer)
            localizer->Localize();
}

void TqvQBLanguageManager::AddLocalizer(TqvQBLocalizerBase* ALocalizer) {
    QV_ASSERT_MSG(std::find(fLocalizers.begin(), fLocalizers.end(), ALocalizer) ==
                      fLocalizers.end(),
                  "The localizer is already registered");
    // Appending keeps the list in registration order, which is the order LocalizeAll follows.
    fLocalizers.push_back(ALocalizer);
}

void TqvQBLanguageManager::RemoveLocalizer(TqvQBLocalizerBase* ALocalizer) {
    const auto it = std::find(fLocalizers.begin(), fLocalizers.end(), ALocalizer);
    QV_ASSERT_MSG(it != fLocalizers.end(), "The localizer is not registered");
    fLocalizers.erase(it);
}

void TqvQBLanguageManager::CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= LanguagesCount())
        throw EqvListError(qvFormat("List index out of bounds (%d)", {AIndex}));
}

TqvQBLanguageManager* GlobalLanguageManager() {
    QV_ASSERT_MSG(gLanguageManager != nullptr, "The language manager has not been created");
    return gLanguageManager.get();
}

void RegisterBuiltinLanguages() {
    QV_ASSERT_MSG(gLanguageManager == nullptr, "The language manager already exists");
    // The manager is filled as a local object and published only when all languages are in. If one
    // of them raises, unwinding frees the partial manager and the global pointer stays null.
    auto manager = std::make_unique<TqvQBLanguageManager>();
    for (const TqvBuiltinLanguage& language : kBuiltinLanguages)
        manager->AddLanguageFromResource(QString::fromLatin1(language.LanguageName),
                                         QString::fromLatin1(language.ResourceName),
                                         QStringLiteral("LANGUAGE"));
    gLanguageManager = std::move(manager);
}

void UnregisterBuiltinLanguages() {
    gLanguageManager.reset();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_language_manager.cpp"
