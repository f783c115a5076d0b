/*
 * Keeps the ordered items of a FROM clause, or of a bracketed group inside it, together with their
 * links, and turns them from and back into syntax tree nodes. Loading takes the child nodes away
 * from the group's own node and hands each to a new item; building the result asks the items for
 * their nodes and adds them to a group node. Public edits of the item list announce a change,
 * while the Internal methods leave that to their caller. The link list and its index by owner must
 * change together. A regrouping is first flagged, then carried out in DoSQLUpdated.
 */
#include "model/datasource_group.h"

#include "core/metadata/metadata_container.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/take_items.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/erase_from_back.h"
#include "model/first_error.h"
#include "model/link.h"
#include "model/search_steps.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

// ---- life ----

TqvDatasourceGroup::TqvDatasourceGroup(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvDatasourceBase(AOwner, AOwner, AQueryBuilder)
    , fFromClause(this) {}

// AOwner is stored as the FROM clause as it stands, so it has to be the FROM clause itself even
// for a group nested several levels deep; the enclosing group goes in AUpdateParent.
TqvDatasourceGroup::TqvDatasourceGroup(TqvDatasourceGroup* AOwner,
                                       TqvDatasourceGroup* AUpdateParent,
                                       IqvQueryBuilder* AQueryBuilder)
    : TqvDatasourceBase(AOwner, AUpdateParent, AQueryBuilder)
    , fFromClause(AOwner) {}

TqvDatasourceGroup::~TqvDatasourceGroup() = default;

// Each step runs inside errors.Run, so a step that raises does not keep the later ones from
// running; the error leaves only at the end, through Rethrow.
void TqvDatasourceGroup::Destroy() {
    TqvFirstError errors;
    // Links and items take themselves out of the lists as they go. The links go first:
    // they refer to the items.
    errors.Run([this] { qvFreeEachLastFirst(fLinks); });
    // A link whose destruction raised was taken out without telling the owners' lists.
    fLinksByOwner.Forget();
    errors.Run([this] { qvFreeEachLastFirst(fItems); });
    // Items of nested groups are model children of the FROM clause too, so once its own items are
    // freed, with their contents, no child may be left. A nested group is not checked, because it
    // is not the owner of its items.
    if (fFromClause == this)
        errors.Run([this] {
            QV_ASSERT_MSG(ChildCount() == 0, "The FROM clause keeps no objects of its own");
        });
    errors.Run([this] { TqvDatasourceBase::Destroy(); });
    errors.Rethrow();
}

// ---- items ----

TqvDatasourceBase* TqvDatasourceGroup::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[AIndex];
}

int TqvDatasourceGroup::IndexOf(const TqvDatasourceBase* AItem) const {
    return int(fItems.indexOf(AItem));
}

int TqvDatasourceGroup::Add(TqvDatasourceBase* AItem) {
    // A group must not hold itself: the recursive walks over the items would never end.
    QV_ASSERT(AItem != nullptr && AItem != this);
    if (!FromSource()) {
        // The base version is called by name because the override goes on to make items from child
        // nodes, and this new node has none.
        std::unique_ptr<TSQLFromGroup> node = fFromClause == this
                                                  ? TSQLFromClause::Create(SQLContext())
                                                  : TSQLFromGroup::Create(SQLContext());
        (void)TqvDatasourceBase::LoadFromAST(std::move(node));
    }
    int index = IndexOf(AItem);
    // An item that is listed already keeps its place and its index is answered; the change is
    // announced in either case.
    if (index < 0) {
        AddItemInternal(AItem);
        index = Count() - 1;
    }
    NotifySQLUpdated();
    return index;
}

void TqvDatasourceGroup::Insert(int AIndex, TqvDatasourceBase* AItem) {
    QV_ASSERT(AItem != nullptr && AItem != this);
    // AIndex may equal Count(), which means the end of the list, so the index check is called only
    // for values outside 0 to Count().
    if (AIndex < 0 || AIndex > Count())
        qvAstCheckListIndex(AIndex, Count());
    const int index = IndexOf(AItem);
    // AIndex is the place in the finished list. With items a, b, c, Insert(2, a) first leaves b, c
    // and then gives b, c, a. Insert(3, a) is cut to 2 after the removal and gives the same order.
    if (index >= 0) {
        fItems.removeAt(index);
        AIndex = std::min(AIndex, Count());
    }
    fItems.insert(AIndex, AItem);
    NotifySQLUpdated();
}

