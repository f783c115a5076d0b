// The links of a datasource group: join conditions taken from WHERE, new links with an
// owner worked out from the condition, the WHERE joins written back, the search for a
// simple link, and the conversion of ANSI joins when the dialect has none.

#include "model/datasource_group.h"

#include "core/foundation/log_helper.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/condition_split.h"
#include "model/datasource.h"
#include "model/first_error.h"
#include "model/link.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

// ---- WHERE joins ----

std::unique_ptr<TSQLExpressionItem>
TqvDatasourceGroup::LoadWhereJoins(std::unique_ptr<TSQLExpressionItem> AWhere) {
    // Without a condition there is nothing to split, and no update is opened.
    if (!AWhere)
        return nullptr;
    TqvModelUpdateScope update(this, QStringLiteral("LoadWhereJoins"));
    auto takeJoin = [this](std::unique_ptr<TSQLExpressionItem>& AConjunct) {
        // A conjunct that is not a join is refused before anything is moved out of it, so it stays
        // whole for the remaining condition.
        if (!TqvLink::IsWhereJoinCondition(this, AConjunct.get()))
            return false;
        // The owner is given as null, so AddLinkAST works it out from the condition. The brackets
        // around the conjunct are dropped, as it becomes a condition of its own.
        TqvLink* link =
            AddLinkAST(nullptr, ExtractFromBrackets(std::move(AConjunct)), lpWhere, false);
        link->CreateControlWhenShown(this);
        return true;
    };
    // For a.id = b.id AND a.x > 5, the first conjunct becomes a link and a.x > 5 comes back as the
    // remaining condition.
    return qvTakeConjuncts(std::move(AWhere), takeJoin, true);
}

void TqvDatasourceGroup::CollectWhereLinkConditions(TSQLExpressionAnd* AAnd) const {
    // Nested groups add their conditions first, then this group adds its own in link order. Each
    // condition is cloned because the link keeps its expression, while the AND is owned by the
    // result.
    for (TqvDatasourceBase* item : fItems)
        if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item))
            group->CollectWhereLinkConditions(AAnd);
    for (TqvLink* link : fLinks)
        if (link->Place() == lpWhere && link->LinkExpression())
            AAnd->Add(link->LinkExpression()->Clone(SQLContext()));
}

std::unique_ptr<TSQLExpressionItem>
TqvDatasourceGroup::AddWhereJoinConditions(std::unique_ptr<TSQLExpressionItem> AWhere) {
    std::unique_ptr<TSQLExpressionAnd> joins = TSQLExpressionAnd::Create(SQLContext());
    CollectWhereLinkConditions(joins.get());
    // Without links in WHERE, the condition goes back untouched, and the empty AND is dropped.
    if (joins->Count() == 0)
        return AWhere;
    if (!AWhere)
        return joins;
    // Looks through brackets, and through an OR with a single operand, for an AND that can take
    // the joins directly. target points into AWhere, so AWhere must stay alive and in place while
    // conditions are inserted.
    TSQLExpressionItem* inner = StripBrackets(AWhere.get());
    auto* target = qvAstCast<TSQLExpressionAnd>(inner);
    if (auto* any = qvAstCast<TSQLExpressionOr>(inner); any && any->Count() == 1)
        target = qvAstCast<TSQLExpressionAnd>(StripBrackets(any->GetItems(0)));
    if (target) {
        // Extract(0) shortens joins while i moves on, so the order is kept in front of the old
        // conjuncts: joins J1, J2 and a condition A AND B give J1 AND J2 AND A AND B.
        for (int i = 0; joins->Count() > 0; ++i)
            target->Insert(i, joins->Extract(0));
        return AWhere;
    }
    // A condition that is no AND, such as A OR B, becomes the last operand of the joins as a
    // whole.
    joins->Add(std::move(AWhere));
    return joins;
}

// ---- new links ----

