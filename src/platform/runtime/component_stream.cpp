/*
 * Writes a QObject tree as indented text and reads such text back into an existing object, both
 * through Qt's property system. TComponentWriter walks the tree and puts out the properties that
 * differ from a default instance. For reading, TComponentParser turns the whole text into a
 * TTextObject tree, which TComponentReader goes over twice, once to check and once to apply. Both
 * directions use KindOf to decide the notation of a value, so ValueText and ReadValue have to stay
 * each other's inverse. The functions at the end create objects and convert or set single values,
 * partly on behalf of the reader.
 */
#include "platform/runtime/component_stream.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// How a property's value is written and read.
enum class TPropertyKind {
    Boolean,
    Enumeration,
    // Flags, written as [A, B].
    Set,
    Number,
    Text,
    // A QStringList, written as ('a', 'b').
    TextList,
    // A QByteArray in hexadecimal, written as {0AFF}.
    Bytes,
    // A pointer to a QObject or a class derived from it, written as a nested block or as the name
    // of the object.
    Object,
    // Another type that Qt can convert to QString and back, written as a quoted text.
    Convertible,
    Unsupported
};

TPropertyKind KindOf(const QMetaProperty& Property) {
    // Qt reports a flag property as an enum type too, so flags have to be tested first.
    if (Property.isFlagType())
        return TPropertyKind::Set;
    if (Property.isEnumType())
        return TPropertyKind::Enumeration;
    const QMetaType type = Property.metaType();
    // Pointers to QObject subclasses carry this flag, so they need no case by type id.
    if (type.flags() & QMetaType::PointerToQObject)
        return TPropertyKind::Object;
    switch (type.id()) {
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropertyKind::Number;
    case QMetaType::QString:
        return TPropertyKind::Text;
    case QMetaType::QStringList:
        return TPropertyKind::TextList;
    case QMetaType::QByteArray:
        return TPropertyKind::Bytes;
    default:
        break;
    }
    const QMetaType text = QMetaType::fromType<QString>();
    // Both directions are needed: a type that converts to text but not back could be written and
    // then not read.
    if (QMetaType::canConvert(type, text) && QMetaType::canConvert(text, type))
        return TPropertyKind::Convertible;
    return TPropertyKind::Unsupported;
}

QString ClassNameOf(const QMetaObject& Class) {
    return QString::fromLatin1(Class.className());
}

QString PropertyName(const QMetaProperty& Property) {
    return QString::fromLatin1(Property.name());
}

QObject* ObjectValue(const QVariant& Value) {
    return Value.value<QObject*>();
}

// Finds inherited properties as well. The name is case-sensitive, unlike the keys in
// qvEnumValueFromIdent.
QMetaProperty FindProperty(const QMetaObject& Class, const QString& Name) {
    const int index = Class.indexOfProperty(Name.toUtf8().constData());
    if (index < 0)
        throw EqvPropertyError(
            qvFormat("Property %s does not exist in %s", {Name, ClassNameOf(Class)}));
    return Class.property(index);
}

// A fresh instance to compare property values with; null when the class has no
// invokable constructor.
std::unique_ptr<QObject> DefaultInstance(const QMetaObject& Class) {
    // constructorCount covers the constructors marked Q_INVOKABLE.
    if (Class.constructorCount() == 0)
        return nullptr;
    QObject* none = nullptr;
    // The constructor taking a QObject* is tried first, with a null parent so that the unique_ptr
    // is the sole owner, then the one without arguments. If neither exists, the result is null.
    std::unique_ptr<QObject> instance(Class.newInstance(Q_ARG(QObject*, none)));
    if (!instance)
        instance.reset(Class.newInstance());
    return instance;
}

