/*
 * Binds a join condition to the datasources it mentions and keeps that binding in step as
 * datasources are destroyed, replaced or moved to another group. SetLinkParamsInternal is the
 * central path: it stores the expression, lists the referenced datasources, reduces them to items
 * of the link's group, then settles on a simple pair of sides with one column each or leaves the
 * ends to ChooseLinkEnds. A changed condition, given as text or as a tree, goes through the same
 * path. The owner and both ends are raw pointers watched through destroy handlers, so they are
 * changed through their setters. The group has to be set before binding, because its FROM order
 * decides which side is left.
 */
#include "model/link.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interface_cast.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/first_error.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <optional>

namespace {

// The datasource a column is bound to, or null.
TqvDatasource* DatasourceOfColumn(const TSQLObjectColumn* AColumn) {
    return dynamic_cast<TqvDatasource*>(qvDatasourceOfSource(AColumn->Datasource()));
}

} // namespace

// ---- life ----

TqvLink::TqvLink(TqvDatasourceGroup* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(AOwner->FromClause(), AOwner, AQueryBuilder) {
    // Goes through the setter rather than a plain store, so that the group also receives the link
    // through AddLinkInternal.
    SetDatasourceGroup(AOwner);
}

TqvLink::~TqvLink() {
    // Reached without Free only when the constructor failed.
    if (fDatasourceGroup && !IsDestroying())
        fDatasourceGroup->ExtractLinkInternal(this);
}

void TqvLink::Destroy() {
    // Each step that may throw runs through errors, so the remaining references are still released
    // before the first failure is rethrown. The owner goes before the group because
    // SetDatasourceOwner reports the change only while fDatasourceGroup is set.
    TqvFirstError errors;
    errors.Run([this] { SetDatasourceOwner(nullptr); });
    errors.Run([this] { SetLeftDatasource(nullptr); });
    errors.Run([this] { SetRightDatasource(nullptr); });
    errors.Run([this] { SetDatasourceGroup(nullptr); });
    fReferencedDatasources.clear();
    fDatasources.clear();
    fLeftField.reset();
    fRightField.reset();
    astLinkExpression.reset();
    errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    errors.Rethrow();
}

void TqvLink::SetDatasourceGroup(TqvDatasourceGroup* AValue) {
    if (AValue == fDatasourceGroup)
        return;
    TqvDatasourceGroup* old = fDatasourceGroup;
    // Both scopes live until the method returns, so leaving one group and joining the other fall
    // inside an update of each. A group that is being destroyed gets neither a scope nor a reorder
    // request, but the link is still extracted from it.
    std::optional<TqvModelUpdateScope> oldUpdate;
    std::optional<TqvModelUpdateScope> newUpdate;
    if (old && !old->IsDestroying())
        oldUpdate.emplace(old, QStringLiteral("TqvLink.SetDatasourceGroup"));
    if (AValue && !AValue->IsDestroying())
        newUpdate.emplace(AValue, QStringLiteral("TqvLink.SetDatasourceGroup"));
    if (old)
        old->ExtractLinkInternal(this);
    fDatasourceGroup = AValue;
    if (AValue)
        AValue->AddLinkInternal(this);
    if (old && !old->IsDestroying())
        old->FromClause()->RequestReorder();
    if (AValue && !AValue->IsDestroying())
        AValue->FromClause()->RequestReorder();
    SetUpdateParent(AValue);
}

// ---- the ends ----

namespace {

// Moves a destroy handler from what AField held to AValue and stores AValue.
template <class T>
void Resubscribe(T*& AField, T* AValue, const TNotifyEvent& AHandler) {
    // Setting the same object again changes nothing, which keeps one subscription per field.
    if (AValue == AField)
        return;
    if (AField)
        AField->OnDestroyEvent().RemoveHandler(AHandler);
    AField = AValue;
    if (AValue)
        AValue->OnDestroyEvent().AddHandler(AHandler);
}

} // namespace

void TqvLink::SetDatasourceOwner(TqvDatasourceBase* AValue) {
    // Resubscribe overwrites the field, so the former owner is saved first. The group is told once
    // the field holds the new owner and gets the old one as an argument.
    TqvDatasourceBase* old = fDatasourceOwner;
    Resubscribe(fDatasourceOwner, AValue, TNotifyEvent(this, &TqvLink::OwnerDestroyed));
    if (old != AValue && fDatasourceGroup)
        fDatasourceGroup->LinkOwnerChangedInternal(this, old);
}

void TqvLink::OwnerDestroyed(TqvObject*) {
    // The setter, unlike clearing the field directly, also tells the group that the link has lost
    // its owner.
    SetDatasourceOwner(nullptr);
}

void TqvLink::SetLeftDatasource(TqvDatasource* AValue) {
    Resubscribe(fLeftDatasource, AValue, TNotifyEvent(this, &TqvLink::EndDestroyed));
}

void TqvLink::SetRightDatasource(TqvDatasource* AValue) {
    Resubscribe(fRightDatasource, AValue, TNotifyEvent(this, &TqvLink::EndDestroyed));
}

void TqvLink::EndDestroyed(TqvObject* Sender) {
    // Destroy releases the ends itself, so there is nothing to choose again here.
    if (IsDestroying())
        return;
    auto* gone = dynamic_cast<TqvDatasource*>(Sender);
    if (IqvLinkControl* line = ILinkControl())
        line->Invalidate();
    // No end and no list keeps the datasource that goes.
    fReferencedDatasources.removeAll(gone);
    fDatasources.removeAll(gone);
    // The lists are trimmed before the ends are chosen again. An end that still points to the
    // departing object afterwards is set to null below.
    ChooseLinkEnds();
    if (fLeftDatasource == gone)
        SetLeftDatasource(nullptr);
    if (fRightDatasource == gone)
        SetRightDatasource(nullptr);
    if (IqvLinkControl* line = ILinkControl())
        line->UpdateLinkGeometry();
}

void TqvLink::ClearSides() {
    // Touches only the simple pair: the owner and both datasource lists stay, so other ends can
    // still be chosen from them.
    fSimple = false;
    SetLeftDatasource(nullptr);
    SetRightDatasource(nullptr);
    fLeftField.reset();
    fRightField.reset();
}

// ---- binding ----

void TqvLink::SetLinkParamsInternal(TqvDatasourceBase* ADatasourceOwner,
                                    std::unique_ptr<TSQLExpressionItem> AExpression,
                                    TqvQueryBuilderLinkPlace APlace, bool ANewFlag) {
    QV_ASSERT_MSG(ADatasourceOwner != nullptr,
                  "TqvLink.SetLinkParamsInternal:bad param:ADatasourceOwner is nil");
    TqvModelUpdateScope update(this, QStringLiteral("SetLinkParamsInternal"));
    fNewFlag = ANewFlag;
    fPlace = APlace;
    astLinkExpression = std::move(AExpression);
    // Must be cleared before the lists are loaded: FillDatasources asserts that a simple link has
    // exactly two items, so a simple link given a condition over three items would fail there.
    fSimple = false;
    SetDatasourceOwner(ADatasourceOwner);
    LoadDatasourcesList(ADatasourceOwner);
    // The count is of items in the group, not of tables. With a beside a nested group of b and c,
    // a condition over all three tables can still give two items, and FindSimpleSides then rejects
    // it by its columns.
    if (fDatasources.size() == 1 || fDatasources.size() == 2)
        FindSimpleSides();
    else
        ClearSides();
    CalcLeftType();
    CalcRightType();
    LoadSubQueriesFromAST(astLinkExpression.get());
    if (fSimple) {
        CalcCardinality();
    } else {
        // Every path that leaves fSimple false has gone through ClearSides, so both ends are null
        // here until ChooseLinkEnds picks them.
        fLeftCardinality = qblcUnknown;
        fRightCardinality = qblcUnknown;
        ChooseLinkEnds();
    }
    NotifySQLUpdated();
}

void TqvLink::FindSimpleSides() {
    TqvColumnsList columns;
    GetDistinctColumns(astLinkExpression.get(), columns);
    // Repeated columns count once. "a.id = b.id" gives two and may be simple; "a.id = b.id AND a.x
    // = b.x" gives four and is not.
    if (columns.size() != 2) {
        ClearSides();
        return;
    }
    TSQLObjectColumn* leftColumn = columns[0];
    TSQLObjectColumn* rightColumn = columns[1];
    TqvDatasource* left = DatasourceOfColumn(leftColumn);
    TqvDatasource* right = DatasourceOfColumn(rightColumn);
    if (!left || !right || left == right) {
        ClearSides();
        return;
    }
    // The sides follow the FROM order, not the order of the operands.
    TqvDatasourceGroup* group = fDatasourceGroup;
    // For FROM a JOIN b with columns found as b.id, a.id, left starts as b and right as a. Since a
    // precedes the owner b and the owner holds b, both pairs are swapped and a becomes the left
    // side. If neither order fits, the link is not simple.
    if (group->IsInPrecedingItem(right, fDatasourceOwner) &&
        fDatasourceOwner->ContainsDatasource(left, true)) {
        std::swap(left, right);
        std::swap(leftColumn, rightColumn);
    } else if (!group->IsInPrecedingItem(left, fDatasourceOwner) ||
               !fDatasourceOwner->ContainsDatasource(right, true)) {
        ClearSides();
        return;
    }
    fSimple = true;
    SetLeftDatasource(left);
    // The fields are clones, so they do not depend on the expression tree, which a later binding
    // replaces.
    fLeftField = qvAstDowncast<TSQLQualifiedName>(leftColumn->Clone(SQLContext()));
    SetRightDatasource(right);
    fRightField = qvAstDowncast<TSQLQualifiedName>(rightColumn->Clone(SQLContext()));
    if (fPlace == lpFrom) {
        // An ON condition says the outer sides through the join kind alone.
        SetOuterJoinMarks(left, false);
        SetOuterJoinMarks(right, false);
        SetTransactSQLOuterMark(false, left);
        SetTransactSQLOuterMark(false, right);
    }
}

void TqvLink::LoadDatasourcesList(TqvDatasourceBase* AOwner) {
    QV_ASSERT(astLinkExpression != nullptr && astLinkExpression->IsAlive());
    TqvFromSourcesList sources;
    qvGetReferencedDatasourcesRecursive(astLinkExpression.get(), sources);
    fReferencedDatasources.clear();
    for (TSQLFromSource* source : std::as_const(sources)) {
        QV_ASSERT_MSG(source->IsAlive(),
                      "GetReferencedDatasourcesRecursive return not a TSQLFromSource object");
        // A source with no model object attached is skipped, while one whose object does not lead
        // to a TqvDatasource is an error.
        if (!source->Data())
            continue;
        auto* datasource = dynamic_cast<TqvDatasource*>(qvDatasourceOfSource(source));
        if (!datasource)
            throw EqvException(
                QStringLiteral(
                    "TqvLink.LoadDatasourcesList exception EqvConvertError: cannot cast "
                    "TSQLFromSource.Data to TqvDatasource, TSQLFromSource.Data.ClassName: ") +
                static_cast<TqvObject*>(source->Data())->ClassName());
        fReferencedDatasources.append(datasource);
    }
    FillDatasources(AOwner);
}

void TqvLink::FillDatasources(TqvDatasourceBase* AOwner) {
    if (!astLinkExpression || !fDatasourceGroup)
        return;
    // Reduces tables to items of this group. With items a and nested group G holding b and c,
    // owner G and condition a.x = c.x: the list starts as G, a is added as a direct item, and c is
    // found inside G, which is already listed. The result is two items.
    TqvDatasourcesList rest = fReferencedDatasources;
    fDatasources.clear();
    if (AOwner) {
        fDatasources.append(AOwner);
        // When the owner is a group the cast gives null and nothing is removed; its tables are
        // matched by the loop over nested groups.
        rest.removeAll(dynamic_cast<TqvDatasource*>(AOwner));
    }
    auto addOnce = [this](TqvDatasourceBase* AItem) {
        if (!fDatasources.contains(AItem))
            fDatasources.append(AItem);
    };
    // Walks backwards so that removeAt does not shift the entries still to be visited.
    for (int i = int(rest.size()) - 1; i >= 0; --i)
        if (fDatasourceGroup->IndexOf(rest[i]) >= 0) {
            addOnce(rest[i]);
            rest.removeAt(i);
        }
    for (int item = 0; item < fDatasourceGroup->Count() && !rest.isEmpty(); ++item) {
        auto* group = dynamic_cast<TqvDatasourceGroup*>(fDatasourceGroup->GetItems(item));
        if (!group)
            continue;
        for (int i = int(rest.size()) - 1; i >= 0; --i)
            if (group->ContainsDatasource(rest[i], true)) {
                addOnce(group);
                rest.removeAt(i);
                // One match is enough, because a group is listed once however many of its tables
                // the condition uses.
                break;
            }
    }
    QV_ASSERT_MSG(!fSimple || fDatasources.size() == 2, "A simple link connects two items");
}

// ---- conditions the groups offer ----

void TqvLink::GetDistinctColumns(const TSQLExpressionItem* AExpression, TqvColumnsList& AList) {
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(const_cast<TSQLExpressionItem*>(AExpression), columns);
    if (columns.size() <= 1) {
        AList.append(columns);
        return;
    }
    // Columns are compared by their text from this builder, not by node. The first node of each
    // text is kept, in order of appearance, and AList is appended to without being cleared.
    TSQLBuilderFast* builder = AExpression->SQLContext()->SQLBuilderExpressionQuoted();
    QStringList texts;
    for (TSQLObjectColumn* column : std::as_const(columns)) {
        const QString text = qvNodeSQL(column, builder);
        if (texts.contains(text))
            continue;
        texts.append(text);
        AList.append(column);
    }
}

bool TqvLink::IsSimpleLinkExpression(const TqvDatasourceBase* AOwner,
                                     const TSQLExpressionItem* AExpression) {
    // Applies the same test as FindSimpleSides without binding anything: two distinct columns, one
    // from an item before the owner and one inside it, in either order. The operator is not looked
    // at, so "a.x > b.y" can pass.
    if (!AExpression || !AOwner || !AOwner->Group())
        return false;
    TqvColumnsList columns;
    GetDistinctColumns(AExpression, columns);
    if (columns.size() != 2)
        return false;
    TqvDatasource* a = DatasourceOfColumn(columns[0]);
    TqvDatasource* b = DatasourceOfColumn(columns[1]);
    if (!a || !b || a == b)
        return false;
    auto* owner = const_cast<TqvDatasourceBase*>(AOwner);
    const TqvDatasourceGroup* group = AOwner->Group();
    if (group->IsInPrecedingItem(a, owner) && owner->ContainsDatasource(b, true))
        return true;
    return group->IsInPrecedingItem(b, owner) && owner->ContainsDatasource(a, true);
}

bool TqvLink::IsWhereJoinCondition(const TqvDatasourceGroup* AGroup,
                                   const TSQLExpressionItem* AExpression) {
    // Stricter than IsSimpleLinkExpression: the outermost operator must be an equality between two
    // bare columns. "(a.id) = (b.id)" can pass, "a.id = b.id + 1" cannot, and "a.id = a.parent"
    // fails because both columns share a source.
    auto* comparison = BinaryOperatorWithinBrackets(const_cast<TSQLExpressionItem*>(AExpression));
    if (!AGroup || !comparison)
        return false;
    const QString name = comparison->OperatorName();
    if (name != QStringLiteral("=") && name != QStringLiteral("=="))
        return false;
    if (!qvAstCast<TSQLExpressionColumn>(StripBrackets(comparison->LExpression())) ||
        !qvAstCast<TSQLExpressionColumn>(StripBrackets(comparison->RExpression())))
        return false;
    TqvColumnsList columns;
    GetDistinctColumns(comparison, columns);
    if (columns.size() != 2 || columns[0]->Datasource() == columns[1]->Datasource())
        return false;
    TqvDatasource* a = DatasourceOfColumn(columns[0]);
    TqvDatasource* b = DatasourceOfColumn(columns[1]);
    // Both tables must belong to the same sub-query as the group, so a comparison with a column of
    // an enclosing query is not taken as a join.
    return a && b && a->ParentUnionSubQuery() == AGroup->ParentUnionSubQuery() &&
           b->ParentUnionSubQuery() == AGroup->ParentUnionSubQuery();
}

// ---- the condition ----

void TqvLink::SetLinkExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
    // A null expression, or one with the same SQL as the current one, is dropped without
    // rebinding. Otherwise the owner and place are kept and the new flag is cleared.
    if (!AValue || AValue.get() == astLinkExpression.get() ||
        ExpressionsEqualBySQL(AValue.get(), astLinkExpression.get()))
        return;
    SetLinkParamsInternal(fDatasourceOwner, std::move(AValue), fPlace, false);
    RefreshLine();
}

