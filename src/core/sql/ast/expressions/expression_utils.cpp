/*
 * Helpers that rewrite and compare condition trees and list the full names a qualified name may
 * stand for. Nodes are passed by owning pointer, so a rewrite takes a subtree in, detaches the
 * part worth keeping and lets the rest be freed, while raw pointers are used only to look inside.
 * Condition simplification first resolves negations at the top, then recurses through the items of
 * a collection, and finally drops brackets. Collections are emptied into a last-first list and
 * refilled by scope guards, so an exception does not lose the items still waiting.
 */
#include "core/sql/ast/expressions/expression_utils.h"

#include "core/metadata/metadata_container.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/take_items.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QScopeGuard>

#include <iterator>
#include <vector>

namespace {

using TExpr = std::unique_ptr<TSQLExpressionItem>;

// Looks past any brackets without changing ownership: the result points into the tree E heads, and
// is null when the first node that is not a bracket is no T.
template <class T>
T* ThroughBrackets(TSQLExpressionItem* E) {
    return qvAstCast<T>(StripBrackets(E));
}

bool IsUniversalExpressions(const TSQLExpressionItem* E) {
    // Without a provider the answer is false, so the left side of a comparison must then prove
    // itself a condition or a parameter.
    const TqvBaseSyntaxProvider* provider = E->SQLContext()->SyntaxProvider();
    return provider && provider->IsUniversalExpressions();
}

// "L = True" or "L = False" with a condition (or parameter) L: the keyword, upper-cased;
// empty for any other node.
QString BooleanComparisonKeyword(TSQLExpressionOperatorBinary* ABinary) {
    // Used without a null test: the caller has to make sure the left operand exists.
    TSQLExpressionItem* left = ABinary->LExpression();
    if (!IsUniversalExpressions(ABinary) && !left->IsLogical() &&
        !qvAstCast<TSQLExpressionParameter>(left))
        return QString();
    auto* constant = qvAstCast<TSQLExpressionConstant>(ABinary->RExpression());
    if (!constant || ABinary->OperatorName() != QStringLiteral("="))
        return QString();
    // The constant must consist of exactly one token and that token must be a keyword; a constant
    // of several tokens, or one holding another kind of token, does not count.
    auto* keyword =
        constant->Count() == 1 ? qvAstCast<TastTokenKeyword>(constant->GetItems(0)) : nullptr;
    if (!keyword)
        return QString();
    const QString text = keyword->Token().toUpper();
    return text == QStringLiteral("TRUE") || text == QStringLiteral("FALSE") ? text : QString();
}

// The items of a collection taken out last first (qvTakeAllItemsLastFirst), so that a long
// collection is rebuilt in time that grows with its length.
using TItemsLastFirst = std::vector<TExpr>;

TItemsLastFirst TakeItemsLastFirst(TSQLExpressionLogicalCollection* ACollection) {
    return qvTakeAllItemsLastFirst(ACollection);
}

// Appends the items held last first to ACollection in their order, skipping the empty
// places; AItems is left empty.
void PutBackLastFirst(TSQLExpressionLogicalCollection* ACollection, TItemsLastFirst& AItems) {
    for (auto item = AItems.rbegin(); item != AItems.rend(); ++item)
        if (*item)
            ACollection->Insert(ACollection->Count(), std::move(*item));
    AItems.clear();
}

// Replaces every item of ACollection from the last to the first by AOperation's answer
// for it; a null answer drops the item. Should AOperation fail, the collection keeps
// every item but the one it failed on.
template <class TOperation>
void RebuildItems(TSQLExpressionLogicalCollection* ACollection, TOperation AOperation) {
    TItemsLastFirst items = TakeItemsLastFirst(ACollection);
    // The guard runs on normal return as well as on an exception, and is the only place where the
    // items go back. An item being worked on has been moved out, so its place is null and gets
    // skipped if the operation throws.
    const auto putBack = qScopeGuard([&] { PutBackLastFirst(ACollection, items); });
    for (TExpr& item : items)
        item = AOperation(std::move(item));
}

// Items of an AND lose their brackets unless they hold an OR.
void UnbracketAndItems(TSQLExpressionAnd* AAnd) {
    // "(a = 1) And (b Or c)" becomes "a = 1 And (b Or c)": And binds tighter than Or, so the
    // second pair of brackets carries meaning and the first does not.
    RebuildItems(AAnd, [](TExpr AItem) {
        return ThroughBrackets<TSQLExpressionOr>(AItem.get())
                   ? std::move(AItem)
                   : ExtractFromBrackets(std::move(AItem));
    });
}

// Items of an OR lose their brackets; ANDs found so get the AND treatment.
void UnbracketOrItems(TSQLExpressionOr* AOr) {
    RebuildItems(AOr, [](TExpr AItem) {
        TExpr item = ExtractFromBrackets(std::move(AItem));
        // "(a And (b)) Or c" first becomes "a And (b) Or c"; the And just exposed may still hold
        // bracketed items of its own, hence the second pass.
        if (auto* nestedAnd = qvAstCast<TSQLExpressionAnd>(item.get()))
            UnbracketAndItems(nestedAnd);
        return item;
    });
}

TExpr RemoveDoubleNegations(TExpr E) {
    for (;;) {
        auto* outer = ThroughBrackets<TSQLExpressionNot>(E.get());
        // Each round removes one pair: "Not Not Not a" becomes "Not a", and the next round finds
        // no inner Not and stops. An inner Not without an operand ends the loop too, since
        // extracting from it would leave E null.
        auto* inner = outer ? ThroughBrackets<TSQLExpressionNot>(outer->LExpression()) : nullptr;
        if (!inner || !inner->LExpression())
            return E;
        E = inner->ExtractLExpression(); // frees the outer chain
    }
}

// NOT over AND/OR becomes the opposite collection of negated items.
TExpr PushNegationIntoCollection(TExpr R) {
    auto* negation = ThroughBrackets<TSQLExpressionNot>(R.get());
    auto* collection =
        negation ? ThroughBrackets<TSQLExpressionLogicalCollection>(negation->LExpression())
                 : nullptr;
    if (!collection)
        return R;
    TqvBaseSQLContext* context = collection->SQLContext();
    std::unique_ptr<TSQLExpressionLogicalCollection> opposite;
    if (qvAstCast<TSQLExpressionAnd>(collection))
        opposite = TSQLExpressionOr::Create(context);
    else
        opposite = TSQLExpressionAnd::Create(context);
    // "Not (a Or b)" becomes "Not a And Not b". The items have to be moved before returning,
    // because the old collection still belongs to R and is freed with it.
    opposite->TakeItemsFrom(collection, true);
    return opposite;
}

bool IsMergeable(const TSQLExpressionItem* AItem, const TSQLExpressionLogicalCollection* AInto) {
    const auto* collection = qvAstCast<TSQLExpressionLogicalCollection>(AItem);
    // A collection with at most one item can be merged whatever its kind, as neither And nor Or
    // has anything to join there; an empty one simply adds nothing.
    return collection &&
           (collection->ClassInfo() == AInto->ClassInfo() || collection->Count() <= 1);
}

// Simplifies every item and merges the collections that may be merged; null when
// nothing is left.
TExpr FlattenCollection(TExpr R) {
    // The cast is unchecked: callers must pass a node that is itself a collection, not one inside
    // brackets.
    auto* collection = static_cast<TSQLExpressionLogicalCollection*>(R.get());
    TItemsLastFirst items = TakeItemsLastFirst(collection);
    TItemsLastFirst kept;
    kept.reserve(items.size());
    {
        // The items not simplified yet stand before those simplified already.
        const auto putBack = qScopeGuard([&] {
            // After a full run every place in items is null, so only kept is written back. If
            // simplifying throws midway, the items not reached yet are the earlier ones in the
            // collection, which is why they go first.
            PutBackLastFirst(collection, items);
            PutBackLastFirst(collection, kept);
        });
        for (TExpr& taken : items) {
            TExpr item = SimplifyConditionTree(std::move(taken));
            if (!item)
                continue;
            if (!IsMergeable(item.get(), collection)) {
                kept.push_back(std::move(item));
                continue;
            }
            // The nested items take the collection's place, in their order.
            auto* nested = static_cast<TSQLExpressionLogicalCollection*>(item.get());
            // Both lists run last first, so appending keeps the order. For "a And (nested And of
            // b, c) And d", kept grows as d, c, b, a and is put back as a, b, c, d.
            TItemsLastFirst merged = TakeItemsLastFirst(nested);
            std::move(merged.begin(), merged.end(), std::back_inserter(kept));
        }
    }
    // The count means something only after the block above has closed, since its guard is what
    // refills the collection.
    if (collection->Count() == 0)
        return nullptr;
    return R;
}

std::unique_ptr<TSQLQualifiedName> FullName(TqvBaseSQLContext* AContext,
                                            const TSQLQualifiedName* ADatabase,
                                            const TastToken* ASchema, const TastToken* AName) {
    std::unique_ptr<TSQLQualifiedName> result = TSQLQualifiedName::Create(AContext);
    // Parts are added from the innermost outwards, each prefix going in front: name, then schema,
    // then database gives database.schema.name. A null schema or database is left out.
    result->AddName(AName->Clone(AContext));
    if (ASchema)
        result->AddPrefix(ASchema->Clone(AContext));
    if (ADatabase) {
        result->AddPrefix(ADatabase);
        if (ADatabase->DBLink())
            result->SetDBLink(ADatabase->DBLink()->Clone(AContext));
    }
    return result;
}

} // namespace

