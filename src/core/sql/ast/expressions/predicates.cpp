/*
 * Writes the SQL text of predicates (null and truth tests, membership, ranges, period overlap,
 * patterns, All/Some/Any sets, sub-query tests) from syntax tree nodes to a TSQLBuilder, and
 * copies the plain fields of those nodes when a tree is cloned. A BuildSQLDirect emits its clause
 * strictly left to right, so the order of its calls is the order of the SQL. Families share their
 * opening words through a base method, and descendants append the rest. A ConditionalAssign runs
 * the base copy first, then takes its own fields from a source of a matching class.
 */
#include "core/sql/ast/expressions/predicates.h"

#include "core/sql/builder/sql_builder.h"

// Each pair repeats a class and its direct C++ base from the header, so a change of base class
// there has to be made here as well.
QV_AST_CLASS_IMPL(TSQLExpressionIs, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionIsNull, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsTrue, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsFalse, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsUnknown, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsNaN, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsEmpty, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsValue, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsOfType, TSQLExpressionIs)
QV_AST_CLASS_IMPL(TSQLExpressionIsDistinctFrom, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionIn, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionInSet, TSQLExpressionIn)
QV_AST_CLASS_IMPL(TSQLExpressionInSubQuery, TSQLExpressionIn)
QV_AST_CLASS_IMPL(TSQLExpressionBetween, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionOverlaps, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionLikeTemplate, TSQLExpressionLogicalOperation)
QV_AST_CLASS_IMPL(TSQLExpressionCompWithSet, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionCompWithSubQuery, TSQLExpressionCompWithSet)
QV_AST_CLASS_IMPL(TSQLExpressionCompWithSetExpression, TSQLExpressionCompWithSet)
QV_AST_CLASS_IMPL(TSQLExpressionCompWithSetSetOfExpressions, TSQLExpressionCompWithSet)
QV_AST_CLASS_IMPL(TSQLExpressionSubQueryOperation, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionExists, TSQLExpressionSubQueryOperation)
QV_AST_CLASS_IMPL(TSQLExpressionSingular, TSQLExpressionSubQueryOperation)

namespace {

// Copies HaveNot from a source of the same class.
template <class T>
void CopyHaveNot(T* ATarget, const TastNodeBase* ASource) {
    // T is deduced from the this pointer of the caller, so the cast tests for the class whose
    // ConditionalAssign is running, not for the dynamic type of the target. When the cast gives
    // null, the target keeps the flag it had.
    if (const auto* source = qvAstCast<T>(ASource))
        ATarget->SetHaveNot(source->HaveNot());
}

// A space of kqvBreakInPart, then the keyword.
void SpaceKeyword(TSQLBuilder* ABuilder, const QString& AKeyword) {
    // The space goes in front of the keyword and none follows it, so calls can be chained, and
    // whoever writes an operand next has to add a space first.
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
}

// "(" begin "," end ")"
void BuildPair(TastNode* AOwner, TastNode* ABegin, TastNode* AEnd, TSQLBuilder* ABuilder,
               const TSQLBuilderSelectFormat* AFormat) {
    // This is a free function, so the children are written through AOwner, the node that holds
    // them. For begin a and end b the calls give "(", a, ",", b, ")" with no explicit space after
    // the comma.
    ABuilder->WriteSymbol(QStringLiteral("("));
    AOwner->BuildSQLChild(ABegin, ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(","));
    AOwner->BuildSQLChild(AEnd, ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

} // namespace

// ---- IS family ----

void TSQLExpressionIs::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    // The base copy goes first. One flag copy at this level serves the whole IS family, because
    // descendants either inherit this method or call it from their own.
    TSQLExpressionLogicalOperation::ConditionalAssign(ASource, AFilter, AMapping);
    CopyHaveNot(this, ASource);
}

// Writes the part shared by the family: the left operand, then "Is", then "Not" when the flag is
// set. For an operand x this gives "x Is" or "x Is Not". It leaves no trailing space, so a caller
// adds one before the tested part.
void TSQLExpressionIs::BuildIs(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    SpaceKeyword(ABuilder, QStringLiteral("Is"));
    if (HaveNot())
        SpaceKeyword(ABuilder, QStringLiteral("Not"));
}

// Serves the descendants whose tested part is a single word. With TestedKeyword returning "Null"
// and HaveNot set, the output is "x Is Not Null".
void TSQLExpressionIs::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildIs(ABuilder, AFormat);
    // The base class returns an empty keyword; skipping it avoids a dangling space after "Is".
    const QString keyword = TestedKeyword();
    if (!keyword.isEmpty())
        SpaceKeyword(ABuilder, keyword);
}

