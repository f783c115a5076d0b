/*
 * Checks that QObjects written as text through their meta-object properties read back with the
 * same values. TStreamSample declares properties of many value kinds and owns a TStreamOptions
 * sub-object, while TStreamFixed has no constructor the meta-object can call. The tests set the
 * public fields directly, write with qvWriteComponentText, then compare the text or read it into a
 * second object with qvReadComponentText. What gets written depends on how the object differs from
 * a freshly built one. Faulty texts run as a table in which each must raise and leave the target
 * untouched. The closing tests cover creation, property lookup and identifier conversion.
 */
#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"

#include <QDateTime>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

class TStreamOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Timeout MEMBER fTimeout)
    Q_PROPERTY(QString Note MEMBER fNote)

public:
    // Q_INVOKABLE puts the constructor in the meta-object, so that the "Extra" child can be
    // created from nothing but its class name in a text.
    Q_INVOKABLE explicit TStreamOptions(QObject* Owner = nullptr)
        : QObject(Owner) {}
    // A standalone object starts at 30, but TStreamSample sets its own sub-object to 10. The gap
    // shows which of the two defaults the writer compares with.
    int fTimeout = 30;
    QString fNote;
};

class TStreamSample : public QObject {
    Q_OBJECT

public:
    enum TMode { smRead, smWrite, smShare };
    Q_ENUM(TMode)
    enum TFlag { sfA = 1, sfB = 2, sfC = 4 };
    Q_DECLARE_FLAGS(TFlags, TFlag)
    Q_FLAG(TFlags)

private:
    // Options has no WRITE, so its values are read into the sub-object that already exists.
    // Computed has no WRITE either, and a text that assigns it is refused. Transient is marked
    // STORED false and stays out of the text. Buddy points to an object outside the sample's own
    // values and is written as a name.
    Q_PROPERTY(bool Active MEMBER fActive)
    Q_PROPERTY(int Count MEMBER fCount)
    Q_PROPERTY(double Ratio MEMBER fRatio)
    Q_PROPERTY(QString Caption MEMBER fCaption)
    Q_PROPERTY(TMode Mode MEMBER fMode)
    Q_PROPERTY(TFlags Flags READ Flags WRITE SetFlags)
    Q_PROPERTY(QStringList Hosts MEMBER fHosts)
    Q_PROPERTY(QByteArray Key MEMBER fKey)
    Q_PROPERTY(QDateTime Stamp MEMBER fStamp)
    Q_PROPERTY(TStreamOptions* Options READ Options)
    Q_PROPERTY(QObject* Buddy MEMBER fBuddy)
    Q_PROPERTY(int Transient MEMBER fTransient STORED false)
    Q_PROPERTY(int Computed READ Computed)

public:
    Q_INVOKABLE explicit TStreamSample(QObject* Owner = nullptr)
        : QObject(Owner)
        , fOptions(new TStreamOptions(this)) {
        fOptions->fTimeout = 10;
    }

    TStreamOptions* Options() const { return fOptions; }
    int Computed() const { return 42; }
    TFlags Flags() const { return fFlags; }
    void SetFlags(TFlags Value) { fFlags = Value; }

    bool fActive = false;
    // Starts at 7 rather than 0 or 1, so the error tests can tell that a "Count = 1" read before
    // the fault was not kept.
    int fCount = 7;
    double fRatio = 0;
    QString fCaption;
    TMode fMode = smRead;
    TFlags fFlags;
    QStringList fHosts;
    QByteArray fKey;
    QDateTime fStamp;
    // Owned through its QObject parent and deleted with the sample.
    TStreamOptions* fOptions;
    QObject* fBuddy = nullptr;
    int fTransient = 0;
};

// No invokable constructor: every stored property is written.
class TStreamFixed : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER fValue)
    Q_PROPERTY(bool Flag MEMBER fFlag)

public:
    // Without Q_INVOKABLE no fresh instance can be built for comparison, so the writer has no
    // defaults by which to leave a property out.
    explicit TStreamFixed(int Value)
        : fValue(Value) {}
    int fValue;
    bool fFlag = false;
};