TSQLExpressionItem* StripBrackets(TSQLExpressionItem* E) {
    while (auto* brackets = qvAstCast<TSQLExpressionBrackets>(E))
        E = brackets->LExpression();
    return E;
}

TExpr ExtractFromBrackets(TExpr E) {
    auto* innermost = qvAstCast<TSQLExpressionBrackets>(E.get());
    if (!innermost)
        return E;
    while (auto* next = qvAstCast<TSQLExpressionBrackets>(innermost->LExpression()))
        innermost = next;
    return innermost->ExtractLExpression(); // E, the bracket chain, is freed on return
}

TSQLExpressionOperatorBinary* BinaryOperatorWithinBrackets(TSQLExpressionItem* E) {
    return ThroughBrackets<TSQLExpressionOperatorBinary>(E);
}

QString qvNodeSQL(TastNode* ANode, TSQLBuilderFast* ABuilder) {
    QV_ASSERT(ANode != nullptr && ABuilder != nullptr);
    return ANode->SimpleSQL(ABuilder);
}

// The comparison is textual, so "a = b" and "b = a" count as different even though they mean the
// same.
bool ExpressionsEqualBySQL(const TSQLExpressionItem* A, const TSQLExpressionItem* B) {
    if (!A || !B)
        return !A && !B;
    TqvBaseSQLContext* context = A->SQLContext();
    QV_ASSERT(context == B->SQLContext());
    QV_ASSERT(context != nullptr);
    TSQLBuilderFast* builder = context->SQLBuilderExpressionForServer();
    // Writing changes nothing in a node; it only needs the node's per-node hooks.
    return qvNodeSQL(const_cast<TSQLExpressionItem*>(A), builder) ==
           qvNodeSQL(const_cast<TSQLExpressionItem*>(B), builder);
}

