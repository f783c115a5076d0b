/*
 * Checks how object properties are saved to an XML tree and loaded back, where a slash-separated
 * path names a chain of elements and the text sits in a value element at its end. The fixture
 * saves from one settings object and loads into another that starts from its defaults, so a
 * changed value there must come from the document. Two table-driven suites replace the document
 * with hand-written XML, one for text that loads or leaves the default, the other for text that
 * raises. The remaining tests cover path splitting, repeated saves, refused input and the creation
 * of element chains.
 */
#include "core/foundation/options_xml.h"
#include "platform/runtime/exceptions.h"
#include "xml_test_text.h"

#include <QObject>

#include <gtest/gtest.h>

class TOptionSettings : public QObject {
    Q_OBJECT

public:
    // The order matters: ordinals are what gets stored, so bs3D is written as 2.
    enum TBorderStyle { bsNone, bsSingle, bs3D };
    Q_ENUM(TBorderStyle)
    enum TPart { opSelect = 1, opFrom = 2, opWhere = 4 };
    // Members are single bits and combine by addition: opFrom with opWhere is 2 + 4 = 6.
    Q_DECLARE_FLAGS(TParts, TPart)
    Q_FLAG(TParts)

private:
    Q_PROPERTY(TBorderStyle BorderStyle MEMBER fBorderStyle)
    Q_PROPERTY(bool OfflineMode MEMBER fOfflineMode)
    Q_PROPERTY(int Color MEMBER fColor)
    Q_PROPERTY(int BorderColor MEMBER fBorderColor)
    Q_PROPERTY(QString Caption MEMBER fCaption)
    Q_PROPERTY(double Zoom MEMBER fZoom)
    Q_PROPERTY(TParts Parts READ Parts WRITE SetParts)

public:
    TParts Parts() const { return fParts; }
    void SetParts(TParts Value) { fParts = Value; }

    // The defaults differ from the values used in the round trip, so a load that does nothing
    // cannot pass as a success.
    TBorderStyle fBorderStyle = bsSingle;
    bool fOfflineMode = false;
    int fColor = 0;
    int fBorderColor = 0;
    QString fCaption;
    double fZoom = 1;
    TParts fParts;
};

namespace {

class OptionsXml : public ::testing::Test {
protected:
    // The path is relative to fRoot; Property is the name known to the meta-object, not the field
    // name.
    void Save(const char* Path, const char* Property) {
        SavePropertyToXML(fDoc, fRoot, QString::fromUtf8(Path), &fSaved,
                          QString::fromUtf8(Property));
    }
    void Load(const char* Path, const char* Property) {
        LoadPropertyFromXML(fDoc, fRoot, QString::fromUtf8(Path), &fLoaded,
                            QString::fromUtf8(Property));
    }
    // Puts Xml below the root, as a hand-edited file would hold it.
    void Edit(const char* Xml) {
        // Resetting destroys all nodes and leaves fRoot pointing at nothing valid, so the root is
        // made anew before anything is added.
        fDoc.reset();
        fRoot = fDoc.append_child("options");
        pugi::xml_document part;
        part.load_string(Xml);
        // The nodes belong to the local document and die with it, so they are copied and not just
        // linked.
        for (IqvXMLDOMNode node : part.children())
            fRoot.append_copy(node);
    }

