#pragma once

#include "core/foundation/xml_helpers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Settings saved to XML by slash-separated path ("visual/query-builder/border-style"):
// each path part names an element below the root, and the last one holds a child
// element "value" whose text is one Q_PROPERTY of a settings object. Enumerations
// are stored by ordinal, Booleans as 1 or 0, flags as their integer value.

// The parts of Path between "/" characters, empty parts kept; a trailing "/" stays
// with the last part, and an empty path gives one empty part.
QStringList SplitPropertyPath(const QString& Path);

// The element that Names lead to from Parent, each the first child element of that
// name; missing elements are appended when Create is set, otherwise the result is
// null. Names must not be empty and Parent must be a node of Document.
IqvXMLDOMElement FindElementChain(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                  const QStringList& Names, bool Create);

// Appends a "value" element holding property PropertyName of Object under the element
// chain of Path below Root, creating the chain where missing. Raises EqvPropertyError
// for a property the object does not have, before anything is changed.
void SavePropertyToXML(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& Path,
                       const QObject* Object, const QString& PropertyName);

// Sets property PropertyName of Object from the first "value" element under Path
// below Root. A missing chain or an empty value changes nothing. An enumeration (or
// Boolean) takes a non-negative integer as its ordinal, else an identifier (letter
// case ignored); flags take their integer value or identifiers ("[a, b]" or "a|b");
// other properties convert the text to their type. A text that cannot be converted
// raises EqvConvertError and leaves the property unchanged; an unknown property
// raises EqvPropertyError.
void LoadPropertyFromXML(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& Path,
                         QObject* Object, const QString& PropertyName);

// Writes or reads the keys of a settings document below its root element.
using TqvOptionsDocumentVisit = std::function<void(IqvXMLDOMDocument&, IqvXMLDOMElement)>;

// A new document whose root element "properties" AFill writes the keys under, then kept
// to what AIncludeXPath selects and rid of what AExcludeXPath selects (empty paths filter
// nothing), as text.
QString OptionsDocumentText(const TqvOptionsDocumentVisit& AFill, const QString& AIncludeXPath,
                            const QString& AExcludeXPath);
// Parses AText and lets ARead read the keys below its root element, whatever its name.
// An empty text or one that is no XML is ignored.
void ReadOptionsDocument(const QString& AText, const TqvOptionsDocumentVisit& ARead);