TExpr SimplifyBooleanComparison(TExpr E) {
    QV_ASSERT(E != nullptr);
    if (auto* collection = qvAstCast<TSQLExpressionLogicalCollection>(E.get())) {
        RebuildItems(collection, [](TExpr AItem) {
            return AItem ? SimplifyBooleanComparison(std::move(AItem)) : nullptr;
        });
        return E;
    }
    if (qvAstCast<TSQLExpressionNot>(E.get()) || qvAstCast<TSQLExpressionBrackets>(E.get())) {
        auto* node = static_cast<TSQLExpressionExpressionItem*>(E.get());
        QV_ASSERT(node->LExpression() != nullptr);
        // The operand is detached, rewritten and set back, so the Not or bracket node itself
        // survives with a possibly different child.
        node->SetLExpression(SimplifyBooleanComparison(node->ExtractLExpression()));
        return E;
    }
    auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(E.get());
    if (!binary || !binary->LExpression())
        return E;
    const QString keyword = BooleanComparisonKeyword(binary);
    if (keyword.isEmpty())
        return E;
    // The left operand must leave the comparison before E is reset, or it would be freed with it.
    // From here on the context is read from the operand, because the comparison no longer exists.
    TExpr left = binary->ExtractLExpression();
    E.reset();
    if (keyword == QStringLiteral("TRUE"))
        return left;
    TqvBaseSQLContext* context = left->SQLContext();
    return TSQLExpressionNot::Create(context, std::move(left));
}

