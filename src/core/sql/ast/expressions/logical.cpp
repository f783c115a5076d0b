/*
 * Implements the AND, OR, NOT and bracket nodes of the SQL expression tree. There are two writing
 * routes: BuildSQLDirect writes the tree as it stands, while BuildSQLCosmetic lays out a
 * condition, carrying down a nesting level and a flag saying that enclosing brackets are already
 * written. RemoveLExpression and RestoreLExpression are passed down to the operands.
 * DoFindExpressionItem takes ownership of its own node and returns the node that belongs in its
 * place, so a parent takes the child out, searches it and stores whatever comes back.
 */
#include "core/sql/ast/expressions/logical.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/take_items.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"
#include "platform/runtime/exceptions.h"

#include <memory>

// The second name repeats the direct base class declared in the header, so the two have to change
// together.
QV_AST_CLASS_IMPL(TSQLExpressionLogicalCollection, TSQLExpressionItemWithExpressionList)
QV_AST_CLASS_IMPL(TSQLExpressionAnd, TSQLExpressionLogicalCollection)
QV_AST_CLASS_IMPL(TSQLExpressionOr, TSQLExpressionLogicalCollection)
QV_AST_CLASS_IMPL(TSQLExpressionNot, TSQLExpressionExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionBrackets, TSQLExpressionExpressionItem)

namespace {

// Matches And and Or alike through their shared base class. A Not or a bracket node is not a
// collection, even when it holds one.
bool IsCollection(const TSQLExpressionItem* AItem) {
    return qvAstCast<TSQLExpressionLogicalCollection>(AItem) != nullptr;
}

bool IsBrackets(const TSQLExpressionItem* AItem) {
    return qvAstCast<TSQLExpressionBrackets>(AItem) != nullptr;
}

// Writes AItem as a condition; when ABrackets and no enclosing brackets are written
// yet, inside "(" ")" (indented by AIndent when positive).
void BuildConditionItem(TSQLExpressionItem* AItem, bool ABrackets, int AIndent,
                        TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                        const TSQLBuilderConditionFormat* AConditionFormat, int ALevel,
                        bool AParenWritten) {
    const bool write = ABrackets && !AParenWritten;
    if (write) {
        ABuilder->WriteSymbol(QStringLiteral("("));
        if (AIndent > 0)
            ABuilder->AddIndent(AIndent, -1);
    }
    AItem->BuildSQLCosmetic(ABuilder, AFormat, AConditionFormat, ALevel,
                            AParenWritten || ABrackets);
    if (write) {
        // The indent is ended under the same test that added it, so the calls stay paired, and
        // before ")" so that the bracket itself lies outside the indent.
        if (AIndent > 0)
            ABuilder->EndIndent();
        ABuilder->WriteSymbol(QStringLiteral(")"));
    }
}

} // namespace

// ---- TSQLExpressionLogicalCollection ----

void TSQLExpressionLogicalCollection::TakeItemsFrom(TSQLExpressionLogicalCollection* ASource,
                                                    bool AAddNot) {
    QV_ASSERT(ASource != nullptr && ASource != this);
    if (Extender() && ASource->Extender())
        Extender()->Assign(ASource->Extender());
    for (std::unique_ptr<TSQLExpressionItem>& item : qvTakeAllItems(ASource)) {
        // Each operand is negated on its own and the connective stays that of this collection.
        // Negating a whole group therefore needs the opposite kind as target: taking the items of
        // "a Or b" into an And gives "Not a And Not b".
        if (AAddNot)
            item = TSQLExpressionNot::Create(SQLContext(), std::move(item));
        Add(std::move(item));
    }
}

// Reaches every operand, whereas DoFindExpressionItem looks into the first one only. Empty slots
// are skipped.
void TSQLExpressionLogicalCollection::RemoveLExpression(const TSQLExpressionItem* E) {
    for (int i = 0; i < Count(); ++i)
        if (TSQLExpressionItem* item = GetItems(i))
            item->RemoveLExpression(E);
}

