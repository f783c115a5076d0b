/*
 * Holds the layout settings of a SELECT statement as a tree of small settings objects: a select
 * format owns the formats of its parts and of CASE and IF expressions, and the FROM format owns
 * one more for join conditions. Each owner passes itself as the parent of the objects it creates,
 * so a change in a leaf travels up through the owners to the parent of the root. Scalar setters
 * hand field and value to qvSetAndNotify, while setters that take a format copy it into the owned
 * object through its Assign. Assign itself uses these setters, so copying a tree takes the same
 * path as single changes.
 */
#include "core/sql/builder/select_format.h"

#include "core/sql/builder/update_helpers.h"

// ---- TSQLBuilderItemsListFormat ----

TSQLBuilderItemsListFormat::TSQLBuilderItemsListFormat(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent) {}

// The copy goes through the public setters and not the fields, so that a copied value is reported
// like one set by a caller. A setting added to this class has to be added to the lambda too, else
// a copy leaves the target's old value in place.
void TSQLBuilderItemsListFormat::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilderItemsListFormat, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLBuilderItemsListFormat& src) {
            SetNewLineAfterItem(src.NewLineAfterItem());
            SetNewLineBeforeComma(src.NewLineBeforeComma());
        });
}

void TSQLBuilderItemsListFormat::SetNewLineAfterItem(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterItem, Value);
}

// Leaves fNewLineAfterItem as it is, and that one starts as true. A caller that wants the break in
// front of the comma and none after it has to clear the other setting itself.
void TSQLBuilderItemsListFormat::SetNewLineBeforeComma(bool Value) {
    qvSetAndNotify(*this, fNewLineBeforeComma, Value);
}

// ---- TSQLBuilderConditionFormat ----

TSQLBuilderConditionFormat::TSQLBuilderConditionFormat(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent) {}

// The recursion of a select format's Assign ends in classes like this one, which own no further
// format.
void TSQLBuilderConditionFormat::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilderConditionFormat, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLBuilderConditionFormat& src) {
            SetNewLineBefore(src.NewLineBefore());
            SetNewLineAfter(src.NewLineAfter());
            SetIndentNestedConditions(src.IndentNestedConditions());
        });
}

void TSQLBuilderConditionFormat::SetNewLineBefore(TSQLBuilderConditionFormatNL Value) {
    qvSetAndNotify(*this, fNewLineBefore, Value);
}

void TSQLBuilderConditionFormat::SetNewLineAfter(TSQLBuilderConditionFormatNL Value) {
    qvSetAndNotify(*this, fNewLineAfter, Value);
}

// Value is stored without a range check. Zero and negative numbers are accepted and mean no
// indentation, as only a positive value is acted on.
void TSQLBuilderConditionFormat::SetIndentNestedConditions(int Value) {
    qvSetAndNotify(*this, fIndentNestedConditions, Value);
}

// ---- TSQLConditionalOperatorsFormat ----

TSQLConditionalOperatorsFormat::TSQLConditionalOperatorsFormat(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent) {}

// NewLineBeforeEnd has no entry here because it is computed from the first four settings, so it
// follows the copy by itself.
void TSQLConditionalOperatorsFormat::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLConditionalOperatorsFormat, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLConditionalOperatorsFormat& src) {
            SetNewLineBeforeWhen(src.NewLineBeforeWhen());
            SetNewLineAfterWhen(src.NewLineAfterWhen());
            SetNewLineBeforeThen(src.NewLineBeforeThen());
            SetNewLineAfterThen(src.NewLineAfterThen());
            SetIndentExpressions(src.IndentExpressions());
            SetIndentBranch(src.IndentBranch());
        });
}

void TSQLConditionalOperatorsFormat::SetNewLineBeforeWhen(bool Value) {
    qvSetAndNotify(*this, fNewLineBeforeWhen, Value);
}

void TSQLConditionalOperatorsFormat::SetNewLineAfterWhen(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterWhen, Value);
}

void TSQLConditionalOperatorsFormat::SetNewLineBeforeThen(bool Value) {
    qvSetAndNotify(*this, fNewLineBeforeThen, Value);
}

void TSQLConditionalOperatorsFormat::SetNewLineAfterThen(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterThen, Value);
}

void TSQLConditionalOperatorsFormat::SetIndentExpressions(int Value) {
    qvSetAndNotify(*this, fIndentExpressions, Value);
}

void TSQLConditionalOperatorsFormat::SetIndentBranch(int Value) {
    qvSetAndNotify(*this, fIndentBranch, Value);
}

// Computed on each call rather than stored, so it cannot get out of step with the four flags. The
// defaults, a break before When and before Then, give true. A CASE on one line needs all four
// cleared, since a single one left set still moves "End" to a new line.
bool TSQLConditionalOperatorsFormat::NewLineBeforeEnd() const {
    return fNewLineBeforeWhen || fNewLineAfterWhen || fNewLineBeforeThen || fNewLineAfterThen;
}

// ---- TSQLBuilderFromClauseFormat ----

TSQLBuilderFromClauseFormat::TSQLBuilderFromClauseFormat(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent)
    , fJoinConditionFormat(std::make_unique<TSQLBuilderConditionFormat>(this)) {}

// The nested format holds this object as its parent. As a member it is destroyed before the
// TqvUpdatablePersistent base, so the base part of its parent still exists while it goes away.
TSQLBuilderFromClauseFormat::~TSQLBuilderFromClauseFormat() = default;

