#pragma once

#include "core/metadata/metadata_base.h"
#include "platform/data/field_type.h"

#include <QString>

#include <memory>

class TastToken;
class TastTokenIdentifier;
class TqvField;
class TqvMetadataFieldsList;
class TqvMetadataObject;
class TqvStatsColumns;
class TqvStatsObjects;
class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLQualifiedName;
struct TqvFieldDef;

// One column of a schema object: its name (a qualified name, normally of one part),
// a display name, the platform type and the server's type name, size, precision,
// scale and flags, and two descriptions.
class TqvMetadataField : public TqvMetadataCollectionItemBase {
    QV_METADATA_CLASS(TqvMetadataField, TqvMetadataFieldsList)

public:
    ~TqvMetadataField() override;

    TqvMetadataFieldsList* FieldsList() const;

    // ---- name ----

    // Owned; never null.
    TSQLQualifiedName* Name() const { return fName.get(); }
    // Copies AValue (not null) into the name.
    void SetName(const TSQLQualifiedName* AValue);
    // Equal text changes nothing, empty text clears; text that is no name raises
    // "Invalid object name" and keeps the name.
    void SetNameStr(const QString& AValue);
    // The name becomes one part, a copy of AToken (not null).
    void SetNameToken(const TastToken* AToken);
    // The name of an aliased select item: its alias token, or none.
    void SetNameAlias(const TSQLAliasExpression* AAlias);
    // The name as SQL text, quoted where needed, and without quotes.
    QString NameStr() const;
    QString NameStrNotQuoted() const;

    // Null until an alternative name or its case rule is set: the fix-up makes a field
    // for every select item, and most never have one.
    TastTokenIdentifier* AltNameId() const { return fAltNameId.get(); }
    QString AltName() const;
    void SetAltName(const QString& AValue);
    bool AltNameCaseSensitive() const;
    void SetAltNameCaseSensitive(bool AValue);

    // ---- virtual calculated field ----

    // The SQL expression of a field the user calculates; empty for server columns.
    const QString& Expression() const { return fExpression; }
    // Equal text changes nothing; empty text clears; other text is parsed as an
    // expression first, and text that does not parse raises and changes nothing.
    void SetExpression(const QString& AValue);
    // The parsed expression (owned); null for server columns.
    TSQLExpressionItem* ExpressionAST() const { return fExpressionAST.get(); }
    bool IsVirtualCalculatedField() const { return fExpressionAST != nullptr; }

    // ---- type and flags ----
    // Their setters send no notice; the list's ChangeStamp sees them.

    const QString& FieldTypeName() const { return fFieldTypeName; }
    void SetFieldTypeName(const QString& AValue);
    TFieldType FieldType() const { return fFieldType; }
    void SetFieldType(TFieldType AValue);
    int Size() const { return fSize; }
    void SetSize(int AValue);
    int Precision() const { return fPrecision; }
    void SetPrecision(int AValue);
    int Scale() const { return fScale; }
    void SetScale(int AValue);
    bool PrimaryKey() const { return fPrimaryKey; }
    void SetPrimaryKey(bool AValue);
    bool Nullable() const { return fNullable; }
    void SetNullable(bool AValue);
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool AValue);
    const QString& ShortDescription() const { return fShortDescription; }
    void SetShortDescription(const QString& AValue);
    const QString& LongDescription() const { return fLongDescription; }
    void SetLongDescription(const QString& AValue);

    // The type for display: name(precision,scale), name(precision), name(size) or the
    // bare name, as the dialect's type facts decide.
    QString GetFieldTypeNameAndSize() const;

    // ---- what the field's expression uses (owned; null until prepared or set) ----

    TqvStatsObjects* UsedDatabaseObjects() const { return fUsedDatabaseObjects.get(); }
    TqvStatsColumns* UsedDatabaseObjectColumns() const { return fUsedDatabaseObjectColumns.get(); }
    // Null frees the own collection; anything else is copied into it.
    void SetUsedDatabaseObjects(const TqvStatsObjects* AValue);
    void SetUsedDatabaseObjectColumns(const TqvStatsColumns* AValue);
    // Creates both collections when missing.
    void PrepareStatsCollections();

    // From another field (everything), from a dataset field or a field definition
    // (name, type, size, precision, nullable), in one update bracket.
    void Assign(const TqvPersistent* ASource) override;
    void AssignField(const TqvField* ASource);
    void AssignFieldDef(const TqvFieldDef& ASource);

    // A copy of the field as it is now, made in ASQLContext (not null), that no one can
    // change. While the field sits in a list whose ChangeStamp stays, every call for the
    // same context answers the same copy, which the context keeps (see
    // TqvSharedFieldCopies): binding many columns to one field costs one copy. The
    // holders own the copy jointly, so it outlives the field.
    std::shared_ptr<const TqvMetadataField> SharedCopy(TqvBaseSQLContext* ASQLContext) const;

    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    void LoadFromXMLElement(pugi::xml_node AElement) override;

