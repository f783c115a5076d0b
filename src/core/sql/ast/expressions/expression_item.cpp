/*
 * Holds the behaviour that expression nodes share: the computed type, the split of a condition
 * into left operand and criteria, copying, and the writing of lists and left-nested chains. The
 * base class acts as a plain value with no operand to take away, and the class with a left operand
 * offers helpers that work on that operand alone. Writing normally recurses through the children,
 * but BuildSQLChain walks down the left operands in a loop and writes the links from the innermost
 * out. Nodes are handed over by unique_ptr, so a raw left operand given out by FindExpressionItem
 * lives only as long as the tree returned with it.
 */
#include "core/sql/ast/expressions/expression_item.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/separated_list.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <cstddef>
#include <vector>

QV_AST_CLASS_IMPL(TSQLExpressionItem, TastNode)
QV_AST_CLASS_IMPL(TSQLExpressionExpressionItem, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionItemWithList, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionItemWithExpressionList, TSQLExpressionItemWithList)
QV_AST_CLASS_IMPL(TSQLExpressionsList, TastNodeWithList)

// ---- TSQLExpressionItem ----

const QString TSQLExpressionItem::kNoTypeName;

// Only a pointer to the context's string is kept, so an empty name just drops the pointer. A name
// equal to the current one skips the request to the context.
void TSQLExpressionItem::SetDataTypeName(const QString& AValue) {
    if (AValue.isEmpty())
        fDataTypeName = nullptr;
    else if (!fDataTypeName || *fDataTypeName != AValue)
        fDataTypeName = SQLContext()->TypeName(AValue);
}

// Does nothing, so a class that can contain comparisons has to override this together with
// RestoreLExpression; otherwise its criteria text would keep the left operand.
void TSQLExpressionItem::RemoveLExpression(const TSQLExpressionItem* /*E*/) {}

void TSQLExpressionItem::RestoreLExpression(const TSQLExpressionItem* /*E*/) {}

bool TSQLExpressionItem::IsLogical() const {
    return false;
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionItem::FindExpressionItem(std::unique_ptr<TSQLExpressionItem> AItem,
                                       TSQLExpressionItem*& ALeft) {
    QV_ASSERT(AItem != nullptr);
    // The raw pointer is taken before the move, because the call gives the node's ownership to the
    // node's own method, which may return it or wrap it in a new one.
    TSQLExpressionItem* item = AItem.get();
    return item->DoFindExpressionItem(std::move(AItem), ALeft);
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionItem::DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                                         TSQLExpressionItem*& ALeft) {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLExpressionConstant> value = TSQLExpressionConstant::Create(context);
    value->AddKeyword(QStringLiteral("True"));
    // Read before ASelf is moved away and becomes null. The pointer stays good afterwards, since
    // the new "=" node owns the same object.
    ALeft = ASelf.get();
    return TSQLExpressionOperatorBinary::Create(context, std::move(ASelf),
                                                TSQLOperator::Create(context, QStringLiteral("=")),
                                                std::move(value));
}

void TSQLExpressionItem::BuildSQLCosmetic(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat,
                                          const TSQLBuilderConditionFormat* /*AConditionFormat*/,
                                          int /*ALevel*/, bool /*AParenWritten*/) {
    BuildSQL(ABuilder, AFormat);
}

void TSQLExpressionItem::ConditionalAssign(const TastNodeBase* ASource,
                                           const TastCloneFilter& AFilter,
                                           const TastCloneMapping& AMapping) {
    if (const auto* source = qvAstCast<TSQLExpressionItem>(ASource)) {
        fDataType = source->fDataType;
        // Goes through the setter instead of copying the pointer, so that the name comes from this
        // node's context and does not depend on the source's.
        SetDataTypeName(source->DataTypeName());
    }
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
}

// ---- TSQLExpressionExpressionItem ----

std::unique_ptr<TSQLExpressionExpressionItem>
TSQLExpressionExpressionItem::Create(TqvBaseSQLContext* ASQLContext,
                                     std::unique_ptr<TSQLExpressionItem> ALExpression) {
    std::unique_ptr<TSQLExpressionExpressionItem> node = Create(ASQLContext);
    node->SetLExpression(std::move(ALExpression));
    return node;
}

void TSQLExpressionExpressionItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLExpression(ABuilder, AFormat);
}

void TSQLExpressionExpressionItem::BuildSQLExpression(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fLExpression.get(), ABuilder, AFormat, false);
}

namespace {

// Null when the left operand is missing, has no left operand of its own by class, or is no chain
// link. The chain ends there, and that operand is written by an ordinary child call.
TSQLExpressionExpressionItem* ChainLinkBelow(const TSQLExpressionExpressionItem* ALink) {
    auto* below = qvAstCast<TSQLExpressionExpressionItem>(ALink->LExpression());
    return below && below->IsChainLink() ? below : nullptr;
}

} // namespace