// Replaces the base version because the tested part is a child node rather than a fixed word, so
// TestedKeyword is not consulted here.
void TSQLExpressionIsValue::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    BuildIs(ABuilder, AFormat);
    // The space is written inside the check too, so a node without a value ends cleanly after "Is"
    // or "Not".
    if (fValue) {
        ABuilder->Space(kqvBreakInPart);
        fValue->BuildSQL(ABuilder, AFormat);
    }
}

// The generic copy already clones Types when the filter accepts them, and leaves it
// null otherwise.
void TSQLExpressionIsOfType::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    // fHaveType is a plain bool rather than a child node, so it is copied by hand after the base
    // has dealt with the children and HaveNot.
    TSQLExpressionIs::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionIsOfType>(ASource))
        fHaveType = source->fHaveType;
}

// Traced for x with HaveNot and HaveType set and the types a and b: BuildIs gives "x Is Not", then
// come "Of", "Type" and the bracketed list, so "x Is Not Of Type (a, b)". With HaveType clear the
// word "Type" and its space drop out.
void TSQLExpressionIsOfType::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildIs(ABuilder, AFormat);
    SpaceKeyword(ABuilder, QStringLiteral("Of"));
    // This one space separates "Of" from either "Type" or the bracket; the optional branch adds
    // its own trailing space, so both paths reach the bracket with a single space before it.
    ABuilder->Space(kqvBreakInPart);
    if (fHaveType) {
        ABuilder->WriteKeyword(QStringLiteral("Type"));
        ABuilder->Space(kqvBreakInPart);
    }
    ABuilder->WriteSymbol(QStringLiteral("("));
    // Types may be null, for example when a clone filter rejected it, and may also be empty. Both
    // cases write "()" because the brackets stand outside the check.
    if (fTypes && fTypes->Count() > 0)
        qvBuildCommaList(fTypes.get(), ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- IS DISTINCT FROM ----

void TSQLExpressionIsDistinctFrom::ConditionalAssign(const TastNodeBase* ASource,
                                                     const TastCloneFilter& AFilter,
                                                     const TastCloneMapping& AMapping) {
    // This class is not part of the IS family in C++, although its text also starts with "Is", so
    // it needs its own copy of HaveNot.
    TSQLExpressionLogicalOperation::ConditionalAssign(ASource, AFilter, AMapping);
    CopyHaveNot(this, ASource);
}

// Spells out "Is" and "Not" itself, since BuildIs belongs to TSQLExpressionIs. For operands a and
// b with HaveNot set the result is "a Is Not Distinct From b".
void TSQLExpressionIsDistinctFrom::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    SpaceKeyword(ABuilder, QStringLiteral("Is"));
    if (HaveNot())
        SpaceKeyword(ABuilder, QStringLiteral("Not"));
    SpaceKeyword(ABuilder, QStringLiteral("Distinct"));
    SpaceKeyword(ABuilder, QStringLiteral("From"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(fRExpression.get(), ABuilder, AFormat, false);
}

// ---- IN ----

void TSQLExpressionIn::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    // The set and sub-query forms do not override this method, so the flag is copied here for
    // both.
    TSQLExpressionLogicalOperation::ConditionalAssign(ASource, AFilter, AMapping);
    CopyHaveNot(this, ASource);
}

// Writes the left operand and "In", with "Not" ahead of "In", whereas the IS family puts it after
// its keyword. The text stops there, and a descendant continues it with a space and its set.
void TSQLExpressionIn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    if (HaveNot())
        SpaceKeyword(ABuilder, QStringLiteral("Not"));
    SpaceKeyword(ABuilder, QStringLiteral("In"));
}

// The qualified call to the base has to come first because it writes the left operand and the
// keyword. For x and the items 1 and 2 the brackets are added here, while the list node writes
// what lies between them.
void TSQLExpressionInSet::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionIn::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(fSetItems.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// Unlike the set form, this writes no brackets of its own; BuildSQLSubQuery is left to supply
// them. The layout comes from the builder's format for sub-queries inside expressions, passed next
// to the format of the enclosing select.
void TSQLExpressionInSubQuery::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionIn::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    BuildSQLSubQuery(fSubQuery.get(), ABuilder, AFormat, ABuilder->ExpressionsSubQueryFormat());
}

// ---- BETWEEN ----

void TSQLExpressionBetween::ConditionalAssign(const TastNodeBase* ASource,
                                              const TastCloneFilter& AFilter,
                                              const TastCloneMapping& AMapping) {
    // Min and Max are child nodes and belong to the generic copy; the flag is the one plain field
    // to carry over.
    TSQLExpressionLogicalOperation::ConditionalAssign(ASource, AFilter, AMapping);
    CopyHaveNot(this, ASource);
}

