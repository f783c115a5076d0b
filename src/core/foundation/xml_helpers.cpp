/*
 * Parses, edits, filters and writes XML with pugixml, converting between QString and the UTF-8
 * that pugixml is given. ParseXMLDocument makes a document, the add functions grow it in place,
 * the find and read functions search one level below a given parent, and XMLDocumentText turns the
 * tree back into text. The two XPath filters collect their whole selection before they touch the
 * tree. Nothing is kept between calls: the nodes belong to the caller's document, and a handle
 * must not be used once its node is removed.
 */
#include "core/foundation/xml_helpers.h"

#include "core/foundation/helpers.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <cstring>
#include <unordered_set>

namespace {

QString FromUtf8(const char* Text) {
    return QString::fromUtf8(Text);
}

// The position of a byte offset of a UTF-8 text, in characters, lines and columns.
struct TTextPosition {
    qsizetype Offset;
    qsizetype Line;
    qsizetype Column;
};

TTextPosition PositionOf(const QByteArray& Utf8, std::ptrdiff_t ByteOffset) {
    const QString before = QString::fromUtf8(Utf8.left(qsizetype(ByteOffset)));
    // Without a line feed lastIndexOf gives -1, so the line starts at 0.
    const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
    return TTextPosition{before.size(), before.count(QLatin1Char('\n')) + 1,
                         before.size() - lineStart + 1};
}

// The DOM's name of a node: the tag for elements, "#text" for text and so on.
const char* DomNodeName(IqvXMLDOMNode Node) {
    // pugixml has an empty name for these four types, so the DOM names are supplied here; a
    // processing instruction keeps its target as its name.
    switch (Node.type()) {
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    case pugi::node_comment:
        return "#comment";
    case pugi::node_document:
        return "#document";
    default:
        return Node.name();
    }
}

// Tells a node that can hold a value, even an empty one, from one that has none. A null handle has
// its own type and gives false.
bool HasValue(IqvXMLDOMNode Node) {
    switch (Node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return true;
    default:
        return false;
    }
}

// The nodes XPath selects from Root, in document order.
pugi::xpath_node_set SelectNodes(IqvXMLDOMNode Root, const QString& XPath) {
    // The array outlives the try block because the error offset is a byte offset into it.
    const QByteArray utf8 = XPath.toUtf8();
    try {
        const pugi::xpath_query query(utf8.constData());
        pugi::xpath_node_set nodes = Root.select_nodes(query);
        // pugixml may return the set unsorted; ApplyExcludeXPath depends on document order.
        nodes.sort();
        return nodes;
    } catch (const pugi::xpath_exception& e) {
        throw EqvXMLError(qvFormat("Invalid XPath '%s' at offset %d: %s",
                                   {XPath, PositionOf(utf8, e.result().offset).Offset,
                                    FromUtf8(e.result().description())}));
    }
}

using TNodeSet = std::unordered_set<const void*>;

void KeepSubtree(IqvXMLDOMNode Node, TNodeSet& Keep) {
    // Handles are temporary objects, so the address of the underlying node serves as its identity.
    Keep.insert(Node.internal_object());
    for (IqvXMLDOMNode child : Node.children())
        KeepSubtree(child, Keep);
}

// Removes the elements below Node that are not kept, children before grandchildren.
void Prune(IqvXMLDOMNode Node, const TNodeSet& Keep) {
    for (IqvXMLDOMNode child = Node.last_child(); child;) {
        // Read before the removal, which destroys the child together with its sibling links.
        const IqvXMLDOMNode previous = child.previous_sibling();
        if (child.type() == pugi::node_element && !Keep.contains(child.internal_object()))
            Node.remove_child(child);
        child = previous;
    }
    // Only what survived the first loop is visited, so a removed subtree is never entered.
    for (IqvXMLDOMNode child = Node.last_child(); child; child = child.previous_sibling())
        Prune(child, Keep);
}

void CheckRoot(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root) {
    // The document node passes too, since it is its own root; a null handle fails.
    QV_ASSERT_MSG(Root && Root.root() == Document, "the root must be a node of the document");
}

} // namespace

// The XML Name production, closely enough to refuse what would make the output
// malformed.
bool IsValidXMLName(const QString& Name) {
    if (Name.isEmpty())
        return false;
    auto isStart = [](QChar c) {
        return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':');
    };
    if (!isStart(Name[0]))
        return false;
    // Digits, marks, "." and "-" are accepted here but not as the first character: "a1" passes,
    // "1a" does not.
    for (const QChar c : Name) {
        if (!isStart(c) && !c.isDigit() && !c.isMark() && c != QLatin1Char('.') &&
            c != QLatin1Char('-'))
            return false;
    }
    return true;
}

std::unique_ptr<IqvXMLDOMDocument> ParseXMLDocument(const QString& Text) {
    const QByteArray utf8 = Text.toUtf8();
    auto document = std::make_unique<IqvXMLDOMDocument>();
    // The default flags drop comments, processing instructions and the declaration, so they are
    // asked for. The fixed encoding turns off detection and keeps the error offset in step with
    // the bytes of utf8.
    const pugi::xml_parse_result result = document->load_buffer(
        utf8.constData(), size_t(utf8.size()),
        pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration,
        pugi::encoding_utf8);
    if (!result) {
        const TTextPosition at = PositionOf(utf8, result.offset);
        throw EqvXMLError(
            qvFormat("Malformed XML at line %d, column %d (offset %d): %s",
                     {at.Line, at.Column, at.Offset, FromUtf8(result.description())}));
    }
    return document;
}