TqvDatasourceBase* TqvDatasourceGroup::CalcLinkOwner(TSQLExpressionItem* AExpression) const {
    // Finds the deepest group that holds all the referenced datasources and answers its latest
    // item involved. In FROM a, G(b, c) with a.x = c.y, the chains are F, a and F, G, c. Dropping
    // the shared F leaves a and G, at 0 and 1 in F, so G owns the link. For b.x = c.y, F and G are
    // both dropped and c is the owner.
    TqvFromSourcesList sources;
    qvGetReferencedDatasourcesRecursive(AExpression, sources);
    // Each referenced datasource with its chain of groups from the FROM clause down.
    QList<TqvDatasourceItemsList> chains;
    for (TSQLFromSource* source : std::as_const(sources)) {
        TqvDatasourceBase* datasource = qvDatasourceOfSource(source);
        // Datasources of another union part, such as an outer query that a subquery refers to,
        // have no place in this FROM clause and do not take part in the choice.
        if (!datasource || datasource->ParentUnionSubQuery() != ParentUnionSubQuery())
            continue;
        TqvDatasourceItemsList chain;
        for (TqvDatasourceBase* item = datasource; item; item = item->Group())
            chain.prepend(item);
        chains.append(chain);
    }
    if (chains.isEmpty())
        return nullptr;
    auto allStartAlike = [&chains] {
        for (const TqvDatasourceItemsList& chain : std::as_const(chains))
            if (chain.isEmpty() || chain.first() != chains.first().first())
                return false;
        return true;
    };
    // The loop ends because every round shortens all chains and an empty chain makes the test
    // fail. The chains stay level, so the heads left over all had the same group as their parent.
    while (allStartAlike())
        for (TqvDatasourceItemsList& chain : chains)
            chain.removeFirst();
    TqvDatasourceGroup* common = nullptr;
    int latest = -1;
    for (const TqvDatasourceItemsList& chain : std::as_const(chains)) {
        // A datasource whose chain ran out is the only one referenced.
        if (chain.isEmpty() || !chain.first()->Group())
            return nullptr;
        common = chain.first()->Group();
        latest = std::max(latest, common->IndexOf(chain.first()));
    }
    // The latest item is chosen because a join condition can be written only where all the sources
    // it names have already appeared.
    return latest >= 0 ? common->GetItems(latest) : nullptr;
}

TqvLink* TqvDatasourceGroup::AddLinkAST(TqvDatasourceBase* ADatasourceOwner,
                                        std::unique_ptr<TSQLExpressionItem> AST,
                                        TqvQueryBuilderLinkPlace APlace, bool ANewFlag) {
    QV_ASSERT(AST != nullptr);
    TqvLogHelper& log = Log();
    if (log.IsActive())
        log.Debug(
            QStringLiteral("TqvDatasourceGroup(%p).AddLinkAST: Expression = \"%s\""),
            {static_cast<const void*>(this), AST->SimpleSQL(SQLContext()->SQLBuilderExpression())});
    // The owner is worked out while AST is still held here; it is moved into the link further
    // down.
    TqvDatasourceBase* owner = ADatasourceOwner ? ADatasourceOwner : CalcLinkOwner(AST.get());
    // The calculation gives null for a condition on fewer than two different datasources, and such
    // a condition cannot become a link without a given owner. The owner also needs a group, since
    // the group is what holds the link.
    QV_ASSERT_MSG(owner != nullptr && owner->Group() != nullptr,
                  "Invalid parameter to TqvFromClause.AddLinkAST:can't calc ADatasourceOwner");
    TqvDatasourceGroup* group = owner->Group();
    // The scope covers both the making of the link and the request, so the regrouping does not
    // start before the link is bound.
    TqvModelUpdateScope update(group, QStringLiteral("AddLinkAST"));
    TqvLink* link = group->NewLink(owner, std::move(AST), APlace, ANewFlag);
    group->RequestReorder();
    return link;
}

// ---- finding a simple link ----