// With x, 1, 10 and HaveNot set, the steps give "x Not Between 1 And 10".
void TSQLExpressionBetween::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    if (HaveNot())
        SpaceKeyword(ABuilder, QStringLiteral("Not"));
    SpaceKeyword(ABuilder, QStringLiteral("Between"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(fMin.get(), ABuilder, AFormat, false);
    // This "And" is part of the Between syntax and is written by this node; it does not stand for
    // a logical And node in the tree.
    SpaceKeyword(ABuilder, QStringLiteral("And"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(fMax.get(), ABuilder, AFormat, false);
}

// ---- OVERLAPS ----

void TSQLExpressionOverlaps::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // BuildSQLExpression is not called, so the inherited left operand is left out; the left side
    // is the first pair of bounds instead.
    BuildPair(this, fLeftBegin.get(), fLeftEnd.get(), ABuilder, AFormat);
    SpaceKeyword(ABuilder, QStringLiteral("Overlaps"));
    ABuilder->Space(kqvBreakInPart);
    BuildPair(this, fRightBegin.get(), fRightEnd.get(), ABuilder, AFormat);
}

// ---- LIKE ----

void TSQLExpressionLikeTemplate::ConditionalAssign(const TastNodeBase* ASource,
                                                   const TastCloneFilter& AFilter,
                                                   const TastCloneMapping& AMapping) {
    // Three steps: the base copy, the Not flag, then the operator word, which is a string field
    // and not a child.
    TSQLExpressionLogicalOperation::ConditionalAssign(ASource, AFilter, AMapping);
    CopyHaveNot(this, ASource);
    if (const auto* source = qvAstCast<TSQLExpressionLikeTemplate>(ASource))
        fLikeOperator = source->fLikeOperator;
}

// With x, operator word "Like", pattern p, escape e and HaveNot set, the output is "x Not Like p
// Escape e".
void TSQLExpressionLikeTemplate::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    // Here the space follows "Not" instead of preceding it, because the space after the operand
    // has already been written for both paths.
    if (HaveNot()) {
        ABuilder->WriteKeyword(QStringLiteral("Not"));
        ABuilder->Space(kqvBreakInPart);
    }
    // The stored word is written rather than a fixed "Like", so a node created in code needs
    // SetLikeOperator before it is built.
    ABuilder->WriteKeyword(fLikeOperator);
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(fLike.get(), ABuilder, AFormat, false);
    // Escape is optional. The keyword sits inside the check with its operand, so a null child
    // leaves out the whole clause.
    if (fEscape) {
        SpaceKeyword(ABuilder, QStringLiteral("Escape"));
        ABuilder->Space(kqvBreakInPart);
        fEscape->BuildSQL(ABuilder, AFormat);
    }
}

// ---- comparison with a set ----

void TSQLExpressionCompWithSet::ConditionalAssign(const TastNodeBase* ASource,
                                                  const TastCloneFilter& AFilter,
                                                  const TastCloneMapping& AMapping) {
    // The compare type is an enum field, so it is copied here for the three descendants, none of
    // which overrides this method.
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionCompWithSet>(ASource))
        fCompareType = source->fCompareType;
}

void TSQLExpressionCompWithSet::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* /*AFormat*/) {
    // Indexed directly by TSQLCompareWithSet: 0 is All, 1 is Some, 2 is Any. Reordering or
    // extending the enum requires the same change in this table.
    static const QString keywords[] = {QStringLiteral("All"), QStringLiteral("Some"),
                                       QStringLiteral("Any")};
    ABuilder->WriteKeyword(keywords[fCompareType]);
}

// The base writes the keyword, then BuildSQLSubQuery continues right after it, with no space
// written in between at this level.
void TSQLExpressionCompWithSubQuery::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionCompWithSet::BuildSQLDirect(ABuilder, AFormat);
    BuildSQLSubQuery(fSubQuery.get(), ABuilder, AFormat, ABuilder->ExpressionsSubQueryFormat());
}

// The brackets are written here around the single expression, so cwsAny with the expression e
// gives "Any", "(", e, ")".
void TSQLExpressionCompWithSetExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                         const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionCompWithSet::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(fLExpression.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// Differs from the single expression form in its child, a list node that writes its own items
// between the brackets.
void TSQLExpressionCompWithSetSetOfExpressions::BuildSQLDirect(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionCompWithSet::BuildSQLDirect(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(fItems.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- sub-query predicates ----

void TSQLExpressionSubQueryOperation::BuildKeywordAndSubQuery(
    const QString& AKeyword, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // Exists and Singular differ in this one word. There is no left operand, so the keyword opens
    // the predicate.
    ABuilder->WriteKeyword(AKeyword);
    BuildSQLSubQuery(fSubQuery.get(), ABuilder, AFormat, ABuilder->ExpressionsSubQueryFormat());
}

void TSQLExpressionExists::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    BuildKeywordAndSubQuery(QStringLiteral("Exists"), ABuilder, AFormat);
}

void TSQLExpressionSingular::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildKeywordAndSubQuery(QStringLiteral("Singular"), ABuilder, AFormat);
}
