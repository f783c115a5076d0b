/*
 * Keeps a FROM item in step with its on-screen box through loading, moving, captioning and
 * deletion. Loading takes the syntax node, sorts its fields, subscribes to their changes and then
 * settles the type that picks the icon. While a box exists, its bounds refresh the stored
 * geometry; without one the stored values answer alone. Destruction detaches the item from its
 * union part before it drops the subscription and the field lists. Visible datasources are
 * gathered outwards, from the neighbours through the enclosing groups to the outer sub-queries.
 */
#include "model/datasource.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/component_update_scope.h"
#include "model/control_interface_cast.h"
#include "model/datasource_group.h"
#include "model/first_error.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <optional>

// ---- life ----

TqvDatasource::TqvDatasource(TqvDatasourceGroup* AOwner, TqvDatasourceGroup* AUpdateParent,
                             IqvQueryBuilder* AQueryBuilder)
    : TqvDatasourceBase(AOwner, AUpdateParent, AQueryBuilder) {}

// The header only forward-declares TqvMetadataFieldsList, which fOldFieldsList owns, so the
// destructor is defined here, where the type is complete and can be deleted.
TqvDatasource::~TqvDatasource() = default;

bool TqvDatasource::DoBeforeDelete() {
    if (fOnBeforeDeleteCalled || !Owner() || Owner()->IsDestroying())
        return true;
    // A refusal is not remembered: the host is asked again at the next attempt.
    if (!QueryBuilder()->DoBeforeDeleteDatasource(ParentUnionSubQuery(), this))
        return false;
    fOnBeforeDeleteCalled = true;
    return true;
}

void TqvDatasource::Destroy() {
    // Each step runs through errors so that a failure in one does not keep the later ones from
    // running; Rethrow reports it at the end.
    TqvFirstError errors;
    errors.Run([this] {
        TqvUnionSubQuery* part = ParentUnionSubQuery();
        // When the whole part goes there is nothing to clean up in it, so leaving the group is
        // enough.
        if (!part || part->IsDestroying()) {
            SetGroup(nullptr);
            return;
        }
        TqvQuery* root = QueryBuilder()->Query();
        // The optional keeps the scope open to the end of the lambda yet lets it be skipped when
        // the main query is gone or going.
        std::optional<TqvComponentUpdateScope> componentUpdate;
        if (root && !root->IsDestroying())
            componentUpdate.emplace(QueryBuilder());
        TqvModelUpdateScope update(part, QStringLiteral("TqvDatasource.Destroy"));
        part->DatasourceDestroyed(this);
        if (Group() && !Group()->IsDestroying())
            Group()->RequestReorder();
        // Links and select items that use the datasource go with it.
        part->RemoveDatasourceRefsRecursive(this);
        // Comes last, because the reorder request above still needs the group.
        SetGroup(nullptr);
    });
    fCheckedFields.clear();
    errors.Run([this] { SubscribeToFields(false); });
    fOldFieldsList.reset();
    errors.Run([this] { TqvDatasourceBase::Destroy(); });
    errors.Rethrow();
}

// ---- loading ----

bool TqvDatasource::LoadFromAST(std::unique_ptr<TSQLFromSource> fs) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    // The field list of the node held so far goes with that node.
    SubscribeToFields(false);
    const bool joined = TqvDatasourceBase::LoadFromAST(std::move(fs));
    // Done while unsubscribed, so reordering the list does not call FieldsListUpdated.
    SortAndCustomizeFields();
    SubscribeToFields(true);
    LoadSubQueriesFromAST(FromSource());
    UpdateDatasourceType();
    return joined;
}

void TqvDatasource::SubscribeToFields(bool ASubscribe) {
    if (fSubscribedFields) {
        // The handler is taken off the remembered list, since Fields() may already answer another
        // node's list. As this happens on every call, subscribing twice still leaves one handler.
        fSubscribedFields->OnUpdateEvent().RemoveHandler(
            TNotifyEvent(this, &TqvDatasource::FieldsListUpdated));
        fSubscribedFields = nullptr;
    }
    if (ASubscribe && Fields()) {
        Fields()->OnUpdateEvent().AddHandler(TNotifyEvent(this, &TqvDatasource::FieldsListUpdated));
        fSubscribedFields = Fields();
    }
}

// ---- type and icon ----