namespace {

// Ends each line with a newline, the last one too, because the writer's text is compared whole.
QString Lines(std::initializer_list<const char*> Lines) {
    QString text;
    for (const char* line : Lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}

TEST(ComponentStream, WritesOnlyChangedPropertiesWithNestedSubObjects) {
    TStreamSample sample;
    sample.setObjectName(QStringLiteral("Sample1"));
    sample.fActive = true;
    // The quote is doubled inside the quoted piece, and the CR and LF become character codes
    // between two pieces: 'it''s'#13#10'ok'.
    sample.fCaption = QStringLiteral("it's\r\nok");
    sample.fOptions->fTimeout = 5;
    // The object name goes into the header and not among the properties. Count is still 7, as in a
    // fresh sample, so it has no line; Timeout has one because 5 differs from 10.
    EXPECT_EQ(qvWriteComponentText(&sample), Lines({
                                                 "object Sample1: TStreamSample",
                                                 "  Active = True",
                                                 "  Caption = 'it''s'#13#10'ok'",
                                                 "  object Options: TStreamOptions",
                                                 "    Timeout = 5",
                                                 "  end",
                                                 "end",
                                             }));
}

// Were Options compared with a fresh TStreamOptions, 30 would look like the default and be left
// out, and the copy would then keep the 10 its constructor set.
TEST(ComponentStream, ComparesSubObjectsWithThoseOfAFreshHolder) {
    TStreamSample source;
    source.fOptions->fTimeout = 30; // a fresh TStreamOptions' value, not a fresh sample's
    const QString text = qvWriteComponentText(&source);
    EXPECT_TRUE(text.contains(QStringLiteral("    Timeout = 30\n"))) << text.toStdString();
    TStreamSample copy;
    qvReadComponentText(text, &copy);
    EXPECT_EQ(copy.fOptions->fTimeout, 30);
}

TEST(ComponentStream, WritesEveryStoredPropertyWithoutAnInvokableConstructor) {
    TStreamFixed fixed(3);
    // An unnamed object has only its class in the header, with no colon. Flag is written although
    // it still has its initial value.
    EXPECT_EQ(qvWriteComponentText(&fixed),
              Lines({"object TStreamFixed", "  Value = 3", "  Flag = False", "end"}));
}

TEST(ComponentStream, RoundTripsEveryKindOfValue) {
    TStreamSample source;
    source.setObjectName(QStringLiteral("Source"));
    source.fActive = true;
    source.fCount = -12;
    // 0.1 has no exact binary form, so the exact comparison below passes only if the text carries
    // enough digits to restore the same double.
    source.fRatio = 0.1;
    source.fCaption = QStringLiteral("a 'quoted'\ttext, \u00e9\u4e2d");
    source.fMode = TStreamSample::smShare;
    source.fFlags = TStreamSample::TFlags(TStreamSample::sfA) | TStreamSample::sfC;
    // The empty last entry must survive: the copy has to get three strings, not two.
    source.fHosts = {QStringLiteral("one"), QStringLiteral("t'wo"), QString()};
    // The length is given because the first byte is zero; without it QByteArray would stop there
    // and be empty.
    source.fKey = QByteArray("\x00\xff\x10", 3);
    source.fStamp = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 6), Qt::UTC);
    source.fOptions->fNote = QStringLiteral("note");
    source.fTransient = 99;

    TStreamSample copy;
    qvReadComponentText(qvWriteComponentText(&source), &copy);
    EXPECT_EQ(copy.objectName(), QStringLiteral("Source"));
    EXPECT_TRUE(copy.fActive);
    EXPECT_EQ(copy.fCount, -12);
    EXPECT_EQ(copy.fRatio, 0.1);
    EXPECT_EQ(copy.fCaption, source.fCaption);
    EXPECT_EQ(copy.fMode, TStreamSample::smShare);
    EXPECT_EQ(copy.fFlags, source.fFlags);
    EXPECT_EQ(copy.fHosts, source.fHosts);
    EXPECT_EQ(copy.fKey, source.fKey);
    EXPECT_EQ(copy.fStamp, source.fStamp);
    EXPECT_EQ(copy.fOptions->fNote, QStringLiteral("note"));
    EXPECT_EQ(copy.fTransient, 0) << "a property that is not stored is not streamed";
}

