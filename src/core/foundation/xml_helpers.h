#pragma once

#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include <memory>

// The XML DOM the pack writes and reads all its XML with (metadata, query structure,
// layout and options): pugixml. Nodes are handles; a null handle converts to false.
// pugixml has no detached nodes, so elements are always created in place, as the
// last child of their parent (AddChildElement, AddChildValueElement).
using IqvXMLDOMDocument = pugi::xml_document;
using IqvXMLDOMNode = pugi::xml_node;
using IqvXMLDOMElement = pugi::xml_node; // a node of type pugi::node_element
using IqvXMLDOMNodeList = pugi::xpath_node_set;

// Parses Text into a new document; raises EqvXMLError naming the problem, its line,
// column and character offset when the text is not well-formed. Parse into a new
// document and swap it in, so a malformed text never changes what was loaded.
std::unique_ptr<IqvXMLDOMDocument> ParseXMLDocument(const QString& Text);

// True when Name is a valid XML element name (a letter, "_" or ":" first, then also
// digits, ".", "-" and combining marks).
bool IsValidXMLName(const QString& Name);

// The value stored for Value: a Boolean becomes the integer 1 or 0, anything else
// stays as it is.
QVariant VariantToXMLValue(const QVariant& Value);

// A new element Name appended as Parent's last child. Parent must belong to
// Document. Raises EqvXMLError when Name is not a valid XML name.
IqvXMLDOMElement AddChildElement(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                 const QString& Name);

// As AddChildElement, with the text of VariantToXMLValue(Value) as its content.
IqvXMLDOMElement AddChildValueElement(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                      const QString& Name, const QVariant& Value);

// The first child of Parent whose DOM node name ("#text" for text, "#comment" ...)
// is Name, letter case significant; null when none.
IqvXMLDOMNode FindChildNode(const QString& Name, IqvXMLDOMNode Parent);

// FindChildNode when the node found is an element; null otherwise.
IqvXMLDOMElement FindChildElement(const QString& Name, IqvXMLDOMNode Parent);

// The node value of the first child of Parent's child element Name (for a simple
// element its text, as a QString); the empty variant when the element is missing or
// has no children, or its first child has no value (an element).
QVariant ReadChildValue(IqvXMLDOMNode Parent, const QString& Name);

// The first child element Name of Parent whose attribute AttributeName equals Value
// (VariantsEqual); children without the attribute are skipped. Null when none.
IqvXMLDOMElement FindChildElementByAttribute(const QString& Name, const QString& AttributeName,
                                             const QVariant& Value, IqvXMLDOMNode Parent);

// Keeps below Root only the elements XPath selects (evaluated from Root), their
// descendants and their ancestors; every other element is removed, other nodes stay.
// Nothing happens for an empty XPath. An XPath that cannot be evaluated to a node set
// raises EqvXMLError before anything is changed.
void ApplyIncludeXPath(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& XPath);

// Removes every node XPath selects below Root, from the last to the first (a selected
// attribute is removed from its element). Nothing happens for an empty XPath; errors
// as for ApplyIncludeXPath.
void ApplyExcludeXPath(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& XPath);

// The document's XML text: UTF-8 with an XML declaration, indented by two blanks.
QString XMLDocumentText(const IqvXMLDOMDocument& Document);