TqvDatasourceType TqvDatasource::DatasourceTypeOfNode() {
    TSQLFromSource* node = FromSource();
    IqvQueryBuilder* component = QueryBuilder();
    if (auto* object = qvAstCast<TSQLFromObject>(node)) {
        if (component->IsNameOfTable(object->FromObj()))
            return dtTable;
        if (component->IsNameOfView(object->FromObj()))
            return dtView;
        if (component->IsNameOfProcedure(object->FromObj()))
            return dtStoredProc;
        return dtOther;
    }
    if (qvAstCast<TSQLFromQuery>(node))
        return dtSubQuery;
    // A known procedure called as a function is dtFunction, while the same name without a call is
    // dtStoredProc above.
    if (auto* function = qvAstCast<TSQLFromFunction>(node))
        return component->IsNameOfProcedure(function->Name()) ? dtFunction : dtOther;
    return dtOther;
}

void TqvDatasource::UpdateDatasourceType() {
    try {
        fDatasourceType = DatasourceTypeOfNode();
    } catch (...) {
        // The metadata could not answer: a table is the likeliest.
        fDatasourceType = dtTable;
    }
    if (DSControl())
        UpdateControlIcon();
}

int TqvDatasource::IconIndex() const {
    const TqvDatasourceImageIndexes indexes = QueryBuilder()->DatasourceImageIndexes();
    switch (fDatasourceType) {
    case dtView:
        return indexes.Views;
    case dtStoredProc:
        return indexes.Procs;
    case dtSubQuery:
        return indexes.Queries;
    default:
        return indexes.Tables;
    }
}

void TqvDatasource::UpdateControlIcon() {
    IqvDatasourceControl* box = IDSControl();
    QV_ASSERT(box != nullptr);
    // An index of -1 leaves the icon the box has.
    if (const int index = IconIndex(); index != -1)
        box->SetIconIndex(index);
}

// ---- the box ----

IqvDatasourceControl* TqvDatasource::IDSControl() const {
    return qvControlInterface<IqvDatasourceControl>(DSControl());
}

QObject* TqvDatasource::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckDatasourceBox});
}

QPoint TqvDatasource::ScrollPosition() const {
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    IqvUnionSubQueryControl* page = part ? part->IUnionPage() : nullptr;
    return page ? page->GetScrollPosition() : QPoint();
}

void TqvDatasource::StoreBounds(const QRect& ABounds) {
    const QPoint scroll = ScrollPosition();
    // Boxes report positions in the visible area, the stored ones are in content coordinates. A
    // box at 40 on a page scrolled by 100 is stored as 140, and SetLeft(140) subtracts the 100
    // again to put it at 40.
    fLeft = ABounds.left() + scroll.x();
    fTop = ABounds.top() + scroll.y();
    fWidth = ABounds.width();
    fHeight = ABounds.height();
}

// AStored refers to the member itself, so it shows what StoreBounds has just written; passed by
// value it would return the old number.
int TqvDatasource::StoredBound(const int& AStored) {
    if (IqvDatasourceControl* box = IDSControl())
        StoreBounds(box->GetBounds());
    return AStored;
}

void TqvDatasource::SetBound(int& AStored, int AValue, void (*AApply)(QRect&, int, QPoint)) {
    IqvDatasourceControl* box = IDSControl();
    if (!box) {
        AStored = AValue;
        return;
    }
    QRect bounds = box->GetBounds();
    AApply(bounds, AValue, ScrollPosition());
    box->SetBounds(bounds);
    // Read back from the box instead of storing what was asked for, as the control may settle on
    // other bounds.
    StoreBounds(box->GetBounds());
}

int TqvDatasource::Left() {
    return StoredBound(fLeft);
}

int TqvDatasource::Top() {
    return StoredBound(fTop);
}

int TqvDatasource::Width() {
    return StoredBound(fWidth);
}

int TqvDatasource::Height() {
    return StoredBound(fHeight);
}

void TqvDatasource::SetLeft(int AValue) {
    SetBound(fLeft, AValue, [](QRect& R, int V, QPoint S) { R.moveLeft(V - S.x()); });
}

void TqvDatasource::SetTop(int AValue) {
    SetBound(fTop, AValue, [](QRect& R, int V, QPoint S) { R.moveTop(V - S.y()); });
}

void TqvDatasource::SetWidth(int AValue) {
    SetBound(fWidth, AValue, [](QRect& R, int V, QPoint) { R.setWidth(V); });
}

