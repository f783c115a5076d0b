#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <QString>

#include <memory>

class TSQLSubSelectStatement;
class TqvMetadataField;
class TqvMetadataObject;

// A literal or any token sequence the grammar keeps as one value (a number, a string,
// NULL, TRUE, a date literal of several tokens). Items are written in order with
// nothing between them; space nodes among them ask for the blanks.
class TSQLExpressionConstant : public TSQLExpressionItemWithList {
    QV_AST_CLASS(TSQLExpressionConstant)

    void AddSpace(int ANewLineIndex);
    // Appends ANode, after a space of ANewLineIndex when ASpaceBefore.
    void AddNode(std::unique_ptr<TastNode> ANode, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddKeyword(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddBuiltin(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddIdentifier(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddSymbol(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddNumber(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);
    void AddString(const QString& AText, bool ASpaceBefore = false, int ANewLineIndex = 2);

    // Chaining forms, without a space before.
    TSQLExpressionConstant& Space(int ANewLineIndex);
    TSQLExpressionConstant& Node(std::unique_ptr<TastNode> ANode);
    TSQLExpressionConstant& Keyword(const QString& AText);
    TSQLExpressionConstant& Builtin(const QString& AText);
    TSQLExpressionConstant& Identifier(const QString& AText);
    TSQLExpressionConstant& Symbol(const QString& AText);
    TSQLExpressionConstant& Number(const QString& AText);
    TSQLExpressionConstant& String_(const QString& AText);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItemWithList::TSQLExpressionItemWithList;
};

// A server variable: "@@" then its name.
class TSQLExpressionVariable : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionVariable)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastTokenIdentifier, Variable))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// A query parameter: its symbol and name, or a value that replaces both. The data
// fields describe the comparison it stands in; the query model fills them.
class TSQLExpressionParameter : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionParameter)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastTokenSymbol, Symbol), (TastToken, Name),
                    (TastNode, Value))
    static std::unique_ptr<TSQLExpressionParameter>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TastTokenIdentifier> AName);

    const QString& CompareOperator() const { return fCompareOperator; }
    void SetCompareOperator(const QString& AValue) { fCompareOperator = AValue; }
    const QString& ComparedField() const { return fComparedField; }
    void SetComparedField(const QString& AValue) { fComparedField = AValue; }
    const QString& ComparedObject() const { return fComparedObject; }
    void SetComparedObject(const QString& AValue) { fComparedObject = AValue; }
    // A reference, not owned.
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    void SetMetadataObject(TqvMetadataObject* AValue) { fMetadataObject = AValue; }
    // The compared column's field copy, held jointly with the column (and with clones of
    // this parameter in the same context), so it stays valid when the column is rebound
    // or freed.
    const TqvMetadataField* MetadataField() const { return fMetadataField.get(); }
    void SetMetadataField(std::shared_ptr<const TqvMetadataField> AValue);
    int Group() const { return fGroup; }
    void SetGroup(int AValue) { fGroup = AValue; }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    QString fCompareOperator;
    QString fComparedField;
    QString fComparedObject;
    TqvMetadataObject* fMetadataObject = nullptr;
    std::shared_ptr<const TqvMetadataField> fMetadataField;
    int fGroup = 0;
};

// A scalar sub-query, written in brackets with the builder's ExpressionsSubQueryFormat.
// The field holds a TSQLSubSelectStatement.
class TSQLExpressionSelect : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionSelect)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastNode, SubQuery))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// All columns of a table: the object name then ".*".
class TSQLExpressionTableRow : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionTableRow)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLDatabaseObject, ObjectName))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// A field of a composite value: LExpression "." FieldName, or LExpression ".*".
class TSQLExpressionFieldSelection : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionFieldSelection)
    QV_AST_CHILDREN(TSQLExpressionExpressionItem, (TastToken, FieldName))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// A method called on a value: LExpression "." MethodCall.
class TSQLExpressionMethodCall : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionMethodCall)
    QV_AST_CHILDREN(TSQLExpressionExpressionItem, (TSQLExpressionItem, MethodCall))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// A dialect's full-text search predicate: FunctionName "(" Column-or-"*" "," What ")".
class TSQLExpressionFulltextSearchItem : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionFulltextSearchItem)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastToken, FunctionName),
                    // A TSQLObjectColumn.
                    (TSQLQualifiedName, Column), (TastToken, What))

    bool IsLogical() const override { return true; }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// Any node list a grammar keeps as one expression; Logical tells whether it is a condition.
class TSQLExpressionNodesList : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionNodesList)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastNodeWithList, Items))

    bool Logical() const { return fLogical; }
    void SetLogical(bool AValue) { fLogical = AValue; }

    bool IsLogical() const override { return fLogical; }
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    bool fLogical = false;
};

// A row value: "(" items ")".
class TSQLExpressionExpressionsList : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionExpressionsList)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLExpressionsList, Items))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};
