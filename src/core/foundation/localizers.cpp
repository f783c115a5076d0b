/*
 * Moves texts between the languages of the global manager and the objects that show them. The base
 * class resolves the current language and a section name for each read or write, and keeps the
 * untranslated texts by property path as defaults for later reads. The form localizer walks the
 * object tree of its form with callbacks, once to collect the defaults of the listed properties
 * and again at each localization to write the translations. Defaults must therefore be stored
 * before the first localization. A single standalone localizer, created and freed explicitly,
 * serves texts that belong to no form.
 */
#include "core/foundation/localizers.h"

#include "platform/runtime/exceptions.h"

#include <QMetaProperty>

#include <memory>

namespace {

// Owns the global localizer. Null before CreateGlobalLocalizer and after FreeGlobalLocalizer.
std::unique_ptr<TqvQBLocalizerStandalone> gLocalizer;

const QString kStandaloneSection = QStringLiteral("Quorvane");

// Upper-casing makes lookups of defaults ignore case, in step with the case-insensitive comparison
// in IsListed.
QString DefaultKey(const QString& APath) {
    return APath.toUpper();
}

// ANames and AValues run in parallel: the value of the name at index i is at index i, so both must
// grow together. Storing a path again replaces its value: "Caption" and then "CAPTION" leave one
// entry, holding the second value.
template <typename T>
void StoreDefault(QStringList& ANames, QList<T>& AValues, const QString& APath, const T& AValue) {
    const QString key = DefaultKey(APath);
    const qsizetype index = ANames.indexOf(key);
    if (index >= 0) {
        AValues[index] = AValue;
        return;
    }
    ANames.append(key);
    AValues.append(AValue);
}

// A path that was never stored gives an empty value, which the caller can't tell from a stored
// empty text.
template <typename T>
T FindDefault(const QStringList& ANames, const QList<T>& AValues, const QString& APath) {
    const qsizetype index = ANames.indexOf(DefaultKey(APath));
    return index < 0 ? T() : AValues.at(index);
}

bool IsObjectProperty(const QMetaProperty& AProperty) {
    return AProperty.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

QObject* ObjectValue(QObject* AObject, const QMetaProperty& AProperty) {
    return AProperty.read(AObject).value<QObject*>();
}

// Called while the base constructor's argument is evaluated, so a missing form is caught before
// the localizer is registered with the manager.
QObject* CheckedForm(QObject* AOwner) {
    QV_ASSERT_MSG(AOwner != nullptr, "A form localizer needs its form as owner");
    return AOwner;
}

// The walk uses this to pass over localizers, which may sit among the form's children but are not
// part of its texts.
bool IsLocalizer(const QObject* AObject) {
    return qobject_cast<const TqvQBLocalizerBase*>(AObject) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TqvQBLocalizerBase

TqvQBLocalizerBase::TqvQBLocalizerBase(QObject* AOwner)
    : QObject(AOwner)
    , fManager(GlobalLanguageManager()) {
    // The manager must already exist, as it is used at once. The derived part of the object isn't
    // constructed yet, so a virtual call on the localizer from within AddLocalizer would not reach
    // a derived override.
    fManager->AddLocalizer(this);
}

TqvQBLocalizerBase::~TqvQBLocalizerBase() {
    if (fManager)
        fManager->RemoveLocalizer(this);
}

// The shorter overloads only fill in the current language and GetSectionName(). They all end in
// the overload that takes language, section, name and default, which holds the checks and the
// fallback.
QString TqvQBLocalizerBase::ReadWideString(const QString& AName, const QString& ADefault) const {
    return ReadWideStringFromLanguage(CurrentLanguage(), AName, ADefault);
}

QString TqvQBLocalizerBase::ReadWideString(const QString& ASectionName, const QString& AName,
                                           const QString& ADefault) const {
    return ReadWideStringFromLanguage(CurrentLanguage(), ASectionName, AName, ADefault);
}

QString TqvQBLocalizerBase::ReadWideStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                       const QString& AName,
                                                       const QString& ADefault) const {
    return ReadWideStringFromLanguage(ALanguage, GetSectionName(), AName, ADefault);
}

// Without a language the default comes back unchanged, so reads work before any language is
// chosen. The names are checked even then.
QString TqvQBLocalizerBase::ReadWideStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                       const QString& ASectionName,
                                                       const QString& AName,
                                                       const QString& ADefault) const {
    QV_ASSERT_MSG(!ASectionName.isEmpty(), "Localizer section name must not be empty");
    QV_ASSERT_MSG(!AName.isEmpty(), "Localizer text name must not be empty");
    return ALanguage ? ALanguage->ReadWideString(ASectionName, AName, ADefault) : ADefault;
}

QByteArray TqvQBLocalizerBase::ReadString(const QString& AName, const QByteArray& ADefault) const {
    return ReadStringFromLanguage(CurrentLanguage(), AName, ADefault);
}

QByteArray TqvQBLocalizerBase::ReadString(const QString& ASectionName, const QString& AName,
                                          const QByteArray& ADefault) const {
    return ReadStringFromLanguage(CurrentLanguage(), ASectionName, AName, ADefault);
}

QByteArray TqvQBLocalizerBase::ReadStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                      const QString& AName,
                                                      const QByteArray& ADefault) const {
    return ReadStringFromLanguage(ALanguage, GetSectionName(), AName, ADefault);
}