void TqvDatasource::SetHeight(int AValue) {
    SetBound(fHeight, AValue, [](QRect& R, int V, QPoint) { R.setHeight(V); });
}

QRect TqvDatasource::CalcFieldRect(const TSQLQualifiedName* AField) {
    IqvDatasourceControl* box = IDSControl();
    TqvMetadataFieldsList* fields = Fields();
    if (!box || !fields || !AField)
        return QRect(0, 0, 0, 0);
    const int index = fields->FindFieldByName(AField);
    return index >= 0 ? box->GetFieldRect(fields->GetItems(index)) : QRect(0, 0, 0, 0);
}

// ---- caption ----

QString TqvDatasource::CheckCountPrefix() const {
    // A null entry stands for all columns and is shown as the star, not counted: three fields give
    // "(3)", the null entry alone "(*)", and the null entry with two fields "(*2)".
    const int checked = int(fCheckedFields.size());
    if (checked == 0)
        return QString();
    if (!fCheckedFields.contains(nullptr))
        return QStringLiteral("(%1)").arg(checked);
    if (checked == 1)
        return QStringLiteral("(*)");
    return QStringLiteral("(*%1)").arg(checked - 1);
}

void TqvDatasource::UpdateCaption() {
    QString caption = DataSourceName();
    if (QueryBuilder()->TableChecksCountInCaption())
        caption = CheckCountPrefix() + caption;
    QueryBuilder()->DoCustomizeDatasourceCaption(ParentUnionSubQuery(), this, caption);
    // The left-to-right mark keeps a right-to-left layout from turning the text round.
    caption += QChar(0x200E);
    fCaption = caption;
    if (IqvDatasourceControl* box = IDSControl())
        box->SetCaption(fCaption);
}

void TqvDatasource::DoAfterUpdated() {
    TqvDatasourceBase::DoAfterUpdated();
    if (!IsDestroying())
        UpdateCaption();
}

// ---- visible datasources ----

namespace {

// The datasources of an item, the last item first, nested groups depth first.
void AppendDatasourcesLastFirst(TqvDatasourceBase* AItem, TqvDatasourcesList& AList) {
    if (auto* group = dynamic_cast<TqvDatasourceGroup*>(AItem)) {
        for (int i = group->Count() - 1; i >= 0; --i)
            AppendDatasourcesLastFirst(group->GetItems(i), AList);
    } else if (auto* datasource = dynamic_cast<TqvDatasource*>(AItem)) {
        AList.append(datasource);
    }
}

} // namespace

void TqvDatasource::CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList) {
    CheckIsAlive();
    ADatasourcesList.append(this);
    // The items before this one, the nearest first, group by group up to the FROM clause.
    TqvDatasourceBase* current = this;
    // Climbs with current as the child just left, so only what stands before it in each group is
    // added. For D in [A, [B, C], D] the list becomes D, C, B, A; items after it are not visible
    // to it.
    for (TqvDatasourceGroup* group = Group(); group; current = group, group = group->Group())
        for (int i = group->IndexOf(current) - 1; i >= 0; --i)
            AppendDatasourcesLastFirst(group->GetItems(i), ADatasourcesList);
    // Then what the enclosing sub-query sees, without the derived table it stands for.
    TqvQueryBuilderControlOwner* subQuery = Owner();
    while (subQuery && !dynamic_cast<TqvSubQuery*>(subQuery))
        subQuery = subQuery->Owner();
    TqvQueryBuilderControlOwner* outer = subQuery ? subQuery->Owner() : nullptr;
    // Collecting from the derived table puts that table itself on the list first, and a query
    // cannot see the datasource it defines, so it is taken out again. What stands before it stays.
    if (auto* derivedTable = dynamic_cast<TqvDatasource*>(outer)) {
        derivedTable->CollectVisibleDatasources(ADatasourcesList);
        ADatasourcesList.removeAll(derivedTable);
    } else if (outer) {
        outer->CollectVisibleDatasources(ADatasourcesList);
    }
}

void TqvDatasource::GetDatasources(TqvDatasourcesList& AList) {
    AList.append(this);
}

void TqvDatasource::PrependFromSources(TqvFromSourcesList& AList) {
    // A datasource without a node adds nothing.
    if (TSQLFromSource* source = FromSource())
        AList.prepend(source);
}
