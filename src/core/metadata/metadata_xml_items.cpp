// The metadata XML of the list items: fields, parameters, relations and lists of
// names, and the generic element writers and readers of metadata lists.

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"
#include "core/metadata/metadata_xml.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "platform/data/params.h"

namespace {

// The reset value stays when the element has no content.
void ReadText(pugi::xml_node AElement, QString& AValue) {
    qvXMLReadValue(AElement, AValue);
}

// Changes AValue just when the element has content. Text that is no number still counts as content
// and sets 0, because qvXMLToInteger gives 0 for it.
void ReadInteger(pugi::xml_node AElement, int& AValue) {
    QString text;
    if (qvXMLReadValue(AElement, text))
        AValue = qvXMLToInteger(text);
}

// The caller must have set the default in AValue first. With a default of true, an element holding
// 0 gives false, one holding 1 gives true, and an empty element keeps true.
void ReadFlag(pugi::xml_node AElement, bool& AValue) {
    QString text;
    if (qvXMLReadValue(AElement, text))
        AValue = qvXMLFlag(text);
}

// Leaving out an empty value loses nothing on reading, since the loaders reset these texts to
// empty before they look at the children.
void AddNonEmpty(pugi::xml_node AParent, const char* AName, const QString& AValue) {
    if (!AValue.isEmpty())
        qvXMLAddValue(AParent, AName, AValue);
}

// The values fields and parameters share: the size, precision and scale (written
// only when not zero), the display name with its case flag, the two descriptions.
struct TSharedValues {
    // The references bind straight to the owner's members, so an instance is a view for one save
    // or load call and must not outlive its owner. It is filled by position: the three int
    // references and the two QString references would swap without a compile error if the order
    // here and in the initialisers of fields and parameters differed.
    int& Size;
    int& Precision;
    int& Scale;
    // Borrowed from the field or parameter, which stays the owner. The methods below use it
    // without a null check.
    TastTokenIdentifier* AltName;
    QString& ShortDescription;
    QString& LongDescription;

    // Sets the values that a missing element stands for. It must run before the first Read,
    // because Read changes nothing for elements that are missing or empty, and an item loaded a
    // second time would otherwise keep its former values.
    void Reset() {
        Size = Precision = Scale = 0;
        AltName->SetToken(QString());
        AltName->SetCaseSensitive(false);
        ShortDescription.clear();
        LongDescription.clear();
    }
    // A zero is left out because Reset restores it on loading. With Size 10, Precision 0 and Scale
    // 2, the elements size and scale are written and precision is not.
    void AddSizes(pugi::xml_node AParent) const {
        for (const auto& [name, value] :
             {std::pair{"size", Size}, std::pair{"precision", Precision},
              std::pair{"scale", Scale}})
            if (value != 0)
                qvXMLAddValue(AParent, name, value);
    }
    // The case flag is written independently of the name, and just when it is set, as Reset turns
    // it off.
    void AddAltName(pugi::xml_node AParent) const {
        AddNonEmpty(AParent, "alt_name", AltName->Token());
        if (AltName->CaseSensitive())
            qvXMLAddValue(AParent, "alt_name_case_sens", 1);
    }
    void AddDescriptions(pugi::xml_node AParent) const {
        AddNonEmpty(AParent, "descr", ShortDescription);
        AddNonEmpty(AParent, "long_descr", LongDescription);
    }
    // Reads AChild when it is one of the shared values; false otherwise.
    bool Read(pugi::xml_node AChild) {
        // A shared element without content still returns true: it has been recognised, the reset
        // value stays, and the caller must not test it against its own names.
        QString text;
        if (qvXMLIsElement(AChild, "size"))
            ReadInteger(AChild, Size);
        else if (qvXMLIsElement(AChild, "precision"))
            ReadInteger(AChild, Precision);
        else if (qvXMLIsElement(AChild, "scale"))
            ReadInteger(AChild, Scale);
        else if (qvXMLIsElement(AChild, "descr"))
            ReadText(AChild, ShortDescription);
        else if (qvXMLIsElement(AChild, "long_descr"))
            ReadText(AChild, LongDescription);
        else if (qvXMLIsElement(AChild, "alt_name")) {
            if (qvXMLReadValue(AChild, text))
                AltName->SetToken(text);
        } else if (qvXMLIsElement(AChild, "alt_name_case_sens")) {
            if (qvXMLReadValue(AChild, text))
                AltName->SetCaseSensitive(qvXMLFlag(text));
        } else
            return false;
        // Reached from every branch that matched a name, whether or not a value was stored.
        return true;
    }
};

} // namespace