// The 8-bit counterpart of ReadWideStringFromLanguage: the default is passed on as bytes, in the
// language's code page.
QByteArray TqvQBLocalizerBase::ReadStringFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                      const QString& ASectionName,
                                                      const QString& AName,
                                                      const QByteArray& ADefault) const {
    QV_ASSERT_MSG(!ASectionName.isEmpty(), "Localizer section name must not be empty");
    QV_ASSERT_MSG(!AName.isEmpty(), "Localizer text name must not be empty");
    return ALanguage ? ALanguage->ReadAnsiString(ASectionName, AName, ADefault) : ADefault;
}

void TqvQBLocalizerBase::ReadStrings(const QString& AName, QStringList* AStrings,
                                     const QStringList* ADefStrings) const {
    ReadStringsFromLanguage(CurrentLanguage(), AName, AStrings, ADefStrings);
}

void TqvQBLocalizerBase::ReadStrings(const QString& ASectionName, const QString& AName,
                                     QStringList* AStrings, const QStringList* ADefStrings) const {
    ReadStringsFromLanguage(CurrentLanguage(), ASectionName, AName, AStrings, ADefStrings);
}

void TqvQBLocalizerBase::ReadStringsFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                 const QString& AName, QStringList* AStrings,
                                                 const QStringList* ADefStrings) const {
    ReadStringsFromLanguage(ALanguage, GetSectionName(), AName, AStrings, ADefStrings);
}

// Without a language the target list is replaced by the defaults, or emptied when ADefStrings is
// null. Its former items are not kept in that case.
void TqvQBLocalizerBase::ReadStringsFromLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                 const QString& ASectionName, const QString& AName,
                                                 QStringList* AStrings,
                                                 const QStringList* ADefStrings) const {
    QV_ASSERT_MSG(!AName.isEmpty(), "Localizer list name must not be empty");
    QV_ASSERT_MSG(AStrings != nullptr, "No target list to read the strings into");
    if (ALanguage)
        ALanguage->ReadStrings(ASectionName, AName, AStrings, ADefStrings);
    else
        *AStrings = ADefStrings ? *ADefStrings : QStringList();
}

// Null when there is no manager or the manager has no current language. Reads then fall back to
// their defaults, while writes fail the check in WritableLanguage.
TqvQBLanguageSourceBase* TqvQBLocalizerBase::CurrentLanguage() const {
    return fManager ? fManager->CurrentLanguage() : nullptr;
}

// Each write and clear passes its language through here. Unlike a read, a write has no fallback,
// so a null language is an error and not a text silently dropped.
TqvQBLanguageSourceBase*
TqvQBLocalizerBase::WritableLanguage(TqvQBLanguageSourceBase* ALanguage) const {
    QV_ASSERT_MSG(ALanguage != nullptr, "No language to write to");
    return ALanguage;
}

void TqvQBLocalizerBase::WriteWideString(const QString& AName, const QString& AValue) {
    WriteWideStringToLanguage(CurrentLanguage(), AName, AValue);
}

void TqvQBLocalizerBase::WriteWideStringToLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                   const QString& AName, const QString& AValue) {
    WritableLanguage(ALanguage)->WriteWideString(GetSectionName(), AName, AValue);
}

void TqvQBLocalizerBase::WriteString(const QString& AName, const QByteArray& AValue) {
    WriteStringToLanguage(CurrentLanguage(), AName, AValue);
}

