#pragma once

#include "core/sql/ast/expressions/operators.h"

// Declares HaveNot, the NOT of a predicate ("Is Not", "Not In", "Not Between", ...).
#define QV_AST_HAVE_NOT                                                                            \
public:                                                                                            \
    bool HaveNot() const {                                                                         \
        return fHaveNot;                                                                           \
    }                                                                                              \
    void SetHaveNot(bool AValue) {                                                                 \
        fHaveNot = AValue;                                                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    bool fHaveNot = false;                                                                         \
                                                                                                   \
public:

// "x Is [Not]" followed by what the descendant tests.
class TSQLExpressionIs : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionIs)
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    // The keyword after "Is [Not]"; none in the base.
    virtual QString TestedKeyword() const { return QString(); }
    // LExpression "Is" ["Not"].
    void BuildIs(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

#define QV_AST_IS_KEYWORD_CLASS(TClass, AKeyword)                                                  \
    class TClass : public TSQLExpressionIs {                                                       \
        QV_AST_CLASS(TClass)                                                                       \
    protected:                                                                                     \
        using TSQLExpressionIs::TSQLExpressionIs;                                                  \
        QString TestedKeyword() const override { return QStringLiteral(AKeyword); }                \
    };

QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsNull, "Null")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsTrue, "True")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsFalse, "False")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsUnknown, "Unknown")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsNaN, "NaN")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsEmpty, "Empty")

// "x Is [Not] value".
class TSQLExpressionIsValue : public TSQLExpressionIs {
    QV_AST_CLASS(TSQLExpressionIsValue)

    TastNode* Value() const { return fValue.get(); }
    void SetValue(std::unique_ptr<TastNode> AValue) { fValue.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIs::TSQLExpressionIs;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNode> fValue;
};

// "x Is [Not] Of [Type] (types)".
class TSQLExpressionIsOfType : public TSQLExpressionIs {
    QV_AST_CLASS(TSQLExpressionIsOfType)

    bool HaveType() const { return fHaveType; }
    void SetHaveType(bool AValue) { fHaveType = AValue; }
    TastNodeWithList* Types() const { return fTypes.get(); }
    void SetTypes(std::unique_ptr<TastNodeWithList> AValue) { fTypes.reset(std::move(AValue)); }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIs::TSQLExpressionIs;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    bool fHaveType = false;
    TastField<TastNodeWithList> fTypes;
};

// "x Is [Not] Distinct From y".
class TSQLExpressionIsDistinctFrom : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionIsDistinctFrom)
    QV_AST_HAVE_NOT

    TSQLExpressionItem* RExpression() const { return fRExpression.get(); }
    void SetRExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
        fRExpression.reset(std::move(AValue));
    }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fRExpression;
};

// "x [Not] In" followed by the set or sub-query of the descendant.
class TSQLExpressionIn : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionIn)
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
};

// "x [Not] In (a, b, ...)".
class TSQLExpressionInSet : public TSQLExpressionIn {
    QV_AST_CLASS(TSQLExpressionInSet)

    TSQLExpressionsList* SetItems() const { return fSetItems.get(); }
    void SetSetItems(std::unique_ptr<TSQLExpressionsList> AValue) {
        fSetItems.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIn::TSQLExpressionIn;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionsList> fSetItems;
};

// "x [Not] In (sub-query)"; SubQuery holds a TSQLSubSelectStatement.
class TSQLExpressionInSubQuery : public TSQLExpressionIn {
    QV_AST_CLASS(TSQLExpressionInSubQuery)

    TastNode* SubQuery() const { return fSubQuery.get(); }
    void SetSubQuery(std::unique_ptr<TastNode> AValue) { fSubQuery.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIn::TSQLExpressionIn;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNode> fSubQuery;
};

// "x [Not] Between min And max".
class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionBetween)
    QV_AST_HAVE_NOT

    TSQLExpressionItem* Min() const { return fMin.get(); }
    void SetMin(std::unique_ptr<TSQLExpressionItem> AValue) { fMin.reset(std::move(AValue)); }
    TSQLExpressionItem* Max() const { return fMax.get(); }
    void SetMax(std::unique_ptr<TSQLExpressionItem> AValue) { fMax.reset(std::move(AValue)); }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fMin;
    TastField<TSQLExpressionItem> fMax;
};

