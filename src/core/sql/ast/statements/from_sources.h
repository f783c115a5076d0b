#pragma once

#include "core/sql/ast/node.h"

#include <memory>

class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLJoinKind;
class TSQLSubSelectStatement;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNodeWithList;
class TqvMetadataFieldsList;
class TqvMetadataObject;

// A source of rows in a FROM clause: how it is joined to the sources before it, its
// alias, its column names, the schema object it is bound to and the fields it offers.
class TSQLFromSource : public TastNode {
    QV_AST_CLASS(TSQLFromSource)

    ~TSQLFromSource() override;

    // Null for a comma-separated source.
    TastField<TSQLJoinKind> JoinKind;
    TastField<TSQLExpressionItem> JoinOn;
    TastField<TSQLAliasObjectAlias> Alias;
    TastField<TastAliasExpressionsList> ColumnNamesList;

    // The bound schema object while the context's container still holds it, else null.
    TqvMetadataObject* MetadataObject() const;
    void SetMetadataObject(TqvMetadataObject* AValue) { fMetadataObject = AValue; }
    TqvMetadataFieldsList* FieldsList() const { return fFieldsList.get(); }
    // Copies the given list's contents.
    void SetFieldsList(const TqvMetadataFieldsList* AValue);

    // What stands before "." in a column bound to this source; True when anything
    // was written.
    virtual bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // What follows the name of a column bound to this source.
    virtual void BuildColumnSuffix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The source itself, without alias.
    virtual void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    virtual void BuildAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void BuildColumnNamesList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The join kind, or "," for a comma-separated source.
    void BuildJoinOperator(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The text of BuildExpression alone, as one build of ABuilder.
    QString GetSimpleExpression(TSQLBuilder* ABuilder);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    explicit TSQLFromSource(TqvBaseSQLContext* ASQLContext);
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TqvMetadataObject* fMetadataObject = nullptr;
    std::unique_ptr<TqvMetadataFieldsList> fFieldsList;
};

// Sources joined to each other; written as a join tree, never with alias or column names.
class TSQLFromGroup : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromGroup)

    ~TSQLFromGroup() override;

    int Add(std::unique_ptr<TSQLFromSource> ASource);
    int IndexOf(const TSQLFromSource* ASource) const;
    void Delete(int AIndex);
    std::unique_ptr<TSQLFromSource> Extract(const TSQLFromSource* ASource);
    std::unique_ptr<TSQLFromSource> Extract(int AIndex);
    void Clear();
    int Count() const { return int(fItems.size()); }
    int GetCount() const { return Count(); }
    TSQLFromSource* GetItems(int AIndex) const;

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void GetMyChildren(TastNodeBaseList& AList) const override;

protected:
    using TSQLFromSource::TSQLFromSource;

private:
    void BuildJoinOperatorAt(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                             TSQLFromSource* AItem, int AStart);
    void BuildJoinCondition(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                            TSQLFromSource* AItem, int AItemStart);

    std::vector<std::unique_ptr<TSQLFromSource>> fItems;
};

// The FROM clause's top group.
class TSQLFromClause : public TSQLFromGroup {
    QV_AST_CLASS(TSQLFromClause)

protected:
    using TSQLFromGroup::TSQLFromGroup;
};

// A table, view or synonym, or a reference to a common table expression.
class TSQLFromObject : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromObject)

    TastField<TSQLDatabaseObject> FromObj;

    // The common table expression this source refers to; not owned.
    TSQLWithClauseItem* CTEObject() const { return fCTEObject; }
    void SetCTEObject(TSQLWithClauseItem* AValue) { fCTEObject = AValue; }

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildColumnSuffix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TSQLFromSource::TSQLFromSource;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TSQLWithClauseItem* fCTEObject = nullptr;
};

// A derived table.
class TSQLFromQuery : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromQuery)

    TastField<TSQLSubSelectStatement> SubQuery;

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLFromSource::TSQLFromSource;
    void DeclareASTFields(TastFieldsList& AList) override;
};

// A table function or stored procedure call.
class TSQLFromFunction : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromFunction)

    TastField<TSQLDatabaseObject> Name;
    TastField<TSQLExpressionsList> Params;

    // The function name alone, as one build of ABuilder.
    QString GetFunctionNameExpression(TSQLBuilder* ABuilder);

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TSQLFromSource::TSQLFromSource;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    void BuildFunctionName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildParams(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// A built-in table function of a dialect.
class TSQLFromBuiltInFunction : public TSQLFromFunction {
    QV_AST_CLASS(TSQLFromBuiltInFunction)

protected:
    using TSQLFromFunction::TSQLFromFunction;
};

// A dialect's source written from a node list.
class TSQLFromNodesList : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromNodesList)

    TastField<TastNodeWithList> Items;

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLFromSource::TSQLFromSource;
    void DeclareASTFields(TastFieldsList& AList) override;
};