// Boolean and enum words match in any case, [] is the empty set and () the empty list. Text may
// mix character codes with quoted pieces: #65 is A and #67 is C, so #65'b'#67 reads as AbC.
TEST(ComponentStream, ReadsValuesInEveryAcceptedSpelling) {
    TStreamSample sample;
    qvReadComponentText(Lines({"object TStreamSample", "  Active = true", "  Mode = SMWRITE",
                               "  Flags = []", "  Hosts = ()", "  Caption = #65'b'#67", "end"}),
                        &sample);
    EXPECT_TRUE(sample.fActive);
    EXPECT_EQ(sample.fMode, TStreamSample::smWrite);
    EXPECT_EQ(sample.fFlags, TStreamSample::TFlags());
    EXPECT_TRUE(sample.fHosts.isEmpty());
    EXPECT_EQ(sample.fCaption, QStringLiteral("AbC"));
}

TEST(ComponentStream, WritesOtherComponentsByNameAndResolvesThemAmongTheOwnersChildren) {
    // The form is declared before its stack child so that the peer is destroyed first and leaves
    // the form's child list. In the other order the form would delete an object on the stack.
    QObject form;
    QObject peer(&form);
    peer.setObjectName(QStringLiteral("Peer"));
    auto* source = new TStreamSample(&form);
    source->fBuddy = &peer;
    const QString text = qvWriteComponentText(source);
    EXPECT_TRUE(text.contains(QStringLiteral("\n  Buddy = Peer\n"))) << text.toStdString();

    auto* sameOwner = new TStreamSample(&form);
    qvReadComponentText(text, sameOwner);
    EXPECT_EQ(sameOwner->fBuddy, &peer);

    // With no owner there are no siblings among which to look up Peer, and the reader raises no
    // error for that.
    TStreamSample noOwner;
    qvReadComponentText(text, &noOwner);
    EXPECT_EQ(noOwner.fBuddy, nullptr) << "an unresolved reference leaves the property as it is";

    // Sets a non-null reference first, so the null below can only come from reading nil.
    sameOwner->fBuddy = &peer;
    qvReadComponentText(Lines({"object TStreamSample", "  Buddy = nil", "end"}), sameOwner);
    EXPECT_EQ(sameOwner->fBuddy, nullptr);
}