// An object held by a property is nested when it belongs to the holder, cannot be
// named, or the holder's class declares the property a sub-object property; a named
// object of someone else is a reference.
bool IsSubObject(const QObject* Holder, const QMetaProperty& Property, const QObject* Value) {
    // An unnamed object has to be nested, since a reference is written as an object name.
    if (Value->parent() == Holder || Value->objectName().isEmpty())
        return true;
    const QMetaObject& meta = *Holder->metaObject();
    const int info = meta.indexOfClassInfo("qvSubObjects");
    if (info < 0)
        return false;
    // The names are compared exactly after the split at commas: "Font,Items" lists both, while a
    // blank after the comma would become part of the second name.
    const QByteArrayList names = QByteArray(meta.classInfo(info).value()).split(',');
    return names.contains(QByteArray(Property.name()));
}

// ---------------------------------------------------------------------------------
// Literals

QString StringLiteral(const QString& Value) {
    // Yields the form that TLiteralReader::String reads. Characters below 32 are put outside the
    // quotes as decimal codes, so a line break in the value cannot break the line the parser works
    // on: a, line feed, b becomes 'a'#10'b'. A quote is doubled, and an empty text becomes ''.
    QString out;
    bool quoted = false;
    for (const QChar c : Value) {
        if (c.unicode() < 32) {
            if (quoted)
                out += QLatin1Char('\'');
            quoted = false;
            out += QLatin1Char('#') + QString::number(c.unicode());
            continue;
        }
        if (!quoted)
            out += QLatin1Char('\'');
        quoted = true;
        out += c;
        if (c == QLatin1Char('\''))
            out += c;
    }
    if (quoted)
        out += QLatin1Char('\'');
    return out.isEmpty() ? QStringLiteral("''") : out;
}

// Reads literals of a value text from left to right.
class TLiteralReader {
public:
    // Keeps a reference to Text, not a copy, so Text has to outlive the reader.
    explicit TLiteralReader(const QString& Text)
        : fText(Text) {}

    bool AtEnd() {
        SkipBlanks();
        return fPos >= fText.size();
    }

    // Consumes c if it comes next after blanks. Otherwise just the blanks are consumed, and the
    // caller can try something else.
    bool Take(QChar c) {
        SkipBlanks();
        if (fPos < fText.size() && fText[fPos] == c) {
            ++fPos;
            return true;
        }
        return false;
    }

    // A sequence of quoted runs and #n character codes.
    QString String() {
        SkipBlanks();
        QString out;
        bool any = false;
        // Blanks are not skipped between runs, so the runs of one text must touch: 'a'#10'b' is
        // one literal, while 'a' 'b' stops after the first.
        while (fPos < fText.size()) {
            if (fText[fPos] == QLatin1Char('\''))
                out += QuotedRun();
            else if (fText[fPos] == QLatin1Char('#'))
                out += CharCode();
            else
                break;
            any = true;
        }
        // Tells a missing value from an empty text: '' counts as a run, nothing at all does not.
        if (!any)
            Fail(QStringLiteral("a quoted text expected"));
        return out;
    }

    [[noreturn]] void Fail(const QString& What) const {
        throw EqvConvertError(qvFormat("Invalid value %s: %s", {fText, What}));
    }

private:
    void SkipBlanks() {
        while (fPos < fText.size() && fText[fPos] == QLatin1Char(' '))
            ++fPos;
    }

    QString QuotedRun() {
        QString out;
        // Starts behind the opening quote. In 'it''s' the doubled quote adds one quote and the
        // loop goes on; a single quote ends the run and leaves fPos behind it.
        for (++fPos; fPos < fText.size(); ++fPos) {
            if (fText[fPos] != QLatin1Char('\'')) {
                out += fText[fPos];
            } else if (fPos + 1 < fText.size() && fText[fPos + 1] == QLatin1Char('\'')) {
                out += fText[++fPos];
            } else {
                ++fPos;
                return out;
            }
        }
        Fail(QStringLiteral("unterminated text"));
    }

    QChar CharCode() {
        const qsizetype start = ++fPos;
        while (fPos < fText.size() && fText[fPos].isDigit())
            ++fPos;
        bool ok = false;
        // A "#" without digits gives an empty view, which toUInt refuses. The limit 0xFFFF is one
        // UTF-16 unit; a character beyond it takes two codes in a row.
        const uint code = QStringView(fText).mid(start, fPos - start).toUInt(&ok);
        if (!ok || code > 0xFFFF)
            Fail(QStringLiteral("bad character code"));
        return QChar(char16_t(code));
    }

