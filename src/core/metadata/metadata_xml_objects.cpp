// The metadata XML of schema objects and of the container: the document, its root
// element and the objects in it, as text and as files.

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"
#include "core/metadata/metadata_xml.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QFile>
#include <QSaveFile>

#include <iterator>

namespace {

// The element name for one part of a qualified name. Writers and readers in this file share it;
// changing it makes documents saved earlier lose those names on reading.
const QString kItem = QStringLiteral("item");

} // namespace

// ---- schema objects ----

pugi::xml_node TqvMetadataObject::SaveToXMLElement(pugi::xml_node AParent,
                                                   const QString& AElementName) {
    // The order of the elements below is free as far as the loader is concerned, because it
    // recognises children by name. The optional parts are left out when empty, while the name is
    // written in any case.
    pugi::xml_node element = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
    if (fDBLink->Count() > 0)
        fDBLink->SaveToXMLElement(element, QStringLiteral("dblink"), kItem);
    if (fDatabase->Count() > 0)
        fDatabase->SaveToXMLElement(element, QStringLiteral("database"), kItem);
    if (!fSchema->IsEmpty())
        fSchema->SaveToXMLElement(element, QStringLiteral("schema"));
    fName->SaveToXMLElement(element, QStringLiteral("name"));
    if (!AltName().isEmpty())
        qvXMLAddValue(element, "alt_name", AltName());
    if (AltNameCaseSensitive())
        qvXMLAddValue(element, "alt_name_case_sens", 1);
    if (IsVirtualCalculatedObject())
        qvXMLAddValue(element, "expression", fExpression);
    // A flag is written when it departs from the usual state: system objects get 1, hidden objects
    // get 0, and an ordinary visible object gets neither element.
    if (fSystem)
        qvXMLAddValue(element, "system", 1);
    if (!fVisible)
        qvXMLAddValue(element, "visible", 0);
    if (!fShortDescription.isEmpty())
        qvXMLAddValue(element, "descr", fShortDescription);
    if (!fLongDescription.isEmpty())
        qvXMLAddValue(element, "long_descr", fLongDescription);
    // An object of a container that works online loads its missing fields from the
    // server here, once objects load their fields through the metadata provider.
    if (fFields->Loaded())
        fFields->SaveToXMLElement(element, QStringLiteral("fields"));
    if (GetRelations()->Count() > 0)
        fRelations->SaveToXMLElement(element, QStringLiteral("relations"));
    return element;
}

void TqvMetadataObject::LoadFromXMLElement(pugi::xml_node AElement) {
    // The bracket covers the whole read, so listeners do not see an object with half of its name
    // parts or lists replaced.
    qvInUpdateBracket(*this, [&] {
        // The own lists: reading a synonym never touches the object it refers to.
        fAltNameId->SetToken(QString());
        fAltNameId->SetCaseSensitive(false);
        fFields->Clear();
        fRelations->Clear();
        fDBLink->Clear();
        fSchemedName.reset();
        for (pugi::xml_node child : AElement.children()) {
            QString text;
            if (qvXMLIsElement(child, "dblink")) {
                // Two forms are accepted. With a name attribute, the dblink element is itself a
                // single identifier and becomes one part of the link. Without it, the parts are
                // item children, which is the form SaveToXMLElement writes.
                if (child.attribute("name")) {
                    auto part = TastTokenIdentifier::Create(SQLContext(), QString(), false);
                    part->LoadFromXMLElement(child);
                    fDBLink->Add(std::move(part));
                } else {
                    fDBLink->LoadFromXMLElement(child, kItem);
                }
            } else if (qvXMLIsElement(child, "database")) {
                fDatabase->LoadFromXMLElement(child, kItem);
            } else if (qvXMLIsElement(child, "schema")) {
                fSchema->LoadFromXMLElement(child);
            } else if (qvXMLIsElement(child, "name")) {
                fName->LoadFromXMLElement(child);
            } else if (!qvXMLReadValue(child, text)) {
                // An element without content leaves its property; so do the lists'
                // elements, which are read below.
                if (qvXMLIsElement(child, "fields")) {
                    fFields->LoadFromXMLElement(child);
                    // The list counts as loaded when at least one field was read; an empty fields
                    // element leaves it not loaded.
                    fFields->SetLoaded(fFields->Count() > 0);
                } else if (qvXMLIsElement(child, "relations")) {
                    fRelations->LoadFromXMLElement(child);
                }
            } else if (qvXMLIsElement(child, "alt_name")) {
                fAltNameId->SetToken(text);
            } else if (qvXMLIsElement(child, "alt_name_case_sens")) {
                // Accepts words as well as numbers: "false" gives false here, whereas qvXMLFlag
                // would take it as true. Other text raises EqvConvertError, which ends the read; a
                // container load then fails before its target is changed.
                fAltNameId->SetCaseSensitive(qvXMLToBoolean(text));
            } else if (qvXMLIsElement(child, "expression")) {
                SetExpression(text);
            } else if (qvXMLIsElement(child, "system")) {
                fSystem = qvXMLFlag(text);
            } else if (qvXMLIsElement(child, "visible")) {
                fVisible = qvXMLFlag(text);
            } else if (qvXMLIsElement(child, "descr")) {
                fShortDescription = text;
            } else if (qvXMLIsElement(child, "long_descr")) {
                fLongDescription = text;
            }
        }
        // The name parts were changed through their own objects, so what depends on the full name
        // is told here, once all of them are known.
        NamesChanged();
        NotifyUpdated();
    });
}