void TqvQBLocalizerBase::WriteStringToLanguage(TqvQBLanguageSourceBase* ALanguage,
                                               const QString& AName, const QByteArray& AValue) {
    WritableLanguage(ALanguage)->WriteAnsiString(GetSectionName(), AName, AValue);
}

void TqvQBLocalizerBase::WriteStrings(const QString& AName, const QStringList& AStrings) {
    WriteStringsToLanguage(CurrentLanguage(), AName, AStrings);
}

void TqvQBLocalizerBase::WriteStringsToLanguage(TqvQBLanguageSourceBase* ALanguage,
                                                const QString& AName, const QStringList& AStrings) {
    WritableLanguage(ALanguage)->WriteStrings(GetSectionName(), AName, AStrings);
}

void TqvQBLocalizerBase::ClearString(const QString& AName) {
    ClearStringInLanguage(CurrentLanguage(), AName);
}

void TqvQBLocalizerBase::ClearStringInLanguage(TqvQBLanguageSourceBase* ALanguage,
                                               const QString& AName) {
    WritableLanguage(ALanguage)->ClearAnsiString(GetSectionName(), AName);
}

// Duplicates are kept: a handler registered twice is called twice and must be unregistered twice.
void TqvQBLocalizerBase::RegisterLocalizeNotification(const TNotifyEvent& AHandler) {
    fOnLocalizeList.push_back(AHandler);
}

// Searches from the end and removes only the latest registration equal to AHandler. An unknown
// handler changes nothing.
void TqvQBLocalizerBase::UnregisterLocalizeNotification(const TNotifyEvent& AHandler) {
    for (auto it = fOnLocalizeList.rbegin(); it != fOnLocalizeList.rend(); ++it)
        if (*it == AHandler) {
            // The base() of a reverse iterator points one element past the one it refers to, hence
            // the step. With handlers A, B, A and A to remove, it refers to index 2 and it.base()
            // is the end, while std::next(it).base() is index 2 itself. The loop must stop here
            // because erase invalidates its iterators.
            fOnLocalizeList.erase(std::next(it).base());
            return;
        }
}

// The flag is set last, so it stays false if StoreDefaults throws.
void TqvQBLocalizerBase::SaveDefaults() {
    StoreDefaults();
    fDefaultsStored = true;
}

void TqvQBLocalizerBase::Localize() {
    // Localizing without stored defaults would use empty ones, and each text that has no
    // translation would be blanked.
    if (NeedsStoredDefaults() && !fDefaultsStored)
        return;
    // The texts are applied before the handlers run, so handlers see the localized state.
    DoLocalize();
    // Handlers may register or unregister while they run: call those registered now.
    const std::vector<TNotifyEvent> notifications = fOnLocalizeList;
    // As the loop runs over a copy, a handler that is unregistered by an earlier one is still
    // called in this round, and a newly registered one waits for the next.
    for (const TNotifyEvent& notification : notifications)
        notification(this);
    if (fOnLocalize)
        fOnLocalize(this);
}

// The order matters: Localize overwrites the properties from which SaveDefaults takes the original
// texts.
void TqvQBLocalizerBase::Loaded() {
    SaveDefaults();
    Localize();
}

void TqvQBLocalizerBase::StoreAnsiStringDefault(const QString& APath, const QByteArray& AValue) {
    StoreDefault(fAnsiStringDefNames, fAnsiStringDefValues, APath, AValue);
}

QByteArray TqvQBLocalizerBase::AnsiStringDefault(const QString& APath) const {
    return FindDefault(fAnsiStringDefNames, fAnsiStringDefValues, APath);
}

void TqvQBLocalizerBase::StoreWideStringDefault(const QString& APath, const QString& AValue) {
    StoreDefault(fWideStringDefNames, fWideStringDefValues, APath, AValue);
}

QString TqvQBLocalizerBase::WideStringDefault(const QString& APath) const {
    return FindDefault(fWideStringDefNames, fWideStringDefValues, APath);
}

void TqvQBLocalizerBase::StoreStringsDefault(const QString& APath, const QStringList& AValue) {
    // Storing the same path again replaces the earlier list.
    fStringsDefValues.insert(DefaultKey(APath), AValue);
}

// Null means that no list was stored, as distinct from a stored empty list. The pointer leads into
// fStringsDefValues, so use it before that container changes.
const QStringList* TqvQBLocalizerBase::StringsDefault(const QString& APath) const {
    const auto it = fStringsDefValues.constFind(DefaultKey(APath));
    return it == fStringsDefValues.constEnd() ? nullptr : &it.value();
}

