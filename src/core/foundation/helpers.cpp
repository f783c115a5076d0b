/*
 * Stateless helpers that turn loosely typed values into integers and field types, compare
 * variants, copy components and edit text. The variant routines build on each other: a field type
 * is read first as a number and then as a type name, and list membership is decided by the same
 * equality test as single values. Both ways of cloning write the component to text and read that
 * text into a new instance. No state is kept between calls, and the lookup tables are constant.
 */
#include "core/foundation/helpers.h"

#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <iterator>
#include <memory>

namespace {

bool IsText(const QVariant& Value) {
    return Value.typeId() == QMetaType::QString || Value.typeId() == QMetaType::QByteArray;
}

bool IsList(const QVariant& Value) {
    return Value.typeId() == QMetaType::QVariantList || Value.typeId() == QMetaType::QStringList;
}

bool IsNullOrEmpty(const QVariant& Value) {
    return !Value.isValid() || Value.isNull();
}

// The unique_ptr holds the new component while its properties are read, so an exception in the
// reader deletes the half-filled copy. A QObject deleted this way also leaves its owner's child
// list. After release only Owner, or the caller when there is none, is responsible for it.
QObject* CloneFromText(const QObject* Component, const QString& Text, QObject* Owner) {
    std::unique_ptr<QObject> copy(qvCreateComponent(*Component->metaObject(), Owner));
    qvReadComponentText(Text, copy.get());
    return copy.release();
}

} // namespace

// A character outside the basic plane reaches these tests as two surrogate units, and neither unit
// counts as a letter or a digit.
bool CharIsLetter(QChar C) {
    return C.isLetter();
}
bool CharIsUpper(QChar C) {
    return C.isUpper();
}
bool CharIsDigit(QChar C) {
    return C.isDigit();
}
bool CharIsLetterOrDigit(QChar C) {
    return C.isLetter() || C.isDigit();
}

int VariantToIntDef(const QVariant& Value, int Default) {
    if (IsNullOrEmpty(Value))
        return Default;
    // For a text the whole string must be a number within 32 bits: "42" gives 42, while "42px" and
    // "3000000000" give Default.
    bool ok = false;
    if (IsText(Value)) {
        const int number = Value.toString().toInt(&ok);
        return ok ? number : Default;
    }
    QVariant number = Value;
    // The conversion works on a copy and can change its type even when it fails, so the message
    // takes the type name from Value.
    if (!number.convert(QMetaType::fromType<int>()))
        throw EqvConvertError(qvFormat("Could not convert variant of type (%s) into type (Integer)",
                                       {QString::fromLatin1(Value.typeName())}));
    return number.toInt();
}

TFieldType VariantToFieldType(const QVariant& Value) {
    if (IsNullOrEmpty(Value))
        return ftUnknown;
    // Here -1 marks a text that is not a number: "3" goes straight to ordinal 3, while "Int32"
    // comes back as -1 and is looked up by name. A numeric -1 skips the lookup and fails the range
    // test.
    const int ordinal = VariantToIntDef(Value, -1);
    if (ordinal == -1 && IsText(Value))
        return FieldTypeFromDbTypeName(Value.toString());
    return ordinal >= 0 && ordinal < kFieldTypeCount ? TFieldType(ordinal) : ftUnknown;
}

TFieldType FieldTypeFromDbTypeName(const QString& Name) {
    static const struct {
        const char* Name;
        TFieldType Type;
    } kTypes[] = {
        {"OBJECT", ftUnknown},    {"ANSISTRING", ftString},
        {"INT16", ftSmallint},    {"INT32", ftInteger},
        {"UINT16", ftWord},       {"BOOLEAN", ftBoolean},
        {"DOUBLE", ftFloat},      {"CURRENCY", ftCurrency},
        {"DECIMAL", ftBCD},       {"DATE", ftDate},
        {"TIME", ftTime},         {"DATETIME", ftDateTime},
        {"BINARY", ftBlob},       {"ANSISTRINGFIXEDLENGTH", ftFixedChar},
        {"STRING", ftWideString}, {"INT64", ftLargeint},
        {"GUID", ftGuid},
    };
    // The table holds upper-case names only, and a new entry must too, or it would never match.
    const QString upper = Name.toUpper();
    for (const auto& entry : kTypes) {
        if (upper == QLatin1String(entry.Name))
            return entry.Type;
    }
    return ftUnknown;
}

TFieldType FieldTypeFromJdbcType(int JdbcType) {
    switch (JdbcType) {
    case 1:
    case 12:
    case -1:
        return ftString;
    case 2:
    case 6:
    case 7:
    case 8:
        return ftFloat;
    case 3:
        return ftBCD;
    case 4:
        return ftInteger;
    case 5:
        return ftSmallint;
    case 16:
        return ftBoolean;
    case 70:
        return ftDataSet;
    case 91:
        return ftDate;
    case 92:
        return ftTime;
    case 93:
        return ftTimeStamp;
    case 1111:
    case 2000:
        return ftObject;
    case 2003:
        return ftArray;
    case 2004:
        return ftBlob;
    case 2005:
    case 2011:
        return ftOraClob;
    case 2006:
        return ftReference;
    case -16:
    case -15:
    case -9:
        return ftWideString;
    case -6:
        return ftByte;
    case -5:
        return ftLargeint;
    case -4:
    case -3:
        return ftVarBytes;
    case -2:
        return ftBytes;
    // Codes without a case of their own end here instead of raising.
    default:
        return ftUnknown;
    }
}