    // Must stay declared before fRoot, whose initializer appends to it.
    IqvXMLDOMDocument fDoc;
    IqvXMLDOMNode fRoot = fDoc.append_child("options");
    TOptionSettings fSaved;
    TOptionSettings fLoaded;
};

TEST(OptionsPath, SplitsAtEverySlashButATrailingOne) {
    // An empty path still gives one empty part, and a leading or doubled slash gives an empty part
    // too. A trailing slash is not a separator and stays in the last name, as in "b/".
    const std::pair<const char*, QStringList> cases[] = {
        {"system/offline-mode", {QStringLiteral("system"), QStringLiteral("offline-mode")}},
        {"", {QString()}},
        {"/a", {QString(), QStringLiteral("a")}},
        {"a//b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a/b/", {QStringLiteral("a"), QStringLiteral("b/")}},
    };
    for (const auto& [path, parts] : cases)
        EXPECT_EQ(SplitPropertyPath(QString::fromUtf8(path)), parts) << path;
}

TEST_F(OptionsXml, StoresEnumerationsByOrdinalAndSharesTheChain) {
    fSaved.fBorderStyle = TOptionSettings::bs3D;
    fSaved.fColor = 255;
    fSaved.fBorderColor = -1;
    fSaved.fOfflineMode = true;
    // Stored as the number 6, not as a list of names.
    fSaved.fParts = TOptionSettings::TParts(TOptionSettings::opFrom) | TOptionSettings::opWhere;
    // Three paths share their first two names. The later saves must reuse those elements, so the
    // expected text holds query-builder once.
    Save("visual/query-builder/border-style", "BorderStyle");
    Save("visual/query-builder/color", "Color");
    Save("visual/query-builder/border-color", "BorderColor");
    Save("system/offline-mode", "OfflineMode");
    Save("system/parts", "Parts");
    EXPECT_EQ(XmlText(fRoot), "<options><visual><query-builder>"
                              "<border-style><value>2</value></border-style>"
                              "<color><value>255</value></color>"
                              "<border-color><value>-1</value></border-color>"
                              "</query-builder></visual>"
                              "<system><offline-mode><value>1</value></offline-mode>"
                              "<parts><value>6</value></parts></system></options>");
}

TEST_F(OptionsXml, RoundTripsEveryKindOfProperty) {
    fSaved.fBorderStyle = TOptionSettings::bsNone;
    fSaved.fOfflineMode = true;
    // Holds markup characters and a non-ASCII letter, so the text survives only if escaping and
    // encoding work both ways.
    fSaved.fCaption = QStringLiteral("a <b> & \u00e9");
    fSaved.fZoom = 0.75;
    fSaved.fParts = TOptionSettings::opSelect;
    const char* const props[][2] = {{"a/style", "BorderStyle"},
                                    {"a/offline", "OfflineMode"},
                                    {"a/caption", "Caption"},
                                    {"a/zoom", "Zoom"},
                                    {"a/parts", "Parts"}};
    // Everything is saved before anything is loaded, so each load has to pick its own element
    // among five below "a".
    for (const auto& [path, property] : props)
        Save(path, property);
    for (const auto& [path, property] : props)
        Load(path, property);
    EXPECT_EQ(fLoaded.fBorderStyle, TOptionSettings::bsNone);
    EXPECT_TRUE(fLoaded.fOfflineMode);
    EXPECT_EQ(fLoaded.fCaption, fSaved.fCaption);
    // An exact comparison works because 0.75 has an exact binary form.
    EXPECT_EQ(fLoaded.fZoom, 0.75);
    EXPECT_EQ(fLoaded.fParts, fSaved.fParts);
}

TEST_F(OptionsXml, ReadsTheFirstValueSavedTwice) {
    fSaved.fColor = 1;
    Save("c", "Color");
    fSaved.fColor = 2;
    // A second save to the same path does not change what a load returns: the value stored first
    // wins. Saving again into a used document is therefore no way to update it.
    Save("c", "Color");
    Load("c", "Color");
    EXPECT_EQ(fLoaded.fColor, 1);
}

// The expected value is a QVariant so that one table can cover enumerations, booleans, numbers and
// sets. The name becomes part of the test name, so it must be unique and free of blanks and
// punctuation.
struct LoadCase {
    const char* name;
    const char* xml;
    const char* property;
    QVariant expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture, which is a plain Test and has none of its own.
class OptionsLoad : public OptionsXml, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OptionsLoad, ConvertsTheStoredText) {
    const LoadCase& c = GetParam();
    Edit(c.xml);
    // The path is the same for all cases; what varies is the XML it meets.
    Load("a/b", c.property);
    EXPECT_EQ(fLoaded.property(c.property), c.expected);
}

// Enumerations are accepted by ordinal or by name in any case, and sets by a bracketed list of
// names. The last three cases raise nothing: with a chain element missing, an empty value or no
// value element, Color keeps its default 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsLoad,
    ::testing::Values(LoadCase{"EnumByOrdinal", "<a><b><value>2</value></b></a>", "BorderStyle",
                               QVariant::fromValue(TOptionSettings::bs3D)},
                      LoadCase{"EnumByName", "<a><b><value>bsNone</value></b></a>", "BorderStyle",
                               QVariant::fromValue(TOptionSettings::bsNone)},
                      LoadCase{"EnumByNameAnyCase", "<a><b><value>BS3D</value></b></a>",
                               "BorderStyle", QVariant::fromValue(TOptionSettings::bs3D)},
                      LoadCase{"BooleanOne", "<a><b><value>1</value></b></a>", "OfflineMode", true},
                      LoadCase{"BooleanName", "<a><b><value>True</value></b></a>", "OfflineMode",
                               true},
                      LoadCase{"Integer", "<a><b><value>-5</value></b></a>", "Color", -5},
                      LoadCase{"SetByNames", "<a><b><value>[opFrom, opWhere]</value></b></a>",
                               "Parts", QVariant::fromValue(TOptionSettings::TParts(6))},
                      LoadCase{"MissingChain", "<x><b><value>7</value></b></x>", "Color", 0},
                      LoadCase{"EmptyValue", "<a><b><value/></b></a>", "Color", 0},
                      LoadCase{"NoValue", "<a><b><other>7</other></b></a>", "Color", 0}),
    [](const auto& param) { return std::string(param.param.name); });

