#pragma once

#include "core/metadata/metadata_base.h"
#include "core/sql/builder/builder_types.h"

#include <QString>

#include <memory>
#include <vector>

class QObject;
class TastIdentifiersList;
class TastTokenIdentifier;
class TqvMetadataContainer;
class TqvMetadataFieldsList;
class TqvMetadataObjectHashBucket;
class TqvMetadataParametersList;
class TqvMetadataRelation;
class TqvMetadataRelationsList;
class TSQLBuilder;
class TSQLFromSource;
class TSQLQualifiedName;

// A schema object of a container: a table, view, procedure or synonym. Its names are
// identifier tokens and qualified names of its own SQL context, so they compare and
// quote by the rules of the context's syntax provider. A name change rebuilds the
// cached schemed and full names and marks the container's object list as changed.
class TqvMetadataObject : public TqvMetadataBase {
    QV_METADATA_CLASS(TqvMetadataObject, TqvMetadataContainer)

public:
    ~TqvMetadataObject() override;

    // Null when the object was created without a container.
    TqvMetadataContainer* MetadataContainer() const { return fMetadataContainer; }

    // ---- name parts (owned; never null) ----

    TSQLQualifiedName* DBLink() const { return fDBLink.get(); }
    TSQLQualifiedName* Database() const { return fDatabase.get(); }
    TastTokenIdentifier* Schema() const { return fSchema.get(); }
    TastTokenIdentifier* Name() const { return fName.get(); }
    // Null clears the part; anything else is copied into it.
    void SetDBLink(const TSQLQualifiedName* AValue);
    void SetDatabase(const TSQLQualifiedName* AValue);
    void SetSchema(const TastTokenIdentifier* AValue);
    void SetName(const TastTokenIdentifier* AValue);
    // Schema and name; database, schema and name with the link. Built on first use.
    TSQLQualifiedName* SchemedName() const;
    TSQLQualifiedName* FullName() const;

    // Database and link from text: equal text changes nothing, empty text clears,
    // text that is no name raises "Invalid object name" and keeps the part.
    void SetDatabaseStr(const QString& AValue);
    void SetDBLinkStr(const QString& AValue);
    // Schema and name from text as written (quoted or plain); bad text raises.
    void SetSchemaStr(const QString& AValue);
    void SetNameStr(const QString& AValue);
    // Texts as the context's expression builder writes them (quoted where needed).
    QString DBLinkStr() const;
    QString DatabaseStr() const;
    QString SchemaStr() const;
    QString NameStr() const;
    QString SchemedNameStr() const;
    QString FullNameStr() const;
    // Texts without quotes.
    QString DatabaseStrNotQuoted() const;
    QString SchemaStrNotQuoted() const;
    QString NameStrNotQuoted() const;
    QString SchemedNameStrNotQuoted() const;
    QString FullNameStrNotQuoted() const;

    // The alternative (display) name with its own case flag.
    TastTokenIdentifier* AltNameId() const { return fAltNameId.get(); }
    QString AltName() const;
    void SetAltName(const QString& AValue);
    bool AltNameCaseSensitive() const;
    void SetAltNameCaseSensitive(bool AValue);

    // ---- plain properties ----

    bool System() const { return fSystem; }
    void SetSystem(bool AValue) { fSystem = AValue; }
    bool Visible() const { return fVisible; }
    void SetVisible(bool AValue) { fVisible = AValue; }
    const QString& LongDescription() const { return fLongDescription; }
    void SetLongDescription(const QString& AValue) { fLongDescription = AValue; }
    const QString& ShortDescription() const { return fShortDescription; }
    void SetShortDescription(const QString& AValue) { fShortDescription = AValue; }
    // Created on first use.
    TastIdentifiersList* RecomendedAliases() const;
    // Copies AValue into the own list.
    void SetRecomendedAliases(const TastIdentifiersList* AValue);
    bool HasRecomendedAliases() const { return fRecomendedAliases != nullptr; }

    // ---- virtual objects ----

