/*
 * Keeps an operand of a set-operation chain consistent in three places: its group's item list, its
 * syntax node and its operator control. SetParentQuery relinks the part first and only then
 * notifies the groups and the root query; drops on the union bar go through it and then reorder
 * the list. The operator setters write to the node inside an update scope and refresh the control
 * once that scope has closed. The operator methods need a loaded node and assert it.
 */
#include "model/query_base.h"
#include "model/control_interface_cast.h"

#include "core/foundation/helpers.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/first_error.h"
#include "model/sub_query.h"
#include "platform/runtime/exceptions.h"

// The root is inherited from an owner that is itself a query part; with another kind of owner it
// stays null, so later uses test it.
TqvQueryBase::TqvQueryBase(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(AOwner, AOwner, AQueryBuilder) {
    // A sub-query is its own root; it says so in its constructor.
    if (auto* ownerPart = dynamic_cast<TqvQueryBase*>(AOwner))
        fRootQuery = ownerPart->RootQuery();
}

TqvQueryBase::~TqvQueryBase() = default;

// An error in one step does not keep the next from running; it is raised again at the end. The
// part leaves its group while its node still exists.
void TqvQueryBase::Destroy() {
    TqvFirstError errors;
    errors.Run([this] { SetParentQuery(nullptr); });
    astQueryBase.reset();
    errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    errors.Rethrow();
}

void TqvQueryBase::FreeQueryBaseAST() {
    astQueryBase.reset();
}

void TqvQueryBase::GetASTChildren(TastNodeBaseList& AList) const {
    if (astQueryBase)
        AList.push_back(astQueryBase.get());
}

void TqvQueryBase::LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) {
    // With the same pointer on both sides, the move below would delete the node it had just
    // stored. Two nulls end here as well.
    if (astQuery.get() == astQueryBase.get()) {
        // Already held: keep the one ownership there is.
        (void)astQuery.release();
        return;
    }
    astQueryBase = std::move(astQuery);
    if (ControlsCreated())
        UpdateUnionOperatorControl();
}

// ---- placing the part ----

void TqvQueryBase::SetParentQuery(TqvUnionGroup* AValue) {
    // Setting the current group again changes nothing, so it does not move the part to the end;
    // MoveWithinParent relies on this.
    if (AValue == fParentQuery)
        return;
    // A group cannot stand inside itself.
    for (const TqvQueryBase* group = AValue; group; group = group->ParentQuery())
        QV_ASSERT_MSG(group != this, "A union group cannot become a part of itself");
    // List, parent and update parent are all switched before anyone is notified, so listeners find
    // the part in its new place.
    TqvUnionGroup* old = fParentQuery;
    if (old)
        old->Unlist(this);
    fParentQuery = AValue;
    SetUpdateParent(AValue);
    if (AValue)
        AValue->List(this);

    // The links are final from here on. A listener that throws does not keep the remaining ones
    // from being told.
    TqvFirstError errors;
    if (old && !old->IsDestroying())
        errors.Run([old] { old->NotifySQLUpdated(); });
    if (AValue) {
        errors.Run([AValue] { AValue->NotifySQLUpdated(); });
        errors.Run([this] {
            if (fRootQuery && fRootQuery->QueryPage())
                fRootQuery->RealignQueryPage();
        });
    }
    // A part that goes leaves the others in their order: no sort, which made freeing a
    // long UNION chain cost the square of its length.
    errors.Run([this, AValue] {
        if (fRootQuery && !fRootQuery->IsDestroying() && (AValue || !IsDestroying()))
            fRootQuery->SortPlainUnionSubQueries();
    });
    errors.Rethrow();
}

// A part that is being destroyed too just drops its links, with no notifications. A surviving part
// moves up into the root query instead of keeping a pointer to a freed group.
void TqvQueryBase::ParentQueryDestroyed(TqvUnionGroup* AGroup) {
    if (fParentQuery != AGroup)
        return;
    if (IsDestroying()) {
        AGroup->Unlist(this);
        fParentQuery = nullptr;
        SetUpdateParent(nullptr);
        return;
    }
    SetParentQuery(RootQuery());
}

// ---- set operator ----

QString TqvQueryBase::UnionOperator() const {
    QV_ASSERT(astQueryBase != nullptr);
    return astQueryBase->UnionOperator;
}

bool TqvQueryBase::UnionAllFlag() const {
    QV_ASSERT(astQueryBase != nullptr);
    return astQueryBase->All;
}

QString TqvQueryBase::UnionOperatorFull() {
    QV_ASSERT(astQueryBase != nullptr);
    return astQueryBase->GetSimpleUnionOperator(SQLContext()->SQLBuilderExpression());
}