void TSQLExpressionLogicalCollection::RestoreLExpression(const TSQLExpressionItem* E) {
    for (int i = 0; i < Count(); ++i)
        if (TSQLExpressionItem* item = GetItems(i))
            item->RestoreLExpression(E);
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionLogicalCollection::DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                                                      TSQLExpressionItem*& ALeft) {
    ALeft = nullptr;
    // Without a first operand there is nothing to search, and the caller sees this as a null
    // ALeft.
    if (Count() == 0 || !GetItems(0))
        return ASelf;
    // The search consumes the item and may return a different node, so the item leaves the list
    // first and the result goes back to index 0, which keeps the operand order.
    Insert(0, FindExpressionItem(Extract(0), ALeft));
    return ASelf;
}

// Because no brackets are added, an Or placed directly under an And would read differently: And(a,
// Or(b, c)) gives "a And b Or c", where AND binds first. Trees meant for this route carry the
// grouping as TSQLExpressionBrackets nodes.
void TSQLExpressionLogicalCollection::BuildItemsPlain(const QString& AKeyword, int ANewLineIndex,
                                                      TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            ABuilder->Space(ANewLineIndex);
            ABuilder->WriteKeyword(AKeyword);
            ABuilder->Space(ANewLineIndex);
        }
        BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
    }
}

void TSQLExpressionLogicalCollection::BuildCosmeticItems(
    const QString& AKeyword, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
    const TSQLBuilderConditionFormat* AConditionFormat, int ALevel, bool AParenWritten) {
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            ABuilder->NewLineOrSpace(BreaksAt(AConditionFormat->NewLineBefore(), ALevel),
                                     kqvBreakBetweenParts);
            ABuilder->WriteKeyword(AKeyword);
            ABuilder->NewLineOrSpace(BreaksAt(AConditionFormat->NewLineAfter(), ALevel),
                                     kqvBreakBetweenParts);
        }
        TSQLExpressionItem* item = GetItems(i);
        if (!item)
            continue;
        // A bracket node writes its own pair, so it is left out here. Otherwise
        // ParenthesizeSingleCriterion would turn "(a = 1)" into "((a = 1))".
        const bool brackets = !IsBrackets(item) && ItemNeedsBrackets(item, ABuilder);
        BuildConditionItem(item, brackets, BracketsIndent(AConditionFormat), ABuilder, AFormat,
                           AConditionFormat, ALevel + 1, AParenWritten);
    }
}

// These defaults mean no automatic brackets and no indent. And replaces only this method, while Or
// replaces BracketsIndent and BreaksAt as well.
bool TSQLExpressionLogicalCollection::ItemNeedsBrackets(const TSQLExpressionItem* /*AItem*/,
                                                        const TSQLBuilder* /*ABuilder*/) const {
    return false;
}

int TSQLExpressionLogicalCollection::BracketsIndent(
    const TSQLBuilderConditionFormat* /*AConditionFormat*/) const {
    return 0;
}

// Level 0 is the outermost collection. For an Or at level 0 holding an And at level 1,
// nlTopmostLogical breaks lines at the Or only, while nlAllLogical breaks at both.
bool TSQLExpressionLogicalCollection::BreaksAt(TSQLBuilderConditionFormatNL ASetting,
                                               int ALevel) const {
    return ASetting == nlAllLogical || (ALevel == 0 && ASetting == nlTopmostLogical);
}

// ---- TSQLExpressionAnd ----

void TSQLExpressionAnd::BuildSQLDirect(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    BuildItemsPlain(QStringLiteral("And"), 1, ABuilder, AFormat);
}

void TSQLExpressionAnd::BuildSQLCosmetic(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat,
                                         const TSQLBuilderConditionFormat* AConditionFormat,
                                         int ALevel, bool AParenWritten) {
    // A lone top-level operand is written as if the And were absent: it stays at level 0 and skips
    // ItemNeedsBrackets. So "a = 1" gets no brackets even under ParenthesizeSingleCriterion, and
    // an Or in that place still counts as topmost for line breaks. Below level 0 a single operand
    // takes the normal route.
    if (ALevel == 0 && Count() == 1) {
        if (TSQLExpressionItem* item = GetItems(0))
            item->BuildSQLCosmetic(ABuilder, AFormat, AConditionFormat, 0, false);
        return;
    }
    BuildCosmeticItems(QStringLiteral("And"), ABuilder, AFormat, AConditionFormat, ALevel,
                       AParenWritten);
}