QString FieldTypeDisplayName(TFieldType Type) {
    // Indexed by ordinal up to ftFMTBcd; "ATD" and the two "Clob"s are the names
    // the pack has always shown.
    static const char* const kNames[] = {
        "",           "String",     "Smallint", "Integer",     "Word",      "Boolean",
        "Float",      "Currency",   "BCD",      "Date",        "Time",      "Datetime",
        "Bytes",      "Varbytes",   "Autoinc",  "Blob",        "Memo",      "Graphic",
        "FmtMemo",    "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor",    "FixedChar",
        "WideString", "Largeint",   "ATD",      "Array",       "Reference", "Dataset",
        "Clob",       "Clob",       "Variant",  "Interface",   "IDispatch", "Guid",
        "Timestamp",  "FmtBcd",
    };
    // Ties the table's length to the enumeration, so a type added before ftFMTBcd stops the build
    // until it gets a name. The order of the names is not checked.
    static_assert(std::size(kNames) == ftFMTBcd + 1);
    const int ordinal = Type;
    if (ordinal < 0 || ordinal >= int(std::size(kNames)))
        return QString();
    return QString::fromLatin1(kNames[ordinal]);
}

bool VariantsEqual(const QVariant& A, const QVariant& B) {
    // Two invalid variants are equal; an invalid one never equals a valid one.
    if (!A.isValid() || !B.isValid())
        return A.isValid() == B.isValid();
    if (A == B)
        return true;
    // The text is converted to the other value's type, not the reverse: "42" against the integer
    // 42 becomes 42 and matches, while "abc" fails to convert and is unequal.
    auto textEquals = [](const QVariant& Text, const QVariant& Other) {
        QVariant converted = Text;
        return converted.convert(Other.metaType()) && converted == Other;
    };
    // Conversion is tried only when exactly one side is text. Other pairs have already had their
    // answer from the comparison above.
    if (IsText(A) != IsText(B))
        return IsText(A) ? textEquals(A, B) : textEquals(B, A);
    return false;
}

bool VariantInArray(const QVariant& Value, const QVariant& List) {
    QV_ASSERT(!IsList(Value));
    if (!IsList(List))
        return VariantsEqual(Value, List);
    for (const QVariant& item : List.toList()) {
        if (VariantsEqual(Value, item))
            return true;
    }
    return false;
}

QObject* CloneComponent(const QObject* Component, QObject* Owner) {
    QV_ASSERT(Component != nullptr);
    return CloneFromText(Component, qvWriteComponentText(Component), Owner);
}

QObject* CloneComponentDisconnected(const QObject* Component, QObject* Owner) {
    QV_ASSERT(Component != nullptr);
    QString text = qvWriteComponentText(Component);
    // The leading space keeps "Connected" from matching inside "IsConnected", which is why both
    // are listed. The edit is made before a copy exists, so no setter of the copy sees the old
    // True.
    for (const char* flag : {" Connected = ", " IsConnected = ", " LoginPrompt = "}) {
        const QString name = QString::fromLatin1(flag);
        text.replace(name + QLatin1String("True"), name + QLatin1String("False"),
                     Qt::CaseInsensitive);
    }
    return CloneFromText(Component, text, Owner);
}

QString QuoteStringLiteral(const QString& Text) {
    QString quoted = Text;
    // Inner quotes are doubled before the outer ones are added, so O'Neil becomes 'O''Neil'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString UnquoteStringLiteral(const QString& Text) {
    // The length test rejects a lone quote, which would otherwise count as both the opening and
    // the closing one.
    if (Text.size() < 2 || !Text.startsWith(QLatin1Char('\'')) || !Text.endsWith(QLatin1Char('\'')))
        return Text;
    QString inner = Text.mid(1, Text.size() - 2);
    inner.replace(QLatin1String("''"), QLatin1String("'"));
    return inner;
}

bool TextStartsWith(const QString& Prefix, const QString& Text) {
    return Text.startsWith(Prefix, Qt::CaseInsensitive);
}

bool TextEndsWith(const QString& Suffix, const QString& Text) {
    return Text.endsWith(Suffix, Qt::CaseInsensitive);
}

QString ReplaceWideText(const QString& Text, const QString& OldPattern, const QString& NewPattern,
                        TReplaceFlags Flags) {
    // An empty pattern would match without moving the search forward, and with rfReplaceAll the
    // loop would never end.
    if (OldPattern.isEmpty())
        return Text;
    const Qt::CaseSensitivity cs =
        Flags.testFlag(rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    qsizetype found = Text.indexOf(OldPattern, 0, cs);
    while (found >= 0) {
        result += QStringView(Text).mid(from, found - from);
        result += NewPattern;
        // The search resumes behind the match in the source text, so inserted text is never
        // searched and replacing "a" with "aa" ends. With both flags, "aXbx" with "x" replaced by
        // "y" matches at 1 and 3 and gives "ayby".
        from = found + OldPattern.size();
        found = Flags.testFlag(rfReplaceAll) ? Text.indexOf(OldPattern, from, cs) : -1;
    }
    result += QStringView(Text).mid(from);
    return result;
}