void TSQLBuilderFromClauseFormat::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilderFromClauseFormat, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLBuilderFromClauseFormat& src) {
            SetNewLineAfterDatasource(src.NewLineAfterDatasource());
            SetNewLineAfterJoin(src.NewLineAfterJoin());
            SetNewLineBeforeComma(src.NewLineBeforeComma());
            SetNewLineBeforeJoinExpression(src.NewLineBeforeJoinExpression());
            SetJoinConditionFormat(src.JoinConditionFormat());
        });
}

void TSQLBuilderFromClauseFormat::SetNewLineAfterDatasource(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterDatasource, Value);
}

void TSQLBuilderFromClauseFormat::SetNewLineAfterJoin(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterJoin, Value);
}

void TSQLBuilderFromClauseFormat::SetNewLineBeforeComma(bool Value) {
    qvSetAndNotify(*this, fNewLineBeforeComma, Value);
}

void TSQLBuilderFromClauseFormat::SetNewLineBeforeJoinExpression(bool Value) {
    qvSetAndNotify(*this, fNewLineBeforeJoinExpression, Value);
}

// Value is read only during the call: its settings go into the object made by the constructor,
// which stays in place for the life of this format. Pointers taken earlier from
// JoinConditionFormat therefore stay valid and show the new settings. Nothing is reported from
// here; the nested format's own setters do that.
void TSQLBuilderFromClauseFormat::SetJoinConditionFormat(const TSQLBuilderConditionFormat* Value) {
    fJoinConditionFormat->Assign(Value);
}

// ---- TSQLBuilderSelectFormat ----

TSQLBuilderSelectFormat::TSQLBuilderSelectFormat(IqvBatchUpdatable* AParent)
    : TqvUpdatablePersistent(AParent)
    , fSelListFmt(std::make_unique<TSQLBuilderItemsListFormat>(this))
    , fFromFmt(std::make_unique<TSQLBuilderFromClauseFormat>(this))
    , fWhereFmt(std::make_unique<TSQLBuilderConditionFormat>(this))
    , fGroupByFmt(std::make_unique<TSQLBuilderItemsListFormat>(this))
    , fHavingFmt(std::make_unique<TSQLBuilderConditionFormat>(this))
    , fWindowFmt(std::make_unique<TSQLBuilderItemsListFormat>(this))
    , fOrderByFmt(std::make_unique<TSQLBuilderItemsListFormat>(this))
    , fConditionalOperatorsFormat(std::make_unique<TSQLConditionalOperatorsFormat>(this)) {}

TSQLBuilderSelectFormat::~TSQLBuilderSelectFormat() = default;

// Copies the whole tree: the setters that take a format call Assign of the nested object, and the
// FROM format goes one level deeper for its join condition. The order of the calls does not
// matter, because no setter reads another setting.
void TSQLBuilderSelectFormat::Assign(const TqvPersistent* Source) {
    qvAssignSettings<TSQLBuilderSelectFormat, TqvUpdatablePersistent>(
        *this, Source, [&](const TSQLBuilderSelectFormat& src) {
            SetIndentGlobal(src.IndentGlobal());
            SetMainPartsFromNewLine(src.MainPartsFromNewLine());
            SetIndentInPart(src.IndentInPart());
            SetNewLineAfterPartKeywords(src.NewLineAfterPartKeywords());
            SetSelectListFormat(src.SelectListFormat());
            SetFromClauseFormat(src.FromClauseFormat());
            SetWhereFormat(src.WhereFormat());
            SetGroupByFormat(src.GroupByFormat());
            SetHavingFormat(src.HavingFormat());
            SetWindowFormat(src.WindowFormat());
            SetOrderByFormat(src.OrderByFormat());
            SetConditionalOperatorsFormat(src.ConditionalOperatorsFormat());
            SetSubqueryTextFromNewLine(src.SubqueryTextFromNewLine());
        });
}

void TSQLBuilderSelectFormat::SetMainPartsFromNewLine(bool Value) {
    qvSetAndNotify(*this, fMainPartsNL, Value);
}

void TSQLBuilderSelectFormat::SetIndentInPart(int Value) {
    qvSetAndNotify(*this, fIndentInPart, Value);
}

void TSQLBuilderSelectFormat::SetNewLineAfterPartKeywords(bool Value) {
    qvSetAndNotify(*this, fNewLineAfterPartKeywords, Value);
}

// Because the settings are copied, one source can serve several parts: the same list format given
// to GROUP BY and ORDER BY ends up as two independent sets that can be changed apart.
void TSQLBuilderSelectFormat::SetSelectListFormat(const TSQLBuilderItemsListFormat* Value) {
    fSelListFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetFromClauseFormat(const TSQLBuilderFromClauseFormat* Value) {
    fFromFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetWhereFormat(const TSQLBuilderConditionFormat* Value) {
    fWhereFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetGroupByFormat(const TSQLBuilderItemsListFormat* Value) {
    fGroupByFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetHavingFormat(const TSQLBuilderConditionFormat* Value) {
    fHavingFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetWindowFormat(const TSQLBuilderItemsListFormat* Value) {
    fWindowFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetIndentGlobal(int Value) {
    qvSetAndNotify(*this, fIndentGlobal, Value);
}

void TSQLBuilderSelectFormat::SetOrderByFormat(const TSQLBuilderItemsListFormat* Value) {
    fOrderByFmt->Assign(Value);
}

void TSQLBuilderSelectFormat::SetSubqueryTextFromNewLine(bool Value) {
    qvSetAndNotify(*this, fSubqueryTextFromNewLine, Value);
}

// The copied flags also decide NewLineBeforeEnd of the owned object, which needs no call of its
// own.
void TSQLBuilderSelectFormat::SetConditionalOperatorsFormat(
    const TSQLConditionalOperatorsFormat* Value) {
    fConditionalOperatorsFormat->Assign(Value);
}
