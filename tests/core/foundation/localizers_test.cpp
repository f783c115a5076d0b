/*
 * Tests the language manager and its localizers together. The manager holds the languages and the
 * current choice; a localizer joins it on construction, is called in creation order when the
 * choice changes, and reads texts from the current language or returns the caller's default. The
 * form localizer goes further: it stores the original property values of an object tree once
 * loaded, writes translations over them and puts the originals back when no language is current. A
 * manager must exist before a localizer is made, so the fixture registers the built-in languages
 * before each test and releases them afterwards.
 */
#include "core/foundation/language_manager.h"
#include "core/foundation/localizers.h"
#include "platform/runtime/exceptions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Same text as the built-in English entry, leading blank included, so a read gives it with English
// selected as well as by default.
const QString kTokenDefault = QStringLiteral(" Unexpected token \"%s\"");

// Every test runs with a fresh global manager holding the built-in languages.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterBuiltinLanguages(); }
    // The global localizer goes before the manager it is attached to. Tests that never created it,
    // or freed it themselves, also end here, so freeing must accept that there is none.
    void TearDown() override {
        FreeGlobalLocalizer();
        UnregisterBuiltinLanguages();
    }
    static TqvQBLanguageManager* Manager() { return GlobalLanguageManager(); }
};

// Records who localized, in order.
class Recorder : public TqvObject {
public:
    // The call is recorded before the throw, so a failing localizer still leaves a trace.
    void OnLocalize(TqvObject* sender) {
        calls.push_back(sender);
        if (throwOnCall)
            throw EqvException("localizer failed");
    }
    // Takes the manager's state at the moment of the notification, which cannot be checked once
    // the operation has returned.
    void Observe(TqvObject*) {
        const TqvQBLanguageManager* manager = GlobalLanguageManager();
        observed.push_back({manager->CurrentLanguageIndex(), manager->LanguagesCount()});
    }
    std::vector<TqvObject*> calls;
    std::vector<std::pair<int, int>> observed;
    bool throwOnCall = false;
};

// The handler keeps a pointer to the recorder, so the recorder has to outlive the localizer; the
// tests declare it first.
std::unique_ptr<TqvQBLocalizerStandalone> MakeLocalizer(Recorder& recorder,
                                                        const QString& section = "Quorvane") {
    auto localizer = std::make_unique<TqvQBLocalizerStandalone>();
    localizer->SetSectionName(section);
    localizer->SetOnLocalize(TNotifyEvent(&recorder, &Recorder::OnLocalize));
    return localizer;
}

// Collects the format specifiers with their argument index, width and precision. Sorting lets a
// translation reorder its arguments: "%1:d %0:s" and "%0:s %1:d" give the same list, but a lost or
// changed specifier does not.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(R"(%(\d+:)?-?\d*(\.\d+)?[dusefgnmpx])",
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    for (const auto& match : placeholder.globalMatch(text))
        result.append(match.captured());
    result.sort();
    return result;
}