    const QString& fText;
    qsizetype fPos = 0;
};

QString ReadStringLiteral(const QString& Text) {
    TLiteralReader reader(Text);
    QString value = reader.String();
    // Without this test, 'a' b would pass as a.
    if (!reader.AtEnd())
        reader.Fail(QStringLiteral("text after the literal"));
    return value;
}

QStringList ReadStringList(const QString& Text) {
    TLiteralReader reader(Text);
    QStringList list;
    if (!reader.Take(QLatin1Char('(')))
        reader.Fail(QStringLiteral("\"(\" expected"));
    // "()" is the empty list. Otherwise a literal has to follow the bracket and each comma, so
    // ('a',) is an error.
    if (!reader.Take(QLatin1Char(')'))) {
        do
            list << reader.String();
        while (reader.Take(QLatin1Char(',')));
        if (!reader.Take(QLatin1Char(')')))
            reader.Fail(QStringLiteral("\")\" expected"));
    }
    if (!reader.AtEnd())
        reader.Fail(QStringLiteral("text after the list"));
    return list;
}

// The text between Open and Close that make up the whole of Text.
QString Enclosed(const QString& Text, QChar Open, QChar Close) {
    // The size test has to come first, because front() and back() need a non-empty text.
    if (Text.size() < 2 || Text.front() != Open || Text.back() != Close)
        TLiteralReader(Text).Fail(qvFormat("%s...%s expected", {Open, Close}));
    return Text.mid(1, Text.size() - 2).trimmed();
}

QVariant ReadBytes(const QString& Text) {
    const QString hex = Enclosed(Text, QLatin1Char('{'), QLatin1Char('}'));
    // QByteArray::fromHex skips characters that are not hex digits, so without this check a typing
    // error would silently change the bytes.
    for (const QChar c : hex) {
        if (!QLatin1String("0123456789abcdefABCDEF").contains(c))
            TLiteralReader(Text).Fail(QStringLiteral("hexadecimal digits expected"));
    }
    // Two digits make a byte: 0AFF gives 10 and 255, and {} gives an empty array.
    if (hex.size() % 2 != 0)
        TLiteralReader(Text).Fail(QStringLiteral("an even number of digits expected"));
    return QByteArray::fromHex(hex.toLatin1());
}

QVariant ReadEnumeration(const QMetaEnum& Enum, const QString& Text) {
    // Numbers are accepted because ValueText writes one for a value without a key. They are not
    // compared with the keys.
    bool isNumber = false;
    const int number = Text.toInt(&isNumber);
    return isNumber ? number : qvEnumValueFromIdent(Enum, Text);
}

// The value of a property of any kind but Object from its text.
QVariant ReadValue(TPropertyKind Kind, const QMetaProperty& Property, const QString& Text) {
    // ReadProperty deals with Object itself and does not pass it here. Unsupported leads to the
    // exception at the end, which comes up in the checking pass already.
    switch (Kind) {
    case TPropertyKind::Boolean:
        return qvBooleanFromIdent(Text);
    case TPropertyKind::Enumeration:
        return ReadEnumeration(Property.enumerator(), Text);
    case TPropertyKind::Set:
        return qvSetValueFromIdents(Property.enumerator(), Text);
    case TPropertyKind::Number:
        return qvVariantFromText(Text, Property.metaType());
    case TPropertyKind::Text:
        return ReadStringLiteral(Text);
    case TPropertyKind::TextList:
        return ReadStringList(Text);
    case TPropertyKind::Bytes:
        return ReadBytes(Text);
    case TPropertyKind::Convertible:
        // Two steps: the literal is unquoted to plain text, which is then converted to the
        // property's type.
        return qvVariantFromText(ReadStringLiteral(Text), Property.metaType());
    case TPropertyKind::Object:
    case TPropertyKind::Unsupported:
        break;
    }
    throw EqvStreamError(qvFormat("Property %s of type %s cannot be streamed",
                                  {PropertyName(Property), Property.typeName()}));
}