QString TqvLink::LinkExpressionString() const {
    return astLinkExpression
               ? qvNodeSQL(astLinkExpression.get(), SQLContext()->SQLBuilderExpression())
               : QString();
}

void TqvLink::SetLinkExpressionString(const QString& AValue) {
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> expression =
        SQLContext()->ParseLogicalExpression(AValue, true, false, &errors);
    if (!expression)
        throw EqvException(errors.isEmpty() ? QStringLiteral("Invalid link expression: ") + AValue
                                            : errors.first());
    // Has to come before SetLinkExpression, since the binding reads the datasources from the
    // columns of this tree.
    qvPrepareAndFixupAt(this, expression.get(), true);
    SetLinkExpression(std::move(expression));
}

// ---- references to datasources ----

bool TqvLink::RemoveDatasourceRefs(TqvDatasource* ADatasource) {
    // Changes nothing in the link; it only answers whether the link depends on ADatasource, either
    // through its condition or through its place in FROM.
    if (fReferencedDatasources.contains(ADatasource))
        return true;
    if (!fSimple && fDatasourceOwner == ADatasource)
        return true;
    const TqvDatasourceGroup* group = fDatasourceGroup;
    if (!group)
        return false;
    if (group->Count() == 2 && group->IndexOf(ADatasource) >= 0)
        return true;
    // In FROM a JOIN b JOIN c, taking out a leaves b first with nothing before it to join, so the
    // link owned by b counts as dependent even if its condition never mentions a.
    return group->Count() >= 2 && group->GetItems(0) == ADatasource &&
           fDatasourceOwner == group->GetItems(1);
}

