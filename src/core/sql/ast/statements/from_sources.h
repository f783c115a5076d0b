#pragma once

#include "core/sql/ast/node.h"
#include "core/sql/ast/node_items.h"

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
class TastToken;
class TastTokenIdentifier;
class TqvMetadataFieldsList;
class TqvMetadataObject;
class TqvStatsObjects;
class TSQLQualifiedName;

// A source of rows in a FROM clause: how it is joined to the sources before it, its
// alias, its column names, the schema object it is bound to and the fields it offers.
class TSQLFromSource : public TastNode {
    QV_AST_CLASS(TSQLFromSource)
    QV_AST_CHILDREN(TastNode,
                    // Null for a comma-separated source.
                    (TSQLJoinKind, JoinKind), (TSQLExpressionItem, JoinOn),
                    (TSQLAliasObjectAlias, Alias), (TastAliasExpressionsList, ColumnNamesList))

    ~TSQLFromSource() override;

    // The bound schema object while the context's container still holds it, else null.
    TqvMetadataObject* MetadataObject() const;
    void SetMetadataObject(TqvMetadataObject* AValue) { fMetadataObject = AValue; }
    // The fields the source offers. A clone made in the same context shares the list of
    // the source it was copied from (so copying a tree copies no field lists) and makes
    // its own copy before it changes it; the source it was copied from keeps its list
    // and changes it in place, as the model's sources do, whose list others observe.
    // This accessor gives a clone its own list first: the caller may change it and
    // keep pointers to its fields.
    TqvMetadataFieldsList* FieldsList() const;
    // The same fields for reading at once, without copying a shared list; neither the
    // list nor its fields are to be changed or kept.
    const TqvMetadataFieldsList* ReadFieldsList() const;
    // Copies the given list's contents.
    void SetFieldsList(const TqvMetadataFieldsList* AValue);

    // What stands before "." in a column bound to this source; True when anything
    // was written.
    virtual bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // What follows the name of a column bound to this source.
    virtual void BuildColumnSuffix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The source itself, without alias.
    virtual void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The source as it stands in FROM: its expression, which a call wraps in the
    // provider's stored-procedure wrapper.
    virtual void BuildSourceText(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    virtual void BuildAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    // Fills the fields the source offers (cleared first). ACTEList and AFromSourcesList
    // are the scope the source is bound in; AConnection goes to field loading.
    virtual void CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                                const TSQLFromSourcesList& AFromSourcesList, QObject* AConnection);

    // ---- what columns and names bound to the source see of it ----

    // The alias identifier, or null.
    TastTokenIdentifier* AliasToken() const;
    // The name the source is written from: the FROM object's FromObj, the function's
    // Name; null for other sources.
    virtual const TSQLDatabaseObject* SourceName() const { return nullptr; }
    // Adds the object the source stands for to AStats with the source's alias (a CTE
    // reference adds the CTE's objects); answers the entries appended.
    virtual int AddUsedObjectTo(TqvStatsObjects* AStats) const;
    // Writes the binding of a name as its prefix: a clone of the alias, or the parts and
    // link of a FROM object's name (AName must have no link of its own then).
    void AddPrefixTo(TSQLQualifiedName* AName) const;
    // The tokens a bound name compares with before its own: the alias, or the FROM
    // object's name tokens; none for other sources.
    void GetPrefixTokensToCompare(std::vector<TastToken*>& AList) const;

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
    // RestoreColumnPrefixRecursive that does not ask the source's own name.
    void RestoreColumnPrefixesExceptName(bool ARestore);
    // The own list emptied, for a calculation that fills it anew: a shared list is left
    // to the sources sharing it, without copying its fields.
    TqvMetadataFieldsList* ClearFieldsList();
    // Takes AList's fields, a list that others share and nobody changes: this source
    // shares it too (in its context), unless it has a list of its own, which takes a
    // copy of the fields in place.
    void ShareFieldsList(const std::shared_ptr<TqvMetadataFieldsList>& AList);

private:
    // What a source that shares its list keeps of it when it makes its own.
    enum class TFieldsKept { All, NoFields };
    // The list made the source's own: a shared one is replaced by a copy (with or
    // without its fields), so that the sources sharing it never see the change.
    TqvMetadataFieldsList* OwnFieldsList(TFieldsKept AKept) const;
    // Takes ASource's fields as a clone does: shares its list, unless this source has a
    // list of its own, which takes a copy of the fields in place.
    void ShareFieldsListOf(const TSQLFromSource* ASource);