TExpr SimplifyConditionTree(TExpr E) {
    // Only a look inside: E keeps its brackets, and anything other than a Not or a collection,
    // null included, is handed back as it came.
    TSQLExpressionItem* stripped = StripBrackets(E.get());
    if (!qvAstCast<TSQLExpressionNot>(stripped) &&
        !qvAstCast<TSQLExpressionLogicalCollection>(stripped))
        return E;
    // Negations go first because pushing one inwards can turn a Not into a collection, which the
    // following steps then flatten. For "Not (a Or Not b)" the new And holds a negated "Not b",
    // and that double negation is removed when its items are simplified.
    TExpr R = PushNegationIntoCollection(RemoveDoubleNegations(std::move(E)));
    if (!qvAstCast<TSQLExpressionLogicalCollection>(R.get()))
        return R;
    // The result may be null when no item is left; both casts below then fail and null is
    // returned.
    R = FlattenCollection(std::move(R));
    if (auto* orNode = qvAstCast<TSQLExpressionOr>(R.get()))
        UnbracketOrItems(orNode);
    else if (auto* andNode = qvAstCast<TSQLExpressionAnd>(R.get()))
        UnbracketAndItems(andNode);
    return R;
}

std::unique_ptr<TSQLQualifiedNamesList> CandidateQualifiedNames(const TSQLQualifiedName* N) {
    QV_ASSERT(!qvIsQualifiedNameEmpty(N));
    TqvBaseSQLContext* context = N->SQLContext();
    const TqvMetadataContainer* container = context->MetadataContainer();
    std::unique_ptr<TastToken> name = context->ExtractNameFromFullName(N);
    std::unique_ptr<TastToken> schema = context->ExtractSchemaFromFullName(N);
    std::unique_ptr<TSQLQualifiedName> database = context->ExtractDatabaseFromFullName(N);
    // A database written in the name wins; the container's default only fills the gap, and
    // database may still be null afterwards.
    if (!database && container && !qvIsQualifiedNameEmpty(container->DefaultDatabaseName()))
        database = container->DefaultDatabaseName()->Clone(context);
    QV_ASSERT(name != nullptr);

    auto list = std::make_unique<TSQLQualifiedNamesList>(context, true);
    list->Add(N->Clone(context));
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    // With default database db and default schemas s1 and s2, a bare "f" yields f, db.s1.f and
    // db.s2.f. A name with its own schema gets one full form and ignores the defaults, and a
    // dialect without schemas gets db.f. If there is neither a schema nor a list of defaults, the
    // copy of N stays the only candidate.
    if (provider && !provider->IsSupportSchemas()) {
        list->Add(FullName(context, database.get(), nullptr, name.get()));
    } else if (schema) {
        list->Add(FullName(context, database.get(), schema.get(), name.get()));
    } else if (container && container->DefaultSchemaNames()) {
        const TSQLIdentifiersCollection* schemas = container->DefaultSchemaNames();
        for (int i = 0; i < schemas->Count(); ++i)
            list->Add(FullName(context, database.get(), schemas->GetItems(i), name.get()));
    }
    return list;
}
