/*
 * Stores single properties of a QObject as text in an XML tree and reads them back, each addressed
 * by a slash-separated path. Saving reads the property, builds the element chain and appends a
 * "value" child. Loading follows the same chain without creating it, converts the text according
 * to the property's type, then sets the property. The two document functions at the end make or
 * parse the whole text and hand its root to a caller's function, which works on the keys below it.
 */
#include "core/foundation/options_xml.h"

#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <memory>

namespace {

const QString kValueElement = QStringLiteral("value");

// The property's value as stored: enumerations and flags as numbers.
QVariant StoredValue(const QObject* Object, const QMetaProperty& Property) {
    const QVariant value = Property.read(Object);
    return Property.isEnumType() ? QVariant(value.toInt()) : value;
}

// Text as a non-negative decimal integer; -1 when it is not one.
int Ordinal(const QString& Text) {
    bool ok = false;
    const int number = Text.toInt(&ok);
    return ok && number >= 0 ? number : -1;
}

[[noreturn]] void OutOfRange(int Ordinal, const QString& TypeName) {
    throw EqvConvertError(qvFormat("%d is out of the range of %s", {Ordinal, TypeName}));
}

// A Boolean or an enumeration from an ordinal or an identifier.
QVariant OrdinalValue(const QMetaProperty& Property, const QString& Text) {
    // -1 here means "not a plain ordinal", so a negative number is also passed on to the
    // identifier lookup.
    const int ordinal = Ordinal(Text);
    if (Property.metaType().id() == QMetaType::Bool) {
        // "0" gives false, "1" true and "2" raises; "True" has ordinal -1 and is looked up as an
        // identifier.
        if (ordinal > 1)
            OutOfRange(ordinal, QStringLiteral("Boolean"));
        return ordinal >= 0 ? ordinal == 1 : qvBooleanFromIdent(Text);
    }
    const QMetaEnum enumeration = Property.enumerator();
    if (ordinal < 0)
        return qvEnumValueFromIdent(enumeration, Text);
    // valueToKey gives null for a number no enumerator has, so gaps inside the enumeration are
    // refused as well as numbers past its end.
    if (!enumeration.valueToKey(ordinal))
        OutOfRange(ordinal, QString::fromLatin1(enumeration.name()));
    return ordinal;
}

// The value Text stands for in Property's type.
QVariant PropertyValue(const QMetaProperty& Property, const QString& Text) {
    // Flags must be tested first: isEnumType is true for them too, and OrdinalValue would refuse a
    // combination such as 1|2 = 3 that has no key of its own.
    if (Property.isFlagType()) {
        bool isNumber = false;
        const int number = Text.toInt(&isNumber);
        return isNumber ? number : qvSetValueFromIdents(Property.enumerator(), Text);
    }
    if (Property.isEnumType() || Property.metaType().id() == QMetaType::Bool)
        return OrdinalValue(Property, Text);
    return qvVariantFromText(Text, Property.metaType());
}

} // namespace

// "a/b/" splits only at index 1, because the loop stops before the last character, and gives "a"
// and "b/". "a//b" gives "a", "" and "b".
QStringList SplitPropertyPath(const QString& Path) {
    QStringList parts;
    qsizetype start = 0;
    // A "/" in the last position does not split.
    for (qsizetype i = 0; i + 1 < Path.size(); ++i) {
        if (Path[i] == QLatin1Char('/')) {
            parts << Path.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << Path.mid(start);
    return parts;
}

IqvXMLDOMElement FindElementChain(IqvXMLDOMDocument& Document, IqvXMLDOMNode Parent,
                                  const QStringList& Names, bool Create) {
    QV_ASSERT(!Names.isEmpty());
    QV_ASSERT(Parent && Parent.root() == Document);
    if (Create) {
        // Refuse a bad name before any element of the chain is made.
        for (const QString& name : Names) {
            if (!IsValidXMLName(name))
                throw EqvXMLError(qvFormat("'%s' is not a valid XML element name", {name}));
        }
    }
    IqvXMLDOMElement element = Parent;
    for (const QString& name : Names) {
        // A newly made element has no children, so after the first missing name the rest of the
        // chain is created as well. Without Create the walk ends at the first gap and the document
        // stays as it was.
        IqvXMLDOMElement next = FindChildElement(name, element);
        if (!next && Create)
            next = AddChildElement(Document, element, name);
        if (!next)
            return IqvXMLDOMElement();
        element = next;
    }
    return element;
}

void SavePropertyToXML(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& Path,
                       const QObject* Object, const QString& PropertyName) {
    const QVariant value = StoredValue(Object, qvFindProperty(Object, PropertyName));
    const IqvXMLDOMElement element =
        FindElementChain(Document, Root, SplitPropertyPath(Path), true);
    // The element is appended even if the path already has a "value". Loading takes the first one,
    // so a path should be saved once per document.
    AddChildValueElement(Document, element, kValueElement, value);
}

void LoadPropertyFromXML(IqvXMLDOMDocument& Document, IqvXMLDOMNode Root, const QString& Path,
                         QObject* Object, const QString& PropertyName) {
    // Looked up before the chain, so an unknown property raises even when the path is absent.
    const QMetaProperty property = qvFindProperty(Object, PropertyName);
    const IqvXMLDOMElement element =
        FindElementChain(Document, Root, SplitPropertyPath(Path), false);
    if (!element)
        return;
    const QVariant stored = ReadChildValue(element, kValueElement);
    if (!stored.isValid())
        return;
    QVariant value;
    try {
        value = PropertyValue(property, stored.toString());
    } catch (EqvException& e) {
        // The text is changed in the caught object and the bare throw passes that same object on,
        // so callers can still catch it by its original type.
        e.SetMessage(qvFormat("Cannot load option %s into property %s: %s",
                              {Path, PropertyName, e.Message()}));
        throw;
    }
    qvSetProperty(Object, property, value);
}

QString OptionsDocumentText(const TqvOptionsDocumentVisit& AFill, const QString& AIncludeXPath,
                            const QString& AExcludeXPath) {
    IqvXMLDOMDocument document;
    IqvXMLDOMElement root = AddChildElement(document, document, QStringLiteral("properties"));
    AFill(document, root);
    // Including comes before excluding, so a node that both paths select is removed.
    if (!AIncludeXPath.isEmpty())
        ApplyIncludeXPath(document, root, AIncludeXPath);
    if (!AExcludeXPath.isEmpty())
        ApplyExcludeXPath(document, root, AExcludeXPath);
    return XMLDocumentText(document);
}

void ReadOptionsDocument(const QString& AText, const TqvOptionsDocumentVisit& ARead) {
    if (AText.isEmpty())
        return;
    std::unique_ptr<IqvXMLDOMDocument> document;
    try {
        document = ParseXMLDocument(AText);
    } catch (const EqvXMLError&) {
        // Options that are no XML are ignored.
        return;
    }
    // Called outside the try block: an EqvXMLError raised by ARead reaches the caller, while one
    // from parsing is swallowed.
    ARead(*document, document->document_element());
}
