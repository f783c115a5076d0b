#pragma once

#include "core/foundation/language_manager.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class QMetaProperty;

// Reads texts by name from one section of the current language, falling back to the
// default the caller passes (normally the compiled-in English text); with no current
// language every read returns that default. Every localizer registers with the global
// language manager, which must exist when the localizer is created, and localizes
// again whenever the current language changes.
class TqvQBLocalizerBase : public QObject, public TqvPersistent {
    Q_OBJECT

public:
    explicit TqvQBLocalizerBase(QObject* AOwner = nullptr);
    ~TqvQBLocalizerBase() override;

    TqvQBLanguageManager* LanguageManager() const { return fManager; }
    QString SectionName() const { return GetSectionName(); }
    bool DefaultsStored() const { return fDefaultsStored; }

    // Called at the end of every localization.
    const TNotifyEvent& OnLocalize() const { return fOnLocalize; }
    void SetOnLocalize(const TNotifyEvent& AValue) { fOnLocalize = AValue; }

    // Kept for a design-time tool; not used at run time.
    QObject* LocalizerDesigner() const { return fLocalizerDesigner; }
    void SetLocalizerDesigner(QObject* AValue) { fLocalizerDesigner = AValue; }

    // Wide texts from the current language (or ALanguage), in this localizer's section
    // (or ASectionName). Names and sections must not be empty.
    QString ReadWideString(const QString& AName, const QString& ADefault) const;
    QString ReadWideString(const QString& ASectionName, const QString& AName,
                           const QString& ADefault) const;
    QString ReadWideStringFromLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                                       const QString& ADefault) const;
    QString ReadWideStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                       const QString& ASectionName, const QString& AName,
                                       const QString& ADefault) const;

    // 8-bit texts, in the language's code page.
    QByteArray ReadString(const QString& AName, const QByteArray& ADefault) const;
    QByteArray ReadString(const QString& ASectionName, const QString& AName,
                          const QByteArray& ADefault) const;
    QByteArray ReadStringFromLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                                      const QByteArray& ADefault) const;
    QByteArray ReadStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                      const QString& ASectionName, const QString& AName,
                                      const QByteArray& ADefault) const;

    // String lists: AStrings (which must not be null) receives the translation, or a
    // copy of ADefStrings with no language (empty when ADefStrings is null).
    void ReadStrings(const QString& AName, QStringList* AStrings,
                     const QStringList* ADefStrings) const;
    void ReadStrings(const QString& ASectionName, const QString& AName, QStringList* AStrings,
                     const QStringList* ADefStrings) const;
    void ReadStringsFromLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                                 QStringList* AStrings, const QStringList* ADefStrings) const;
    void ReadStringsFromLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& ASectionName,
                                 const QString& AName, QStringList* AStrings,
                                 const QStringList* ADefStrings) const;

    // Writing and clearing in this localizer's section of the current language (or
    // ALanguage), which must not be null.
    void WriteWideString(const QString& AName, const QString& AValue);
    void WriteWideStringToLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                                   const QString& AValue);
    void WriteString(const QString& AName, const QByteArray& AValue);
    void WriteStringToLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                               const QByteArray& AValue);
    void WriteStrings(const QString& AName, const QStringList& AStrings);
    void WriteStringsToLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName,
                                const QStringList& AStrings);
    void ClearString(const QString& AName);
    void ClearStringInLanguage(TqvQBLanguageSourceBase* ALanguage, const QString& AName);

    // Handlers called, in registration order, on every localization. The same handler
    // may be registered more than once; unregistering removes its last registration.
    void RegisterLocalizeNotification(const TNotifyEvent& AHandler);
    void UnregisterLocalizeNotification(const TNotifyEvent& AHandler);

    // Captures the defaults (StoreDefaults) and marks them stored.
    void SaveDefaults();
    // Localizes (DoLocalize), then calls the notifications and OnLocalize. A localizer
    // that needs stored defaults does nothing before they are stored.
    void Localize();
    // To be called by the host once the owner is completely built: SaveDefaults, then
    // Localize.
    void Loaded();

protected:
    // The manager's current language; null when there is none or the manager is gone.
    TqvQBLanguageSourceBase* CurrentLanguage() const;

    virtual QString GetSectionName() const = 0;
    virtual bool NeedsStoredDefaults() const { return false; }
    virtual void StoreDefaults() {}
    virtual void DoLocalize() {}

    // Defaults of localized properties, keyed by property path (case-insensitively).
    void StoreAnsiStringDefault(const QString& APath, const QByteArray& AValue);
    QByteArray AnsiStringDefault(const QString& APath) const;
    void StoreWideStringDefault(const QString& APath, const QString& AValue);
    QString WideStringDefault(const QString& APath) const;
    void StoreStringsDefault(const QString& APath, const QStringList& AValue);
    // Null when none was stored.
    const QStringList* StringsDefault(const QString& APath) const;