void TqvQueryBase::SetUnionOperator(const QString& AValue) {
    // Compared with the stored word, which has no ALL: "UNION ALL" over a stored UNION passes this
    // test, is stripped to "UNION" and leaves the ALL flag as it was.
    if (AValue.compare(UnionOperator(), Qt::CaseInsensitive) == 0)
        return;
    const QString text =
        ReplaceWideText(AValue, QStringLiteral(" ALL"), QString(), rfReplaceAll | rfIgnoreCase);
    {
        TqvModelUpdateScope update(this, QStringLiteral("SetUnionOperator"));
        astQueryBase->UnionOperator = text;
        NotifySQLUpdated();
    }
    if (ControlsCreated())
        if (IqvUnionOperatorControl* control = IUnionOperatorControl()) {
            // Read back from the node, so the control shows the stripped word and not the caller's
            // text.
            control->SetUnionOperator(astQueryBase->UnionOperator);
            control->SetUnionAll(astQueryBase->All);
        }
}

// Unlike SetUnionOperator it does not test for an equal value, so each call notifies.
void TqvQueryBase::SetUnionAllFlag(bool AValue) {
    QV_ASSERT(astQueryBase != nullptr);
    {
        TqvModelUpdateScope update(this, QStringLiteral("SetUnionAllFlag"));
        astQueryBase->All = AValue;
        NotifySQLUpdated();
    }
    if (ControlsCreated())
        if (IqvUnionOperatorControl* control = IUnionOperatorControl())
            control->SetUnionAll(AValue);
}

void TqvQueryBase::SetUnionOperatorFull(const QString& AValue) {
    if (AValue.compare(UnionOperatorFull(), Qt::CaseInsensitive) == 0)
        return;
    // Must look at AValue itself, as the text below has lost the word: "Union All" gives true and
    // "Union", while "Except" gives false and "Except".
    const bool all = AValue.toUpper().contains(QStringLiteral(" ALL"));
    const QString text =
        ReplaceWideText(AValue, QStringLiteral(" ALL"), QString(), rfReplaceAll | rfIgnoreCase);
    // Spans both setters, whose own scopes open and close inside it.
    TqvModelUpdateScope update(this, QStringLiteral("SetUnionOperatorFull"));
    SetUnionOperator(text);
    SetUnionAllFlag(all);
}

IqvUnionOperatorControl* TqvQueryBase::IUnionOperatorControl() const {
    return qvControlInterface<IqvUnionOperatorControl>(UnionOperatorControl());
}

void TqvQueryBase::UpdateUnionOperatorControl() {
    QObject* control = UnionOperatorControl();
    if (!control)
        return;
    const bool visible = astQueryBase && fParentQuery && fParentQuery->IndexOf(this) != 0;
    QueryBuilder()->SetControlVisible(control, visible);
    // A hidden control keeps its old texts; it gets the node's values on the call that shows it.
    if (!visible)
        return;
    if (IqvUnionOperatorControl* operatorControl = IUnionOperatorControl()) {
        operatorControl->SetUnionOperator(astQueryBase->UnionOperator);
        operatorControl->SetUnionAll(astQueryBase->All);
    }
}

void TqvQueryBase::UnionOperatorMenuClick(IqvMenuItem* Sender) {
    if (Sender)
        SetUnionOperatorFull(Sender->Caption());
}

// ---- reordering on the union bar ----

int TqvQueryBase::InsertQueryBefore(TqvQueryBase* AQuery) {
    return MoveWithinParent(AQuery, false);
}

int TqvQueryBase::InsertQueryAfter(TqvQueryBase* AQuery) {
    return MoveWithinParent(AQuery, true);
}

// A part from another group is first appended, then moved. Dropping X on B in A, B, C gives A, B,
// C, X; before B the target is 1 and the result A, X, B, C, after B it is 2 and A, B, X, C. A drop
// onto itself just answers the present index.
int TqvQueryBase::MoveWithinParent(TqvQueryBase* AQuery, bool AAfter) {
    QV_ASSERT(AQuery != nullptr);
    QV_ASSERT_MSG(fParentQuery != nullptr, "A part without a group takes no drops");
    TqvUnionGroup* group = fParentQuery;
    if (AQuery == this)
        return group->IndexOf(this);
    const bool sameGroup = AQuery->ParentQuery() == group;
    AQuery->SetParentQuery(group);
    const int target = group->IndexOf(this) + (AAfter && !sameGroup ? 1 : 0);
    group->fItems.move(group->IndexOf(AQuery), target);
    // SetParentQuery notified before the part reached its final index, or not at all within the
    // same group, so the new order is announced here.
    NotifySQLUpdated();
    if (fRootQuery) {
        if (fRootQuery->QueryPage())
            fRootQuery->RealignQueryPage();
        fRootQuery->SortPlainUnionSubQueries();
    }
    return target;
}