void TqvDatasourceGroup::Delete(int AIndex) {
    // The scope is opened before the item is freed, so that the changes its destruction causes and
    // the notification below fall into one update.
    TqvModelUpdateScope update(this, QStringLiteral("Delete"));
    DeleteItemInternal(AIndex);
    NotifySQLUpdated();
}

// Answers the index the item had, or -1 when it is not in the list; in that case nothing is freed
// or announced.
int TqvDatasourceGroup::Remove(TqvDatasourceBase* AItem) {
    const int index = IndexOf(AItem);
    if (index >= 0)
        Delete(index);
    return index;
}

void TqvDatasourceGroup::AddItemInternal(TqvDatasourceBase* AItem) {
    if (!fItems.contains(AItem))
        fItems.append(AItem);
}

void TqvDatasourceGroup::AppendNewItemInternal(TqvDatasourceBase* AItem) {
    fItems.append(AItem);
}

void TqvDatasourceGroup::InsertItemInternal(int AIndex, TqvDatasourceBase* AItem) {
    if (fItems.contains(AItem))
        return;
    // An index out of range is moved to the nearest end instead of being refused: with two items,
    // 9 becomes 2 and -1 becomes 0.
    fItems.insert(std::clamp(AIndex, 0, Count()), AItem);
}

void TqvDatasourceGroup::DeleteItemInternal(int AIndex) {
    // The pointer is fetched before the item is freed, since the index may no longer fit
    // afterwards. After Free it serves only as a value to look for in the list and is not
    // followed.
    TqvDatasourceBase* item = GetItems(AIndex);
    TqvFirstError errors;
    errors.Run([item] { item->Free(); });
    // Taken out even when its destruction raised.
    fItems.removeAll(item);
    errors.Rethrow();
}

void TqvDatasourceGroup::RemoveItemInternal(TqvDatasourceBase* AItem) {
    const int index = IndexOf(AItem);
    if (index >= 0)
        DeleteItemInternal(index);
}

void TqvDatasourceGroup::ExtractItemInternal(TqvDatasourceBase* AItem) {
    fItems.EraseOnceFromBack(AItem);
}

bool TqvDatasourceGroup::IsInPrecedingItem(const TqvDatasourceBase* ADatasource,
                                           const TqvDatasourceBase* AItem) const {
    // The answer is false when AItem is not in this group. With items a, G(b, c), d, asking for b
    // before d climbs from b to G, finds it at 1 and compares 1 < 2: true. Asking for b before G
    // compares 1 < 1: false.
    const qsizetype index = fItems.indexOf(AItem);
    if (index < 0)
        return false;
    // An item is held by one group only: one of this group stands where it stands, one
    // nested deeper stands where the item of this group that holds it stands.
    const qsizetype at = fItems.indexOf(ADatasource);
    if (at >= 0)
        return at < index;
    const TqvDatasourceBase* holder = ADatasource;
    // Climbs until the holder is a direct item of this group. The holder ends up null when
    // ADatasource does not lie under this group, and the scan at the end then decides.
    while (holder && holder->Group() != this)
        holder = holder->Group();
    if (holder) {
        const qsizetype holderAt = fItems.indexOf(holder);
        // The climb follows Group(), the lists may say otherwise, so the position counts only if
        // the holder's own lists confirm that it contains ADatasource.
        if (holderAt >= 0 &&
            const_cast<TqvDatasourceBase*>(holder)->ContainsDatasource(ADatasource, true))
            return holderAt < index;
    }
    // Lists out of step with the items' groups, for a moment of a regrouping.
    qvCountSearchSteps(index);
    for (qsizetype i = 0; i < index; ++i)
        if (fItems[i]->ContainsDatasource(ADatasource, true))
            return true;
    return false;
}