TEST_F(LanguageTest, BuiltinLanguagesLoadWithTheirSettingsAndEveryEnglishKey) {
    struct Expected {
        const char* name;
        int charset;
        TBiDiMode mode;
    };
    // The order is that of registration, and other tests rely on these positions: 1 is German, 5
    // Czech and 9 Russian.
    const Expected expected[] = {
        {"English", 1, bdLeftToRight},
        {"German", 1, bdLeftToRight},
        {"Spanish", 1, bdLeftToRight},
        {"Italian", 1, bdLeftToRight},
        {"Chinese", 134, bdLeftToRight},
        {"Czech", 238, bdLeftToRight},
        {"Portuguese(Brazil)", 1, bdLeftToRight},
        {"Turkish", 162, bdLeftToRight},
        {"Japanese", 128, bdLeftToRight},
        {"Russian", 204, bdLeftToRight},
        {"Swedish", 1, bdLeftToRight},
        {"French", 1, bdLeftToRight},
        {"Bulgarian", 204, bdLeftToRight},
        {"Greek", 161, bdLeftToRight},
        {"Farsi", 178, bdRightToLeft},
        {"Polish", 238, bdLeftToRight},
        {"Dutch", 1, bdLeftToRight},
    };
    // Stops the test on a wrong count, as the loop below indexes all 17 entries. Registering
    // selects nothing: the index is -1 and both pointers are null.
    ASSERT_EQ(Manager()->LanguagesCount(), 17);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), -1);
    EXPECT_EQ(Manager()->CurrentLanguage(), nullptr);
    EXPECT_EQ(Manager()->DefaultLanguage(), nullptr);

    auto* english = dynamic_cast<TqvQBLanguageSourceIniFile*>(Manager()->GetLanguage(0));
    ASSERT_NE(english, nullptr);
    TqvWideStrings englishLines;
    // English serves as the reference: its raw key and value lines drive the checks of all
    // languages, so a key added to English alone fails here.
    english->Language().ReadSection("Quorvane", englishLines);
    ASSERT_GE(englishLines.Count(), 2);
    EXPECT_EQ(english->ReadWideString("Quorvane", "qvQBUnexpectedTokenAt", ""),
              " Unexpected token \"%0:s\" at line %1:d, pos %2:d");
    EXPECT_EQ(english->ReadWideString("Quorvane", "qvQBUnexpectedToken", ""), kTokenDefault);

    for (int i = 0; i < 17; ++i) {
        TqvQBLanguageSourceBase* language = Manager()->GetLanguage(i);
        SCOPED_TRACE(language->LanguageName().toStdString());
        EXPECT_EQ(language->LanguageName(), expected[i].name);
        EXPECT_EQ(language->Charset(), expected[i].charset);
        EXPECT_EQ(language->BiDiMode(), expected[i].mode);
        for (int line = 0; line < englishLines.Count(); ++line) {
            const QString key = englishLines.GetNames(line);
            const QString englishText = englishLines.ValueFromIndex(line);
            const QString text = language->ReadWideString("Quorvane", key, "<missing>");
            EXPECT_NE(text, "<missing>") << key.toStdString();
            EXPECT_EQ(Placeholders(text), Placeholders(englishText)) << key.toStdString();
            // The leading blank is part of the text, as in kTokenDefault, and a translation must
            // keep it.
            EXPECT_EQ(text.startsWith(u' '), englishText.startsWith(u' ')) << key.toStdString();
            // Languages with a charset of their own have an 8-bit form of every text.
            if (language->CodePage() != 1250 || i == 0) {
                // ReadAnsiString raises if a character has no place in the code page. Languages
                // other than English that use the fallback page 1250 are not held to this.
                EXPECT_NO_THROW(language->ReadAnsiString("Quorvane", key, ""));
            }
        }
    }
}

TEST_F(LanguageTest, GlobalLocalizerReadsTheCurrentLanguageOrTheDefault) {
    EXPECT_EQ(GlobalLocalizer(), nullptr);
    CreateGlobalLocalizer();
    TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    ASSERT_NE(localizer, nullptr);
    EXPECT_EQ(localizer->SectionName(), "Quorvane");
    // A second creation is refused while the first localizer exists.
    EXPECT_THROW(CreateGlobalLocalizer(), EqvAssertionFailed);

    EXPECT_EQ(localizer->ReadWideString("qvQBUnexpectedToken", kTokenDefault), kTokenDefault);
    EXPECT_EQ(localizer->ReadWideString("anything", "default"), "default");
    Manager()->SetCurrentLanguageIndex(1);
    EXPECT_EQ(localizer->ReadWideString("qvQBUnexpectedToken", kTokenDefault),
              " Unerwartetes Token \"%s\"");
    // A key absent from the current language gives the caller's text, not an error.
    EXPECT_EQ(localizer->ReadWideString("qvQBNotTranslated", "English text"), "English text");
    Manager()->SetCurrentLanguageIndex(9);
    // Russian is current, so the 8-bit read returns bytes of code page 1251 and not UTF-8.
    EXPECT_EQ(
        localizer->ReadString("qvQBUnexpectedToken", ""),
        QByteArray(" \xCD\xE5\xEE\xE6\xE8\xE4\xE0\xED\xED\xE0\xFF \xEB\xE5\xEA\xF1\xE5\xEC\xE0 "
                   "\"%s\""));
    FreeGlobalLocalizer();
    EXPECT_EQ(GlobalLocalizer(), nullptr);
}