struct BadLoad {
    const char* name;
    const char* value;
    const char* property;
};

void PrintTo(const BadLoad& c, std::ostream* os) {
    *os << c.name;
}

// Kept apart from OptionsLoad because its cases have another parameter type and expect an
// exception.
class OptionsBadLoad : public OptionsXml, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(OptionsBadLoad, RaisesAndLeavesThePropertyUnchanged) {
    const BadLoad& c = GetParam();
    // The joined string is a temporary that lives until Edit returns, which is long enough because
    // Edit copies the nodes into the document.
    Edit((std::string("<a><b><value>") + c.value + "</value></b></a>").c_str());
    const QVariant before = fLoaded.property(c.property);
    // Caught by hand because the message is checked too: it must name both the path and the
    // property, so that a bad entry can be found.
    try {
        Load("a/b", c.property);
        FAIL() << "loaded";
    } catch (const EqvConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("a/b"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.property)));
    }
    // The conversion has to fail before the property is written.
    EXPECT_EQ(fLoaded.property(c.property), before);
}

// Valid ordinals are 0 to 2, so 3 and -1 lie just outside. A boolean takes neither 2 nor "yes",
// and "12px" is refused as a whole instead of being read as 12.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsBadLoad,
                         ::testing::Values(BadLoad{"UnknownIdent", "bsDouble", "BorderStyle"},
                                           BadLoad{"OrdinalOutOfRange", "3", "BorderStyle"},
                                           BadLoad{"NegativeOrdinal", "-1", "BorderStyle"},
                                           BadLoad{"BooleanTwo", "2", "OfflineMode"},
                                           BadLoad{"BooleanWord", "yes", "OfflineMode"},
                                           BadLoad{"NotANumber", "12px", "Color"},
                                           BadLoad{"UnknownFlag", "[opGroup]", "Parts"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OptionsXml, RefusesUnknownPropertiesAndBadPathsBeforeChangingAnything) {
    EXPECT_THROW(Save("a/b", "Colour"), EqvPropertyError);
    EXPECT_THROW(Load("a/b", "Colour"), EqvPropertyError);
    EXPECT_THROW(Save("a/b/", "Color"), EqvXMLError) << "\"b/\" is no element name";
    // Splits into "a", an empty name and "b", and an empty name cannot be an element.
    EXPECT_THROW(Save("a//b", "Color"), EqvXMLError);
    // Not even the valid leading "a" was created, so the names are checked before the first
    // element is added.
    EXPECT_EQ(XmlText(fRoot), "<options/>");
}

TEST_F(OptionsXml, FindElementChainCreatesOnlyWhenAsked) {
    const QStringList names{QStringLiteral("a"), QStringLiteral("b")};
    // Without the create flag a missing chain gives a null element, which tests as false.
    EXPECT_FALSE(FindElementChain(fDoc, fRoot, names, false));
    const IqvXMLDOMElement made = FindElementChain(fDoc, fRoot, names, true);
    // Compares node handles: the second lookup finds the very element made before, not an equal
    // copy.
    EXPECT_EQ(FindElementChain(fDoc, fRoot, names, false), made);
    EXPECT_EQ(XmlText(fRoot), "<options><a><b/></a></options>");
    // An empty list of names is a caller error and does not stand for the root.
    EXPECT_THROW(FindElementChain(fDoc, fRoot, {}, true), EqvAssertionFailed);
}

} // namespace

#include "options_xml_test.moc"