// ---- links ----

TqvLink* TqvDatasourceGroup::GetLink(int AIndex) const {
    qvAstCheckListIndex(AIndex, LinksCount());
    return fLinks[AIndex];
}

void TqvDatasourceGroup::GetLinks(TqvLinksList& AList) const {
    AList.append(fLinks.Items());
}

const TqvLinksList& TqvDatasourceGroup::LinksOwnedBy(const TqvDatasourceBase* AOwner) const {
    // Answers a reference, not a copy, so a caller that adds, frees or rebinds links while walking
    // the result should copy it first.
    return fLinksByOwner.Of(AOwner, fLinks);
}

void TqvDatasourceGroup::GetLinksRecursive(TqvLinksList& AList) const {
    GetLinks(AList);
    for (TqvDatasourceBase* item : fItems)
        if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item))
            group->GetLinksRecursive(AList);
}

void TqvDatasourceGroup::AddLinkInternal(TqvLink* ALink) {
    // A link is entered once. A second call must not reach the index by owner either, or the two
    // would disagree.
    if (fLinks.contains(ALink))
        return;
    fLinks.append(ALink);
    fLinksByOwner.Appended(ALink);
}

void TqvDatasourceGroup::ExtractLinkInternal(TqvLink* ALink) {
    if (!fLinks.contains(ALink))
        return;
    // The index is told before the link leaves fLinks, because whether the link is the last one
    // can be seen only while it is still listed.
    fLinksByOwner.Removed(ALink, fLinks.back() == ALink);
    fLinks.EraseOnceFromBack(ALink);
}

void TqvDatasourceGroup::LinkOwnerChangedInternal(TqvLink* ALink, const TqvDatasourceBase* AOld) {
    // A link this group does not list is ignored, as it has no entry here to move from its old
    // owner to the new one.
    if (fLinks.contains(ALink))
        fLinksByOwner.OwnerChanged(ALink, AOld, fLinks.back() == ALink);
}

TqvLink* TqvDatasourceGroup::NewLink(TqvDatasourceBase* AOwner,
                                     std::unique_ptr<TSQLExpressionItem> AExpression,
                                     TqvQueryBuilderLinkPlace APlace, bool ANewFlag) {
    // The guarding pointer holds the link while it is being bound and frees it if
    // SetLinkParamsInternal raises; release gives it up only after success.
    TqvModelPtr<TqvLink> link(new TqvLink(this, QueryBuilder()));
    link->SetLinkParamsInternal(AOwner, std::move(AExpression), APlace, ANewFlag);
    return link.release();
}

// ---- regrouping ----

void TqvDatasourceGroup::RequestReorder() {
    // A group being destroyed is losing its items and links, so there is nothing left to arrange.
    if (IsDestroying())
        return;
    // The scope is on the FROM clause, and the enclosing groups are flagged by the recursive call
    // while it is still open. The regrouping thus waits until every level up to the FROM clause
    // carries its flag.
    TqvModelUpdateScope update(fFromClause, QStringLiteral("RequestReorder"));
    fReorderNeeded = true;
    NotifySQLUpdated();
    if (Group())
        Group()->RequestReorder();
}

void TqvDatasourceGroup::DoSQLUpdated() {
    if (fReorderNeeded) {
        // The flag is cleared before the regrouping, so a request made during it sets the flag
        // again and is not lost. The base call comes last and sees the items in their new
        // arrangement.
        fReorderNeeded = false;
        RegroupDatasources();
    }
    TqvDatasourceBase::DoSQLUpdated();
}

// ---- loading ----

TqvDatasourceBase* TqvDatasourceGroup::NewItemFor(TSQLFromSource* ANode) {
    // Whatever the node kind, the FROM clause becomes the model owner and this group the update
    // parent. A node that matches none of the tests becomes a plain TqvDatasource.
    if (qvAstCast<TSQLFromGroup>(ANode))
        return new TqvDatasourceGroup(fFromClause, this, QueryBuilder());
    if (qvAstCast<TSQLFromObject>(ANode))
        return new TqvDataSourceObject(fFromClause, this, QueryBuilder());
    if (qvAstCast<TSQLFromQuery>(ANode))
        return new TqvDatasourceQuery(fFromClause, this, QueryBuilder());
    return new TqvDatasource(fFromClause, this, QueryBuilder());
}

