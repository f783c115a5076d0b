#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"

#include <QString>

#include <memory>

class TSQLFromSource;
class TqvMetadataField;

// A column name as a statement uses it: a qualified name (own name first, qualifiers
// after it) that the query fix-up binds to the FROM source it comes from and to a copy
// of its metadata field, taken at binding and shared with the field's other columns. The binding
// decides how it is written: with the source's alias or object name as prefix, with the field's
// alternative name, with a dialect suffix, or as the defining expression of a virtual calculated
// field.
class TSQLObjectColumn : public TSQLQualifiedName {
    QV_AST_CLASS(TSQLObjectColumn)
    ~TSQLObjectColumn() override;

    // The bound source, not owned; null while unbound.
    TSQLFromSource* Datasource() const { return fDatasource; }
    void SetDatasource(TSQLFromSource* AValue) { fDatasource = AValue; }
    // The column carries the outer-join marker "(+)".
    bool OuterJoin() const { return fOuterJoin; }
    void SetOuterJoin(bool AValue) { fOuterJoin = AValue; }
    // The copy of the bound field, as it was at binding; null while unknown.
    const TqvMetadataField* MetadataField() const { return fMetadataField.get(); }
    // The same copy, for a holder that must keep it alive.
    const std::shared_ptr<const TqvMetadataField>& SharedMetadataField() const {
        return fMetadataField;
    }
    // Holds AValue's shared copy (see TqvMetadataField::SharedCopy); null lets go of it.
    void SetMetadataField(const TqvMetadataField* AValue);

    // Re-points a column bound to AFromSource at AToSource (True), renaming a one-part
    // name found in AFieldRenames (old name as the dialect spells it -> new name).
    bool ReplaceReferencesToDatasource(TSQLFromSource* AFromSource, TSQLFromSource* AToSource,
                                       const TqvFieldRenames* AFieldRenames) override;
    // Writes the binding into the name (alias or object name as prefix) and unbinds.
    void RestoreColumnPrefix() override;
    // The merge of the children; when bound, the source's object with its alias, and the
    // statistics of the source field of the column's name (or, without such a field, a
    // column entry named by the source and the column).
    int CalcStatistics() override;
    void GetReferencedDatasources(TSQLFromSourcesList& AList) override;
    void GetReferencedColumns(TSQLObjectColumnsList& AList) override;

    void GetAllTokensToCompare(std::vector<TastToken*>& AList) const override;
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                 const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLQualifiedName::TSQLQualifiedName;

private:
    void BuildBound(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // True when ABuilder expands virtual fields and the bound field is one.
    bool IsExpandedVirtualField(const TSQLBuilder* ABuilder) const;
    // Writes the field's expression, fixed up against the bound source alone.
    void BuildVirtualField(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    TSQLFromSource* fDatasource = nullptr;
    bool fOuterJoin = false;
    std::shared_ptr<const TqvMetadataField> fMetadataField;
};

// An expression that is one column.
class TSQLExpressionColumn : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionColumn)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLObjectColumn, Column))
    static std::unique_ptr<TSQLExpressionColumn> Create(TqvBaseSQLContext* ASQLContext,
                                                        std::unique_ptr<TSQLObjectColumn> AColumn);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    // Made with its column: the new field is known empty, so taking it over frees nothing.
    TSQLExpressionColumn(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLObjectColumn> AColumn)
        : TSQLExpressionItem(ASQLContext) {
        fColumn.reset(std::move(AColumn));
    }
};
