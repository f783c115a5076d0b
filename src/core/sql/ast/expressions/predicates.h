/*
 * Declares the syntax tree nodes for SQL predicates that go beyond plain comparisons. Most of them
 * derive from TSQLExpressionLogicalOperation, which brings the left operand, and add their right
 * side as child nodes. A negation is a flag on the node, not a wrapping node, and is written at
 * the place the syntax wants it. Sets compared through All, Some or Any, and predicates over a
 * sub-query, have no left operand and derive from TSQLExpressionItem. Two operations matter per
 * node: BuildSQLDirect writes its text, and ConditionalAssign carries plain fields into a clone.
 */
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
    // The negation is declared once here, so descendants must not add QV_AST_HAVE_NOT again: a
    // second flag would hide this one, and BuildIs would go on reading this one.
    QV_AST_CLASS(TSQLExpressionIs)
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes BuildIs and then TestedKeyword. A descendant that tests for one fixed word overrides
    // TestedKeyword, while one with a child or an optional word overrides this method and calls
    // BuildIs itself.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
    // The keyword after "Is [Not]"; none in the base.
    virtual QString TestedKeyword() const { return QString(); }
    // LExpression "Is" ["Not"].
    void BuildIs(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// Defines a complete IS test whose last part is one word. AKeyword must be a string literal
// because it goes into QStringLiteral. The class still needs its QV_AST_CLASS_IMPL line in the
// .cpp file.
#define QV_AST_IS_KEYWORD_CLASS(TClass, AKeyword)                                                  \
    class TClass : public TSQLExpressionIs {                                                       \
        QV_AST_CLASS(TClass)                                                                       \
    protected:                                                                                     \
        using TSQLExpressionIs::TSQLExpressionIs;                                                  \
        QString TestedKeyword() const override { return QStringLiteral(AKeyword); }                \
    };

// These classes differ in the keyword alone; copying and writing come from TSQLExpressionIs.
// IsNull, for example, writes "x Is Null", or "x Is Not Null" with HaveNot set.
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsNull, "Null")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsTrue, "True")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsFalse, "False")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsUnknown, "Unknown")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsNaN, "NaN")
QV_AST_IS_KEYWORD_CLASS(TSQLExpressionIsEmpty, "Empty")

// "x Is [Not] value".
class TSQLExpressionIsValue : public TSQLExpressionIs {
    // Value is a general node rather than an expression item, and it may be null, in which case
    // nothing follows "Is [Not]".
    QV_AST_CLASS(TSQLExpressionIsValue)
    QV_AST_CHILDREN(TSQLExpressionIs, (TastNode, Value))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIs::TSQLExpressionIs;
};

// "x Is [Not] Of [Type] (types)".
class TSQLExpressionIsOfType : public TSQLExpressionIs {
    // Needs its own ConditionalAssign, unlike the other IS tests, because it adds a plain field
    // next to its child.
    QV_AST_CLASS(TSQLExpressionIsOfType)

    bool HaveType() const { return fHaveType; }
    // Controls the optional word: true writes "Of Type (t)", false writes "Of (t)".
    void SetHaveType(bool AValue) { fHaveType = AValue; }

private:
    // Ahead of the child, where it fills the padding at the end of the base.
    bool fHaveType = false;

    // Types owns the list of type nodes. Null and empty are both accepted when writing and give
    // "()".
    QV_AST_CHILDREN(TSQLExpressionIs, (TastNodeWithList, Types))

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Does not use TestedKeyword, since "Of", the optional "Type" and the list are more than one
    // word.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIs::TSQLExpressionIs;
};

// "x Is [Not] Distinct From y".
class TSQLExpressionIsDistinctFrom : public TSQLExpressionLogicalOperation {
    // The left operand is inherited, so just the right one is declared. The "Is" in the text does
    // not make this a TSQLExpressionIs, which is why the flag is declared separately.
    QV_AST_CLASS(TSQLExpressionIsDistinctFrom)
    QV_AST_CHILDREN(TSQLExpressionLogicalOperation, (TSQLExpressionItem, RExpression))
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes both operands around the fixed words; "Not" goes between "Is" and "Distinct".
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
};