    TqvMetadataObject* fMetadataObject = nullptr;
    // Made on first use; shared with the clones of this source.
    mutable std::shared_ptr<TqvMetadataFieldsList> fFieldsList;
    // fFieldsList came from the source this one was copied from: it is never changed
    // through this source.
    mutable bool fFieldsListShared = false;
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
    // Appends the sources of the group in order, those of nested groups in their place.
    void GetSourcesFlattened(TSQLFromSourcesList& AList) const;

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // A group offers no fields of its own.
    void CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                        const TSQLFromSourcesList& AFromSourcesList, QObject* AConnection) override;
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

    // Every item is a TSQLFromSource (Add). Most groups hold one or two sources: those
    // live in the group itself, without a block of their own.
    TastNodeItems fItems;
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
    QV_AST_CHILDREN(TSQLFromSource, (TSQLDatabaseObject, FromObj))

    // The common table expression this source refers to; not owned.
    TSQLWithClauseItem* CTEObject() const { return fCTEObject; }
    void SetCTEObject(TSQLWithClauseItem* AValue) { fCTEObject = AValue; }

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildColumnSuffix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // A virtual object, when the builder expands them, is written as its expression.
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // An expanded virtual object without alias keeps the object's name as alias.
    void BuildAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The CTE's fields, the schema object's fields, or those a server query gives.
    void CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                        const TSQLFromSourcesList& AFromSourcesList, QObject* AConnection) override;
    const TSQLDatabaseObject* SourceName() const override;
    int AddUsedObjectTo(TqvStatsObjects* AStats) const override;
    // The own name gets no prefixes.
    void RestoreColumnPrefixRecursive(bool ARestore) override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TSQLFromSource::TSQLFromSource;

private:
    // The bound schema object when it is virtual and ABuilder expands such objects.
    TqvMetadataObject* ExpandedVirtualObject(const TSQLBuilder* ABuilder) const;

    TSQLWithClauseItem* fCTEObject = nullptr;
};

// A derived table.
class TSQLFromQuery : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromQuery)
    QV_AST_CHILDREN(TSQLFromSource, (TSQLSubSelectStatement, SubQuery))

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The output fields of the sub-query's first union part.
    void CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                        const TSQLFromSourcesList& AFromSourcesList, QObject* AConnection) override;

protected:
    using TSQLFromSource::TSQLFromSource;
};

// A table function or stored procedure call.
class TSQLFromFunction : public TSQLFromSource {
    QV_AST_CLASS(TSQLFromFunction)

    // The call was written as its name alone (Oracle's TABLE(collection)): it is written
    // back so, even where the provider writes empty brackets for a call without arguments.
    bool WithoutBrackets = false;
    QV_AST_CHILDREN(TSQLFromSource, (TSQLDatabaseObject, Name), (TSQLExpressionsList, Params))

    // The function name alone, as one build of ABuilder.
    QString GetFunctionNameExpression(TSQLBuilder* ABuilder);

    bool BuildColumnPrefix(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The call between the provider's BeginBuildWrapperForStoredProc and
    // EndBuildWrapperForStoredProc (DB2 and Oracle write TABLE( ... )).
    void BuildSourceText(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // The bound object's fields, or those a server query for the call gives.
    void CalcFieldsList(const TSQLWithClauseItemsList& ACTEList,
                        const TSQLFromSourcesList& AFromSourcesList, QObject* AConnection) override;
    const TSQLDatabaseObject* SourceName() const override;
    int AddUsedObjectTo(TqvStatsObjects* AStats) const override;
    // The own name gets no prefixes.
    void RestoreColumnPrefixRecursive(bool ARestore) override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TSQLFromSource::TSQLFromSource;

private:
    // The call's parameters for a fields query: one null per parameter.
    QString NullParamsText() const;
    // Gives the bound object the fields the server reported for the call, and a
    // procedure one parameter per argument of the call.
    void TakeFieldsInto(TqvMetadataObject* AObject) const;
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
    QV_AST_CHILDREN(TSQLFromSource, (TastNodeWithList, Items))

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLFromSource::TSQLFromSource;
};

// Writes AName followed by ".*" (all the columns of t in t.*). Binding AName to a source
// empties it: the bound source's column prefix and suffix then stand for it.
void qvBuildAllColumnsOf(TSQLDatabaseObject* AName, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat);