// The text of a property value of any kind but Object.
QString ValueText(TPropertyKind Kind, const QMetaProperty& Property, const QVariant& Value) {
    switch (Kind) {
    case TPropertyKind::Boolean:
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TPropertyKind::Enumeration: {
        // A value without a key is written as its number, which ReadEnumeration takes back.
        const char* key = Property.enumerator().valueToKey(Value.toInt());
        return key ? QString::fromLatin1(key) : QString::number(Value.toInt());
    }
    case TPropertyKind::Set: {
        // valueToKeys joins the names with "|", so A|B becomes [A, B]. Without names the split
        // gives one empty string and the result is [].
        const QByteArray keys = Property.enumerator().valueToKeys(Value.toInt());
        return QLatin1Char('[') +
               QString::fromLatin1(keys).split(QLatin1Char('|')).join(QStringLiteral(", ")) +
               QLatin1Char(']');
    }
    case TPropertyKind::Number:
        return Value.toString();
    case TPropertyKind::Text:
    case TPropertyKind::Convertible:
        return StringLiteral(Value.toString());
    case TPropertyKind::TextList: {
        QStringList items;
        for (const QString& item : Value.toStringList())
            items << StringLiteral(item);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case TPropertyKind::Bytes:
        return QLatin1Char('{') + QString::fromLatin1(Value.toByteArray().toHex().toUpper()) +
               QLatin1Char('}');
    case TPropertyKind::Object:
    case TPropertyKind::Unsupported:
        break;
    }
    throw EqvStreamError(qvFormat("Property %s of type %s cannot be streamed",
                                  {PropertyName(Property), Property.typeName()}));
}

// ---------------------------------------------------------------------------------
// Writing

class TComponentWriter {
public:
    // Text and path collect in the writer, so each text takes a new one. The root gets no defaults
    // from outside; WriteObject makes an instance to compare with.
    QString Write(const QObject* Component) {
        WriteObject(Component, Component->objectName(), 0, nullptr);
        return fOut;
    }

private:
    // Writes Object's properties that differ from those of Defaults: the matching
    // sub-object or child of the holder's fresh instance, else (null, or another
    // class) a fresh instance of Object's class, when it can be made.
    void WriteObject(const QObject* Object, const QString& Name, int Depth,
                     const QObject* Defaults) {
        const QMetaObject& meta = *Object->metaObject();
        // fPath holds the objects whose blocks are still open. Meeting one of them again means a
        // cycle, which would recurse without end; the same object on two separate branches is no
        // cycle.
        if (fPath.contains(Object))
            throw EqvStreamError(
                qvFormat("%s cannot be streamed: it contains itself", {ClassNameOf(meta)}));
        // The name shares the header line with the class, and the parser works line by line.
        if (Name.contains(QLatin1Char('\n')) || Name.contains(QLatin1Char('\r')))
            throw EqvStreamError(
                qvFormat("The name of a %s holds a line break: %s", {ClassNameOf(meta), Name}));
        fPath.append(Object);
        Line(Depth, Name.isEmpty() ? QStringLiteral("object %1").arg(ClassNameOf(meta))
                                   : QStringLiteral("object %1: %2").arg(Name, ClassNameOf(meta)));
        std::unique_ptr<QObject> fresh;
        // Property values can be compared only between objects of the same class, so another class
        // needs an instance of its own. fresh has to live until this call ends, because Defaults
        // and the defaults passed down for children point to it or into it.
        if (!Defaults || Defaults->metaObject() != &meta) {
            fresh = DefaultInstance(meta);
            Defaults = fresh.get();
        }
        QList<const QObject*> nested;
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            // The object name is left out because the header line, or the property name used
            // there, stands for it.
            if (!property.isStored() || !property.isReadable() ||
                qstrcmp(property.name(), "objectName") == 0)
                continue;
            const TPropertyKind kind = KindOf(property);
            const QVariant value = property.read(Object);
            // Without Defaults there is nothing to compare with, so the writable values are
            // written without a comparison.
            const QVariant initial = Defaults ? property.read(Defaults) : QVariant();
            // Objects are handled before the test for isWritable, since a read-only property can
            // hold a sub-object whose own properties have to be written.
            if (kind == TPropertyKind::Object)
                WriteObjectProperty(Object, property, ObjectValue(value), initial, Depth, nested);
            else if (property.isWritable() && (!Defaults || value != initial))
                Line(Depth + 1, PropertyName(property) + QStringLiteral(" = ") +
                                    ValueText(kind, property, value));
        }
        for (const QObject* child : Object->children()) {
            // An unnamed child could not be found again by name when reading; those in nested
            // already stand in the text under their property's name.
            if (child->objectName().isEmpty() || nested.contains(child))
                continue;
            // A child that the constructor makes is compared with its counterpart in the default
            // instance. Its block is written even if no property differs.
            const QObject* childDefaults =
                Defaults
                    ? Defaults->findChild<QObject*>(child->objectName(), Qt::FindDirectChildrenOnly)
                    : nullptr;
            WriteObject(child, child->objectName(), Depth + 1, childDefaults);
        }
        Line(Depth, QStringLiteral("end"));
        fPath.removeLast();
    }

    void WriteObjectProperty(const QObject* Holder, const QMetaProperty& Property,
                             const QObject* Value, const QVariant& Initial, int Depth,
                             QList<const QObject*>& Nested) {
        const QString name = PropertyName(Property);
        if (Value && IsSubObject(Holder, Property, Value)) {
            // Recorded so that the loop over the children does not write the object a second time.
            // The block carries the property's name instead of the object's own, because
            // ReadNested looks for a property of that name first.
            Nested.append(Value);
            WriteObject(Value, name, Depth + 1, ObjectValue(Initial));
            return;
        }
        // Compared by pointer: null on both sides is left out, while null against a default that
        // holds an object is written as nil.
        const bool unchanged = Initial.isValid() && ObjectValue(Initial) == Value;
        if (!Property.isWritable() || unchanged)
            return;
        Line(Depth + 1,
             name + QStringLiteral(" = ") + (Value ? Value->objectName() : QStringLiteral("nil")));
    }

    void Line(int Depth, const QString& Text) {
        // Two blanks per level are for people; the parser trims them off.
        fOut += QString(Depth * 2, QLatin1Char(' '));
        fOut += Text;
        fOut += QLatin1Char('\n');
    }

    QString fOut;
    QList<const QObject*> fPath;
};