TEST_F(LanguageTest, SwitchingLanguageLocalizesEachLocalizerOnceInCreationOrder) {
    Recorder recorder;
    auto first = MakeLocalizer(recorder);
    auto second = MakeLocalizer(recorder);
    auto third = MakeLocalizer(recorder);
    // Destruction must take the localizer off the manager's list; otherwise the switch below would
    // call a deleted object.
    second.reset();

    Manager()->SetCurrentLanguageIndex(1);
    EXPECT_EQ(Manager()->CurrentLanguage()->LanguageName(), "German");
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0], first.get());
    EXPECT_EQ(recorder.calls[1], third.get());

    // Choosing the language that is already current, by index or by pointer, notifies nobody.
    Manager()->SetCurrentLanguageIndex(1);
    Manager()->SetCurrentLanguage(Manager()->GetLanguage(1));
    EXPECT_EQ(recorder.calls.size(), 2u);

    // Going back to no language is a change too, so the two remaining localizers run again: 2 + 2
    // = 4 calls.
    Manager()->SetCurrentLanguage(nullptr);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), -1);
    EXPECT_EQ(recorder.calls.size(), 4u);
}

TEST_F(LanguageTest, BadSelectionsChangeNothing) {
    Recorder recorder;
    auto localizer = MakeLocalizer(recorder);
    Manager()->SetCurrentLanguageIndex(2);
    // The valid selection above has already called the localizer; clearing makes a call caused by
    // the bad ones visible.
    recorder.calls.clear();

    // With 17 languages the accepted indices run from -1, meaning none, to 16, so these two lie
    // just outside.
    for (int index : {17, -2})
        EXPECT_THROW(Manager()->SetCurrentLanguageIndex(index), EqvListError);
    // A language the manager does not hold cannot be made current, since no index would name it.
    TqvQBLanguageSourceString foreign("Foreign", "");
    EXPECT_THROW(Manager()->SetCurrentLanguage(&foreign), EqvAssertionFailed);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 2);
    EXPECT_EQ(Manager()->CurrentLanguage(), Manager()->GetLanguage(2));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_THROW(Manager()->GetLanguage(17), EqvListError);
    EXPECT_THROW(Manager()->DeleteLanguage(-1), EqvListError);
}

TEST_F(LanguageTest, ALocalizerErrorStopsTheSwitchWithTheNewLanguageSet) {
    Recorder failing, later;
    auto first = MakeLocalizer(failing);
    auto second = MakeLocalizer(later);
    failing.throwOnCall = true;
    // The new language is set before the localizers run, and the first error passes through at
    // once. There is no way back to the old language, and the second localizer is never called.
    EXPECT_THROW(Manager()->SetCurrentLanguageIndex(3), EqvException);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 3);
    EXPECT_EQ(Manager()->CurrentLanguage(), Manager()->GetLanguage(3));
    EXPECT_TRUE(later.calls.empty());
}