// ---- generic elements ----

pugi::xml_node TqvMetadataBase::SaveToXMLElement(pugi::xml_node AParent,
                                                 const QString& AElementName) {
    // pugixml copies the name into the document, so the temporary UTF-8 buffer may go at the end
    // of the statement.
    return AParent.append_child(AElementName.toUtf8().constData());
}

// The default reader takes nothing from the element; an item type with stored properties supplies
// its own.
void TqvMetadataCollectionItemBase::LoadFromXMLElement(pugi::xml_node) {}

pugi::xml_node TqvMetadataCollectionBase::SaveToXMLElement(pugi::xml_node AParent,
                                                           const QString& AElementName) {
    // The qualified call runs the base version, which just creates the element. An unqualified
    // call would come back to this method.
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    const QString itemName = GetXMLItemName();
    // The items are written in list order and reading adds them in document order, so the order
    // survives a save and a load. An empty collection still produces its element, without
    // children.
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->SaveToXMLElement(element, itemName);
    return element;
}

void TqvMetadataCollectionBase::LoadFromXMLElement(pugi::xml_node AElement) {
    // Held in a variable because the loop uses constData() for each child; the buffer must live as
    // long as the loop.
    const QByteArray itemName = GetXMLItemName().toUtf8();
    // Replaces the content: the old items go first, and the bracket joins the clearing and the
    // additions into one update.
    qvInUpdateBracket(*this, [&] {
        Clear();
        // The distance counts all child nodes, including those the loop skips, so it is an upper
        // bound. With five children of which four carry the item name, room is made for five and
        // four are added.
        SetCapacity(int(std::distance(AElement.begin(), AElement.end())));
        for (pugi::xml_node child : AElement.children())
            if (qvXMLIsElement(child, itemName.constData()))
                Add()->LoadFromXMLElement(child);
    });
}

// ---- names lists ----

pugi::xml_node TqvMetadataQualifiedNamesList::SaveToXMLElement(pugi::xml_node AParent,
                                                               const QString& AElementName,
                                                               const QString& AChildName) {
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    // Two levels of names are written: AChildName wraps one qualified name, and "item" wraps a
    // part of that name. The loader needs the same AChildName to find them again.
    for (int i = 0; i < Count(); ++i)
        GetItems(i)->SaveToXMLElement(element, AChildName, QStringLiteral("item"));
    return element;
}

void TqvMetadataQualifiedNamesList::LoadFromXMLElement(pugi::xml_node AElement,
                                                       const QString& AChildName) {
    const QByteArray childName = AChildName.toUtf8();
    // The names are collected in a new list and put in place at the end, so an exception while
    // reading leaves the current names as they were. An element without matching children gives an
    // empty list.
    auto names = std::make_unique<TSQLQualifiedNamesList>(SQLContext(), true);
    for (pugi::xml_node child : AElement.children()) {
        if (!qvXMLIsElement(child, childName.constData()))
            continue;
        std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(SQLContext());
        name->LoadFromXMLElement(child, QStringLiteral("item"));
        names->Add(std::move(name));
    }
    // The list object itself is exchanged, not refilled, so code must not hold on to the former
    // one across a load.
    fItems = std::move(names);
    NotifyUpdated();
}

// ---- fields ----