// ---------------------------------------------------------------------------------
// Parsing

struct TTextProperty {
    QString Name;
    // Still raw text; it is interpreted once the reader knows the property's type.
    QString Value;
    // Counted from 1, for error messages.
    int Line;
};

struct TTextObject {
    QString Name;
    QString ClassName;
    int Line = 0;
    // Properties and nested blocks are kept apart, so their order relative to each other is lost.
    // The reader takes the properties first.
    std::vector<TTextProperty> Properties;
    std::vector<std::unique_ptr<TTextObject>> Objects;
};

[[noreturn]] void SyntaxError(int Line, const QString& What) {
    throw EqvStreamError(qvFormat("Component text, line %d: %s", {Line, What}));
}

class TComponentParser {
public:
    explicit TComponentParser(const QString& Text)
        : fLines(Text.split(QLatin1Char('\n'))) {}

    // Accepts one object with nothing but blank lines around it.
    std::unique_ptr<TTextObject> Parse() {
        QString line;
        if (!NextLine(line))
            SyntaxError(fLine, QStringLiteral("the text holds no object"));
        std::unique_ptr<TTextObject> root = ParseObject(line);
        if (NextLine(line))
            SyntaxError(fLine, QStringLiteral("text after the end of the object"));
        return root;
    }

private:
    // fLine moves on before the line is used, so afterwards it is the 1-based number of that line.
    // Trimming means that indentation has no meaning and a carriage return at the line end does no
    // harm.
    bool NextLine(QString& Line) {
        while (fLine < fLines.size()) {
            Line = fLines[fLine++].trimmed();
            if (!Line.isEmpty())
                return true;
        }
        return false;
    }