TEST_F(LanguageTest, AddingLanguagesKeepsTheCurrentOneAndFailuresChangeNothing) {
    Manager()->SetCurrentLanguageIndex(4);
    // The new language goes to the end, at index 17, and the last argument makes it the default
    // language without making it current.
    const int added = Manager()->AddLanguageFromString(
        "Custom", "[Quorvane]\nqvQBUnexpectedToken= Custom \"%s\"", true);
    EXPECT_EQ(added, 17);
    EXPECT_EQ(Manager()->DefaultLanguage(), Manager()->GetLanguage(17));
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 4);

    // Both failing calls ask to become the default, so a default changed before loading succeeded
    // would show up below.
    EXPECT_THROW(Manager()->AddLanguageFromFile("F", "/no/such/file.lng", true), EqvStreamError);
    EXPECT_THROW(Manager()->AddLanguageFromResource("R", "NONE.LNG", "LANGUAGE", true),
                 EqvResourceNotFound);
    EXPECT_EQ(Manager()->LanguagesCount(), 18);
    EXPECT_EQ(Manager()->DefaultLanguage(), Manager()->GetLanguage(17));
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 4);

    // Text that is no language file at all loads as a language without texts.
    const int garbage = Manager()->AddLanguageFromString("Garbage", "\x01\x02 [[ no = sections");
    CreateGlobalLocalizer();
    Manager()->SetCurrentLanguageIndex(garbage);
    // The manager's default language is now "Custom", which has this key, yet the result is the
    // caller's text: a localizer asks the current language and then uses the passed default.
    EXPECT_EQ(GlobalLocalizer()->ReadWideString("qvQBUnexpectedToken", kTokenDefault),
              kTokenDefault);
    Manager()->SetCurrentLanguageIndex(17);
    EXPECT_EQ(GlobalLocalizer()->ReadWideString("qvQBUnexpectedToken", kTokenDefault),
              " Custom \"%s\"");
}

TEST_F(LanguageTest, DeletingLanguagesKeepsTheCurrentOneNamedByItsIndex) {
    Recorder recorder;
    auto localizer = MakeLocalizer(recorder);
    localizer->RegisterLocalizeNotification(TNotifyEvent(&recorder, &Recorder::Observe));
    Manager()->AddLanguageFromString("Default", "", true);
    Manager()->SetCurrentLanguageIndex(5);
    TqvQBLanguageSourceBase* czech = Manager()->CurrentLanguage();

    // Removing an entry below the current one moves the index from 5 to 4 while the language
    // object stays the same. Removing index 10, above it, changes nothing.
    Manager()->DeleteLanguage(2);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 4);
    EXPECT_EQ(Manager()->CurrentLanguage(), czech);
    Manager()->DeleteLanguage(10);
    EXPECT_EQ(Manager()->CurrentLanguageIndex(), 4);

    recorder.observed.clear();
    // Deleting the current language first switches to none and notifies, then drops the entry. The
    // localizers therefore run while its object still exists.
    Manager()->DeleteLanguage(4);
    // Localized with no language while the deleted one was still held.
    ASSERT_EQ(recorder.observed.size(), 1u);
    // Index -1 with 16 languages: 17 built in plus one added, less the two deleted so far. The
    // count falls to 15 after the notification.
    EXPECT_EQ(recorder.observed[0], std::make_pair(-1, 16));
    EXPECT_EQ(Manager()->LanguagesCount(), 15);
    EXPECT_EQ(Manager()->CurrentLanguage(), nullptr);

    // The default language was added last. Deleting it must clear the default pointer, which would
    // otherwise dangle.
    Manager()->DeleteLanguage(Manager()->LanguagesCount() - 1);
    EXPECT_EQ(Manager()->DefaultLanguage(), nullptr);
}

TEST_F(LanguageTest, NotificationsAreRemovedPerObject) {
    Recorder a, b;
    auto localizer = MakeLocalizer(a);
    // Without this the localizer's own event would add a call to each count.
    localizer->SetOnLocalize({});
    const TNotifyEvent handlerA(&a, &Recorder::OnLocalize);
    const TNotifyEvent handlerB(&b, &Recorder::OnLocalize);
    // The two handlers share a method and differ by object. Registering one twice makes it run
    // twice.
    localizer->RegisterLocalizeNotification(handlerA);
    localizer->RegisterLocalizeNotification(handlerB);
    localizer->RegisterLocalizeNotification(handlerA);

    localizer->Localize();
    EXPECT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0], localizer.get());

    // Takes away one of the two registrations, so the next run adds a single call for this
    // recorder: 2 + 1 = 3.
    localizer->UnregisterLocalizeNotification(handlerA);
    localizer->UnregisterLocalizeNotification(handlerB);
    // Removing a handler that is already gone is accepted.
    localizer->UnregisterLocalizeNotification(handlerB);
    localizer->Localize();
    EXPECT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(b.calls.size(), 1u);
}