void TqvLink::ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept,
                                    TqvDatasource* ADatasource, TqvFieldRenames* AFieldRenames) {
    // AExcept is the datasource that goes, ADatasource the one that takes its place.
    auto* old = dynamic_cast<TqvDatasource*>(AExcept);
    if (!old || !ADatasource || old == ADatasource)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("ReplaceDatasourceRefs"));
    // The loops take entries by reference, so the pointers are replaced in place and the order of
    // both lists is kept.
    for (TqvDatasource*& datasource : fReferencedDatasources)
        if (datasource == old)
            datasource = ADatasource;
    for (TqvDatasourceBase*& item : fDatasources)
        if (item == old)
            item = ADatasource;
    if (astLinkExpression)
        qvReplaceReferencesToDatasourceRecursive(astLinkExpression.get(), old->FromSource(),
                                                 ADatasource->FromSource(), AFieldRenames);
    if (fLeftDatasource == old)
        SetLeftDatasource(ADatasource);
    if (fRightDatasource == old)
        SetRightDatasource(ADatasource);
    if (fDatasourceOwner == old)
        SetDatasourceOwner(ADatasource);
    // A link from the old datasource's group follows the replacement into its group and reloads
    // its lists there. The reload reads sources from the expression, so the references in it have
    // to be replaced first. A link of another group keeps the lists patched above.
    if (fDatasourceGroup == old->Group()) {
        SetDatasourceGroup(ADatasource->Group());
        LoadDatasourcesList(ADatasource);
    }
    NotifySQLUpdated();
}