    // Consumes lines up to the "end" of its own block and calls itself for blocks inside, which
    // consume theirs.
    std::unique_ptr<TTextObject> ParseObject(const QString& Header) {
        auto object = std::make_unique<TTextObject>();
        object->Line = fLine;
        if (!Header.startsWith(QLatin1String("object ")))
            SyntaxError(fLine, QStringLiteral("\"object\" expected"));
        const QString rest = Header.mid(7).trimmed();
        // The last ": " separates, so a name may contain one: "A: B: TFoo" gives the name "A: B"
        // and the class TFoo. Without a separator the object has no name.
        const qsizetype colon = rest.lastIndexOf(QLatin1String(": "));
        object->Name = colon < 0 ? QString() : rest.left(colon);
        object->ClassName = colon < 0 ? rest : rest.mid(colon + 2).trimmed();
        if (object->ClassName.isEmpty())
            SyntaxError(fLine, QStringLiteral("class name expected"));
        QString line;
        while (NextLine(line)) {
            if (line == QLatin1String("end"))
                return object;
            if (line.startsWith(QLatin1String("object ")))
                object->Objects.push_back(ParseObject(line));
            else
                object->Properties.push_back(ParseProperty(line));
        }
        SyntaxError(fLine,
                    qvFormat("\"end\" of the object begun on line %d expected", {object->Line}));
    }

    TTextProperty ParseProperty(const QString& Line) {
        // The first equals sign separates, so the value may contain more of them. If there is
        // none, equals is -1 and the test below refuses the line.
        const qsizetype equals = Line.indexOf(QLatin1Char('='));
        const QString name = Line.left(equals).trimmed();
        if (equals <= 0 || name.isEmpty() || name.contains(QLatin1Char(' ')))
            SyntaxError(fLine, QStringLiteral("\"Property = Value\" expected"));
        return TTextProperty{name, Line.mid(equals + 1).trimmed(), fLine};
    }

    QStringList fLines;
    int fLine = 0;
};

// ---------------------------------------------------------------------------------
// Reading: a checking pass that changes nothing, then the applying pass.

class TComponentReader {
public:
    // With Apply false no property is set and no object created, so the checking pass can run on
    // the real object.
    TComponentReader(QObject* Root, bool Apply)
        : fRoot(Root)
        , fApply(Apply) {}

    void ReadRoot(const TTextObject& Node) {
        const QMetaObject& meta = *fRoot->metaObject();
        // The class name has to match exactly; the name of a base or derived class is refused.
        if (Node.ClassName != ClassNameOf(meta))
            SyntaxError(Node.Line, qvFormat("the text holds a %s, which cannot be read into a %s",
                                            {Node.ClassName, ClassNameOf(meta)}));
        if (fApply)
            fRoot->setObjectName(Node.Name);
        ReadObject(Node, meta, fRoot);
    }

private:
    // Reads Node into Object, or only checks it against Class when Object is null
    // (checking pass, or an object the applying pass will create).
    void ReadObject(const TTextObject& Node, const QMetaObject& Class, QObject* Object) {
        for (const TTextProperty& item : Node.Properties) {
            try {
                ReadProperty(item, Class, Object);
            } catch (EqvException& e) {
                // Adds the place to the message and rethrows the same exception, so its type is
                // kept. Nested blocks are read outside this try, which keeps their messages from
                // being wrapped again at each level.
                e.SetMessage(qvFormat("Error reading %s.%s (component text, line %d): %s",
                                      {ClassNameOf(Class), item.Name, item.Line, e.Message()}));
                throw;
            }
        }
        for (const auto& child : Node.Objects)
            ReadNested(*child, Class, Object);
    }