TEST_F(LanguageTest, MisuseIsAnAssertionFailure) {
    CreateGlobalLocalizer();
    TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    EXPECT_THROW(localizer->ReadWideString("", "d"), EqvAssertionFailed);
    EXPECT_THROW(localizer->ReadWideString("", "name", "d"), EqvAssertionFailed);
    EXPECT_THROW(localizer->ReadStrings("name", nullptr, nullptr), EqvAssertionFailed);
    // No language is current in this test. Reads can still answer with a default, but writing and
    // clearing raise.
    EXPECT_THROW(localizer->WriteWideString("name", "value"), EqvAssertionFailed);
    EXPECT_THROW(localizer->ClearString("name"), EqvAssertionFailed);
    // The localizer joined the manager when it was created, so adding it again is refused.
    EXPECT_THROW(Manager()->AddLocalizer(localizer), EqvAssertionFailed);
    EXPECT_THROW(TqvQBLocalizerForm(nullptr), EqvAssertionFailed);

    QStringList target = {"stale"};
    const QStringList defaults = {"a", "b"};
    // With no language the target becomes a copy of the defaults and its old content is dropped;
    // without defaults it becomes empty.
    localizer->ReadStrings("List", &target, &defaults);
    EXPECT_EQ(target, defaults);
    localizer->ReadStrings("List", &target, nullptr);
    EXPECT_TRUE(target.isEmpty());
}

// Runs without the fixture because it needs a time at which no manager exists.
TEST(LanguageManagerLifetime, LocalizersNeedTheManagerAndMayOutliveIt) {
    EXPECT_THROW(GlobalLanguageManager(), EqvAssertionFailed);
    EXPECT_THROW(TqvQBLocalizerStandalone(), EqvAssertionFailed);
    RegisterBuiltinLanguages();
    auto localizer = std::make_unique<TqvQBLocalizerStandalone>();
    localizer->SetSectionName("Quorvane");
    // The manager goes first and has to detach its localizers. This one then reports no manager,
    // answers with defaults, and is destroyed afterwards without one.
    UnregisterBuiltinLanguages();
    EXPECT_EQ(localizer->LanguageManager(), nullptr);
    EXPECT_EQ(localizer->ReadWideString("k", "d"), "d");
}

// A stand-in for a control: a caption, an 8-bit hint, list items and a reading order.
class Control : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER fCaption)
    Q_PROPERTY(QByteArray Hint MEMBER fHint)
    Q_PROPERTY(QStringList Items MEMBER fItems)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection MEMBER fDirection)
    Q_PROPERTY(QObject* Buddy MEMBER fBuddy)

public:
    // The object name matters: property paths such as "pButtons.bOk.Caption" are built from the
    // names down the tree.
    Control(QObject* parent, const QString& name, const QString& caption)
        : QObject(parent) {
        setObjectName(name);
        fCaption = caption;
    }
    QString fCaption;
    // Bytes, unlike Caption, so translating it needs the 8-bit reading path.
    QByteArray fHint;
    QStringList fItems;
    Qt::LayoutDirection fDirection = Qt::LeftToRight;
    QObject* fBuddy = nullptr;
};

// A small object tree: two buttons inside a panel, a combo with a list and a hint, and one object
// outside the tree. Qt's parent links own the children, so the raw pointers are just shortcuts.
class TestForm : public Control {
    Q_OBJECT

public:
    TestForm()
        : Control(nullptr, "TestForm", "Form caption") {
        auto* buttons = new Control(this, "pButtons", "Panel");
        ok = new Control(buttons, "bOk", "OK");
        cancel = new Control(buttons, "bCancel", "Cancel");
        combo = new Control(this, "cbStyle", "Combo");
        combo->fItems = {"Single", "Double", "None"};
        combo->fHint = "hint";
        // An unowned object reached only through a property.
        detached = std::make_unique<Control>(nullptr, "detached", "Detached");
        fBuddy = detached.get();
        // Closes a cycle from the form to this button and back, so code that follows object
        // properties must not walk it endlessly.
        cancel->fBuddy = this;
    }
    Control* ok;
    Control* cancel;
    Control* combo;
    std::unique_ptr<Control> detached;
};