// The builder's per-node calls come as recursion would make them: each inner link's
// begin before anything is written, its end after its own text. Where writing raises,
// the links begun are ended, innermost first.
void TSQLExpressionExpressionItem::BuildSQLChain(TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    TSQLExpressionExpressionItem* below = ChainLinkBelow(this);
    // A single operation, the usual case, needs neither the vector nor any hook calls for inner
    // links.
    if (below == nullptr) [[likely]] {
        BuildSQLExpression(ABuilder, AFormat);
        BuildSQLAfterOperand(ABuilder, AFormat);
        return;
    }
    // Outermost first: for 1 + 2 + 3 the vector holds the node adding 3, then the node adding 2.
    std::vector<TSQLExpressionExpressionItem*> links{this};
    for (; below != nullptr; below = ChainLinkBelow(below))
        links.push_back(below);
    const bool hooks = ABuilder->CallsNodeHooks();
    std::size_t open = 0; // inner links whose begin was called and whose end was not
    try {
        // Starts at links[1], because the calls for this node itself are not made here. The
        // counter rises only after a begin has returned, so a begin that raises is not ended
        // later.
        if (hooks)
            for (; open + 1 < links.size(); ++open)
                ABuilder->DoBeginBuildSQLForNode(links[open + 1]);
        // Only the innermost link writes its operand; for each other link the operand is the text
        // written so far. In 1 + 2 + 3 this writes 1, then the loop adds + 2 and + 3. The loop
        // tests the unsigned index before lowering it, so it stops after 0 without wrapping.
        links.back()->BuildSQLExpression(ABuilder, AFormat);
        for (std::size_t i = links.size(); i-- > 0;) {
            links[i]->BuildSQLAfterOperand(ABuilder, AFormat);
            if (hooks && i > 0) {
                // Lowered before the call, so that an end that raises is not called a second time
                // by the handler.
                --open;
                ABuilder->DoEndBuildSQLForNode(links[i]);
            }
        }
    } catch (...) {
        // links[open] is the innermost link still begun: with open at 2, links[2] is ended first,
        // then links[1], and links[0] is left alone.
        for (; open > 0; --open)
            ABuilder->DoEndBuildSQLForNode(links[open]);
        throw;
    }
}

// Compares by written SQL, not by identity: with E writing a, the comparison a > 5 becomes > 5.
// The operand is freed, so E must not be used afterwards if it pointed at that very node.
void TSQLExpressionExpressionItem::RemoveOwnLExpression(const TSQLExpressionItem* E) {
    if (fLExpression && ExpressionsEqualBySQL(fLExpression.get(), E))
        fLExpression.reset();
}

// An operand already present is kept. Each node gets its own clone made in its own context, and E
// stays with the caller.
void TSQLExpressionExpressionItem::RestoreOwnLExpression(const TSQLExpressionItem* E) {
    if (!fLExpression && E)
        fLExpression.reset(E->Clone(SQLContext()));
}

std::unique_ptr<TSQLExpressionItem>
TSQLExpressionExpressionItem::FindOwnLExpression(std::unique_ptr<TSQLExpressionItem> ASelf,
                                                 TSQLExpressionItem*& ALeft) {
    // The node already is an operation, so it is returned unwrapped; ALeft is null if its operand
    // has been removed.
    ALeft = fLExpression.get();
    return ASelf;
}

// ---- TSQLExpressionItemWithList ----

void TSQLExpressionItemWithList::GetMyChildren(TastNodeBaseList& AList) const {
    TSQLExpressionItem::GetMyChildren(AList);
    // Inserted by index after the base call, since that index counts the children the base call
    // contributes.
    qvAstInsertItemsAsChildren(fItems, GetInheritedChildrenCount(), AList);
}

void TSQLExpressionItemWithList::ConditionalAssign(const TastNodeBase* ASource,
                                                   const TastCloneFilter& AFilter,
                                                   const TastCloneMapping& AMapping) {
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLExpressionItemWithList>(ASource)) {
        // Cloned into a local first, so that a failure while cloning leaves the present items
        // untouched. After the swap the local holds the old items and frees them.
        TastNodeItems items = qvAstCloneItems(source->fItems, SQLContext(), AFilter, AMapping);
        std::swap(fItems, items);
    }
}

void TSQLExpressionItemWithList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    for (int i = 0; i < Count(); ++i) {
        BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
        // No comma follows the last item: three items give two commas, and an empty list writes
        // nothing.
        if (i < Count() - 1) {
            ABuilder->WriteSymbol(QStringLiteral(","));
            ABuilder->Space(kqvBreakInPart);
        }
    }
}

// ---- TSQLExpressionItemWithExpressionList ----

TSQLExpressionItem* TSQLExpressionItemWithExpressionList::GetItems(int AIndex) const {
    return qvAstCast<TSQLExpressionItem>(TSQLExpressionItemWithList::GetItems(AIndex));
}

// Passes ownership to the caller. The typed result relies on items being expressions, which this
// class's own Add, Insert and SetItems ensure by their parameter types.
std::unique_ptr<TSQLExpressionItem>
TSQLExpressionItemWithExpressionList::Extract(const TSQLExpressionItem* AItem) {
    return qvAstDowncast<TSQLExpressionItem>(TSQLExpressionItemWithList::Extract(AItem));
}

std::unique_ptr<TSQLExpressionItem> TSQLExpressionItemWithExpressionList::Extract(int AIndex) {
    return qvAstDowncast<TSQLExpressionItem>(TSQLExpressionItemWithList::Extract(AIndex));
}

// ---- TSQLExpressionsList ----

TSQLExpressionsList::TSQLExpressionsList(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TSQLExpressionsList::MinNodeClass() const {
    return TSQLExpressionItem::StaticClassInfo();
}

TSQLExpressionItem* TSQLExpressionsList::GetItems(int AIndex) const {
    return ItemAs<TSQLExpressionItem>(AIndex);
}

void TSQLExpressionsList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    qvBuildCommaList(this, ABuilder, AFormat);
}

// Takes the general list class, so that lists other than TSQLExpressionsList can be written the
// same way.
void qvBuildCommaList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                      const TSQLBuilderSelectFormat* AFormat) {
    qvBuildSeparatedList(AList, ABuilder, AFormat, nullptr);
}