    void ReadProperty(const TTextProperty& Item, const QMetaObject& Class, QObject* Object) {
        const QMetaProperty property = FindProperty(Class, Item.Name);
        if (!property.isWritable())
            throw EqvPropertyError(QStringLiteral("the property is read-only"));
        const TPropertyKind kind = KindOf(property);
        if (kind != TPropertyKind::Object) {
            // Converted in both passes, so a bad literal is found before the object changes.
            const QVariant value = ReadValue(kind, property, Item.Value);
            if (Object && fApply)
                qvSetProperty(Object, property, value);
            return;
        }
        // A reference is not looked up while checking, because its target may be an object that
        // the applying pass has yet to create.
        if (!Object || !fApply)
            return;
        // A name that FindReference does not find leaves the property as it is, without an error.
        if (Item.Value == QLatin1String("nil"))
            qvSetProperty(Object, property, QVariant::fromValue<QObject*>(nullptr));
        else if (QObject* target = FindReference(Item.Value))
            qvSetProperty(Object, property, QVariant::fromValue(target));
    }

    // A nested block: the sub-object of a property of that name, else a named child.
    void ReadNested(const TTextObject& Node, const QMetaObject& Class, QObject* Object) {
        const int index = Class.indexOfProperty(Node.Name.toUtf8().constData());
        if (index >= 0 && KindOf(Class.property(index)) == TPropertyKind::Object) {
            const QMetaProperty property = Class.property(index);
            // An object that is already there is read in place, and its own class counts, not the
            // one in the text. ClassFor is asked when there is none.
            QObject* target = Object ? ObjectValue(property.read(Object)) : nullptr;
            const QMetaObject& targetClass =
                target ? *target->metaObject() : ClassFor(Node, property.metaType().metaObject());
            if (!target && !property.isWritable())
                SyntaxError(Node.Line, qvFormat("property %s.%s is read-only and empty",
                                                {ClassNameOf(Class), Node.Name}));
            if (!target && Object && fApply) {
                // The unique_ptr holds the new object until the property has taken it, so it is
                // destroyed if qvSetProperty raises. After release() it is left to its parent.
                std::unique_ptr<QObject> created(qvCreateComponent(targetClass, Object));
                qvSetProperty(Object, property, QVariant::fromValue(created.get()));
                target = created.release();
            }
            ReadObject(Node, targetClass, target);
            return;
        }
        // An existing child is found by name and reused, so reading the same text again does not
        // add a second one.
        QObject* child =
            Object ? Object->findChild<QObject*>(Node.Name, Qt::FindDirectChildrenOnly) : nullptr;
        const QMetaObject& childClass = child ? *child->metaObject() : ClassFor(Node, nullptr);
        // In the checking pass a missing child stays null, and its block is checked against
        // childClass alone.
        if (!child && Object && fApply) {
            child = qvCreateComponent(childClass, Object);
            child->setObjectName(Node.Name);
        }
        ReadObject(Node, childClass, child);
    }

    // The class a nested block names: Hint when it is that class, else the class of
    // the registered pointer type. It must be creatable.
    const QMetaObject& ClassFor(const TTextObject& Node, const QMetaObject* Hint) {
        // Hint is the property's declared class; if the text names it, no registration is needed.
        // Another class is found through the meta type "Name*", which Qt has to know under that
        // name.
        const QMetaObject* found = Hint;
        if (!found || Node.ClassName != ClassNameOf(*found))
            found = QMetaType::fromName((Node.ClassName + QLatin1Char('*')).toUtf8()).metaObject();
        if (!found)
            SyntaxError(Node.Line, qvFormat("class %s not found", {Node.ClassName}));
        // Tested here so that it raises in the checking pass, not from qvCreateComponent when
        // changes have begun.
        if (found->constructorCount() == 0)
            SyntaxError(Node.Line, qvFormat("class %s cannot be created: it has no invokable "
                                            "constructor",
                                            {Node.ClassName}));
        return *found;
    }

    QObject* FindReference(const QString& Name) const {
        // Siblings of the root are searched before its children, so a sibling wins when both have
        // the name. Deeper levels are not searched.
        for (QObject* scope : {fRoot->parent(), fRoot}) {
            if (!scope)
                continue;
            if (QObject* found = scope->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
                return found;
        }
        return nullptr;
    }

    QObject* fRoot;
    bool fApply;
};

} // namespace