// "x [Not] In" followed by the set or sub-query of the descendant.
class TSQLExpressionIn : public TSQLExpressionLogicalOperation {
    // Holds the flag for both forms of the right side, so they share one copy and one place where
    // "Not" is written.
    QV_AST_CLASS(TSQLExpressionIn)
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes just "x In" or "x Not In". An override has to call this first and then add a space
    // and its set.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
};

// "x [Not] In (a, b, ...)".
class TSQLExpressionInSet : public TSQLExpressionIn {
    // SetItems is one list node and not a separate child per item; the brackets belong to this
    // class, not to the list.
    QV_AST_CLASS(TSQLExpressionInSet)
    QV_AST_CHILDREN(TSQLExpressionIn, (TSQLExpressionsList, SetItems))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIn::TSQLExpressionIn;
};

// "x [Not] In (sub-query)"; SubQuery holds a TSQLSubSelectStatement.
class TSQLExpressionInSubQuery : public TSQLExpressionIn {
    // The child type is the general TastNode, so the compiler does not enforce the statement class
    // named above.
    QV_AST_CLASS(TSQLExpressionInSubQuery)
    QV_AST_CHILDREN(TSQLExpressionIn, (TastNode, SubQuery))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionIn::TSQLExpressionIn;
};

// "x [Not] Between min And max".
class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
    // The bounds are written in the order they are stored, without comparing them: Min 10 and Max
    // 5 gives "Between 10 And 5".
    QV_AST_CLASS(TSQLExpressionBetween)
    QV_AST_CHILDREN(TSQLExpressionLogicalOperation, (TSQLExpressionItem, Min),
                    (TSQLExpressionItem, Max))
    QV_AST_HAVE_NOT

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes operand, optional "Not", "Between", Min, "And", Max, in that order.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;
};

// "(b1, e1) Overlaps (b2, e2)"; LExpression is not written.
class TSQLExpressionOverlaps : public TSQLExpressionLogicalOperation {
    // Four separate children hold the bounds of the two periods. There is no HaveNot here and no
    // other plain field, so the class does without its own ConditionalAssign.
    QV_AST_CLASS(TSQLExpressionOverlaps)
    QV_AST_CHILDREN(TSQLExpressionLogicalOperation, (TSQLExpressionItem, LeftBegin),
                    (TSQLExpressionItem, LeftEnd), (TSQLExpressionItem, RightBegin),
                    (TSQLExpressionItem, RightEnd))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;

private:
    void BuildPeriod(TSQLExpressionItem* ABegin, TSQLExpressionItem* AEnd, TSQLBuilder* ABuilder,
                     const TSQLBuilderSelectFormat* AFormat);
};

// "x [Not] Like pattern [Escape e]"; LikeOperator keeps the operator word as parsed.
class TSQLExpressionLikeTemplate : public TSQLExpressionLogicalOperation {
    // Like holds the pattern, which is written in every case, while a null Escape drops the whole
    // Escape clause.
    QV_AST_CLASS(TSQLExpressionLikeTemplate)
    QV_AST_CHILDREN(TSQLExpressionLogicalOperation, (TSQLExpressionItem, Like),
                    (TSQLExpressionItem, Escape))
    QV_AST_HAVE_NOT

    const QString& LikeOperator() const { return fLikeOperator; }
    // Takes the operator word without "Not"; the negation is kept in HaveNot and written in front
    // of this word.
    void SetLikeOperator(const QString& AValue) { fLikeOperator = AValue; }

    // Copies two plain fields, HaveNot and the operator word; without the second, a clone would
    // write no operator.
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes the stored operator word as a keyword, so the node can serve other words that share
    // the shape of Like.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionLogicalOperation::TSQLExpressionLogicalOperation;

private:
    // Starts out empty and has no fallback, so it has to be set before the node is written.
    QString fLikeOperator;
};

