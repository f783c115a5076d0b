#pragma once

#include "platform/data/field_type.h"

#include <QChar>
#include <QFlags>
#include <QObject>
#include <QString>
#include <QVariant>

// Shared stateless routines: character classes for the scanners, variant and
// field-type conversions for the metadata loaders, component cloning, SQL string
// literals and case-insensitive text tests.

// Characters, by Unicode classification of one UTF-16 code unit.
bool CharIsLetter(QChar C);
bool CharIsUpper(QChar C);
bool CharIsDigit(QChar C); // a decimal digit of any script
bool CharIsLetterOrDigit(QChar C);

// Variants and field types.

// Null or empty gives Default; a text (QString or QByteArray) is read as a decimal
// integer, falling back to Default; any other value is converted, and a value that
// cannot be raises EqvConvertError.
int VariantToIntDef(const QVariant& Value, int Default);

// Null or empty gives ftUnknown; a text is a field-type ordinal or else a database
// type name (FieldTypeFromDbTypeName); another value is the ordinal. Ordinals outside
// TFieldType give ftUnknown.
TFieldType VariantToFieldType(const QVariant& Value);

// The field type of a data-access type name ("Int32", "AnsiString"), letter case ignored.
TFieldType FieldTypeFromDbTypeName(const QString& Name);

// The field type of a java.sql.Types code.
TFieldType FieldTypeFromJdbcType(int JdbcType);

// The name shown for a field type ("Integer", "WideString"); empty for ftUnknown and
// for the types after ftFMTBcd.
QString FieldTypeDisplayName(TFieldType Type);

// Variant equality across types: equal values of one type, numbers by value, and a
// text against another type by converting the text to that type.
bool VariantsEqual(const QVariant& A, const QVariant& B);

// True when List is a list (QVariantList or QStringList) holding Value, or is not a
// list and equals Value. Value must not be a list itself.
bool VariantInArray(const QVariant& Value, const QVariant& List);

// Components. A cloneable class needs a constructor
//   Q_INVOKABLE explicit X(QObject* owner = nullptr);
// The copy is owned by Owner, or by the caller when Owner is null.

// A new instance of Component's class with every stored property copied through
// component streaming (platform/runtime/component_stream.h).
QObject* CloneComponent(const QObject* Component, QObject* Owner);

// As CloneComponent, with the Connected, IsConnected and LoginPrompt flags of the
// streamed text switched off, so a copy of a connection neither connects while it is
// read nor asks for a login.
QObject* CloneComponentDisconnected(const QObject* Component, QObject* Owner);

// Strings.

// 'Text' with every single quote doubled.
QString QuoteStringLiteral(const QString& Text);

// The inverse of QuoteStringLiteral for a text longer than one character that begins
// and ends with a single quote; any other text is returned unchanged.
QString UnquoteStringLiteral(const QString& Text);

// Case-insensitive prefix and suffix tests; an empty prefix or suffix always matches.
bool TextStartsWith(const QString& Prefix, const QString& Text);
bool TextEndsWith(const QString& Suffix, const QString& Text);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReplaceFlags)

// Text with OldPattern replaced by NewPattern: the first occurrence, or every one
// with rfReplaceAll; letter case ignored with rfIgnoreCase. An empty OldPattern
// changes nothing.
QString ReplaceWideText(const QString& Text, const QString& OldPattern, const QString& NewPattern,
                        TReplaceFlags Flags);