// "(b1, e1) Overlaps (b2, e2)"; LExpression is not written.
class TSQLExpressionOverlaps : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionOverlaps)

    TSQLExpressionItem* LeftBegin() const { return fLeftBegin.get(); }
    void SetLeftBegin(std::unique_ptr<TSQLExpressionItem> AValue) {
        fLeftBegin.reset(std::move(AValue));
    }
    TSQLExpressionItem* LeftEnd() const { return fLeftEnd.get(); }
    void SetLeftEnd(std::unique_ptr<TSQLExpressionItem> AValue) {
        fLeftEnd.reset(std::move(AValue));
    }
    TSQLExpressionItem* RightBegin() const { return fRightBegin.get(); }
    void SetRightBegin(std::unique_ptr<TSQLExpressionItem> AValue) {
        fRightBegin.reset(std::move(AValue));
    }
    TSQLExpressionItem* RightEnd() const { return fRightEnd.get(); }
    void SetRightEnd(std::unique_ptr<TSQLExpressionItem> AValue) {
        fRightEnd.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    void BuildPeriod(TSQLExpressionItem* ABegin, TSQLExpressionItem* AEnd, TSQLBuilder* ABuilder,
                     const TSQLBuilderSelectFormat* AFormat);

    TastField<TSQLExpressionItem> fLeftBegin;
    TastField<TSQLExpressionItem> fLeftEnd;
    TastField<TSQLExpressionItem> fRightBegin;
    TastField<TSQLExpressionItem> fRightEnd;
};

// "x [Not] Like pattern [Escape e]"; LikeOperator keeps the operator word as parsed.
class TSQLExpressionLikeTemplate : public TSQLExpressionLogicalOperation {
    QV_AST_CLASS(TSQLExpressionLikeTemplate)
    QV_AST_HAVE_NOT

    const QString& LikeOperator() const { return fLikeOperator; }
    void SetLikeOperator(const QString& AValue) { fLikeOperator = AValue; }
    TSQLExpressionItem* Like() const { return fLike.get(); }
    void SetLike(std::unique_ptr<TSQLExpressionItem> AValue) { fLike.reset(std::move(AValue)); }
    TSQLExpressionItem* Escape() const { return fEscape.get(); }
    void SetEscape(std::unique_ptr<TSQLExpressionItem> AValue) { fEscape.reset(std::move(AValue)); }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    QString fLikeOperator;
    TastField<TSQLExpressionItem> fLike;
    TastField<TSQLExpressionItem> fEscape;
};

enum TSQLCompareWithSet { cwsAll, cwsSome, cwsAny };

// The right side of "x > All (...)": the keyword All, Some or Any.
class TSQLExpressionCompWithSet : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionCompWithSet)

    TSQLCompareWithSet CompareType() const { return fCompareType; }
    void SetCompareType(TSQLCompareWithSet AValue) { fCompareType = AValue; }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    TSQLCompareWithSet fCompareType = cwsAll;
};

// "All (sub-query)"; SubQuery holds a TSQLSubSelectStatement.
class TSQLExpressionCompWithSubQuery : public TSQLExpressionCompWithSet {
    QV_AST_CLASS(TSQLExpressionCompWithSubQuery)

    TastNode* SubQuery() const { return fSubQuery.get(); }
    void SetSubQuery(std::unique_ptr<TastNode> AValue) { fSubQuery.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNode> fSubQuery;
};

// "Any (expression)".
class TSQLExpressionCompWithSetExpression : public TSQLExpressionCompWithSet {
    QV_AST_CLASS(TSQLExpressionCompWithSetExpression)

    TSQLExpressionItem* LExpression() const { return fLExpression.get(); }
    void SetLExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
        fLExpression.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fLExpression;
};

// "Some (a, b, ...)".
class TSQLExpressionCompWithSetSetOfExpressions : public TSQLExpressionCompWithSet {
    QV_AST_CLASS(TSQLExpressionCompWithSetSetOfExpressions)

    TSQLExpressionsList* Items() const { return fItems.get(); }
    void SetItems(std::unique_ptr<TSQLExpressionsList> AValue) { fItems.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionsList> fItems;
};

// A predicate over a sub-query (a TSQLSubSelectStatement); writes nothing itself.
class TSQLExpressionSubQueryOperation : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionSubQueryOperation)

    TastNode* SubQuery() const { return fSubQuery.get(); }
    void SetSubQuery(std::unique_ptr<TastNode> AValue) { fSubQuery.reset(std::move(AValue)); }

    bool IsLogical() const override { return true; }

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;
    // AKeyword then the sub-query in brackets.
    void BuildKeywordAndSubQuery(const QString& AKeyword, TSQLBuilder* ABuilder,
                                 const TSQLBuilderSelectFormat* AFormat);

private:
    TastField<TastNode> fSubQuery;
};

class TSQLExpressionExists : public TSQLExpressionSubQueryOperation {
    QV_AST_CLASS(TSQLExpressionExists)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionSubQueryOperation::TSQLExpressionSubQueryOperation;
};

class TSQLExpressionSingular : public TSQLExpressionSubQueryOperation {
    QV_AST_CLASS(TSQLExpressionSingular)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionSubQueryOperation::TSQLExpressionSubQueryOperation;
};