pugi::xml_node TqvMetadataProcedure::SaveToXMLElement(pugi::xml_node AParent,
                                                      const QString& AElementName) {
    pugi::xml_node element = TqvMetadataObject::SaveToXMLElement(AParent, AElementName);
    // The parameters are written when they have been loaded; otherwise the element is missing,
    // which differs from an empty list.
    if (fParameters->Loaded())
        fParameters->SaveToXMLElement(element, QStringLiteral("parameters"));
    return element;
}

void TqvMetadataProcedure::LoadFromXMLElement(pugi::xml_node AElement) {
    // The base reader opens a bracket of its own inside this one, so the object's properties and
    // its parameters arrive as one update.
    qvInUpdateBracket(*this, [&] {
        TqvMetadataObject::LoadFromXMLElement(AElement);
        // The base reader passes over parameters elements, so they are picked up here. Loading a
        // collection clears it first; of several such elements the last one decides.
        for (pugi::xml_node child : AElement.children("parameters")) {
            fParameters->LoadFromXMLElement(child);
            fParameters->SetLoaded(fParameters->Count() > 0);
        }
    });
}

pugi::xml_node TqvMetadataSynonym::SaveToXMLElement(pugi::xml_node AParent,
                                                    const QString& AElementName) {
    // The base part writes the synonym's own name and lists; the ref_ elements after it name the
    // object that the synonym refers to.
    pugi::xml_node element = TqvMetadataObject::SaveToXMLElement(AParent, AElementName);
    if (fReferencedDatabase->Count() > 0)
        fReferencedDatabase->SaveToXMLElement(element, QStringLiteral("ref_database"), kItem);
    if (!fReferencedSchema->IsEmpty())
        fReferencedSchema->SaveToXMLElement(element, QStringLiteral("ref_schema"));
    if (!fReferencedName->IsEmpty())
        fReferencedName->SaveToXMLElement(element, QStringLiteral("ref_name"));
    return element;
}

void TqvMetadataSynonym::LoadFromXMLElement(pugi::xml_node AElement) {
    qvInUpdateBracket(*this, [&] {
        TqvMetadataObject::LoadFromXMLElement(AElement);
        // child() gives the first element of that name, or an empty node that tests as false, in
        // which case the part is left alone.
        if (pugi::xml_node database = AElement.child("ref_database"))
            fReferencedDatabase->LoadFromXMLElement(database, kItem);
        if (pugi::xml_node schema = AElement.child("ref_schema"))
            fReferencedSchema->LoadFromXMLElement(schema);
        if (pugi::xml_node name = AElement.child("ref_name"))
            fReferencedName->LoadFromXMLElement(name);
        // Must follow the three reads above, so that the reference is worked out from the complete
        // name and not from a mix of old and new parts.
        ReferencedNamesChanged();
        NotifyUpdated();
    });
}

// ---- the container's root element ----

