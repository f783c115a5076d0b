#pragma once

#include "core/foundation/updatable_persistent.h"
#include "platform/data/field_type.h"

#include <QString>

#include <memory>
#include <vector>

class IqvQueryBuilder;
class TastNode;
class TastToken;
class TSQLExpressionItem;
class TSQLSubSelectStatement;
class TqvBaseSQLContext;
class TqvDatasource;
class TqvMetadataField;
class TqvMetadataObject;
class TqvSelectItem;
class TqvSubQuery;

// Base of the query statistics: the component and context they belong to and whether
// they still describe the current query.
class TqvStatisticsBase : public TqvUpdatablePersistent {
public:
    TqvStatisticsBase(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext);

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    IqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    bool StatisticsValid() const { return fStatisticsValid; }
    void SetStatisticsInvalid();
    void SetStatisticsValid() { fStatisticsValid = true; }

protected:
    // Runs after the flag went off.
    virtual void DoStatisticsInvalid() {}

private:
    TqvBaseSQLContext* fSQLContext;
    IqvQueryBuilder* fQueryBuilder;
    bool fStatisticsValid = true;
};

// One column of a query's result: where it comes from and how the query names it.
// Metadata, datasource and select item are references; the alias token points into the
// statement the column was taken from and is valid only until the query changes.
class TqvStatisticsOutputColumn : public TqvStatisticsBase {
public:
    TqvStatisticsOutputColumn(IqvQueryBuilder* AQueryBuilder, TqvBaseSQLContext* ASQLContext,
                              TqvSelectItem* ASelectItem, const QString& AExpression,
                              TastToken* AExpressionAliasAst, const QString& AColumnName,
                              const QString& AObjectAlias, const QString& AObjectName,
                              TqvMetadataField* AMetadataField, TqvMetadataObject* AMetadataObject,
                              TqvDatasource* ADatasource);

    // The row that produced the column, or null.
    TqvSelectItem* SelectItem() const { return fSelectItem; }
    const QString& Expression() const { return fExpression; }
    TastToken* ExpressionAliasAst() const { return fExpressionAliasAst; }
    const QString& ColumnName() const { return fColumnName; }
    const QString& ObjectAlias() const { return fObjectAlias; }
    const QString& ObjectName() const { return fObjectName; }
    TqvMetadataField* MetadataField() const { return fMetadataField; }
    // The source object while the context's metadata container still holds it.
    TqvMetadataObject* MetadataObject() const;
    TqvDatasource* Datasource() const { return fDatasource; }
    const QString& ObjectNameInQuery() const { return fObjectNameInQuery; }
    const QString& ColumnNameInQuery() const { return fColumnNameInQuery; }
    const QString& ExpressionAlias() const { return fExpressionAlias; }
    TFieldType FieldType() const;
    QString FieldTypeName() const;

private:
    // The expression of the row, when it is an expression item.
    const TSQLExpressionItem* SelectItemExpression() const;

    TqvSelectItem* fSelectItem;
    QString fExpression;
    TastToken* fExpressionAliasAst;
    QString fColumnName;
    QString fObjectAlias;
    QString fObjectName;
    TqvMetadataField* fMetadataField;
    TqvMetadataObject* fMetadataObject;
    TqvDatasource* fDatasource;
    QString fObjectNameInQuery;
    QString fColumnNameInQuery;
    QString fExpressionAlias;
};

// The output columns of a query: those of its first SELECT, in select-list order, with
// * and t.* expanded into the fields of their sources. It keeps its columns when it
// goes invalid.
class TqvStatisticsOutputColumnsList : public TqvStatisticsBase {
public:
    using TqvStatisticsBase::TqvStatisticsBase;
    ~TqvStatisticsOutputColumnsList() override;

    int Count() const { return int(fItems.size()); }
    TqvStatisticsOutputColumn* GetItems(int AIndex) const;
    // Replaces the columns by those of the statement, which has been fixed up.
    void LoadFromStatement(TSQLSubSelectStatement* AStatement);
    // Owns the statement the columns were loaded from: the fields of its derived tables
    // and CTEs, and its alias tokens, live as long as the list.
    void KeepStatement(std::unique_ptr<TastNode> AStatement);

private:
    class TLoader;
    // Declared first, freed last: the columns point into it.
    std::unique_ptr<TastNode> fStatement;
    std::vector<std::unique_ptr<TqvStatisticsOutputColumn>> fItems;
};

// The output columns of the sub-query's result statement, fixed up where the sub-query
// stands; null when the sub-query has no result statement.
std::unique_ptr<TqvStatisticsOutputColumnsList> qvLoadOutputColumns(IqvQueryBuilder* AQueryBuilder,
                                                                    TqvSubQuery* ASubQuery);