QString qvWriteComponentText(const QObject* Component) {
    QV_ASSERT(Component != nullptr);
    return TComponentWriter().Write(Component);
}

void qvReadComponentText(const QString& Text, QObject* Component) {
    QV_ASSERT(Component != nullptr);
    // The whole text is parsed, then checked, so syntax errors, unknown properties and bad
    // literals raise before Component changes. A property that refuses its value shows up in the
    // applying pass.
    const std::unique_ptr<TTextObject> root = TComponentParser(Text).Parse();
    TComponentReader(Component, false).ReadRoot(*root);
    TComponentReader(Component, true).ReadRoot(*root);
}

QObject* qvCreateComponent(const QMetaObject& Class, QObject* Owner) {
    // Tries the same two constructor forms as DefaultInstance. The second knows no owner, so the
    // parent is set afterwards.
    QObject* instance = Class.newInstance(Q_ARG(QObject*, Owner));
    if (!instance) {
        instance = Class.newInstance();
        if (instance)
            instance->setParent(Owner);
    }
    if (!instance)
        throw EqvStreamError(qvFormat("Class %s cannot be created: it has no invokable "
                                      "constructor",
                                      {ClassNameOf(Class)}));
    return instance;
}

QMetaProperty qvFindProperty(const QObject* Object, const QString& Name) {
    QV_ASSERT(Object != nullptr);
    return FindProperty(*Object->metaObject(), Name);
}

int qvEnumValueFromIdent(const QMetaEnum& Enum, const QString& Ident) {
    // Letter case is ignored; if keys differ by case alone, the first one declared wins.
    for (int i = 0; i < Enum.keyCount(); ++i) {
        if (Ident.compare(QLatin1String(Enum.key(i)), Qt::CaseInsensitive) == 0)
            return Enum.value(i);
    }
    throw EqvConvertError(
        qvFormat("'%s' is not a value of %s", {Ident, QString::fromLatin1(Enum.name())}));
}

int qvSetValueFromIdents(const QMetaEnum& Enum, const QString& Idents) {
    // The brackets are optional, and "|" works like a comma: with A = 1 and B = 4, "[A, B]", "A|B"
    // and "a, b" all give 5.
    QString inner = Idents.trimmed();
    if (inner.startsWith(QLatin1Char('[')) && inner.endsWith(QLatin1Char(']')))
        inner = inner.mid(1, inner.size() - 2).trimmed();
    int value = 0;
    // Splitting an empty text would give one empty name, which is no key; the empty set is 0.
    if (inner.isEmpty())
        return value;
    inner.replace(QLatin1Char('|'), QLatin1Char(','));
    // Each part has to be a key, so a number raises here, and so does the empty part in "A,,B".
    for (const QString& ident : inner.split(QLatin1Char(',')))
        value |= qvEnumValueFromIdent(Enum, ident.trimmed());
    return value;
}

// Letter case is ignored, but other spellings, such as 1, yes or an empty text, raise.
bool qvBooleanFromIdent(const QString& Ident) {
    if (Ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (Ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw EqvConvertError(qvFormat("'%s' is not a Boolean value (True or False)", {Ident}));
}

QVariant qvVariantFromText(const QString& Text, QMetaType Type) {
    QVariant value(Text);
    // convert does the parsing and reports failure: as an int, "12" becomes 12 and "12x" raises.
    if (!value.convert(Type))
        throw EqvConvertError(
            qvFormat("'%s' is not a valid %s value", {Text, QString::fromLatin1(Type.name())}));
    return value;
}

void qvSetProperty(QObject* Object, const QMetaProperty& Property, const QVariant& Value) {
    // write returns false when, for example, the value cannot be converted to the property's type.
    // The exception keeps callers from going on as if it had been set.
    if (!Property.write(Object, Value))
        throw EqvPropertyError(qvFormat(
            "Property %s of %s cannot be set to %s",
            {PropertyName(Property), ClassNameOf(*Object->metaObject()), Value.toString()}));
}