pugi::xml_node TqvMetadataField::SaveToXMLElement(pugi::xml_node AParent,
                                                  const QString& AElementName) {
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    fName->SaveToXMLElement(element, QStringLiteral("name"), QStringLiteral("item"));
    // An expression is written just for a virtual calculated field; the loader clears the
    // expression first, so a missing element means that there is none.
    if (IsVirtualCalculatedField())
        qvXMLAddValue(element, "expression", fExpression);
    AddNonEmpty(element, "type_name", fFieldTypeName);
    // The number is this system's own field-type value, and the platform attribute says so.
    // qvXMLReadFieldType goes by that attribute when it interprets the number, so the two must be
    // written together.
    qvXMLAddValue(element, "type", int(fFieldType))
        .append_attribute("platform")
        .set_value(kqvXMLOwnPlatform);
    const TSharedValues shared{fSize,          fPrecision,        fScale,
                               OwnAltNameId(), fShortDescription, fLongDescription};
    shared.AddSizes(element);
    // Of the three flags, those that differ from the loader's reset values are written: not a
    // primary key, nullable, not read-only. A change of a default in LoadFromXMLElement needs the
    // matching change here, or saved documents read back differently.
    if (fPrimaryKey)
        qvXMLAddValue(element, "primary_key", 1);
    if (!fNullable)
        qvXMLAddValue(element, "nullable", 0);
    if (fReadOnly)
        qvXMLAddValue(element, "readonly", 1);
    shared.AddAltName(element);
    shared.AddDescriptions(element);
    return element;
}

void TqvMetadataField::LoadFromXMLElement(pugi::xml_node AElement) {
    // Resets every property before reading, so an item that is loaded again keeps nothing of its
    // earlier state. Elements with unknown names are passed over.
    qvInUpdateBracket(*this, [&] {
        TSharedValues shared{fSize,          fPrecision,        fScale,
                             OwnAltNameId(), fShortDescription, fLongDescription};
        shared.Reset();
        fName->Clear();
        SetExpression(QString());
        // Must be set here, because qvXMLReadFieldType leaves the type untouched for an element
        // without content.
        fFieldType = ftUnknown;
        fFieldTypeName.clear();
        fPrimaryKey = false;
        fNullable = true;
        fReadOnly = false;
        for (pugi::xml_node child : AElement.children()) {
            QString text;
            // The shared values are tried first; the names tested below are the field's own.
            if (shared.Read(child))
                continue;
            if (qvXMLIsElement(child, "name"))
                fName->LoadFromXMLElement(child, QStringLiteral("item"));
            else if (qvXMLIsElement(child, "expression")) {
                if (qvXMLReadValue(child, text))
                    SetExpression(text);
            } else if (qvXMLIsElement(child, "type"))
                qvXMLReadFieldType(child, fFieldType);
            else if (qvXMLIsElement(child, "type_name"))
                ReadText(child, fFieldTypeName);
            else if (qvXMLIsElement(child, "primary_key"))
                ReadFlag(child, fPrimaryKey);
            else if (qvXMLIsElement(child, "nullable"))
                ReadFlag(child, fNullable);
            else if (qvXMLIsElement(child, "readonly"))
                ReadFlag(child, fReadOnly);
        }
        // Sent after the last child has been read, while the bracket is still open, as many
        // members above are assigned directly.
        NotifyUpdated();
    });
}

// ---- parameters ----

pugi::xml_node TqvMetadataParameter::SaveToXMLElement(pugi::xml_node AParent,
                                                      const QString& AElementName) {
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    const TSharedValues shared{
        fSize, fPrecision, fScale, fAltNameId.get(), fShortDescription, fLongDescription};
    // Unlike a field, a parameter may have no name; the element is then missing and the loader's
    // empty token stands.
    if (!fName->IsEmpty())
        fName->SaveToXMLElement(element, QStringLiteral("name"));
    shared.AddAltName(element);
    // The unknown type and the unknown parameter kind are left out, which matches the loader's
    // reset values.
    if (fFieldType != ftUnknown)
        qvXMLAddValue(element, "type", int(fFieldType));
    shared.AddSizes(element);
    if (fParamType != ptUnknown)
        qvXMLAddValue(element, "param_type", int(fParamType));
    shared.AddDescriptions(element);
    return element;
}

void TqvMetadataParameter::LoadFromXMLElement(pugi::xml_node AElement) {
    qvInUpdateBracket(*this, [&] {
        TSharedValues shared{
            fSize, fPrecision, fScale, fAltNameId.get(), fShortDescription, fLongDescription};
        shared.Reset();
        fName->SetToken(QString());
        fFieldType = ftUnknown;
        fParamType = ptUnknown;
        for (pugi::xml_node child : AElement.children()) {
            if (shared.Read(child))
                continue;
            if (qvXMLIsElement(child, "name"))
                fName->LoadFromXMLElement(child);
            else if (qvXMLIsElement(child, "type"))
                qvXMLReadFieldType(child, fFieldType);
            else if (qvXMLIsElement(child, "param_type")) {
                // The number is checked as an int before it becomes a TParamType, so the
                // enumeration never receives a value outside ptUnknown to ptResult. A number
                // beyond either end gives ptUnknown, and an element without content keeps the
                // current kind.
                int kind = int(fParamType);
                ReadInteger(child, kind);
                fParamType = kind >= ptUnknown && kind <= ptResult ? TParamType(kind) : ptUnknown;
            }
        }
        NotifyUpdated();
    });
}