TEST(ComponentStream, StreamsNamedChildrenAndCreatesThemWhenMissing) {
    // The reader meets the class of Extra only as a name in the text; registering the pointer type
    // lets that name lead back to the class.
    qRegisterMetaType<TStreamOptions*>();
    TStreamSample source;
    auto* extra = new TStreamOptions(&source);
    extra->setObjectName(QStringLiteral("Extra"));
    extra->fTimeout = 1;
    const QString text = qvWriteComponentText(&source);
    EXPECT_TRUE(text.contains(QStringLiteral("  object Extra: TStreamOptions\n    Timeout = 1\n")))
        << text.toStdString();

    // The copy starts without an Extra child, so finding one afterwards shows that the reader
    // created it under the copy.
    TStreamSample copy;
    qvReadComponentText(text, &copy);
    auto* copied = copy.findChild<TStreamOptions*>(QStringLiteral("Extra"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->fTimeout, 1);
}

// One faulty text: the name becomes the test's suffix and so must be a valid identifier part, and
// messagePart is a piece the error message must contain.
struct BadText {
    const char* name;
    QString text;
    const char* messagePart;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadText.
void PrintTo(const BadText& Case, std::ostream* Out) {
    *Out << Case.name;
}

class ComponentStreamErrors : public ::testing::TestWithParam<BadText> {};

// Most texts assign a valid value before the fault, and all but one name the object X. BadNested
// even sets Timeout to 2 and Count to 1 before the unknown sfZ, yet the sample must still show
// Kept, 7 and 10 afterwards.
TEST_P(ComponentStreamErrors, RaiseAndChangeNothing) {
    TStreamSample sample;
    sample.setObjectName(QStringLiteral("Kept"));
    try {
        qvReadComponentText(GetParam().text, &sample);
        FAIL() << "no error";
    } catch (const EqvException& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().messagePart)))
            << e.Message().toStdString();
    }
    EXPECT_EQ(sample.objectName(), QStringLiteral("Kept"));
    EXPECT_EQ(sample.fCount, 7);
    EXPECT_EQ(sample.fOptions->fTimeout, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentStreamErrors,
    ::testing::Values(
        BadText{"NoEnd", Lines({"object X: TStreamSample", "  Count = 1"}), "\"end\""},
        BadText{"OtherClass", Lines({"object X: TStreamFixed", "end"}), "TStreamFixed"},
        BadText{"UnknownProperty",
                Lines({"object X: TStreamSample", "  Count = 1", "  Colour = 3", "end"}),
                "Property Colour does not exist"},
        BadText{"BadNumber",
                Lines({"object X: TStreamSample", "  Count = 1", "  Ratio = abc", "end"}),
                "line 3"},
        BadText{"BadEnum",
                Lines({"object X: TStreamSample", "  Count = 1", "  Mode = smNone", "end"}),
                "smNone"},
        BadText{"BadNested",
                Lines({"object X: TStreamSample", "  object Options: TStreamOptions",
                       "    Timeout = 2", "  end", "  Count = 1", "  Flags = [sfZ]", "end"}),
                "sfZ"},
        BadText{"ReadOnly", Lines({"object X: TStreamSample", "  Computed = 1", "end"}),
                "read-only"},
        BadText{"UnterminatedText",
                Lines({"object X: TStreamSample", "  Count = 1", "  Caption = 'abc", "end"}),
                "unterminated"},
        BadText{"UnknownChildClass",
                Lines({"object X: TStreamSample", "  Count = 1", "  object Y: TNoSuchClass",
                       "  end", "end"}),
                "TNoSuchClass"},
        BadText{"TrailingText", Lines({"object X: TStreamSample", "end", "Count = 1"}),
                "after the end"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ComponentStream, RefusesAnObjectThatContainsItself) {
    TStreamSample sample;
    auto* inner = new TStreamSample(&sample);
    sample.fBuddy = inner;
    inner->fBuddy = &sample; // unnamed objects are nested: this would never end
    EXPECT_THROW(qvWriteComponentText(&sample), EqvStreamError);
}

TEST(ComponentStream, CreatesComponentsThroughTheInvokableConstructor) {
    QObject owner;
    // The object has two owners, the parent and the unique_ptr. The pointer is declared later and
    // so is destroyed first, which takes the object out of the parent's list before the parent
    // goes.
    std::unique_ptr<QObject> created(qvCreateComponent(TStreamSample::staticMetaObject, &owner));
    EXPECT_NE(qobject_cast<TStreamSample*>(created.get()), nullptr);
    EXPECT_EQ(created->parent(), &owner);
    EXPECT_THROW(qvCreateComponent(TStreamFixed::staticMetaObject, nullptr), EqvStreamError);
}

TEST(PropertyAccess, FindsPropertiesAndConvertsIdentifiers) {
    TStreamSample sample;
    EXPECT_EQ(QString::fromLatin1(qvFindProperty(&sample, QStringLiteral("Count")).name()),
              QStringLiteral("Count"));
    // Property names must match in case, unlike the flag names below, where sfc stands for sfC.
    EXPECT_THROW(qvFindProperty(&sample, QStringLiteral("count")), EqvPropertyError);

    const QMetaEnum flags = QMetaEnum::fromType<TStreamSample::TFlags>();
    // sfA is 1 and sfC is 4, giving 5. The brackets are optional and either a comma or a bar
    // separates names, so sfB|sfC gives 2 + 4 = 6. A trailing comma leaves an empty name, which is
    // an error.
    EXPECT_EQ(qvSetValueFromIdents(flags, QStringLiteral("[sfA, sfc]")), 5);
    EXPECT_EQ(qvSetValueFromIdents(flags, QStringLiteral("sfB|sfC")), 6);
    EXPECT_THROW(qvSetValueFromIdents(flags, QStringLiteral("sfA,")), EqvConvertError);
    EXPECT_THROW(qvBooleanFromIdent(QStringLiteral("yes")), EqvConvertError);
    // The whole text must be a number; the leading 12 is not taken on its own.
    EXPECT_THROW(qvVariantFromText(QStringLiteral("12x"), QMetaType::fromType<int>()),
                 EqvConvertError);
}

} // namespace

#include "component_stream_test.moc"