// Any nested collection asks for brackets whatever the switches say, because OR binds weaker than
// AND. A nested And is treated the same way, although its meaning would not depend on them.
bool TSQLExpressionAnd::ItemNeedsBrackets(const TSQLExpressionItem* AItem,
                                          const TSQLBuilder* ABuilder) const {
    return IsCollection(AItem) || ABuilder->ParenthesizeSingleCriterion();
}

// ---- TSQLExpressionOr ----

void TSQLExpressionOr::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildItemsPlain(QStringLiteral("Or"), 0, ABuilder, AFormat);
}

void TSQLExpressionOr::BuildSQLCosmetic(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat,
                                        const TSQLBuilderConditionFormat* AConditionFormat,
                                        int ALevel, bool AParenWritten) {
    // An Or with one operand is transparent at every level: level and bracket flag pass through
    // unchanged. With a single "a And b" inside a level 0 Or, the And is written at level 0 and
    // ParenthesizeANDGroups is not consulted.
    if (Count() == 1) {
        if (TSQLExpressionItem* item = GetItems(0))
            item->BuildSQLCosmetic(ABuilder, AFormat, AConditionFormat, ALevel, AParenWritten);
        return;
    }
    BuildCosmeticItems(QStringLiteral("Or"), ABuilder, AFormat, AConditionFormat, ALevel,
                       AParenWritten);
}

// Brackets are a matter of style here, since "a And b Or c" already groups the And first. One
// switch covers nested collections and the other covers everything else, so exactly one of them
// decides for a given item.
bool TSQLExpressionOr::ItemNeedsBrackets(const TSQLExpressionItem* AItem,
                                         const TSQLBuilder* ABuilder) const {
    const bool collection = IsCollection(AItem);
    return (ABuilder->ParenthesizeANDGroups() && collection) ||
           (ABuilder->ParenthesizeSingleCriterion() && !collection);
}

int TSQLExpressionOr::BracketsIndent(const TSQLBuilderConditionFormat* AConditionFormat) const {
    return AConditionFormat->IndentNestedConditions();
}

// Adds the setting that concerns only a topmost Or. An And inherits the base rule and so does not
// break under nlTopmostOr.
bool TSQLExpressionOr::BreaksAt(TSQLBuilderConditionFormatNL ASetting, int ALevel) const {
    return TSQLExpressionLogicalCollection::BreaksAt(ASetting, ALevel) ||
           (ALevel == 0 && ASetting == nlTopmostOr);
}

// ---- TSQLExpressionNot ----

std::unique_ptr<TSQLExpressionNot>
TSQLExpressionNot::Create(TqvBaseSQLContext* ASQLContext,
                          std::unique_ptr<TSQLExpressionItem> AExpression) {
    std::unique_ptr<TSQLExpressionNot> node = Create(ASQLContext);
    node->SetLExpression(std::move(AExpression));
    return node;
}

void TSQLExpressionNot::RemoveLExpression(const TSQLExpressionItem* E) {
    if (LExpression())
        LExpression()->RemoveLExpression(E);
}

void TSQLExpressionNot::RestoreLExpression(const TSQLExpressionItem* E) {
    if (LExpression())
        LExpression()->RestoreLExpression(E);
}