private:
    friend class TqvQBLanguageManager;
    TqvQBLanguageSourceBase* WritableLanguage(TqvQBLanguageSourceBase* ALanguage) const;

    TqvQBLanguageManager* fManager = nullptr;
    QStringList fAnsiStringDefNames;
    QList<QByteArray> fAnsiStringDefValues;
    QStringList fWideStringDefNames;
    QStringList fWideStringDefValues;
    QHash<QString, QStringList> fStringsDefValues;
    TNotifyEvent fOnLocalize;
    std::vector<TNotifyEvent> fOnLocalizeList;
    QObject* fLocalizerDesigner = nullptr;
    bool fDefaultsStored = false;
};

// A localizer of a fixed section, whose callers pass the defaults. The pack reads its
// messages through the global one, of section "Quorvane".
class TqvQBLocalizerStandalone : public TqvQBLocalizerBase {
    Q_OBJECT
    Q_PROPERTY(QString SectionName READ SectionName WRITE SetSectionName)

public:
    explicit TqvQBLocalizerStandalone(QObject* AOwner = nullptr);

    void SetSectionName(const QString& AValue) { fSectionName = AValue; }

protected:
    QString GetSectionName() const override { return fSectionName; }

private:
    QString fSectionName;
};

// Translates the listed properties of a form: any QObject whose children, reached by
// objectName, and Q_PROPERTYs form property paths such as "pButtons.bOk.text" (a
// property of the form itself is just its name). QString properties are read as wide
// texts, QByteArray ones as 8-bit texts and QStringList ones as string lists, from the
// section named after the form's class. The values the form had when Loaded was called
// are the defaults, so with no current language the form shows them again.
// Every object walked that has a "layoutDirection" property gets the language's
// reading order. Qt fonts carry no charset, so the language's charset is not applied.
class TqvQBLocalizerForm : public TqvQBLocalizerBase {
    Q_OBJECT
    Q_PROPERTY(QStringList Properties READ Properties WRITE SetProperties)

public:
    // AOwner is the form and must not be null.
    explicit TqvQBLocalizerForm(QObject* AOwner);

    QObject* Form() const { return fForm; }
    // Property paths to translate, compared case-insensitively.
    const QStringList& Properties() const { return fProperties; }
    void SetProperties(const QStringList& AValue) { fProperties = AValue; }

    // Copies Properties from another form localizer; any other source is refused.
    void Assign(const TqvPersistent* Source) override;

protected:
    QString GetSectionName() const override;
    bool NeedsStoredDefaults() const override { return true; }
    void StoreDefaults() override;
    void DoLocalize() override;

private:
    using TqvObjectFilter = std::function<bool(QObject* AObject)>;
    using TqvPropertyCallback =
        std::function<bool(QObject* AObject, const QMetaProperty& AProperty, const QString& APath)>;

    void LocalizeFormProperties(const TqvObjectFilter& AFilter,
                                const TqvPropertyCallback& ACallback);
    // Walks AObject once (AVisited) when AFilter accepts it: its properties, the
    // unparented objects its object properties hold, then its children by name.
    void WalkLocalizableProperties(QObject* AObject, const QString& APath,
                                   const TqvObjectFilter& AFilter,
                                   const TqvPropertyCallback& ACallback, QSet<QObject*>& AVisited);
    bool IsListed(const QString& APath) const;
    bool StoreDefaultProperty(QObject* AObject, const QMetaProperty& AProperty,
                              const QString& APath);
    bool LocalizeProperty(QObject* AObject, const QMetaProperty& AProperty, const QString& APath);
    bool ApplyLanguageToControl(QObject* AObject) const;

    QObject* fForm;
    QStringList fProperties;
};

// The pack's global standalone localizer (section "Quorvane"), or null before
// CreateGlobalLocalizer and after FreeGlobalLocalizer. The core start-up calls
// RegisterBuiltinLanguages, then CreateGlobalLocalizer; shutdown calls
// FreeGlobalLocalizer, then UnregisterBuiltinLanguages.
TqvQBLocalizerStandalone* GlobalLocalizer();
// Creates the global localizer; the global language manager must exist and the
// localizer must not.
void CreateGlobalLocalizer();
// Frees the global localizer; nothing happens when there is none.
void FreeGlobalLocalizer();