    // The SQL text of an object the user defined by an expression (a sub-query, for
    // instance); empty for server objects.
    const QString& Expression() const { return fExpression; }
    // Equal text changes nothing; empty text clears; other text is parsed as a FROM
    // source first, and a parse error leaves the object as it was.
    void SetExpression(const QString& AValue);
    // The parsed expression (owned); null for server objects.
    TSQLFromSource* ExpressionAST() const { return fExpressionAST.get(); }
    bool IsVirtualCalculatedObject() const { return fExpressionAST != nullptr; }

    // ---- fields ----

    // The object's own list.
    TqvMetadataFieldsList* Fields() const { return fFields.get(); }
    // The list to use for the object (a synonym answers its target's list).
    virtual TqvMetadataFieldsList* GetFields() const;
    // Copies AValue into the own list, unless it is that list.
    virtual void SetFields(const TqvMetadataFieldsList* AValue);
    // A list its maker derived from GetFields() and the object's names (the fields that
    // the FROM sources bound to the object offer), kept here for them: given back while
    // GetFields() answers the same list unchanged and the names stay, else null. Nobody
    // changes the kept list.
    std::shared_ptr<TqvMetadataFieldsList> KeptSourceFields() const;
    void KeepSourceFields(std::shared_ptr<TqvMetadataFieldsList> AList) const;
    // ---- loading fields (metadata_object_loading.cpp) ----

    // Loads the fields unless the list is Loaded, between the container's loading and
    // loaded events; also while the container works offline. A virtual object's fields
    // come from its expression (fixed up with AConnection), a server object's through
    // the context's providers. A null connection means the metadata provider's
    // Connection.
    void LoadFields(QObject* AConnection = nullptr);
    // The same, but while the container works offline no server is asked.
    void LoadFieldsUnlessOffline(QObject* AConnection = nullptr);
    // The SQL that selects AFieldList (every column when empty) from the object without
    // rows, as the context's syntax provider writes it for this kind of object.
    virtual QString GetQueryToLoadFields(const QString& AFieldList) const;

    // ---- relations ----

    // The object's own list.
    TqvMetadataRelationsList* Relations() const { return fRelations.get(); }
    // The list to use for the object (a synonym answers its target's list).
    virtual TqvMetadataRelationsList* GetRelations() const;
    // Copies AValue into the list GetRelations writes to, unless it is that list.
    virtual void SetRelations(const TqvMetadataRelationsList* AValue);

    // The relations of the container seen from this object (new lists the caller
    // owns; the entries are not owned). Referenced: the foreign keys by which this
    // object refers to others; referencing: those by which others refer to it.
    std::vector<TqvMetadataRelation*> GetReferencedRelations() const;
    std::vector<TqvMetadataRelation*> GetReferencingRelations() const;
    // The objects at the other end of those relations, in the same order.
    std::vector<TqvMetadataObject*> GetReferencedObjects() const;
    std::vector<TqvMetadataObject*> GetReferencingObjects() const;

    // ---- metadata XML ----

    // The element name in the metadata XML.
    virtual QString GetXMLElementName() const;
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    // Reads the object from its element; parts the element does not name keep their
    // values, and the alt name, fields, relations and link are read afresh.
    virtual void LoadFromXMLElement(pugi::xml_node AElement);

    // ---- names for statements ----

    // A new name of the chosen parts, leaving out the default database and schema as
    // APrefixSkipping allows. At least one flag must be set.
    std::unique_ptr<TSQLQualifiedName>
    GetNameAsObject(bool ADatabase, bool ASchema, bool AName,
                    TqvObjectPrefixSkipping APrefixSkipping) const;
    // The same name written by ABuilder with its own prefix skipping.
    QString GetNameAsString(bool ADatabase, bool ASchema, bool AName, TSQLBuilder* ABuilder) const;
    // Name, schema and database all equal by the context's rules. A null schema
    // stands for an empty one; a null database for an empty name.
    bool IsNameEqual(const TastTokenIdentifier* AName, const TastTokenIdentifier* ASchema,
                     const TSQLQualifiedName* ADatabase) const;
    bool IsFullNameEqual(const TSQLQualifiedName* AName) const;