// The values are used as indexes into the keyword table in
// TSQLExpressionCompWithSet::BuildSQLDirect, so they must stay 0, 1, 2 in this order, or change
// together with that table.
enum TSQLCompareWithSet { cwsAll, cwsSome, cwsAny };

// The right side of "x > All (...)": the keyword All, Some or Any.
class TSQLExpressionCompWithSet : public TSQLExpressionItem {
    // An operand and not a predicate by itself: the left side and the comparison sign are not
    // written here.
    QV_AST_CLASS(TSQLExpressionCompWithSet)

    TSQLCompareWithSet CompareType() const { return fCompareType; }
    // Selects the keyword; any of the three may be combined with any of the descendants.
    void SetCompareType(TSQLCompareWithSet AValue) { fCompareType = AValue; }

    // Copies the compare type on behalf of the descendants, which add nothing but child nodes.
    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    // Writes the bare keyword without a trailing space. Descendants call it first and append their
    // bracketed part.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    // A node whose type is not set explicitly writes "All".
    TSQLCompareWithSet fCompareType = cwsAll;
};

// "All (sub-query)"; SubQuery holds a TSQLSubSelectStatement.
class TSQLExpressionCompWithSubQuery : public TSQLExpressionCompWithSet {
    // Brackets are not added by this class but come with the sub-query, unlike in the two sibling
    // classes below.
    QV_AST_CLASS(TSQLExpressionCompWithSubQuery)
    QV_AST_CHILDREN(TSQLExpressionCompWithSet, (TastNode, SubQuery))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
};

// "Any (expression)".
class TSQLExpressionCompWithSetExpression : public TSQLExpressionCompWithSet {
    // LExpression is declared here as the content of the brackets. The base is TSQLExpressionItem,
    // so it is not the left operand of the comparison.
    QV_AST_CLASS(TSQLExpressionCompWithSetExpression)
    QV_AST_CHILDREN(TSQLExpressionCompWithSet, (TSQLExpressionItem, LExpression))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
};

// "Some (a, b, ...)".
class TSQLExpressionCompWithSetSetOfExpressions : public TSQLExpressionCompWithSet {
    // The items sit in one list node, and this class puts the brackets around it.
    QV_AST_CLASS(TSQLExpressionCompWithSetSetOfExpressions)
    QV_AST_CHILDREN(TSQLExpressionCompWithSet, (TSQLExpressionsList, Items))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCompWithSet::TSQLExpressionCompWithSet;
};

// A predicate over a sub-query (a TSQLSubSelectStatement); writes nothing itself.
class TSQLExpressionSubQueryOperation : public TSQLExpressionItem {
    // Derives from TSQLExpressionItem because there is no left operand to inherit, and overrides
    // IsLogical so that the node still reports itself as a condition.
    QV_AST_CLASS(TSQLExpressionSubQueryOperation)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastNode, SubQuery))

    bool IsLogical() const override { return true; }

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    // AKeyword then the sub-query in brackets.
    void BuildKeywordAndSubQuery(const QString& AKeyword, TSQLBuilder* ABuilder,
                                 const TSQLBuilderSelectFormat* AFormat);
};

// "Exists (sub-query)". All but the keyword comes from the base, including the child and its
// copying.
class TSQLExpressionExists : public TSQLExpressionSubQueryOperation {
    QV_AST_CLASS(TSQLExpressionExists)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionSubQueryOperation::TSQLExpressionSubQueryOperation;
};

// "Singular (sub-query)", built the same way as Exists. A further predicate of this shape needs a
// class like this one, its QV_AST_CLASS_IMPL line and a call to BuildKeywordAndSubQuery.
class TSQLExpressionSingular : public TSQLExpressionSubQueryOperation {
    QV_AST_CLASS(TSQLExpressionSingular)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionSubQueryOperation::TSQLExpressionSubQueryOperation;
};