// ---------------------------------------------------------------------------------------
// TqvQBLocalizerStandalone

TqvQBLocalizerStandalone::TqvQBLocalizerStandalone(QObject* AOwner)
    : TqvQBLocalizerBase(AOwner) {}

// ---------------------------------------------------------------------------------------
// TqvQBLocalizerForm

TqvQBLocalizerForm::TqvQBLocalizerForm(QObject* AOwner)
    : TqvQBLocalizerBase(CheckedForm(AOwner))
    , fForm(AOwner) {}

// Takes over the property paths of another form localizer. Any other source, null included, fails
// the cast and goes to the inherited Assign.
void TqvQBLocalizerForm::Assign(const TqvPersistent* Source) {
    if (const auto* other = dynamic_cast<const TqvQBLocalizerForm*>(Source)) {
        SetProperties(other->Properties());
        return;
    }
    TqvPersistent::Assign(Source);
}

// The section is named after the form's actual class, since typeid looks through the QObject
// pointer. A derived form thus has its own section, and during the constructor of a base class the
// name would still be that of the base.
QString TqvQBLocalizerForm::GetSectionName() const {
    return qvClassName(typeid(*fForm));
}

// The whole path has to match: listing "pnlTop" does not include "pnlTop.text".
bool TqvQBLocalizerForm::IsListed(const QString& APath) const {
    return fProperties.contains(APath, Qt::CaseInsensitive);
}

// Passes no filter, so collecting the defaults leaves the reading direction of the controls alone.
void TqvQBLocalizerForm::StoreDefaults() {
    LocalizeFormProperties(
        nullptr, [this](QObject* AObject, const QMetaProperty& AProperty, const QString& APath) {
            return StoreDefaultProperty(AObject, AProperty, APath);
        });
}

// The filter runs before an object's properties are visited, so each control has its reading
// direction before its texts are written.
void TqvQBLocalizerForm::DoLocalize() {
    LocalizeFormProperties(
        [this](QObject* AObject) { return ApplyLanguageToControl(AObject); },
        [this](QObject* AObject, const QMetaProperty& AProperty, const QString& APath) {
            return LocalizeProperty(AObject, AProperty, APath);
        });
}

void TqvQBLocalizerForm::LocalizeFormProperties(const TqvObjectFilter& AFilter,
                                                const TqvPropertyCallback& ACallback) {
    // Children are reached by name from their parent, so the form's own children (the
    // components it owns) get their names as paths.
    QSet<QObject*> visited;
    // The empty path makes the form's own properties plain names, such as "windowTitle", while
    // those of its child "btnOk" become "btnOk.text".
    WalkLocalizableProperties(fForm, QString(), AFilter, ACallback, visited);
}

namespace {

// Qt's own containers inside a control (such as the page stack of a tab widget, named
// "qt_...") are not part of a path: a tab page's caption is "pcObjects.tsTables.Caption".
QString LocalizerChildPath(const QString& AParentPath, const QString& APrefix,
                           const QObject* AChild) {
    // Handing on the parent's path makes the container vanish from it: the container's children
    // build their prefix from "pcObjects" again, just as direct children would.
    if (AChild->objectName().startsWith(QLatin1String("qt_")))
        return AParentPath;
    return APrefix + AChild->objectName();
}

} // namespace

// Goes depth first: an object's properties, with the objects they hold, and then its children. An
// object reachable in several ways is handled once, under the path that gets there first.
void TqvQBLocalizerForm::WalkLocalizableProperties(QObject* AObject, const QString& APath,
                                                   const TqvObjectFilter& AFilter,
                                                   const TqvPropertyCallback& ACallback,
                                                   QSet<QObject*>& AVisited) {
    if (AVisited.contains(AObject))
        return;
    // Marked before descending, so that objects referring to each other can't cause endless
    // recursion.
    AVisited.insert(AObject);
    // A filter that returns false skips the object together with everything below it.
    if (AFilter && !AFilter(AObject))
        return;
    const QString prefix = APath.isEmpty() ? QString() : APath + u'.';
    const QMetaObject* meta = AObject->metaObject();
    // The count includes inherited properties, so texts declared in a base class are found too.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString path = prefix + QLatin1String(property.name());
        // The callback runs for each property, but its result counts only for object properties,
        // where false prevents the descent.
        if (!ACallback(AObject, property, path) || !IsObjectProperty(property))
            continue;
        // An object with a parent is walked, if at all, through its parent.
        QObject* value = ObjectValue(AObject, property);
        if (value && !IsLocalizer(value) && value->parent() == nullptr)
            WalkLocalizableProperties(value, path, AFilter, ACallback, AVisited);
    }
    // A copy keeps the loop on a fixed list even if a property written during the walk changes the
    // object's children.
    const QObjectList children = AObject->children();
    for (QObject* child : children)
        if (!IsLocalizer(child))
            WalkLocalizableProperties(child, LocalizerChildPath(APath, prefix, child), AFilter,
                                      ACallback, AVisited);
}