    // A schema object: its names, flags, descriptions, aliases and fields.
    void Assign(const TqvPersistent* ASource) override;

protected:
    // AParent, when given, must be a metadata container.
    TqvMetadataObject(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

    // Rebuilds cached names, re-hashes the object in its container and tells the
    // container that an object's name changed.
    void NamesChanged();
    // Loads the fields from the server through the SQL context; nothing for an object of
    // no particular kind.
    virtual void DoLoadFields(QObject* AConnection);

private:
    // The container keeps the object's list membership; the name hash its buckets.
    friend class TqvMetadataContainer;
    friend class TqvMetadataObjectHash;

    void AltNameChanged();
    // The fields of a virtual object: those its expression offers, less virtual ones.
    void LoadVirtualFields(QObject* AConnection);
    bool IsSupportSchemasAndDatabases() const;
    void SetQualifiedPartStr(TSQLQualifiedName* APart, const QString& ACurrent,
                             const QString& AValue);
    void SetIdentifierPartStr(TastTokenIdentifier* APart, const QString& AValue);
    void BuildSchemedName(TSQLQualifiedName* AResult) const;
    void BuildFullName(TSQLQualifiedName* AResult) const;
    void AddDatabaseToName(TSQLQualifiedName* AResult, TqvObjectPrefixSkipping APrefixSkipping,
                           bool& ADatabaseOmitted) const;
    void AddSchemaToName(TSQLQualifiedName* AResult, TqvObjectPrefixSkipping APrefixSkipping,
                         bool ADatabaseOmitted) const;
    void LoadFieldsInternal(QObject* AConnection, bool AForce);

    TqvMetadataContainer* fMetadataContainer;
    // Set while the container's object list holds the object.
    bool fHeldByContainer = false;
    TqvMetadataObjectHashBucket* fMetadataContainerHashBucketName = nullptr;
    TqvMetadataObjectHashBucket* fMetadataContainerHashBucketAltName = nullptr;
    std::unique_ptr<TSQLQualifiedName> fDBLink;
    std::unique_ptr<TSQLQualifiedName> fDatabase;
    std::unique_ptr<TastTokenIdentifier> fSchema;
    std::unique_ptr<TastTokenIdentifier> fName;
    mutable std::unique_ptr<TSQLQualifiedName> fSchemedName;
    mutable std::unique_ptr<TSQLQualifiedName> fFullName;
    // Marked anew by every change of the names.
    quint64 fNamesStamp = qvNextMetadataStamp();
    // KeptSourceFields with the stamps of the fields list and the names it was made from.
    struct TKeptSourceFields {
        quint64 FieldsStamp = 0;
        quint64 NamesStamp = 0;
        std::shared_ptr<TqvMetadataFieldsList> List;
    };
    mutable TKeptSourceFields fKeptSourceFields;
    QString fExpression;
    std::unique_ptr<TSQLFromSource> fExpressionAST;
    bool fSystem = false;
    bool fVisible = true;
    std::unique_ptr<TastTokenIdentifier> fAltNameId;
    mutable std::unique_ptr<TastIdentifiersList> fRecomendedAliases;
    QString fLongDescription;
    QString fShortDescription;
    std::unique_ptr<TqvMetadataFieldsList> fFields;
    std::unique_ptr<TqvMetadataRelationsList> fRelations;
    // Set while the fields load, so that an expression naming its own object, or a chain
    // of synonyms that comes back to the object, does not load it again from within.
    bool fLoadingFields = false;
};

// The class of a schema object, for operations that create objects of a given kind:
// &qvNewMetadataObject<TqvMetadataTable> and so on.
using TqvMetadataObjectClass = std::unique_ptr<TqvMetadataObject> (*)(
    TqvMetadataContainer* AParent, TqvBaseSQLContext* ASQLContext);
template <class T>
std::unique_ptr<TqvMetadataObject> qvNewMetadataObject(TqvMetadataContainer* AParent,
                                                       TqvBaseSQLContext* ASQLContext) {
    return T::Create(AParent, ASQLContext);
}

class TqvMetadataTable : public TqvMetadataObject {
    QV_METADATA_CLASS(TqvMetadataTable, TqvMetadataContainer)

public:
    QString GetXMLElementName() const override;
    QString GetQueryToLoadFields(const QString& AFieldList) const override;

protected:
    using TqvMetadataObject::TqvMetadataObject;
    void DoLoadFields(QObject* AConnection) override;
};

class TqvMetadataView : public TqvMetadataObject {
    QV_METADATA_CLASS(TqvMetadataView, TqvMetadataContainer)

public:
    QString GetXMLElementName() const override;
    QString GetQueryToLoadFields(const QString& AFieldList) const override;

protected:
    using TqvMetadataObject::TqvMetadataObject;
    void DoLoadFields(QObject* AConnection) override;
};

class TqvMetadataProcedure : public TqvMetadataObject {
    QV_METADATA_CLASS(TqvMetadataProcedure, TqvMetadataContainer)

public:
    ~TqvMetadataProcedure() override;