// Writes no brackets around the operand. A bare Or below would give "Not a Or b", where NOT covers
// a alone; a bracket node gives "Not (a Or b)".
void TSQLExpressionNot::BuildSQLDirect(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Not"));
    ABuilder->Space(kqvBreakWeakest);
    BuildSQLExpression(ABuilder, AFormat);
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionNot::DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                                        TSQLExpressionItem*& ALeft) {
    if (!LExpression()) {
        ALeft = nullptr;
        return ASelf;
    }
    // Kept only to compare addresses after the search, which shows whether the operand was
    // replaced by another node.
    TSQLExpressionItem* before = LExpression();
    SetLExpression(FindExpressionItem(ExtractLExpression(), ALeft));
    auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(LExpression());
    // The NOT is folded away only if the search put a new comparison in place of the operand. An
    // operand that comes back as the same node keeps its NOT.
    if (LExpression() == before || !binary)
        return ASelf;
    if (binary->OperatorName() != QStringLiteral("="))
        return ASelf;
    // The right side must be a constant made of exactly one keyword token; any other value keeps
    // the NOT.
    auto* constant = qvAstCast<TSQLExpressionConstant>(binary->RExpression());
    auto* keyword = constant && constant->Count() == 1
                        ? qvAstCast<TastTokenKeyword>(constant->GetItems(0))
                        : nullptr;
    if (!keyword)
        return ASelf;
    // Flipping the keyword absorbs the negation: when the search turns X into "X = True", "Not X"
    // ends as "X = False". The comparison is case-sensitive and expects exactly these spellings.
    if (keyword->Token() == QStringLiteral("True")) {
        keyword->SetToken(QStringLiteral("False"));
    } else if (keyword->Token() == QStringLiteral("False")) {
        keyword->SetToken(QStringLiteral("True"));
    } else {
        // Some other keyword cannot be flipped, so the NOT stays and the null ALeft reports that
        // no left expression was found.
        ALeft = nullptr;
        return ASelf;
    }
    // The comparison is detached before ASelf, which owns this NOT, is destroyed, so it outlives
    // the node it came from. No member may be used after this point.
    return ExtractLExpression();
}

// ---- TSQLExpressionBrackets ----

std::unique_ptr<TSQLExpressionBrackets>
TSQLExpressionBrackets::Create(TqvBaseSQLContext* ASQLContext,
                               std::unique_ptr<TSQLExpressionItem> AExpression) {
    std::unique_ptr<TSQLExpressionBrackets> node = Create(ASQLContext);
    node->SetLExpression(std::move(AExpression));
    return node;
}

// Brackets are a condition only if their content is: "(a = b)" is one where the dialect lists "="
// as a comparison operator, and "(a + b)" is not if "+" is not listed. Empty brackets are not.
bool TSQLExpressionBrackets::IsLogical() const {
    return LExpression() && LExpression()->IsLogical();
}

void TSQLExpressionBrackets::RemoveLExpression(const TSQLExpressionItem* E) {
    if (LExpression())
        LExpression()->RemoveLExpression(E);
}

void TSQLExpressionBrackets::RestoreLExpression(const TSQLExpressionItem* E) {
    if (LExpression())
        LExpression()->RestoreLExpression(E);
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionBrackets::DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                                             TSQLExpressionItem*& ALeft) {
    if (!LExpression()) {
        ALeft = nullptr;
        return ASelf;
    }
    // The search passes through the brackets, and they stay around whatever node comes back.
    SetLExpression(FindExpressionItem(ExtractLExpression(), ALeft));
    return ASelf;
}

void TSQLExpressionBrackets::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLExpression(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// The incoming bracket flag is ignored because this pair belongs to the tree. The content moves
// one level down, so an Or inside top-level brackets is at level 1 and the topmost line-break
// settings no longer apply to it.
void TSQLExpressionBrackets::BuildSQLCosmetic(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat,
                                              const TSQLBuilderConditionFormat* AConditionFormat,
                                              int ALevel, bool /*AParenWritten*/) {
    const int indent = AConditionFormat->IndentNestedConditions();
    ABuilder->WriteSymbol(QStringLiteral("("));
    if (indent > 0)
        ABuilder->AddIndent(indent, -1);
    if (LExpression())
        LExpression()->BuildSQLCosmetic(ABuilder, AFormat, AConditionFormat, ALevel + 1, true);
    if (indent > 0)
        ABuilder->EndIndent();
    ABuilder->WriteSymbol(QStringLiteral(")"));
}
