#pragma once

#include "model/output_columns.h"

#include <QString>

#include <memory>
#include <vector>

class TastIdentifiersList;
class TastTokenIdentifier;
class TSQLQualifiedName;
class TSQLSelectStatement;
class TqvQueryStatistics;
class TqvStatsColumns;
class TqvStatsObjects;

// One database object a query references, with the aliases it is used under. The
// names are copies; an absent schema, name or database is empty, never null.
class TqvStatisticsDatabaseObject : public TqvStatisticsBase {
public:
    TqvStatisticsDatabaseObject(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext,
                                TqvMetadataObject* AMetadataObject,
                                const TastTokenIdentifier* ASchema,
                                const TastTokenIdentifier* AName,
                                const TSQLQualifiedName* ADatabase,
                                const TSQLQualifiedName* AFullName);
    ~TqvStatisticsDatabaseObject() override;

    TastTokenIdentifier* Schema() const { return fSchema.get(); }
    TastTokenIdentifier* Name() const { return fName.get(); }
    TSQLQualifiedName* Database() const { return fDatabase.get(); }
    TSQLQualifiedName* FullName() const { return fFullName.get(); }
    // Null when the schema does not hold the object.
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    TastIdentifiersList* Aliases() const { return fAliases.get(); }
    void SetAliases(const TastIdentifiersList* AAliases);

private:
    std::unique_ptr<TastTokenIdentifier> fSchema;
    std::unique_ptr<TastTokenIdentifier> fName;
    std::unique_ptr<TSQLQualifiedName> fDatabase;
    std::unique_ptr<TSQLQualifiedName> fFullName;
    TqvMetadataObject* fMetadataObject;
    std::unique_ptr<TastIdentifiersList> fAliases;
};

// One referenced column of a database object.
class TqvStatisticsColumn : public TqvStatisticsBase {
public:
    TqvStatisticsColumn(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext,
                        TqvMetadataField* AMetadataField, const TSQLQualifiedName* AName,
                        TqvMetadataObject* AMetadataObject, const TastTokenIdentifier* ASchema,
                        const TastTokenIdentifier* AObjectName, const TSQLQualifiedName* ADatabase,
                        bool ASelected, bool AUsedInQueryText);
    ~TqvStatisticsColumn() override;

    TSQLQualifiedName* Name() const { return fName.get(); }
    TastTokenIdentifier* Schema() const { return fSchema.get(); }
    TastTokenIdentifier* ObjectName() const { return fObjectName.get(); }
    TSQLQualifiedName* Database() const { return fDatabase.get(); }
    // Database, schema (when not empty), object name and the column name's parts.
    TSQLQualifiedName* FullName() const { return fFullName.get(); }
    bool UsedInQueryText() const { return fUsedInQueryText; }
    // A select item of one of the query's top-level SELECTs refers to the column.
    bool Selected() const { return fSelected; }
    TqvMetadataField* MetadataField() const { return fMetadataField; }
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    TFieldType FieldType() const;
    QString FieldTypeName() const;

private:
    std::unique_ptr<TSQLQualifiedName> fName;
    std::unique_ptr<TastTokenIdentifier> fSchema;
    std::unique_ptr<TastTokenIdentifier> fObjectName;
    std::unique_ptr<TSQLQualifiedName> fDatabase;
    std::unique_ptr<TSQLQualifiedName> fFullName;
    bool fUsedInQueryText;
    bool fSelected;
    TqvMetadataField* fMetadataField;
    TqvMetadataObject* fMetadataObject;
};

// The lists of the query statistics read through their owner, which recomputes them
// from the component's query when they are out of date.
class TqvStatisticsDatabaseObjectsList : public TqvStatisticsBase {
public:
    using TqvStatisticsBase::TqvStatisticsBase;
    ~TqvStatisticsDatabaseObjectsList() override;

    int Count() const;
    TqvStatisticsDatabaseObject* GetItems(int AIndex) const;
    void LoadFromStatement(TSQLSelectStatement* AStatement, const TqvStatsObjects* AObjects);

protected:
    void DoStatisticsInvalid() override;

private:
    friend class TqvQueryStatistics;
    TqvQueryStatistics* fOwner = nullptr;
    std::vector<std::unique_ptr<TqvStatisticsDatabaseObject>> fDatabaseObjects;
};

class TqvStatisticsColumnsList : public TqvStatisticsBase {
public:
    using TqvStatisticsBase::TqvStatisticsBase;
    ~TqvStatisticsColumnsList() override;

    int Count() const;
    TqvStatisticsColumn* GetItems(int AIndex) const;
    void LoadFromStatement(TSQLSelectStatement* AStatement, const TqvStatsColumns* AColumns);

private:
    friend class TqvQueryStatistics;
    TqvQueryStatistics* fOwner = nullptr;
    std::vector<std::unique_ptr<TqvStatisticsColumn>> fDatabaseObjectColumns;
};

// What the component's query uses and produces: the database objects and columns it
// references and its output columns, taken from the component's result statement on
// the first read after every change.
class TqvQueryStatistics : public TqvStatisticsBase {
public:
    // Follows the component's SQL-updated notice.
    TqvQueryStatistics(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext);
    ~TqvQueryStatistics() override;

    TqvStatisticsDatabaseObjectsList* UsedDatabaseObjects();
    TqvStatisticsColumnsList* UsedDatabaseObjectColumns();
    TqvStatisticsOutputColumnsList* OutputColumns();
    // The statement the statistics were taken from (the component's); null when out
    // of date.
    TSQLSelectStatement* ResultQueryAST() const { return fResultQueryAST; }

    // The query-structure XML of the statement, names and SQL written as the server
    // reads them (virtual fields and objects not expanded).
    QString QueryStructureXML();

    // Fills the lists from a statement whose statistics pass has run.
    void LoadFromStatement(TSQLSelectStatement* AStatement);
    // Takes the statistics from the component's result statement when out of date.
    void Refresh();

protected:
    void DoStatisticsInvalid() override;

private:
    void QueryChanged(TqvObject* Sender);

    TSQLSelectStatement* fResultQueryAST = nullptr;
    std::unique_ptr<TqvStatisticsDatabaseObjectsList> fUsedDatabaseObjects;
    std::unique_ptr<TqvStatisticsColumnsList> fUsedDatabaseObjectColumns;
    std::unique_ptr<TqvStatisticsOutputColumnsList> fOutputColumnsList;
};