// Also translates bCancel and the form's own caption, which the test leaves off its property list,
// and gives two of the combo's three items. The Hebrew charset makes the language read right to
// left.
const char* const kFormLanguage = "[General Settings]\r\nCharSet=HEBREW_CHARSET\r\n"
                                  "[TestForm]\r\n"
                                  "pButtons.bOk.Caption=Translated OK\r\n"
                                  "pButtons.bCancel.Caption=Translated Cancel\r\n"
                                  "Caption=Translated form\r\n"
                                  "cbStyle.Hint=translated hint\r\n"
                                  "cbStyle.Items.Item0=One\r\ncbStyle.Items.Item1=Two\r\n"
                                  "Buddy.Caption=Translated detached\r\n";

TEST_F(LanguageTest, FormLocalizerTranslatesListedPropertiesAndRestoresDefaults) {
    TestForm form;
    auto* localizer = new TqvQBLocalizerForm(&form);
    EXPECT_EQ(localizer->Form(), &form);
    EXPECT_EQ(localizer->SectionName(), "TestForm");
    // The first path is in capitals and must still reach the button: property paths ignore case
    // here, although keys in a language are matched exactly.
    localizer->SetProperties(
        {"PBUTTONS.BOK.CAPTION", "cbStyle.Hint", "cbStyle.Items", "Buddy.Caption"});
    const int hebrew = Manager()->AddLanguageFromString("Hebrew", kFormLanguage);

    // Before the form has loaded nothing is localized.
    Manager()->SetCurrentLanguageIndex(hebrew);
    EXPECT_EQ(form.ok->fCaption, "OK");
    EXPECT_EQ(form.fDirection, Qt::LeftToRight);
    EXPECT_FALSE(localizer->DefaultsStored());

    // Stores the original values and then applies the current language at once. In the opposite
    // order the translations would be kept as the defaults.
    localizer->Loaded();
    EXPECT_TRUE(localizer->DefaultsStored());
    EXPECT_EQ(form.ok->fCaption, "Translated OK");
    // The language has texts for this caption and the form's, but neither is listed, so both stay.
    EXPECT_EQ(form.cancel->fCaption, "Cancel");
    EXPECT_EQ(form.fCaption, "Form caption");
    EXPECT_EQ(form.combo->fHint, "translated hint");
    // The third item has no translation and comes from the stored defaults.
    EXPECT_EQ(form.combo->fItems, QStringList({"One", "Two", "None"}));
    EXPECT_EQ(form.detached->fCaption, "Translated detached");
    // The reading order reaches the form and its controls without being listed as a property.
    for (const Control* control : {static_cast<Control*>(&form), form.ok, form.combo})
        EXPECT_EQ(control->fDirection, Qt::RightToLeft);

    // With no language the stored originals come back, including all list items and the reading
    // order.
    Manager()->SetCurrentLanguageIndex(-1);
    EXPECT_EQ(form.ok->fCaption, "OK");
    EXPECT_EQ(form.combo->fHint, "hint");
    EXPECT_EQ(form.combo->fItems, QStringList({"Single", "Double", "None"}));
    EXPECT_EQ(form.detached->fCaption, "Detached");
    EXPECT_EQ(form.ok->fDirection, Qt::LeftToRight);
}

TEST_F(LanguageTest, FormLocalizerAssignCopiesPropertiesOnly) {
    TestForm form;
    auto* first = new TqvQBLocalizerForm(&form);
    auto* second = new TqvQBLocalizerForm(&form);
    first->SetProperties({"Caption"});
    second->Assign(first);
    EXPECT_EQ(second->Properties(), QStringList({"Caption"}));
    Recorder recorder;
    auto standalone = MakeLocalizer(recorder);
    // A localizer of another kind has no property list to copy. The call raises and leaves the
    // target's list as it was.
    EXPECT_THROW(second->Assign(standalone.get()), EqvConvertError);
    EXPECT_EQ(second->Properties(), QStringList({"Caption"}));
}

} // namespace

#include "localizers_test.moc"