// ---- relations ----

pugi::xml_node TqvMetadataRelation::SaveToXMLElement(pugi::xml_node AParent,
                                                     const QString& AElementName) {
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    // The direction is an attribute of the relation element, not a child. It is written in lower
    // case, and the loader compares without regard to case.
    if (fInverted)
        element.append_attribute("type").set_value("fk");
    fKeyFields->SaveToXMLElement(element, QStringLiteral("key_fields"),
                                 QStringLiteral("field_name"));
    // Written even when it equals the loader's default. Leaving out an unknown cardinality would
    // make it read back as mrcOne here, or as mrcMany on the child side.
    qvXMLAddValue(element, "key_cardinality", qvMetadataRelationCardinalityToStr(fKeyCardinality));
    if (fChildDatabase->Count() > 0)
        fChildDatabase->SaveToXMLElement(element, QStringLiteral("child_database"),
                                         QStringLiteral("item"));
    if (!fChildSchema->IsEmpty())
        fChildSchema->SaveToXMLElement(element, QStringLiteral("child_schema"));
    fChildName->SaveToXMLElement(element, QStringLiteral("child_name"));
    fChildFields->SaveToXMLElement(element, QStringLiteral("child_fields"),
                                   QStringLiteral("field_name"));
    qvXMLAddValue(element, "child_cardinality",
                  qvMetadataRelationCardinalityToStr(fChildCardinality));
    return element;
}

namespace {

// The writer always writes both cardinalities; an element without text is the
// unknown cardinality, written as empty text.
TqvMetadataRelationCardinality ReadCardinality(pugi::xml_node AElement) {
    QString text;
    qvXMLReadValue(AElement, text);
    return qvMetadataRelationCardinalityFromStr(text);
}

} // namespace

void TqvMetadataRelation::LoadFromXMLElement(pugi::xml_node AElement) {
    qvInUpdateBracket(*this, [&] {
        // Everything is cleared first, since the optional parts may be missing from the element.
        // Without cardinality elements the relation is one to many, from key to child.
        fInverted = false;
        fKeyFields->Clear();
        fKeyCardinality = mrcOne;
        fChildDatabase->Clear();
        fChildSchema->Clear();
        fChildName->Clear();
        fChildFields->Clear();
        fChildCardinality = mrcMany;
        // A missing attribute leaves the relation not inverted; "fk", "Fk" and "FK" all invert it,
        // and other values do not.
        if (pugi::xml_attribute type = AElement.attribute("type"))
            fInverted = QString::fromUtf8(type.value()).toUpper() == QLatin1String("FK");
        for (pugi::xml_node child : AElement.children()) {
            if (qvXMLIsElement(child, "key_fields"))
                fKeyFields->LoadFromXMLElement(child, QStringLiteral("field_name"));
            else if (qvXMLIsElement(child, "child_fields"))
                fChildFields->LoadFromXMLElement(child, QStringLiteral("field_name"));
            else if (qvXMLIsElement(child, "key_cardinality"))
                fKeyCardinality = ReadCardinality(child);
            else if (qvXMLIsElement(child, "child_cardinality"))
                fChildCardinality = ReadCardinality(child);
            else if (qvXMLIsElement(child, "child_database"))
                fChildDatabase->LoadFromXMLElement(child, QStringLiteral("item"));
            else if (qvXMLIsElement(child, "child_schema"))
                fChildSchema->LoadFromXMLElement(child);
            else if (qvXMLIsElement(child, "child_name"))
                fChildName->LoadFromXMLElement(child);
        }
        // The child's database, schema and name are changed through their own objects, so the
        // relation is told once, after all parts are in place, and before the general
        // notification.
        ChildNamesChanged();
        NotifyUpdated();
    });
}