// Returns true for object properties so that the walk looks inside them. The listing check comes
// before the read, so getters of unlisted properties are not called. A listed property of a type
// other than the three texts is ignored.
bool TqvQBLocalizerForm::StoreDefaultProperty(QObject* AObject, const QMetaProperty& AProperty,
                                              const QString& APath) {
    if (IsObjectProperty(AProperty))
        return true;
    if (!IsListed(APath))
        return false;
    const QVariant value = AProperty.read(AObject);
    switch (AProperty.metaType().id()) {
    case QMetaType::QByteArray:
        StoreAnsiStringDefault(APath, value.toByteArray());
        break;
    case QMetaType::QString:
        StoreWideStringDefault(APath, value.toString());
        break;
    case QMetaType::QStringList:
        StoreStringsDefault(APath, value.toStringList());
        break;
    default:
        break;
    }
    return true;
}

// Falls back to the stored default and not to the text now shown. If "Open" was stored and a
// language turned it into "Öffnen", switching to a language without that key brings back "Open".
// The false returned for texts is harmless, as the walk uses the result only for object
// properties.
bool TqvQBLocalizerForm::LocalizeProperty(QObject* AObject, const QMetaProperty& AProperty,
                                          const QString& APath) {
    if (IsObjectProperty(AProperty))
        return ObjectValue(AObject, AProperty) != nullptr;
    if (!IsListed(APath))
        return false;
    switch (AProperty.metaType().id()) {
    case QMetaType::QByteArray:
        AProperty.write(AObject, ReadString(APath, AnsiStringDefault(APath)));
        break;
    case QMetaType::QString:
        AProperty.write(AObject, ReadWideString(APath, WideStringDefault(APath)));
        break;
    case QMetaType::QStringList: {
        // Starts from the current items because the base ReadStrings does nothing: a language that
        // doesn't override it leaves the property's list as it was.
        QStringList list = AProperty.read(AObject).toStringList();
        ReadStrings(APath, &list, StringsDefault(APath));
        AProperty.write(AObject, list);
        break;
    }
    default:
        break;
    }
    return false;
}

bool TqvQBLocalizerForm::ApplyLanguageToControl(QObject* AObject) const {
    const TqvQBLanguageSourceBase* language = CurrentLanguage();
    // No language counts as left to right, so controls are turned back when a right-to-left
    // language is dropped.
    const bool rightToLeft = language && language->BiDiMode() == bdRightToLeft;
    const QMetaObject* meta = AObject->metaObject();
    // Looked up by name, so it works for any object that declares the property; others are passed
    // over.
    const int index = meta->indexOfProperty("layoutDirection");
    if (index >= 0)
        meta->property(index).write(
            AObject, QVariant::fromValue(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
    // The constant true means that, as a filter, this method never cuts the walk short.
    return true;
}

// ---------------------------------------------------------------------------------------
// Global localizer

TqvQBLocalizerStandalone* GlobalLocalizer() {
    // The caller gets no ownership, and the pointer dangles after FreeGlobalLocalizer.
    return gLocalizer.get();
}

// May be called again only after FreeGlobalLocalizer.
void CreateGlobalLocalizer() {
    QV_ASSERT_MSG(gLocalizer == nullptr, "The global localizer already exists");
    auto localizer = std::make_unique<TqvQBLocalizerStandalone>();
    // Set before the localizer becomes reachable, because reads of texts reject an empty section
    // name.
    localizer->SetSectionName(kStandaloneSection);
    gLocalizer = std::move(localizer);
}

void FreeGlobalLocalizer() {
    // Destroying the localizer also takes it off the manager's list. Does nothing when there is
    // none.
    gLocalizer.reset();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_localizers.cpp"