protected:
    // AParent, when given, must be a fields list.
    TqvMetadataField(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    void SetNameFromPlatform(const QString& AName);
    TastTokenIdentifier* OwnAltNameId();

    std::unique_ptr<TqvStatsObjects> fUsedDatabaseObjects;
    std::unique_ptr<TqvStatsColumns> fUsedDatabaseObjectColumns;
    std::unique_ptr<TSQLQualifiedName> fName;
    std::unique_ptr<TastTokenIdentifier> fAltNameId;
    QString fExpression;
    std::unique_ptr<TSQLExpressionItem> fExpressionAST;
    QString fShortDescription;
    QString fLongDescription;
    QString fFieldTypeName;
    TFieldType fFieldType = ftUnknown;
    int fSize = 0;
    int fPrecision = 0;
    int fScale = 0;
    bool fPrimaryKey = false;
    bool fNullable = true;
    bool fReadOnly = false;
};

// ACopy itself when it is null or was made in AContext, otherwise a copy of it made
// there: a node holds only copies whose nodes live in its own context, since a copy's
// nodes are freed through the context that made them.
std::shared_ptr<const TqvMetadataField> qvFieldCopyIn(std::shared_ptr<const TqvMetadataField> ACopy,
                                                      TqvBaseSQLContext* AContext);

// The ordered, owned fields of one schema object (or of a FROM source when created
// without a parent). Loaded says that the list holds what the server has; adding a
// field sets it.
class TqvMetadataFieldsList : public TqvMetadataCollectionBase {
    QV_METADATA_CLASS(TqvMetadataFieldsList, TqvMetadataObject)

public:
    TqvMetadataObject* MetadataObject() const;
    bool Loaded() const { return fLoaded; }
    void SetLoaded(bool AValue);

    TqvMetadataField* GetItems(int AIndex) const;
    TqvMetadataField* Add();
    TqvMetadataField* Insert(int AIndex);
    int IndexOf(const TqvMetadataField* AField) const;

    // A new field with these settings, made in update brackets of the list and field.
    TqvMetadataField* AddField(const TSQLQualifiedName* AName, TFieldType AFieldType, int ASize,
                               bool ANullable, bool AReadOnly, const QString& AShortDescription,
                               const QString& ALongDescription, const QString& AAltName);
    // A field named by AToken (not null): an identifier is copied; a string literal
    // gives an identifier of its unquoted text; any other token an identifier of its
    // text. The case flag of the last two is False.
    TqvMetadataField* AddField(const TastToken* AToken);
    // A field named by the text; text that is no name raises "Invalid object name".
    TqvMetadataField* AddField(const QString& AName);
    TqvMetadataField* AddField(const TqvField* AField);
    TqvMetadataField* AddField(const TqvFieldDef& AFieldDef);

    // Index of the first field with that name by the context's rules, or -1.
    // By token or identifier: one-part names only.
    int FindFieldByName(const TastToken* AToken) const;
    // By text (not empty): parsed as a name by the dialect; without a dialect, one-part
    // names whose text equals it ignoring case.
    int FindFieldByName(const QString& AName) const;
    int FindFieldByName(const TSQLQualifiedName* AName) const;
    int FindFieldByName(const TastTokenIdentifier* AIdentifier) const;

    // Primary-key fields first, each group in its former order.
    void MovePrimaryKeysToBegin();
    // The fields named in ASample first, in its order; the rest keep their order.
    void SortBySample(const TqvMetadataFieldsList* ASample);

    // Another fields list's fields (copies) and its Loaded flag.
    void Assign(const TqvPersistent* ASource) override;
    QString GetXMLItemName() const override;

protected:
    // AParent, when given, must be a schema object.
    TqvMetadataFieldsList(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    bool fLoaded = false;
};