TqvLink* TqvDatasourceGroup::FindLink(const TqvDatasource* ALeftDatasource,
                                      const TSQLQualifiedName* ALeftField,
                                      const TqvDatasource* ARightDatasource,
                                      const TSQLQualifiedName* ARightField) {
    TqvBaseSQLContext* context = SQLContext();
    TqvLinksList links;
    GetLinksRecursive(links);
    // The ends are compared in the given direction only: a link from a.id to b.id is not found
    // when asked for as b.id to a.id. Links that are not simple are passed over first.
    for (TqvLink* link : std::as_const(links))
        if (link->Simple() && link->LeftDatasource() == ALeftDatasource &&
            link->RightDatasource() == ARightDatasource &&
            context->CompareQualifiedNames(link->LeftField(), ALeftField) == 0 &&
            context->CompareQualifiedNames(link->RightField(), ARightField) == 0)
            return link;
    return nullptr;
}

TqvLink* TqvDatasourceGroup::FindLink(const TqvDatasource* ALeftDatasource,
                                      const QString& ALeftField,
                                      const TqvDatasource* ARightDatasource,
                                      const QString& ARightField) {
    TqvBaseSQLContext* context = SQLContext();
    const std::unique_ptr<TSQLQualifiedName> left = context->ParseQualifiedName(ALeftField);
    const std::unique_ptr<TSQLQualifiedName> right = context->ParseQualifiedName(ARightField);
    // A field name that cannot be parsed gives no link instead of reaching the comparison as null.
    if (!left || !right)
        return nullptr;
    return FindLink(ALeftDatasource, left.get(), ARightDatasource, right.get());
}

// ---- a dialect without ANSI joins ----

void TqvDatasourceGroup::SyntaxProviderChanged(TqvObject*) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Links need converting only when the new dialect lacks ANSI joins; a missing provider leaves
    // everything as it is.
    if (IsDestroying() || fLinks.isEmpty() || !provider || provider->IsSupportANSIJoins())
        return;
    TqvModelUpdateScope update(ParentUnionSubQuery(), QStringLiteral("SyntaxProviderChanged"));
    ConvertFromLinksToWhere();
}

void TqvDatasourceGroup::ConvertFromLinksToWhere() {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    const bool whereOuterJoins =
        provider->IsSupportOracleJoins() || provider->IsSupportTransactSQLJoins();
    TqvLinksList replaced;
    // Works on a copy, because the new links made in the loop can be added to fLinks of this same
    // group.
    const TqvLinksList links = fLinks;
    for (TqvLink* old : links) {
        if (old->Place() != lpFrom || !old->LinkExpression())
            continue;
        // The condition is cloned since the old link stays alive, and keeps its expression, until
        // all replacements exist.
        std::unique_ptr<TSQLExpressionItem> condition = old->LinkExpression()->Clone(SQLContext());
        TqvDatasourceBase* owner = old->DatasourceOwner();
        TqvLink* link = nullptr;
        if (old->Simple()) {
            link = AddLinkAST(owner, std::move(condition), lpWhere, false);
            // The join kind survives only if the dialect can write outer joins in WHERE and at
            // most one side is outer. A link outer on both sides, or one in a dialect without such
            // syntax, becomes an inner join.
            const bool bothOuter = old->LeftType() == ltOuter && old->RightType() == ltOuter;
            const TastClassInfo* kind = whereOuterJoins && !bothOuter && owner->JoinKindClass()
                                            ? owner->JoinKindClass()
                                            : TSQLJoinKindInner::StaticClassInfo();
            // A condition that is not simple is split first: its plain column equalities become
            // links of their own, and only the rest, if there is one, is bound to the old owner.
            link->SetJoinKindClass(kind);
        } else if (std::unique_ptr<TSQLExpressionItem> rest =
                       LoadWhereJoins(std::move(condition))) {
            link = AddLinkAST(owner, std::move(rest), lpWhere, false);
        }
        if (link)
            link->CreateControlWhenShown(this);
        replaced.append(old);
    }
    // Freed only after the loop, which still reads owner, link types and expression from the old
    // links.
    qvFreeEachLastFirst(replaced);
    // With the conditions now in WHERE, the items must not keep a join kind in FROM, and their
    // cached results would still show the old joins.
    for (TqvDatasourceBase* item : std::as_const(fItems)) {
        if (item->FromSource())
            item->ReplaceJoinKind(nullptr);
        item->ClearResultAST();
    }
}