bool TqvDatasourceGroup::LoadFromAST(std::unique_ptr<TSQLFromSource> fs) {
    QV_ASSERT(qvAstCast<TSQLFromGroup>(fs.get()) != nullptr);
    bool joined = TqvDatasourceBase::LoadFromAST(std::move(fs));
    auto* node = static_cast<TSQLFromGroup*>(FromSource());
    // The child nodes go to the items one by one, in FROM order.
    for (std::unique_ptr<TSQLFromSource>& child : qvTakeAllItems(node)) {
        TqvDatasourceBase* item = NewItemFor(child.get());
        // The node is tied to its item before it is moved into the item, as child is empty after
        // the move.
        child->SetData(static_cast<TqvObject*>(item));
        // The item's load stands on the left of the || so that it runs even when joined is already
        // true; the other way round, later items would stay unloaded.
        joined = item->LoadFromAST(std::move(child)) || joined;
        // Controls are made here only when the owner already has its own.
        if (item->Owner()->ControlsCreated() && item->IsOwnerControlsCreated())
            item->CreateControl();
    }
    return joined;
}

void TqvDatasourceGroup::LoadJoins() {
    TqvDatasourceBase::LoadJoins();
    // Walks a copy, because loading joins can create links and request a regrouping, which may
    // change fItems during the loop.
    const TqvDatasourceItemsList items = fItems;
    for (TqvDatasourceBase* item : items)
        item->LoadJoins();
}

// ---- finders ----

void TqvDatasourceGroup::GetDatasources(TqvDatasourcesList& AList) {
    for (TqvDatasourceBase* item : std::as_const(fItems))
        item->GetDatasources(AList);
}

void TqvDatasourceGroup::PrependFromSources(TqvFromSourcesList& AList) {
    // Goes from last to first because each item puts its sources in front of the list: for a, b, c
    // the list grows as c, then b, c, then a, b, c.
    for (qsizetype i = fItems.size() - 1; i >= 0; --i)
        fItems[i]->PrependFromSources(AList);
}

void TqvDatasourceGroup::GetDatasourceByClass(const TqvDatasourceClassTest& AIsOfClass,
                                              TqvDatasourceItemsList& AList) {
    TqvDatasourceBase::GetDatasourceByClass(AIsOfClass, AList);
    for (TqvDatasourceBase* item : std::as_const(fItems))
        item->GetDatasourceByClass(AIsOfClass, AList);
}

bool TqvDatasourceGroup::ContainsDatasource(const TqvDatasourceBase* ADatasource, bool ARecursive) {
    if (ADatasource == this || fItems.contains(const_cast<TqvDatasourceBase*>(ADatasource)))
        return true;
    if (ARecursive)
        for (TqvDatasourceBase* item : std::as_const(fItems))
            if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item))
                if (group->ContainsDatasource(ADatasource, true))
                    return true;
    return false;
}

TqvDatasourceBase* TqvDatasourceGroup::FindDatasourceByAST(const TSQLFromSource* ANode) {
    // A null ANode must match nothing. Without the test here and below, it would equal the
    // FromSource() of an item that has no node.
    if (ANode && ANode == FromSource())
        return this;
    for (TqvDatasourceBase* item : std::as_const(fItems)) {
        if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item)) {
            if (TqvDatasourceBase* found = group->FindDatasourceByAST(ANode))
                return found;
        } else if (ANode && item->FromSource() == ANode) {
            return item;
        }
    }
    return nullptr;
}

