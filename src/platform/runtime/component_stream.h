#pragma once

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

// Component streaming: a QObject's stored Q_PROPERTYs written to, and read back
// from, a form-definition text, one property per line, nested objects indented:
//
//   object Connection1: TqvOdbcConnection
//     ConnectionString = 'Driver=SQLite3;Database=a.db'
//     Connected = True
//     object Options: TqvConnectionOptions
//       Timeout = 30
//     end
//   end
//
// The header is "object Name: ClassName" ("object ClassName" for an unnamed object).
// Only stored, readable and writable properties are written, objectName excepted
// (it is the header's name). When the class can be created through its meta-object
// (a Q_INVOKABLE constructor), only the properties whose value differs from a fresh
// instance's are written; otherwise all of them.
//
// Values: Booleans True/False; enumerations by identifier; flags as [a, b]; numbers
// as they are; texts as quoted literals ('it''s'#13#10'x'); text lists as ('a', 'b');
// byte arrays as {hex}; any other type convertible to and from QString as the
// quoted literal of its text.
//
// A QObject-valued property is written as a nested "object Property: ClassName" block
// when the object it holds is a sub-object: owned by the written object (its QObject
// parent), unnamed, or held by a property that the holder's class declares a
// sub-object property (Q_CLASSINFO("qvSubObjects", "Prop1,Prop2")). A named object
// owned elsewhere is a reference to another
// component and is written by name ("Connection = Connection1"); reading resolves the
// name among the children of the read object's owner and of the object itself, and
// leaves the property unchanged when nothing of that name is found. "nil" stands
// for a null pointer. Named children of an object that no property holds are
// written as nested blocks too.
//
// Classes whose objects are to be created by the reader (clones, sub-objects or
// children missing from the target) need a constructor
//   Q_INVOKABLE explicit X(QObject* owner = nullptr);
// and, when only named in the text, a registered pointer meta-type ("X*").

// The text form of Component.
QString qvWriteComponentText(const QObject* Component);

// Reads Text into Component, whose class must be the one the text names. The whole
// text is parsed and checked against the classes first: a syntax error, an unknown
// property or a value that cannot be converted raises (EqvStreamError,
// EqvPropertyError, EqvConvertError) before anything is changed.
void qvReadComponentText(const QString& Text, QObject* Component);

// A new instance of Class owned by Owner, through its invokable constructor; raises
// EqvStreamError when the class has none.
QObject* qvCreateComponent(const QMetaObject& Class, QObject* Owner);

// Generic property access by name, shared by the readers of stored properties.

// The property Name of Object; raises EqvPropertyError when the class has none.
QMetaProperty qvFindProperty(const QObject* Object, const QString& Name);

// The value of an enumeration identifier, letter case ignored; raises EqvConvertError
// when Ident is not one of Enum's.
int qvEnumValueFromIdent(const QMetaEnum& Enum, const QString& Ident);

// The value of a set of flags written as identifiers separated by "," or "|",
// optionally in square brackets ("[a, b]", "a|b", "[]"); raises EqvConvertError for
// an identifier that is not one of Enum's.
int qvSetValueFromIdents(const QMetaEnum& Enum, const QString& Idents);

// True or False, letter case ignored; raises EqvConvertError for any other text.
bool qvBooleanFromIdent(const QString& Ident);

// Text converted to Type; raises EqvConvertError when it cannot be.
QVariant qvVariantFromText(const QString& Text, QMetaType Type);

// Sets Property of Object to Value; raises EqvPropertyError when the property refuses it.
void qvSetProperty(QObject* Object, const QMetaProperty& Property, const QVariant& Value);
