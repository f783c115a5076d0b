#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

#include <QString>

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

    TastTokenIdentifier* Variable() const { return fVariable.get(); }
    void SetVariable(std::unique_ptr<TastTokenIdentifier> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastTokenIdentifier> fVariable;
};

// A query parameter: its symbol and name, or a value that replaces both. The data
// fields describe the comparison it stands in; the query model fills them.
class TSQLExpressionParameter : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionParameter)
    static std::unique_ptr<TSQLExpressionParameter>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TastTokenIdentifier> AName);

    TastTokenSymbol* Symbol() const { return fSymbol.get(); }
    void SetSymbol(std::unique_ptr<TastTokenSymbol> AValue);
    TastToken* Name() const { return fName.get(); }
    void SetName(std::unique_ptr<TastToken> AValue);
    TastNode* Value() const { return fValue.get(); }
    void SetValue(std::unique_ptr<TastNode> AValue) { fValue.reset(std::move(AValue)); }

    const QString& CompareOperator() const { return fCompareOperator; }
    void SetCompareOperator(const QString& AValue) { fCompareOperator = AValue; }
    const QString& ComparedField() const { return fComparedField; }
    void SetComparedField(const QString& AValue) { fComparedField = AValue; }
    const QString& ComparedObject() const { return fComparedObject; }
    void SetComparedObject(const QString& AValue) { fComparedObject = AValue; }
    // References, not owned.
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    void SetMetadataObject(TqvMetadataObject* AValue) { fMetadataObject = AValue; }
    TqvMetadataField* MetadataField() const { return fMetadataField; }
    void SetMetadataField(TqvMetadataField* AValue) { fMetadataField = AValue; }
    int Group() const { return fGroup; }
    void SetGroup(int AValue) { fGroup = AValue; }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastTokenSymbol> fSymbol;
    TastField<TastToken> fName;
    TastField<TastNode> fValue;
    QString fCompareOperator;
    QString fComparedField;
    QString fComparedObject;
    TqvMetadataObject* fMetadataObject = nullptr;
    TqvMetadataField* fMetadataField = nullptr;
    int fGroup = 0;
};

// A scalar sub-query, written in brackets with the builder's ExpressionsSubQueryFormat.
// The field holds a TSQLSubSelectStatement.
class TSQLExpressionSelect : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionSelect)

    TastNode* SubQuery() const { return fSubQuery.get(); }
    void SetSubQuery(std::unique_ptr<TastNode> AValue) { fSubQuery.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNode> fSubQuery;
};

// All columns of a table: the object name then ".*".
class TSQLExpressionTableRow : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionTableRow)

    TSQLDatabaseObject* ObjectName() const { return fObjectName.get(); }
    void SetObjectName(std::unique_ptr<TSQLDatabaseObject> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLDatabaseObject> fObjectName;
};

// A field of a composite value: LExpression "." FieldName, or LExpression ".*".
class TSQLExpressionFieldSelection : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionFieldSelection)

    TastToken* FieldName() const { return fFieldName.get(); }
    void SetFieldName(std::unique_ptr<TastToken> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastToken> fFieldName;
};

// A method called on a value: LExpression "." MethodCall.
class TSQLExpressionMethodCall : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionMethodCall)

    TSQLExpressionItem* MethodCall() const { return fMethodCall.get(); }
    void SetMethodCall(std::unique_ptr<TSQLExpressionItem> AValue) {
        fMethodCall.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fMethodCall;
};

// A dialect's full-text search predicate: FunctionName "(" Column-or-"*" "," What ")".
class TSQLExpressionFulltextSearchItem : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionFulltextSearchItem)

    TastToken* FunctionName() const { return fFunctionName.get(); }
    void SetFunctionName(std::unique_ptr<TastToken> AValue);
    // A TSQLObjectColumn.
    TSQLQualifiedName* Column() const { return fColumn.get(); }
    void SetColumn(std::unique_ptr<TSQLQualifiedName> AValue);
    TastToken* What() const { return fWhat.get(); }
    void SetWhat(std::unique_ptr<TastToken> AValue);

    bool IsLogical() const override { return true; }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastToken> fFunctionName;
    TastField<TSQLQualifiedName> fColumn;
    TastField<TastToken> fWhat;
};

// Any node list a grammar keeps as one expression; Logical tells whether it is a condition.
class TSQLExpressionNodesList : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionNodesList)

    TastNodeWithList* Items() const { return fItems.get(); }
    void SetItems(std::unique_ptr<TastNodeWithList> AValue) { fItems.reset(std::move(AValue)); }
    bool Logical() const { return fLogical; }
    void SetLogical(bool AValue) { fLogical = AValue; }

    bool IsLogical() const override { return fLogical; }
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNodeWithList> fItems;
    bool fLogical = false;
};

// A row value: "(" items ")".
class TSQLExpressionExpressionsList : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionExpressionsList)

    TSQLExpressionsList* Items() const { return fItems.get(); }
    void SetItems(std::unique_ptr<TSQLExpressionsList> AValue) { fItems.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionsList> fItems;
};