// ---- model object ----

void TqvLink::GetASTChildren(TastNodeBaseList& AList) const {
    TqvQueryBuilderControlOwner::GetASTChildren(AList);
    if (astLinkExpression)
        AList.push_back(astLinkExpression.get());
}

void TqvLink::DoSQLUpdated() {
    TqvQueryBuilderControlOwner::DoSQLUpdated();
    // The owner writes the ON clause from its links.
    if (fDatasourceOwner && !fDatasourceOwner->IsDestroying())
        fDatasourceOwner->NotifySQLUpdated();
}

QObject* TqvLink::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckLinkLine});
}

void TqvLink::CreateControlWhenShown(const TqvQueryBuilderControlOwner* AShownBy) {
    // Needs the controls of both AShownBy and the link's owner; a call made before both exist does
    // nothing.
    if (AShownBy->ControlsCreated() && IsOwnerControlsCreated())
        CreateControl();
}

IqvLinkControl* TqvLink::ILinkControl() const {
    return qvControlInterface<IqvLinkControl>(LinkControl());
}

void TqvLink::RefreshLine() {
    if (IqvLinkControl* line = ILinkControl()) {
        // The geometry is brought up to date first, so the repaint uses the new position. Without
        // a line control there is nothing to do.
        line->UpdateLinkGeometry();
        line->Invalidate();
    }
}
