#pragma once

#include "core/metadata/metadata_base.h"

#include <QString>

#include <memory>

class TastTokenIdentifier;
class TqvMetadataObject;
class TqvMetadataQualifiedNamesList;
class TqvMetadataRelationsList;
class TSQLQualifiedName;

// How many rows one side of a relation holds for a row of the other side.
enum TqvMetadataRelationCardinality : int { mrcUnknown, mrcOne, mrcMany };

// "" for mrcUnknown, "1" for mrcOne, "*" for mrcMany.
QString qvMetadataRelationCardinalityToStr(TqvMetadataRelationCardinality AValue);
// Trimmed and upper-cased: "1" gives mrcOne, "*" mrcMany, anything else mrcUnknown.
TqvMetadataRelationCardinality qvMetadataRelationCardinalityFromStr(const QString& AText);

// One foreign key, stored on its key object (normally the referenced table). It names
// the other side, the child, by database, schema and name, and pairs the key fields
// with the child fields by position. An inverted relation is stored on the
// referencing table, with the referenced table as its child.
class TqvMetadataRelation : public TqvMetadataCollectionItemBase {
    QV_METADATA_CLASS(TqvMetadataRelation, TqvMetadataRelationsList)

public:
    ~TqvMetadataRelation() override;

    TqvMetadataRelationsList* Relations() const;

    bool Inverted() const { return fInverted; }
    void SetInverted(bool AValue) { fInverted = AValue; }

    // Owned; never null. Setting null clears; the own list changes nothing.
    TqvMetadataQualifiedNamesList* KeyFields() const { return fKeyFields.get(); }
    void SetKeyFields(const TqvMetadataQualifiedNamesList* AValue);
    TqvMetadataQualifiedNamesList* ChildFields() const { return fChildFields.get(); }
    void SetChildFields(const TqvMetadataQualifiedNamesList* AValue);
    TqvMetadataRelationCardinality KeyCardinality() const { return fKeyCardinality; }
    void SetKeyCardinality(TqvMetadataRelationCardinality AValue);
    TqvMetadataRelationCardinality ChildCardinality() const { return fChildCardinality; }
    void SetChildCardinality(TqvMetadataRelationCardinality AValue);

    // The child's name parts (owned; never null); null clears a part. Every change
    // rebuilds ChildTable.
    TSQLQualifiedName* ChildDatabase() const { return fChildDatabase.get(); }
    void SetChildDatabase(const TSQLQualifiedName* AValue);
    TastTokenIdentifier* ChildSchema() const { return fChildSchema.get(); }
    void SetChildSchema(const TastTokenIdentifier* AValue);
    TastTokenIdentifier* ChildName() const { return fChildName.get(); }
    void SetChildName(const TastTokenIdentifier* AValue);
    // Database, schema (when not empty) and name of the child.
    TSQLQualifiedName* ChildTable() const { return fChildTable.get(); }
    // Splits AValue into database, schema and name; parts it lacks are cleared.
    void SetChildTable(const TSQLQualifiedName* AValue);

    // Texts: the database and table as qualified-name text, schema and name as the
    // expression builder writes them. Database text that is no name raises "Invalid
    // object name" and changes nothing.
    QString ChildDatabaseStr() const;
    void SetChildDatabaseStr(const QString& AValue);
    QString ChildSchemaStr() const;
    void SetChildSchemaStr(const QString& AValue);
    QString ChildNameStr() const;
    void SetChildNameStr(const QString& AValue);
    QString ChildTableStr() const;
    void SetChildTableStr(const QString& AValue);
    QString ChildDatabaseStrNotQuoted() const;
    QString ChildSchemaStrNotQuoted() const;
    QString ChildNameStrNotQuoted() const;
    QString ChildTableStrNotQuoted() const;

    // The schema object whose relations list holds the relation; null when none.
    TqvMetadataObject* KeyMetadataObject() const;
    // The key object's container's object named by the child parts; null when there
    // is no key object or container, or the container does not know the child.
    TqvMetadataObject* ChildMetadataObject() const;

    void Assign(const TqvPersistent* ASource) override;

    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    void LoadFromXMLElement(pugi::xml_node AElement) override;

protected:
    // AParent, when given, must be a relations list.
    TqvMetadataRelation(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    void ChildNamesChanged();
    void SetChildPartStr(TastTokenIdentifier* APart, const QString& AValue);

    bool fInverted = false;
    std::unique_ptr<TqvMetadataQualifiedNamesList> fKeyFields;
    TqvMetadataRelationCardinality fKeyCardinality = mrcOne;
    std::unique_ptr<TSQLQualifiedName> fChildDatabase;
    std::unique_ptr<TastTokenIdentifier> fChildSchema;
    std::unique_ptr<TastTokenIdentifier> fChildName;
    std::unique_ptr<TSQLQualifiedName> fChildTable;
    std::unique_ptr<TqvMetadataQualifiedNamesList> fChildFields;
    TqvMetadataRelationCardinality fChildCardinality = mrcMany;
};

// The foreign keys stored on one schema object.
class TqvMetadataRelationsList : public TqvMetadataCollectionBase {
    QV_METADATA_CLASS(TqvMetadataRelationsList, TqvMetadataBase)

public:
    TqvMetadataRelation* GetItems(int AIndex) const;
    TqvMetadataRelation* Add();
    TqvMetadataRelation* Insert(int AIndex);
    int IndexOf(const TqvMetadataRelation* ARelation) const;
    int Remove(const TqvMetadataRelation* ARelation);

    // A new relation with these parts (cardinalities at their defaults).
    TqvMetadataRelation* AddRelation(const TqvMetadataQualifiedNamesList* AKeyFields,
                                     const TastTokenIdentifier* AChildSchema,
                                     const TastTokenIdentifier* AChildName,
                                     const TqvMetadataQualifiedNamesList* AChildFields,
                                     const TSQLQualifiedName* AChildDatabase);
    // The index of the first relation describing the same foreign key: equal child
    // parts and the same key and child fields in the same order (direction and
    // cardinalities are not compared); -1 when none does.
    int FindRelation(const TqvMetadataQualifiedNamesList* AKeyFields,
                     const TastTokenIdentifier* AChildSchema, const TastTokenIdentifier* AChildName,
                     const TqvMetadataQualifiedNamesList* AChildFields,
                     const TSQLQualifiedName* AChildDatabase) const;

    QString GetXMLItemName() const override;

protected:
    TqvMetadataRelationsList(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);
};