TqvDatasource*
TqvDatasourceGroup::FindDatasourceByMetadataObject(const TqvMetadataObject* AObject) {
    for (TqvDatasourceBase* item : std::as_const(fItems)) {
        if (auto* group = dynamic_cast<TqvDatasourceGroup*>(item)) {
            // A nested group without a match does not end the search; the loop goes on with the
            // next item, so the first match in depth-first order is answered.
            if (TqvDatasource* found = group->FindDatasourceByMetadataObject(AObject))
                return found;
        } else if (auto* datasource = dynamic_cast<TqvDatasource*>(item)) {
            if (datasource->MetadataObject() == AObject)
                return datasource;
        }
    }
    return nullptr;
}

TqvDatasourcesList
TqvDatasourceGroup::FindDatasourcesByMetadataObject(const TqvMetadataObject* AObject) {
    TqvDatasourcesList all;
    GetDatasources(all);
    TqvDatasourcesList found;
    for (TqvDatasource* datasource : std::as_const(all))
        if (datasource->MetadataObject() == AObject)
            found.append(datasource);
    return found;
}

void TqvDatasourceGroup::FindTablesByDBName(const TSQLQualifiedName* ATableName,
                                            QList<TqvDataSourceObject*>& AList) {
    TqvBaseSQLContext* context = SQLContext();
    TqvMetadataContainer* container = context->MetadataContainer();
    TqvMetadataObject* object = container ? container->FindObjectByFullName(ATableName) : nullptr;
    TqvDatasourceItemsList items;
    GetDatasourceByClass(
        [](const TqvDatasourceBase* AItem) {
            return dynamic_cast<const TqvDataSourceObject*>(AItem) != nullptr;
        },
        items);
    for (TqvDatasourceBase* item : std::as_const(items)) {
        auto* datasource = static_cast<TqvDataSourceObject*>(item);
        // Once the container knows the object, only the object counts: a datasource that writes
        // the name differently still matches, and one not bound to that object does not, whatever
        // its name.
        const bool matches =
            object ? datasource->MetadataObject() == object
                   : context->IsQualifiedNamesEqual(datasource->DatabaseObject(), ATableName);
        if (matches)
            AList.append(datasource);
    }
}

// ---- passed on to the items ----

void TqvDatasourceGroup::UpdateChecks() {
    // A copy again, so that an item may alter the list while it updates its checks.
    const TqvDatasourceItemsList items = fItems;
    for (TqvDatasourceBase* item : items)
        item->UpdateChecks();
}

void TqvDatasourceGroup::SaveLayoutXML(pugi::xml_document& ADocument, pugi::xml_node AParent,
                                       TSQLBuilder* ABuilder) {
    for (TqvDatasourceBase* item : std::as_const(fItems))
        item->SaveLayoutXML(ADocument, AParent, ABuilder);
}

void TqvDatasourceGroup::LoadLayoutXML(pugi::xml_node AParent, TSQLBuilder* ABuilder) {
    for (TqvDatasourceBase* item : std::as_const(fItems))
        item->LoadLayoutXML(AParent, ABuilder);
}

// ---- result syntax tree ----

std::unique_ptr<TastNode> TqvDatasourceGroup::BuildResultAST() {
    TqvBaseSQLContext* context = SQLContext();
    if (fItems.isEmpty()) {
        // An empty FROM clause is written only where the dialect needs one.
        const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
        if (fFromClause == this && provider && provider->IsFromClauseMandatory())
            return TSQLFromClause::Create(context);
        // An empty nested group has no result, so the loop of the enclosing group leaves it out
        // and no empty brackets are written.
        return nullptr;
    }
    std::unique_ptr<TSQLFromGroup> result =
        qvAstDowncast<TSQLFromGroup>(TqvDatasourceBase::BuildResultAST());
    if (!result)
        result =
            fFromClause == this ? TSQLFromClause::Create(context) : TSQLFromGroup::Create(context);
    // Items without a result of their own are passed over; the others are added in FROM order.
    for (TqvDatasourceBase* item : std::as_const(fItems))
        if (std::unique_ptr<TastNode> itemResult = item->ResultASTForParent())
            result->Add(qvAstDowncast<TSQLFromSource>(std::move(itemResult)));
    return result;
}
