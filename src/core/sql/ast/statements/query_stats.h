#pragma once

#include "platform/runtime/object.h"

#include <memory>
#include <vector>

class TSQLAliasObjectAlias;
class TSQLQualifiedName;
class TastIdentifiersList;
class TqvBaseSQLContext;
class TqvMetadataField;
class TqvMetadataObject;

// One database object a query uses, with the aliases it is used under.
class TqvStatsObject : public TqvPersistent {
public:
    // AName must be given; the entry keeps a copy made in ASQLContext.
    TqvStatsObject(TqvBaseSQLContext* ASQLContext, TqvMetadataObject* AMetadataObject,
                   const TSQLQualifiedName* AName);
    ~TqvStatsObject() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    // Null for an object the schema does not hold.
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    TSQLQualifiedName* Name() const { return fName.get(); }
    TastIdentifiersList* Aliases() const { return fAliases.get(); }

    // From another object entry only: the reference, the name and the aliases.
    void Assign(const TqvPersistent* ASource) override;

private:
    TqvBaseSQLContext* fSQLContext;
    TqvMetadataObject* fMetadataObject;
    std::unique_ptr<TSQLQualifiedName> fName;
    std::unique_ptr<TastIdentifiersList> fAliases;
};

// One column a query uses.
class TqvStatsColumn : public TqvPersistent {
public:
    // AObjectName and AName must be given; the entry keeps copies.
    TqvStatsColumn(TqvBaseSQLContext* ASQLContext, TqvMetadataObject* AMetadataObject,
                   const TSQLQualifiedName* AObjectName, TqvMetadataField* AMetadataField,
                   const TSQLQualifiedName* AName);
    ~TqvStatsColumn() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    TSQLQualifiedName* ObjectName() const { return fObjectName.get(); }
    TqvMetadataField* MetadataField() const { return fMetadataField; }
    TSQLQualifiedName* Name() const { return fName.get(); }

    void Assign(const TqvPersistent* ASource) override;

private:
    TqvBaseSQLContext* fSQLContext;
    TqvMetadataField* fMetadataField;
    TqvMetadataObject* fMetadataObject;
    std::unique_ptr<TSQLQualifiedName> fObjectName;
    std::unique_ptr<TSQLQualifiedName> fName;
};

// The objects a node (or a metadata field) uses; owns its entries.
class TqvStatsObjects : public TqvPersistent {
public:
    explicit TqvStatsObjects(TqvBaseSQLContext* ASQLContext);
    ~TqvStatsObjects() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    int Count() const { return int(fItems.size()); }
    int GetCount() const { return Count(); }
    TqvStatsObject* GetItems(int AIndex) const;

    // Appends an entry without looking for an equal one.
    TqvStatsObject* AddObject(TqvMetadataObject* AMetadataObject, const TSQLQualifiedName* AName);
    // With an object: the entry of that very object; without: the first entry without
    // object whose name equals AName by the dialect's rules. Null when none.
    TqvStatsObject* FindObject(TqvMetadataObject* AMetadataObject,
                               const TSQLQualifiedName* AName) const;
    // Finds or appends the entry, then adds the alias when it is new to it; True
    // exactly when an entry was appended.
    bool AddObjectIfNotExists(TqvMetadataObject* AMetadataObject, const TSQLQualifiedName* AName,
                              const TSQLAliasObjectAlias* AAlias);
    // Merges AStatsObjects (entries and their aliases); answers the entries appended.
    int AddObjects(const TqvStatsObjects* AStatsObjects);
    void Clear();

    // From another objects list: its entries, without their aliases.
    void Assign(const TqvPersistent* ASource) override;

private:
    void AddMissingAliases(TqvStatsObject* AEntry, const TastIdentifiersList* AAliases);

    TqvBaseSQLContext* fSQLContext;
    std::vector<std::unique_ptr<TqvStatsObject>> fItems;
};

// The columns a node (or a metadata field) uses; owns its entries.
class TqvStatsColumns : public TqvPersistent {
public:
    explicit TqvStatsColumns(TqvBaseSQLContext* ASQLContext);
    ~TqvStatsColumns() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    int Count() const { return int(fItems.size()); }
    int GetCount() const { return Count(); }
    TqvStatsColumn* GetItems(int AIndex) const;

    TqvStatsColumn* AddColumn(TqvMetadataObject* AMetadataObject,
                              const TSQLQualifiedName* AObjectName,
                              TqvMetadataField* AMetadataField, const TSQLQualifiedName* AName);
    // Matches by object and field when known, by names by the dialect's rules otherwise.
    TqvStatsColumn* FindColumn(TqvMetadataObject* AMetadataObject,
                               const TSQLQualifiedName* AObjectName,
                               TqvMetadataField* AMetadataField,
                               const TSQLQualifiedName* AName) const;
    // 1 when an entry was appended, 0 when an equal one exists.
    int AddColumnIfNotExists(TqvMetadataObject* AMetadataObject,
                             const TSQLQualifiedName* AObjectName, TqvMetadataField* AMetadataField,
                             const TSQLQualifiedName* AName);
    int AddColumns(const TqvStatsColumns* AStatsColumns);
    void Clear();

    // From another columns list: copies of its entries.
    void Assign(const TqvPersistent* ASource) override;

private:
    TqvBaseSQLContext* fSQLContext;
    std::vector<std::unique_ptr<TqvStatsColumn>> fItems;
};