namespace {

// Written by AddRoot and demanded by ReadRoot, letter case included.
constexpr const char* kRootName = "metadata";

pugi::xml_node AddRoot(pugi::xml_node AParent, TqvMetadataContainer* AContainer) {
    return AContainer->SaveToXMLElement(AParent, QString::fromLatin1(kRootName));
}

// What a root element holds, read into a container of its own, so that a document
// that cannot be read leaves the target as it was.
struct TMetadataDocument {
    // The content uses the target's SQL context, so that names are read under the same rules as
    // those of the target.
    explicit TMetadataDocument(TqvBaseSQLContext* ASQLContext)
        : Content(ASQLContext) {}

    TqvMetadataContainer Content;
    // The three flags tell a missing element from an empty one. An empty default_schemas element
    // sets its flag and so replaces the target's schemas with an empty list; without the element,
    // ApplyDocument does not set them.
    bool HasDefaultDatabase = false;
    bool HasDefaultSchemas = false;
    bool HasCustomAggregates = false;
};

// The kinds of object a root element holds, by element name; "object" is not one.
TqvMetadataObjectClass ObjectClassOf(pugi::xml_node ANode) {
    // Returns the function that creates the object, not an object. A name added here must equal
    // what GetXMLElementName of the class gives, or saved objects are skipped on reading.
    if (qvXMLIsElement(ANode, "table"))
        return &qvNewMetadataObject<TqvMetadataTable>;
    if (qvXMLIsElement(ANode, "view"))
        return &qvNewMetadataObject<TqvMetadataView>;
    if (qvXMLIsElement(ANode, "procedure"))
        return &qvNewMetadataObject<TqvMetadataProcedure>;
    if (qvXMLIsElement(ANode, "synonym"))
        return &qvNewMetadataObject<TqvMetadataSynonym>;
    return nullptr;
}

void ReadRoot(pugi::xml_node ARoot, TMetadataDocument& ADocument) {
    // Checked before anything is read, so a well-formed document of another kind is refused with
    // an exception and not taken as empty metadata.
    if (!qvXMLIsElement(ARoot, kRootName))
        throw EqvException(qvFormat(QStringLiteral("Bad XML file: tag \"%s\" not found."),
                                    {QString::fromLatin1(kRootName)}));
    TqvMetadataContainer& content = ADocument.Content;
    if (pugi::xml_node database = ARoot.child("default_database")) {
        content.DefaultDatabaseName()->LoadFromXMLElement(database, kItem);
        ADocument.HasDefaultDatabase = true;
    }
    if (pugi::xml_node schemas = ARoot.child("default_schemas")) {
        content.DefaultSchemaNames()->LoadFromXMLElement(schemas, kItem);
        ADocument.HasDefaultSchemas = true;
    }
    if (pugi::xml_node aggregates = ARoot.child("custom_aggregate_functions")) {
        content.CustomAggregateFunctions()->LoadFromXMLElement(
            aggregates, QStringLiteral("custom_aggregate_function"));
        ADocument.HasCustomAggregates = true;
    }
    // An upper bound: the default elements and unknown children are counted too, though they give
    // no object.
    content.SetCapacity(int(std::distance(ARoot.begin(), ARoot.end())));
    for (pugi::xml_node child : ARoot.children()) {
        const TqvMetadataObjectClass objectClass = ObjectClassOf(child);
        // Passes over the default elements handled above as well as names that are not known.
        if (!objectClass)
            continue;
        std::unique_ptr<TqvMetadataObject> object = objectClass(&content, content.SQLContext());
        // The pointer is taken before the move, since object is null afterwards. It stays valid
        // because content now owns the object, which is also released with content if reading it
        // throws.
        TqvMetadataObject* added = object.get();
        content.Add(std::move(object));
        added->LoadFromXMLElement(child);
    }
}

// Takes the document's defaults and copies of its objects into ATarget, after
// clearing it when AReplace is set.
void ApplyDocument(const TMetadataDocument& ADocument, TqvMetadataContainer* ATarget,
                   bool AReplace) {
    const TqvMetadataContainer& content = ADocument.Content;
    // One bracket around clearing, defaults and additions, so that the target reports a single
    // change.
    qvInUpdateBracket(*ATarget, [&] {
        // Clearing has to come first; after the steps below it would remove what they have just
        // taken over.
        if (AReplace)
            ATarget->Clear();
        if (ADocument.HasDefaultDatabase)
            ATarget->SetDefaultDatabaseName(content.DefaultDatabaseName());
        if (ADocument.HasDefaultSchemas)
            ATarget->SetDefaultSchemaNames(content.DefaultSchemaNames());
        if (ADocument.HasCustomAggregates)
            ATarget->SetCustomAggregateFunctions(content.CustomAggregateFunctions());
        // Counts after the clearing. When adding five objects to a target that holds three, room
        // is made for eight; when replacing, for the new ones alone.
        ATarget->SetCapacity(ATarget->Count() + content.Count());
        for (int i = 0; i < content.Count(); ++i) {
            // Copies are needed because the document's objects belong to Content, which is
            // destroyed at the end of LoadRoot. The clones are created with the target as owner
            // and with its SQL context.
            std::unique_ptr<TqvMetadataBase> copy =
                content.GetItems(i)->Clone(ATarget, ATarget->SQLContext());
            // Clone returns the base type, so ownership is released and taken up again under the
            // object type. The cast holds because the source items are metadata objects and a
            // clone has the class of its source.
            ATarget->Add(std::unique_ptr<TqvMetadataObject>(
                static_cast<TqvMetadataObject*>(copy.release())));
        }
    });
}

// Reads ARoot completely, then adds its content to ATarget (replacing it when
// AReplace is set).
void LoadRoot(pugi::xml_node ARoot, TqvMetadataContainer* ATarget, bool AReplace) {
    // The two steps must stay apart: bad content throws inside ReadRoot, before ApplyDocument
    // touches ATarget.
    TMetadataDocument document(ATarget->SQLContext());
    ReadRoot(ARoot, document);
    ApplyDocument(document, ATarget, AReplace);
}

// Parses a metadata document. Whitespace-only values and line breaks inside values
// are kept as written, so that a document reads back what was saved.
std::unique_ptr<pugi::xml_document> ParseDocument(const QByteArray& AData,
                                                  pugi::xml_encoding AEncoding) {
    auto document = std::make_unique<pugi::xml_document>();
    // Removing parse_eol keeps a carriage return and line feed pair as it is.
    // parse_ws_pcdata_single keeps blank text just where it is the sole child of its element, so a
    // value of two spaces survives while the indentation between elements creates no nodes.
    const unsigned options =
        (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    // load_buffer works on its own copy of the data, so the returned document does not depend on
    // AData.
    const pugi::xml_parse_result result =
        document->load_buffer(AData.constData(), size_t(AData.size()), options, AEncoding);
    if (!result) {
        // Turns the byte offset of the error into a position that counts from 1. For an offset of
        // 6 in a text starting with <a>, a line feed and <b, one line feed precedes it, so the
        // line is 2; it stands at index 3, so the column is 6 - 4 + 1 = 3. On the first line
        // lastIndexOf gives -1 and the column is the offset plus 1. Columns count bytes, so a
        // letter of two UTF-8 bytes counts twice.
        const QByteArray before = AData.left(qsizetype(result.offset));
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = before.size() - (before.lastIndexOf('\n') + 1) + 1;
        throw EqvException(
            qvFormat(QStringLiteral("Error parsing XML: %s (line %d, column %d)"),
                     {QString::fromUtf8(result.description()), int(line), int(column)}));
    }
    return document;
}

std::unique_ptr<pugi::xml_document> ParseFile(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EqvStreamError(qvFormat(QStringLiteral("Cannot open file \"%s\". %s"),
                                      {AFileName, file.errorString()}));
    // The encoding is left to pugixml to detect from the bytes, unlike text from a QString, which
    // is known to be UTF-8.
    return ParseDocument(file.readAll(), pugi::encoding_auto);
}

// The document's text as pugixml writes it.
QByteArray DocumentText(const pugi::xml_document& ADocument, unsigned AFormat) {
    // pugixml hands the output over in pieces, so write has to append and must not assign.
    struct TWriter : pugi::xml_writer {
        QByteArray Text;
        void write(const void* AData, size_t ASize) override {
            Text.append(static_cast<const char*>(AData), qsizetype(ASize));
        }
    } writer;
    // format_raw suppresses indentation and line breaks whatever AFormat asks for, so no white
    // space is added around the saved values.
    ADocument.save(writer, "", AFormat | pugi::format_raw, pugi::encoding_utf8);
    return writer.Text;
}

} // namespace

pugi::xml_node TqvMetadataContainer::SaveToXMLElement(pugi::xml_node AParent,
                                                      const QString& AElementName) {
    pugi::xml_node root;
    // root is declared outside because the lambda fills it and the caller gets it back.
    qvInUpdateBracket(*this, [&] {
        root = TqvMetadataBase::SaveToXMLElement(AParent, AElementName);
        // Declares the xsi prefix, which the next attribute uses.
        root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
        root.append_attribute("xsi:noNamespaceSchemaLocation")
            .set_value("https://www.quorvane.org/schemas/metadata.xsd");
        // Defaults that are not set are left out, and on loading a missing element does not set
        // the target's value.
        if (!qvIsQualifiedNameEmpty(fDefaultDatabaseName.get()))
            fDefaultDatabaseName->SaveToXMLElement(root, QStringLiteral("default_database"), kItem);
        if (fDefaultSchemaNames->Count() > 0)
            fDefaultSchemaNames->SaveToXMLElement(root, QStringLiteral("default_schemas"), kItem);
        if (fCustomAggregateFunctions->Count() > 0)
            fCustomAggregateFunctions->SaveToXMLElement(
                root, QStringLiteral("custom_aggregate_functions"),
                QStringLiteral("custom_aggregate_function"));
        // Each object chooses its element name by its kind, and ObjectClassOf uses that name to
        // create the right class again.
        for (const auto& object : fItems)
            object->SaveToXMLElement(root, object->GetXMLElementName());
    });
    return root;
}

void TqvMetadataContainer::LoadFromXMLElement(pugi::xml_node AElement) {
    // Adds to the present content, unlike the general collection reader, which clears first. Use
    // LoadFromXML to replace the content.
    LoadRoot(AElement, this, false);
}

QString TqvMetadataContainer::XML() {
    pugi::xml_document document;
    // Builds the tree in a temporary document. The result carries no declaration, since a QString
    // has no byte encoding to declare.
    AddRoot(document, this);
    return QString::fromUtf8(DocumentText(document, pugi::format_no_declaration));
}

void TqvMetadataContainer::LoadFromXML(const QString& AXML) {
    // The text is converted to UTF-8 and parsed as UTF-8, so an encoding named in its declaration
    // has no influence. Malformed text throws here, while the container is still unchanged.
    const auto document = ParseDocument(AXML.toUtf8(), pugi::encoding_utf8);
    if (pugi::xml_node root = document->document_element())
        LoadRoot(root, this, true);
    else
        qvInUpdateBracket(*this, [&] { Clear(); });
}

void TqvMetadataContainer::AddFromXML(const QString& AXML) {
    const auto document = ParseDocument(AXML.toUtf8(), pugi::encoding_utf8);
    // Differs from LoadFromXML in the last argument: present objects stay and the document's
    // objects follow them. Defaults that the document contains still replace the container's own.
    if (pugi::xml_node root = document->document_element())
        LoadRoot(root, this, false);
}

void TqvMetadataContainer::LoadFromXMLFile(const QString& AFileName) {
    // The file is read and parsed in full before the container changes, so a missing or malformed
    // file raises an exception and leaves the content alone.
    const auto document = ParseFile(AFileName);
    if (pugi::xml_node root = document->document_element())
        LoadRoot(root, this, true);
    else
        qvInUpdateBracket(*this, [&] { Clear(); });
}

void TqvMetadataContainer::AddFromXMLFile(const QString& AFileName) {
    // Same reading as LoadFromXMLFile, but the objects are added to those already present.
    const auto document = ParseFile(AFileName);
    if (pugi::xml_node root = document->document_element())
        LoadRoot(root, this, false);
}

void TqvMetadataContainer::SaveToXMLFile(const QString& AFileName) {
    pugi::xml_document document;
    // Has to be appended before the root, as nodes are written in document order and a declaration
    // must come first. pugixml adds no second one when the document already has it.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    AddRoot(document, this);
    // QSaveFile writes to a temporary file and puts it in place of AFileName on commit. Until then
    // an existing file keeps its content, and leaving by an exception discards the new one.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EqvStreamError(qvFormat(QStringLiteral("Cannot create file \"%s\". %s"),
                                      {AFileName, file.errorString()}));
    // The result of write is not tested here, because QSaveFile remembers a write error and commit
    // then returns false.
    file.write(DocumentText(document, pugi::format_default));
    if (!file.commit())
        throw EqvStreamError(qvFormat(QStringLiteral("Cannot write file \"%s\". %s"),
                                      {AFileName, file.errorString()}));
}