QVariant VariantToXMLValue(const QVariant& Value) {
    // QVariant would turn a Boolean into the text "true" or "false"; the integer makes it "1" or
    // "0".
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool() ? 1 : 0;
    return Value;
}

IqvXMLDOMElement AddChildElement(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                 const QString& Name) {
    CheckRoot(Document, Parent);
    // pugixml does not check names itself and would write a bad one into the output.
    if (!IsValidXMLName(Name))
        throw EqvXMLError(qvFormat("'%s' is not a valid XML element name", {Name}));
    return Parent.append_child(Name.toUtf8().constData());
}

IqvXMLDOMElement AddChildValueElement(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                      const QString& Name, const QVariant& Value) {
    IqvXMLDOMElement element = AddChildElement(Document, Parent, Name);
    const QString text = VariantToXMLValue(Value).toString();
    // An empty text adds no text node, so ReadChildValue later returns the empty variant for this
    // element, not an empty string.
    if (!text.isEmpty())
        element.text().set(text.toUtf8().constData());
    return element;
}

IqvXMLDOMNode FindChildNode(const QString& Name, IqvXMLDOMNode Parent) {
    const QByteArray name = Name.toUtf8();
    for (IqvXMLDOMNode child = Parent.first_child(); child; child = child.next_sibling()) {
        if (std::strcmp(DomNodeName(child), name.constData()) == 0)
            return child;
    }
    return IqvXMLDOMNode();
}

IqvXMLDOMElement FindChildElement(const QString& Name, IqvXMLDOMNode Parent) {
    // Only the first node of that name is looked at: a processing instruction with the same name
    // ahead of the element makes the result null.
    const IqvXMLDOMNode node = FindChildNode(Name, Parent);
    return node.type() == pugi::node_element ? node : IqvXMLDOMElement();
}

QVariant ReadChildValue(IqvXMLDOMNode Parent, const QString& Name) {
    // A missing element needs no test, because pugixml calls on a null handle give null again.
    // Only the first child counts: "x" followed by an element reads as "x", but an element
    // followed by "x" reads as the empty variant.
    const IqvXMLDOMNode first = FindChildElement(Name, Parent).first_child();
    return HasValue(first) ? QVariant(FromUtf8(first.value())) : QVariant();
}

IqvXMLDOMElement FindChildElementByAttribute(const QString& Name, const QString& AttributeName,
                                             const QVariant& Value, IqvXMLDOMNode Parent) {
    const QByteArray name = Name.toUtf8();
    const QByteArray attributeName = AttributeName.toUtf8();
    for (IqvXMLDOMNode child : Parent.children(name.constData())) {
        const pugi::xml_attribute attribute = child.attribute(attributeName.constData());
        // A processing instruction can share the name, hence the type test. A missing attribute is
        // skipped even when Value is empty.
        if (child.type() == pugi::node_element && attribute &&
            VariantsEqual(QVariant(FromUtf8(attribute.value())), Value))
            return child;
    }
    return IqvXMLDOMElement();
}

void ApplyIncludeXPath(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& XPath) {
    if (XPath.isEmpty())
        return;
    CheckRoot(Document, Root);
    // Evaluated before any removal, so an error leaves the tree as it was.
    const pugi::xpath_node_set selected = SelectNodes(Root, XPath);
    TNodeSet keep;
    for (const pugi::xpath_node& item : selected) {
        // A selected attribute is not a node of the tree and keeps nothing.
        if (!item.node())
            continue;
        KeepSubtree(item.node(), keep);
        // Prune removes a parent before it looks at its children, so the ancestors must be in the
        // set as well. With children a (holding a1 and a2) and b, the path "a/a1" keeps a1 and a;
        // b goes first, then a2.
        for (IqvXMLDOMNode up = item.node().parent(); up; up = up.parent())
            keep.insert(up.internal_object());
    }
    // With nothing selected this removes each child element of Root; Root itself stays.
    Prune(Root, keep);
}

void ApplyExcludeXPath(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& XPath) {
    if (XPath.isEmpty())
        return;
    CheckRoot(Document, Root);
    const pugi::xpath_node_set selected = SelectNodes(Root, XPath);
    // In document order an element comes before its attributes and descendants. Going backwards
    // removes those first, so no handle still to be visited points into a subtree that is already
    // gone.
    for (auto item = selected.end(); item != selected.begin();) {
        --item;
        // For a selected attribute, parent() is the element that holds it. The document node has
        // no parent and is left alone.
        if (item->attribute())
            item->parent().remove_attribute(item->attribute());
        else if (item->node().parent())
            item->node().parent().remove_child(item->node());
    }
}

QString XMLDocumentText(const IqvXMLDOMDocument& Document) {
    struct TWriter : pugi::xml_writer {
        QByteArray Text;
        // pugixml may deliver the text in several pieces; they are decoded together once the last
        // one is in.
        void write(const void* AData, size_t ASize) override {
            Text.append(static_cast<const char*>(AData), qsizetype(ASize));
        }
    } writer;
    // The default format adds a declaration only when the document has none, so a parsed one is
    // not doubled.
    Document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromUtf8(writer.Text);
}
