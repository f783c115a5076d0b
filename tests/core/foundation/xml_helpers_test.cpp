/*
 * Parses, builds, searches and prunes XML through the helper functions, and compares the outcome
 * as raw XML on one line. The fixture owns one document, which Load replaces and from which Root
 * takes the top element. The pruning cases run from a table over one fixed tree, so an expected
 * string shows exactly what was cut. Failing input is covered throughout: malformed text, bad
 * element names, a foreign document and unusable XPath.
 */
#include "core/foundation/xml_helpers.h"
#include "platform/runtime/exceptions.h"
#include "xml_test_text.h"

#include <gtest/gtest.h>

namespace {

class XmlHelpers : public ::testing::Test {
protected:
    // Replaces the whole document, so node handles taken from the previous one must not be used
    // afterwards.
    void Load(const char* Xml) { fDoc = ParseXMLDocument(QString::fromUtf8(Xml)); }
    IqvXMLDOMNode Root() const { return fDoc->document_element(); }
    std::unique_ptr<IqvXMLDOMDocument> fDoc = std::make_unique<IqvXMLDOMDocument>();
};

TEST_F(XmlHelpers, ParsesTextAndReportsWhereItIsMalformed) {
    Load("<a x=\"1\"><b>\u00e9</b></a>");
    EXPECT_EQ(XmlText(Root()), "<a x=\"1\"><b>\u00e9</b></a>");
    try {
        ParseXMLDocument(QStringLiteral("<a>\n  <\u00e9b></a>"));
        FAIL() << "parsed";
    } catch (const EqvXMLError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 2"))) << e.Message().toStdString();
    }
    // Empty text is refused as malformed; it does not give an empty document.
    EXPECT_THROW(ParseXMLDocument(QString()), EqvXMLError);
}

TEST_F(XmlHelpers, AddsElementsWithValuesAndRefusesBadNames) {
    IqvXMLDOMNode root = fDoc->append_child("root");
    // Booleans are written as 1 and 0, and the empty string below gives an element without a text
    // node.
    AddChildValueElement(*fDoc, root, QStringLiteral("flag"), true);
    AddChildValueElement(*fDoc, root, QStringLiteral("off"), false);
    AddChildValueElement(*fDoc, root, QStringLiteral("n"), 42);
    AddChildValueElement(*fDoc, root, QStringLiteral("s"), QStringLiteral("a<b"));
    AddChildValueElement(*fDoc, root, QStringLiteral("empty"), QString());
    AddChildElement(*fDoc, root, QStringLiteral("x:y.z-1"));
    EXPECT_EQ(XmlText(root), "<root><flag>1</flag><off>0</off><n>42</n>"
                             "<s>a&lt;b</s><empty/><x:y.z-1/></root>");
    // The refused names are empty, start with a digit, or contain a blank or markup characters.
    for (const char* bad : {"", "1a", "a b", "a/", "<a>"})
        EXPECT_THROW(AddChildElement(*fDoc, root, QString::fromUtf8(bad)), EqvXMLError) << bad;
    IqvXMLDOMDocument other;
    // The document passed must be the one the parent node belongs to.
    EXPECT_THROW(AddChildElement(other, root, QStringLiteral("a")), EqvAssertionFailed);
}

TEST_F(XmlHelpers, FindsChildrenByExactNameAndByAttribute) {
    Load("<r>text<?Item pi?><Item id=\"1\"/><item id=\"2\"/><Item n=\"x\"/><Item id=\"3\"/></r>");
    // The search goes by node name over node types, so the processing instruction is met before
    // the elements called Item.
    EXPECT_EQ(FindChildNode(QStringLiteral("Item"), Root()).type(), pugi::node_pi);
    EXPECT_FALSE(FindChildElement(QStringLiteral("Item"), Root())) << "the first Item is a PI";
    // A text node is found under its DOM name "#text".
    EXPECT_EQ(FindChildNode(QStringLiteral("#text"), Root()).type(), pugi::node_pcdata);
    EXPECT_FALSE(FindChildNode(QStringLiteral("ITEM"), Root()));
    EXPECT_STREQ(FindChildElement(QStringLiteral("item"), Root()).attribute("id").value(), "2");

    auto byId = [&](const QVariant& id) {
        return FindChildElementByAttribute(QStringLiteral("Item"), QStringLiteral("id"), id,
                                           Root());
    };
    EXPECT_EQ(byId(QStringLiteral("3")), Root().last_child());
    // The number 3 matches the attribute text "3".
    EXPECT_EQ(byId(3), Root().last_child()) << "compared as variants";
    EXPECT_FALSE(byId(2)) << "letter case of the element name counts";
    EXPECT_FALSE(byId(QStringLiteral("x")));
}

TEST_F(XmlHelpers, ReadsTheFirstChildsValue) {
    Load("<r><a>text</a><b></b><c><d/>x</c><e><![CDATA[<raw>]]></e></r>");
    EXPECT_EQ(ReadChildValue(Root(), QStringLiteral("a")), QVariant(QStringLiteral("text")));
    // An element without content reads as an invalid variant, just like a missing element.
    EXPECT_FALSE(ReadChildValue(Root(), QStringLiteral("b")).isValid());
    // The first child of c is the element d, which has no value; the text after it is not looked
    // at.
    EXPECT_FALSE(ReadChildValue(Root(), QStringLiteral("c")).isValid());
    EXPECT_FALSE(ReadChildValue(Root(), QStringLiteral("missing")).isValid());
    EXPECT_EQ(ReadChildValue(Root(), QStringLiteral("e")), QVariant(QStringLiteral("<raw>")));
}

// Text stands beside elements at two levels, so the cases show what happens to the text next to a
// removed element.
const char* const kTree = "<doc>t0<a>t1<b><c><d>deep</d><e/></c></b><f/></a><g><h/></g></doc>";

struct PruneCase {
    const char* name;
    bool include;
    const char* xpath;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of PruneCase, so it must stay in the same
// one. It makes failures show the case name instead of raw bytes.
void PrintTo(const PruneCase& c, std::ostream* os) {
    *os << c.name;
}

class XPathPruning : public XmlHelpers, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(XPathPruning, KeepsOrRemovesTheSelectedNodes) {
    const PruneCase& c = GetParam();
    Load(kTree);
    const QString xpath = QString::fromUtf8(c.xpath);
    if (c.include)
        ApplyIncludeXPath(*fDoc, Root(), xpath);
    else
        ApplyExcludeXPath(*fDoc, Root(), xpath);
    EXPECT_EQ(XmlText(*fDoc), c.expected);
}

// Including keeps the selected nodes with their ancestors and content: "//c" keeps doc, a and b
// around c and drops f and g, while the text t0 and t1 stays. With no match the child elements go,
// but an empty XPath leaves the tree as it is. In ExcludeNested, d lies inside b, so it is already
// gone with its ancestor when its own turn comes.
INSTANTIATE_TEST_SUITE_P(
    Cases, XPathPruning,
    ::testing::Values(
        PruneCase{"IncludeDeep", true, "//c",
                  "<doc>t0<a>t1<b><c><d>deep</d><e/></c></b></a></doc>"},
        PruneCase{"IncludeNothing", true, "//zz", "<doc>t0</doc>"},
        PruneCase{"IncludeTwo", true, "a/f | g/h", "<doc>t0<a>t1<f/></a><g><h/></g></doc>"},
        PruneCase{"IncludeEmpty", true, "", kTree},
        PruneCase{"ExcludeNested", false, "//b | //d", "<doc>t0<a>t1<f/></a><g><h/></g></doc>"},
        PruneCase{"ExcludeNothing", false, "//zz", kTree},
        PruneCase{"ExcludeText", false, "text()",
                  "<doc><a>t1<b><c><d>deep</d><e/></c></b><f/></a><g><h/></g></doc>"}),
    [](const auto& param) { return std::string(param.param.name); });

// An XPath may select attributes as well as nodes, both on the root and deeper down.
TEST_F(XmlHelpers, ExcludeRemovesSelectedAttributes) {
    Load("<r a=\"1\"><s b=\"2\" c=\"3\"/></r>");
    ApplyExcludeXPath(*fDoc, Root(), QStringLiteral("//@b | @a"));
    EXPECT_EQ(XmlText(Root()), "<r><s c=\"3\"/></r>");
}

TEST_F(XmlHelpers, BadXPathRaisesBeforeAnythingChanges) {
    // The first expression does not parse. The second is valid XPath but yields a number, not a
    // set of nodes.
    for (const char* bad : {"//a[", "count(//a)"}) {
        Load(kTree);
        EXPECT_THROW(ApplyIncludeXPath(*fDoc, Root(), QString::fromUtf8(bad)), EqvXMLError);
        EXPECT_THROW(ApplyExcludeXPath(*fDoc, Root(), QString::fromUtf8(bad)), EqvXMLError);
        // One comparison after both calls proves that neither touched the tree.
        EXPECT_EQ(XmlText(*fDoc), kTree) << bad;
    }
}

} // namespace