    // Owned; never null.
    TqvMetadataParametersList* Parameters() const { return fParameters.get(); }
    // Copies AValue into the own list, unless it is that list.
    void SetParameters(const TqvMetadataParametersList* AValue);

    QString GetXMLElementName() const override;
    void Assign(const TqvPersistent* ASource) override;
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    void LoadFromXMLElement(pugi::xml_node AElement) override;
    // The procedure called by its full name, with one null argument per parameter when
    // the parameters are known.
    QString GetQueryToLoadFields(const QString& AFieldList) const override;

protected:
    TqvMetadataProcedure(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);
    void DoLoadFields(QObject* AConnection) override;

private:
    std::unique_ptr<TqvMetadataParametersList> fParameters;
};

// Another name of an object of the container. Its fields and relations are those of
// the object it refers to, followed through chains of synonyms; a synonym whose chain
// does not end at a found object, or runs into a loop, uses its own lists.
class TqvMetadataSynonym : public TqvMetadataObject {
    QV_METADATA_CLASS(TqvMetadataSynonym, TqvMetadataContainer)

public:
    ~TqvMetadataSynonym() override;

    // Owned; never null. Null arguments clear the part.
    TSQLQualifiedName* ReferencedDatabase() const { return fReferencedDatabase.get(); }
    TastTokenIdentifier* ReferencedSchema() const { return fReferencedSchema.get(); }
    TastTokenIdentifier* ReferencedName() const { return fReferencedName.get(); }
    void SetReferencedDatabase(const TSQLQualifiedName* AValue);
    void SetReferencedSchema(const TastTokenIdentifier* AValue);
    void SetReferencedName(const TastTokenIdentifier* AValue);
    // Rebuilt after every change of the referenced parts.
    TSQLQualifiedName* ReferencedSchemedName() const { return fReferencedSchemedName.get(); }
    TSQLQualifiedName* ReferencedFullName() const { return fReferencedFullName.get(); }
    // Splits AValue into database, schema and name; an empty name clears all three.
    void SetReferencedFullName(const TSQLQualifiedName* AValue);

    // The container's object (of any kind) with the referenced name, schema and
    // database; null when the referenced name is empty or nothing matches.
    TqvMetadataObject* ReferencedObject() const;
    // The first object that is no synonym at the end of the chain of referenced
    // objects; null when the chain breaks off or comes back to a synonym seen before.
    TqvMetadataObject* FinalReferencedObject() const;

    TqvMetadataFieldsList* GetFields() const override;
    void SetFields(const TqvMetadataFieldsList* AValue) override;
    TqvMetadataRelationsList* GetRelations() const override;
    void SetRelations(const TqvMetadataRelationsList* AValue) override;
    QString GetXMLElementName() const override;
    void Assign(const TqvPersistent* ASource) override;
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    void LoadFromXMLElement(pugi::xml_node AElement) override;
    QString GetQueryToLoadFields(const QString& AFieldList) const override;

protected:
    TqvMetadataSynonym(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);
    // The referenced object's fields, copied into the own list; without one found, the
    // synonym's own fields from the server.
    void DoLoadFields(QObject* AConnection) override;

private:
    void ReferencedNamesChanged();

    std::unique_ptr<TSQLQualifiedName> fReferencedDatabase;
    std::unique_ptr<TastTokenIdentifier> fReferencedSchema;
    std::unique_ptr<TastTokenIdentifier> fReferencedName;
    std::unique_ptr<TSQLQualifiedName> fReferencedSchemedName;
    std::unique_ptr<TSQLQualifiedName> fReferencedFullName;
};
