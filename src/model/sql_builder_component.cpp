/*
 * Turns the query held by a bound query builder into formatted SQL text, and passes new text back
 * to it. The component subscribes to the query builder's events and to its own lazily made text
 * builder, and both lead to one notification that is held back while the component is being read.
 * When the text is asked for, the target part selects a syntax tree; an empty tree gives an empty
 * string, and any other is written through the text builder with the main query format. Emptiness
 * is judged by comparing written text, so clauses unknown here still count. The formatting options
 * are not stored here but forwarded to the text builder.
 */
#include "model/sql_builder_component.h"

#include "core/foundation/events.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/query_builder_intf.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

// The SQL write of a union part arrives with the FROM side of the model.
void SetUnionSubQuerySQL(TqvUnionSubQuery*, const QString&) {
    throw EqvException(QStringLiteral("The SQL of a union part cannot be set yet"));
}

} // namespace

// ---- empty queries ----

namespace {

// The builder comes from the node's own context, not from the component. Both sides of an empty
// test are written this way, so the component's formatting options cannot make two equal blocks
// look different.
QString TextOf(TastNode* ANode) {
    return ANode->SimpleSQL(ANode->SQLContext()->SQLBuilderExpression());
}

// A new node of ANode's class, as a parser creates it before filling it.
template <class T>
std::unique_ptr<T> NewOfSameClass(const T* ANode) {
    // NewInstance goes through the run-time class, so a block of a derived class yields another of
    // that class, even though T names only the base. Comparing against a plain base block could
    // show differences that come from the class and not from the clauses.
    return qvAstDowncast<T>(ANode->ClassInfo()->NewInstance(ANode->SQLContext()));
}

// Selects nothing or only "*", from no source.
bool SelectsAllOfNothing(const TSQLSubQuerySelectExpression* AExpression) {
    // A missing list and an empty list are different cases: null gives false here, while a list
    // with a count of 0 goes on to the FROM test.
    const TSQLSelectItems* items = AExpression->SelectItems();
    if (!items)
        return false;
    // A lone "*" counts as no columns, but "*, a" has a count of 2 and fails. A single item of
    // another class fails too, because the cast then gives null.
    const bool noColumns =
        items->Count() == 0 ||
        (items->Count() == 1 && qvAstCast<TSQLSelectItemAllColumns>(items->GetItems(0)));
    return noColumns && (!AExpression->From() || AExpression->From()->Count() == 0);
}

// The block with an empty select list and no FROM clause; anything else it holds (a
// condition, a sorting, a row limit, a dialect's clause) stays and is written.
std::unique_ptr<TSQLSubQuerySelectExpression>
WithoutListAndFrom(const TSQLSubQuerySelectExpression* AExpression) {
    TqvBaseSQLContext* context = AExpression->SQLContext();
    // Works on a clone, so the caller's tree keeps its select list and FROM clause.
    std::unique_ptr<TSQLSubQuerySelectExpression> rest = AExpression->Clone(context);
    // The list is replaced by an empty one and not by null, to match what NewBareBlock sets; the
    // later text comparison needs both sides to have the same kind of list.
    rest->SetSelectItems(TSQLSelectItems::Create(context));
    rest->SetFrom(nullptr);
    return rest;
}

// A new block of the same class with an empty select list: what a block with nothing
// besides its select list and FROM clause writes once those are taken away.
std::unique_ptr<TSQLSubQuerySelectExpression>
NewBareBlock(const TSQLSubQuerySelectExpression* AExpression) {
    std::unique_ptr<TSQLSubQuerySelectExpression> bare = NewOfSameClass(AExpression);
    bare->SetSelectItems(TSQLSelectItems::Create(AExpression->SQLContext()));
    return bare;
}

} // namespace

// Runs in two steps: a cheap structural test of the list and FROM clause, then a text comparison
// for whatever else the block holds. For "SELECT * WHERE a = 1" the first step passes, but the
// stripped block still writes its condition while the bare one does not, so the result is false.
bool IsEmptySelectExpression(const TSQLSubQuerySelectExpression* AExpression) {
    if (!AExpression)
        return true;
    if (!SelectsAllOfNothing(AExpression))
        return false;
    return TextOf(WithoutListAndFrom(AExpression).get()) == TextOf(NewBareBlock(AExpression).get());
}

bool IsEmptySelectStatement(const TSQLSubSelectStatement* AStatement) {
    if (!AStatement)
        return true;
    // A union of two blocks has a count of 2 and is not empty, even if both blocks are. A
    // statement with no part at all also gives false; only a null statement or a single part can
    // be empty.
    if (AStatement->Count() != 1)
        return false;
    // The single part may be of another class than a SELECT block; the cast then gives null and
    // the statement counts as not empty.
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(AStatement->GetItems(0));
    if (!select || !SelectsAllOfNothing(select))
        return false;
    // The statement's own clauses (WITH, a sorting or row limit of the whole statement)
    // count as the block's do.
    TqvBaseSQLContext* context = AStatement->SQLContext();
    // The clone keeps the statement's own clauses, and only its parts are swapped for the stripped
    // block. The bare statement gets the same single-block shape, so a difference in the two texts
    // can come only from clauses of the statement or of the block.
    std::unique_ptr<TSQLSubSelectStatement> rest = AStatement->Clone(context);
    rest->Clear();
    rest->Add(WithoutListAndFrom(select));
    std::unique_ptr<TSQLSubSelectStatement> bare = NewOfSameClass(AStatement);
    bare->Add(NewBareBlock(select));
    return TextOf(rest.get()) == TextOf(bare.get());
}

// ---- life ----

TqvBaseSQLBuilder::TqvBaseSQLBuilder(QObject* AOwner)
    : QObject(AOwner) {}

TqvBaseSQLBuilder::~TqvBaseSQLBuilder() {
    try {
        // Removes this object's handlers from the query builder, which would otherwise keep
        // calling a destroyed component. The call is qualified because a descendant's override is
        // already out of reach in this destructor. When nothing is bound it returns at once.
        TqvBaseSQLBuilder::SetQueryBuilder(nullptr);
    } catch (...) {
        // A destructor cannot report; the handlers are gone with the query builder then.
    }
}

// Const because the option getters use it, so even reading an option can create the text builder.
// Later calls return the same object, which this component owns.
TSQLBuilder* TqvBaseSQLBuilder::SQLBuilder() const {
    if (!fBuilder) {
        // The new builder stays in a local until its handlers are set. If CreateSQLBuilder or a
        // registration throws, fBuilder remains null and the next call starts again.
        std::unique_ptr<TSQLBuilder> builder = CreateSQLBuilder();
        auto* self = const_cast<TqvBaseSQLBuilder*>(this);
        // Every option change, also one inside a format object, reaches the host.
        builder->OnUpdated().AddHandler(TNotifyEvent(self, &TqvBaseSQLBuilder::BuilderUpdated));
        // These two are single slots for the text builder's node events; the handlers forward them
        // to the component's own events with the component as sender.
        builder->SetOnBeginBuildSQLForNode(
            TqvOnBeginBuildSQLForNode(self, &TqvBaseSQLBuilder::BeginBuildSQLForNode));
        builder->SetOnEndBuildSQLForNode(
            TqvOnEndBuildSQLForNode(self, &TqvBaseSQLBuilder::EndBuildSQLForNode));
        fBuilder = std::move(builder);
    }
    return fBuilder.get();
}

// Copies neither the bound query builder nor the event handlers, so the target keeps following its
// own query. A null source also fails the cast and goes to the base class.
void TqvBaseSQLBuilder::Assign(const TqvPersistent* ASource) {
    auto* source = dynamic_cast<const TqvBaseSQLBuilder*>(ASource);
    if (!source) {
        TqvPersistent::Assign(ASource);
        return;
    }
    // Notifies by itself if the part differs, before the options are copied, so a listener may
    // read the text once with the new part and the old options.
    SetTargetQueryPart(source->TargetQueryPart());
    SQLBuilder()->Assign(source->SQLBuilder());
}

void TqvBaseSQLBuilder::Loaded() {
    // Must be cleared before the call below, since NotifySQLUpdated returns without firing while
    // the flag is set.
    fLoading = false;
    NotifySQLUpdated();
}

// The common end of the notification paths: changed options, a changed target part, a new binding,
// and changes in the query builder. Notices that arrive during loading are dropped, not counted;
// Loaded makes up for them with a single one.
void TqvBaseSQLBuilder::NotifySQLUpdated() {
    if (fLoading)
        return;
    if (fOnSqlUpdated)
        fOnSqlUpdated(this);
}

// Setting the same part again is silent. A real change fires OnSQLUpdated but not
// OnQueryPartChanged, which is reserved for a change of the active part inside the query builder.
void TqvBaseSQLBuilder::SetTargetQueryPart(TqvQueryPart AValue) {
    if (fTargetQueryPart == AValue)
        return;
    fTargetQueryPart = AValue;
    NotifySQLUpdated();
}

// ---- binding ----

void TqvBaseSQLBuilder::Subscribe(bool ASubscribe) {
    // Needs a bound query builder, as the pointer is used without a test; SetQueryBuilder calls
    // this only when one is set.
    IqvQueryBuilder* builder = fQueryBuilder;
    const auto follow = [ASubscribe](TqvNotificationEvent& AEvent, const TNotifyEvent& AHandler) {
        if (ASubscribe)
            AEvent.AddHandler(AHandler);
        else
            AEvent.RemoveHandler(AHandler);
    };
    // The two arrays are matched by position, so a new handler needs its event at the same index
    // below. Removal passes freshly made TNotifyEvent values, which must match the ones added
    // earlier by object and method.
    const TNotifyEvent handlers[] = {
        TNotifyEvent(this, &TqvBaseSQLBuilder::SyntaxProviderChangedHandler),
        TNotifyEvent(this, &TqvBaseSQLBuilder::ActiveUnionSubQueryChanged),
        TNotifyEvent(this, &TqvBaseSQLBuilder::ActiveSubQueryChanged),
        TNotifyEvent(this, &TqvBaseSQLBuilder::QueryBuilderSQLUpdated),
        TNotifyEvent(this, &TqvBaseSQLBuilder::ActiveUnionSubQueryChanging),
        TNotifyEvent(this, &TqvBaseSQLBuilder::ActiveSubQueryChanging),
        TNotifyEvent(this, &TqvBaseSQLBuilder::QueryBuilderDestroyed)};
    TqvNotificationEvent* events[] = {&builder->SQLContext()->OnSyntaxProviderChangedEvent(),
                                      &builder->OnActiveUnionSubQueryChangedEvent(),
                                      &builder->OnActiveSubQueryChangedEvent(),
                                      &builder->OnSqlUpdatedEvent(),
                                      &builder->OnActiveUnionSubQueryChangingEvent(),
                                      &builder->OnActiveSubQueryChangingEvent(),
                                      &builder->OnDestroyEvent()};
    // Removed in this order, added in the reverse one.
    constexpr int count = int(std::size(handlers));
    // With 7 pairs, subscribing starts at index 6, the destroy handler, and ends at index 0, the
    // syntax provider; unsubscribing runs from 0 to 6.
    for (int i = 0; i < count; ++i) {
        const int index = ASubscribe ? count - 1 - i : i;
        follow(*events[index], handlers[index]);
    }
}

void TqvBaseSQLBuilder::SetQueryBuilder(IqvQueryBuilderHolder* AValue) {
    // A holder without a query builder acts like null and unbinds. Two holders that give the same
    // query builder count as the same binding, so switching between them does nothing.
    IqvQueryBuilder* queryBuilder = AValue ? AValue->QueryBuilderIntf() : nullptr;
    if (queryBuilder == fQueryBuilder)
        return;
    // Has to come before the assignment below, because Subscribe works on fQueryBuilder and must
    // still see the old one.
    if (fQueryBuilder)
        Subscribe(false);
    fQueryBuilder = queryBuilder;
    // Unbinding ends here without a notification, although GetSql gives an empty string from now
    // on.
    if (!fQueryBuilder)
        return;
    Subscribe(true);
    NotifySQLUpdated();
}

// Goes through the normal unbinding, so the query builder must still be able to return its context
// and its events while it fires OnDestroyEvent.
void TqvBaseSQLBuilder::QueryBuilderDestroyed(TqvObject*) {
    SetQueryBuilder(nullptr);
}

void TqvBaseSQLBuilder::QueryBuilderSQLUpdated(TqvObject*) {
    NotifySQLUpdated();
}

// Fires only if the target is the active sub-query; for the other targets this switch is not a
// change of part. Unlike OnSQLUpdated, the part events also fire while the component is being
// read.
void TqvBaseSQLBuilder::ActiveSubQueryChanging(TqvObject*) {
    if (fTargetQueryPart == qvqpSubQuery && fOnQueryPartChanging)
        fOnQueryPartChanging(this);
}

void TqvBaseSQLBuilder::ActiveUnionSubQueryChanging(TqvObject*) {
    if (fTargetQueryPart == qvqpUnionSubQuery && fOnQueryPartChanging)
        fOnQueryPartChanging(this);
}

void TqvBaseSQLBuilder::ActiveSubQueryChanged(TqvObject*) {
    if (fTargetQueryPart != qvqpSubQuery)
        return;
    // OnSQLUpdated comes first, so by the time OnQueryPartChanged fires, listeners to the text
    // have already been told.
    NotifySQLUpdated();
    if (fOnQueryPartChanged)
        fOnQueryPartChanged(this);
}

void TqvBaseSQLBuilder::ActiveUnionSubQueryChanged(TqvObject*) {
    if (fTargetQueryPart != qvqpUnionSubQuery)
        return;
    // While the query builder is inside an update, no text notice is raised from here, but
    // OnQueryPartChanged below still fires.
    if (!fQueryBuilder->IsUpdating())
        NotifySQLUpdated();
    if (fOnQueryPartChanged)
        fOnQueryPartChanged(this);
}

void TqvBaseSQLBuilder::SyntaxProviderChangedHandler(TqvObject*) {
    SyntaxProviderChanged();
}

// Receives the text builder's OnUpdated event. This is why the option setters further down contain
// no notification of their own.
void TqvBaseSQLBuilder::BuilderUpdated(TqvObject*) {
    NotifySQLUpdated();
}

void TqvBaseSQLBuilder::BeginBuildSQLForNode(TqvObject*, TastNode* ANode) {
    if (fOnBeginBuildSQLForNode)
        fOnBeginBuildSQLForNode(this, ANode);
}

void TqvBaseSQLBuilder::EndBuildSQLForNode(TqvObject*, TastNode* ANode) {
    if (fOnEndBuildSQLForNode)
        fOnEndBuildSQLForNode(this, ANode);
}

// ---- the text ----

QString TqvBaseSQLBuilder::WriteNode(TastNode* ANode) {
    TSQLBuilder* builder = SQLBuilder();
    // BeginBuild and EndBuild must stay paired, so the error path closes the build before passing
    // the exception on; without that the shared text builder would be left in an open build. The
    // result is read only after EndBuild.
    builder->BeginBuild();
    try {
        ANode->BuildSQL(builder, builder->MainQueryFormat());
    } catch (...) {
        builder->EndBuild();
        throw;
    }
    builder->EndBuild();
    return builder->Result();
}

QString TqvBaseSQLBuilder::GetQuerySql() {
    // This tree is held by a plain pointer and not freed here, unlike the trees of the two methods
    // below, which are owned and released on return. A null tree counts as empty, so WriteNode
    // does not receive null.
    TSQLSelectStatement* statement = fQueryBuilder->GetResultQueryAST();
    return IsEmptySelectStatement(statement) ? QString() : WriteNode(statement);
}

QString TqvBaseSQLBuilder::GetSubQuerySql() {
    TqvSubQuery* subQuery = fQueryBuilder->ActiveSubQuery();
    if (!subQuery)
        return QString();
    const std::unique_ptr<TSQLSubSelectStatement> statement =
        qvAstDowncast<TSQLSubSelectStatement>(subQuery->ResultAST());
    return IsEmptySelectStatement(statement.get()) ? QString() : WriteNode(statement.get());
}

QString TqvBaseSQLBuilder::GetUnionSubQuerySql() {
    TqvSubQuery* subQuery = fQueryBuilder->ActiveSubQuery();
    TqvUnionSubQuery* part = subQuery ? subQuery->ActiveUnionSubquery() : nullptr;
    if (!part)
        return QString();
    // The tree is owned here. The sorting is added before the empty test, so a part that would
    // otherwise be empty is still written if its sorting produces text.
    const std::unique_ptr<TSQLSubQuerySelectExpression> select = part->ResultQueryAST();
    // The part's own text shows the sorting of its grid.
    if (select && !select->OrderBy())
        select->SetOrderBy(part->SelectList()->GetOrderByClause());
    return IsEmptySelectExpression(select.get()) ? QString() : WriteNode(select.get());
}

// The checks run in order: unbound, then sleep mode, then the target part. In sleep mode the
// target is ignored and the synchronised text is returned as it is, without the text builder or
// its formatting options.
QString TqvBaseSQLBuilder::GetSql() {
    if (!fQueryBuilder)
        return QString();
    if (fQueryBuilder->SleepMode())
        return fQueryBuilder->GetSyncSql();
    switch (fTargetQueryPart) {
    case qvqpSubQuery:
        return GetSubQuerySql();
    case qvqpUnionSubQuery:
        return GetUnionSubQuerySql();
    case qvqpQuery:
        break;
    }
    // Reached for qvqpQuery and also for a value outside the enumeration, so the whole query is
    // the fallback.
    return GetQuerySql();
}

void TqvBaseSQLBuilder::SetSql(const QString& AValue) {
    if (!fQueryBuilder)
        throw EqvException(
            QStringLiteral("TqvBaseSqlBuilder.QueryBuilder property is not assigned"));
    TqvSubQuery* subQuery = fQueryBuilder->ActiveSubQuery();
    // Without an active sub-query the text goes to the whole query whatever the target is. GetSql
    // differs in that case: it gives an empty string for the two narrower targets.
    if (fQueryBuilder->SleepMode() || fTargetQueryPart == qvqpQuery || !subQuery) {
        fQueryBuilder->SetSyncSql(AValue);
    } else if (fTargetQueryPart == qvqpSubQuery) {
        subQuery->SetSQL(AValue);
    } else if (TqvUnionSubQuery* part = subQuery->ActiveUnionSubquery()) {
        SetUnionSubQuerySQL(part, AValue);
    }
}

// ---- formatting options ----

int TqvBaseSQLBuilder::RightMargin() const {
    return SQLBuilder()->RightMargin();
}

// Like the other option setters, this only forwards; the text builder reports a change through
// OnUpdated, which leads to BuilderUpdated and then OnSQLUpdated.
void TqvBaseSQLBuilder::SetRightMargin(int AValue) {
    SQLBuilder()->SetRightMargin(AValue);
}

TqvKeywordFormat TqvBaseSQLBuilder::KeywordFormat() const {
    return SQLBuilder()->KeywordFormat();
}

void TqvBaseSQLBuilder::SetKeywordFormat(TqvKeywordFormat AValue) {
    SQLBuilder()->SetKeywordFormat(AValue);
}

TqvBuiltinFormat TqvBaseSQLBuilder::BuiltinFormat() const {
    return SQLBuilder()->BuiltinFormat();
}

void TqvBaseSQLBuilder::SetBuiltinFormat(TqvBuiltinFormat AValue) {
    SQLBuilder()->SetBuiltinFormat(AValue);
}

bool TqvBaseSQLBuilder::QuoteAllIdentifiers() const {
    // Any value other than icAll reads as false. Writing that false back sets icIfNeed, so reading
    // and restoring this option keeps only the choice between the two.
    return SQLBuilder()->QuoteIdentifiers() == icAll;
}

void TqvBaseSQLBuilder::SetQuoteAllIdentifiers(bool AValue) {
    SQLBuilder()->SetQuoteIdentifiers(AValue ? icAll : icIfNeed);
}

TqvObjectPrefixSkipping TqvBaseSQLBuilder::ObjectPrefixSkipping() const {
    return SQLBuilder()->ObjectPrefixSkipping();
}

void TqvBaseSQLBuilder::SetObjectPrefixSkipping(TqvObjectPrefixSkipping AValue) {
    SQLBuilder()->SetObjectPrefixSkipping(AValue);
}

bool TqvBaseSQLBuilder::UseAltNames() const {
    return SQLBuilder()->UseAltNames();
}

void TqvBaseSQLBuilder::SetUseAltNames(bool AValue) {
    SQLBuilder()->SetUseAltNames(AValue);
}

bool TqvBaseSQLBuilder::ExpandVirtualFields() const {
    return SQLBuilder()->ExpandVirtualFields();
}

void TqvBaseSQLBuilder::SetExpandVirtualFields(bool AValue) {
    SQLBuilder()->SetExpandVirtualFields(AValue);
}

bool TqvBaseSQLBuilder::ExpandVirtualObjects() const {
    return SQLBuilder()->ExpandVirtualObjects();
}

void TqvBaseSQLBuilder::SetExpandVirtualObjects(bool AValue) {
    SQLBuilder()->SetExpandVirtualObjects(AValue);
}

TqvSkipKeywordMode TqvBaseSQLBuilder::OuterKeywordInLinks() const {
    return SQLBuilder()->OuterKeywordInLinks();
}

void TqvBaseSQLBuilder::SetOuterKeywordInLinks(TqvSkipKeywordMode AValue) {
    SQLBuilder()->SetOuterKeywordInLinks(AValue);
}

TqvSkipKeywordMode TqvBaseSQLBuilder::InnerKeywordInLinks() const {
    return SQLBuilder()->InnerKeywordInLinks();
}

void TqvBaseSQLBuilder::SetInnerKeywordInLinks(TqvSkipKeywordMode AValue) {
    SQLBuilder()->SetInnerKeywordInLinks(AValue);
}

TqvSkipKeywordMode TqvBaseSQLBuilder::AsKeywordInExpressionAlias() const {
    return SQLBuilder()->AsKeywordInExpressionAlias();
}

void TqvBaseSQLBuilder::SetAsKeywordInExpressionAlias(TqvSkipKeywordMode AValue) {
    SQLBuilder()->SetAsKeywordInExpressionAlias(AValue);
}

TqvSkipKeywordMode TqvBaseSQLBuilder::AsKeywordInObjectAlias() const {
    return SQLBuilder()->AsKeywordInObjectAlias();
}

void TqvBaseSQLBuilder::SetAsKeywordInObjectAlias(TqvSkipKeywordMode AValue) {
    SQLBuilder()->SetAsKeywordInObjectAlias(AValue);
}

bool TqvBaseSQLBuilder::ParenthesizeANDGroups() const {
    return SQLBuilder()->ParenthesizeANDGroups();
}

void TqvBaseSQLBuilder::SetParenthesizeANDGroups(bool AValue) {
    SQLBuilder()->SetParenthesizeANDGroups(AValue);
}

bool TqvBaseSQLBuilder::ParenthesizeSingleCriterion() const {
    return SQLBuilder()->ParenthesizeSingleCriterion();
}

void TqvBaseSQLBuilder::SetParenthesizeSingleCriterion(bool AValue) {
    SQLBuilder()->SetParenthesizeSingleCriterion(AValue);
}

TSQLBuilderSelectFormat* TqvBaseSQLBuilder::MainQueryFormat() const {
    // WriteNode passes this format for each target part, so a sub-query shown as its own text is
    // laid out as a main query and not with FromSubQueryFormat.
    return SQLBuilder()->MainQueryFormat();
}

void TqvBaseSQLBuilder::SetMainQueryFormat(const TSQLBuilderSelectFormat* AValue) {
    SQLBuilder()->SetMainQueryFormat(AValue);
}

TSQLBuilderSelectFormat* TqvBaseSQLBuilder::ExpressionsSubQueryFormat() const {
    return SQLBuilder()->ExpressionsSubQueryFormat();
}

void TqvBaseSQLBuilder::SetExpressionsSubQueryFormat(const TSQLBuilderSelectFormat* AValue) {
    SQLBuilder()->SetExpressionsSubQueryFormat(AValue);
}

TSQLBuilderSelectFormat* TqvBaseSQLBuilder::FromSubQueryFormat() const {
    return SQLBuilder()->FromSubQueryFormat();
}

void TqvBaseSQLBuilder::SetFromSubQueryFormat(const TSQLBuilderSelectFormat* AValue) {
    SQLBuilder()->SetFromSubQueryFormat(AValue);
}

TSQLBuilderSelectFormat* TqvBaseSQLBuilder::CTESubQueryFormat() const {
    return SQLBuilder()->CTESubQueryFormat();
}

void TqvBaseSQLBuilder::SetCTESubQueryFormat(const TSQLBuilderSelectFormat* AValue) {
    SQLBuilder()->SetCTESubQueryFormat(AValue);
}

void TqvBaseSQLBuilder::BeginUpdate() {
    // The update state belongs to the text builder, so it gathers option changes only. A
    // notification from the query builder or a change of the target part still fires OnSQLUpdated
    // at once. Each call needs its EndUpdate.
    SQLBuilder()->BeginUpdate();
}

void TqvBaseSQLBuilder::EndUpdate() {
    SQLBuilder()->EndUpdate();
}

bool TqvBaseSQLBuilder::IsUpdating() const {
    // Tells about the text builder's update, not the query builder's, which
    // ActiveUnionSubQueryChanged asks for separately.
    return SQLBuilder()->IsUpdating();
}

// ---- published forms of the enumerated options ----

namespace {

// Converts between a global enumeration and its twin in TqvSQLBuilderOptionTypes by number. This
// holds because each twin enumerator is initialised from the global one: the published
// akfUpperCase equals ::akfUpperCase, so the value passes unchanged both ways. A value added to a
// global enumeration needs a twin there to have a name in the meta-object system.
template <class TTo, class TFrom>
TTo EnumCast(TFrom AValue) {
    return static_cast<TTo>(static_cast<int>(AValue));
}

} // namespace

// The READ side of the KeywordFormat property. It and the pairs below go through the plain getters
// and setters, so a value set by streaming takes the same path and raises the same notifications
// as one set from code.
TqvSQLBuilderOptionTypes::TqvKeywordFormat TqvBaseSQLBuilder::PublishedKeywordFormat() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvKeywordFormat>(KeywordFormat());
}

void TqvBaseSQLBuilder::SetPublishedKeywordFormat(
    TqvSQLBuilderOptionTypes::TqvKeywordFormat AValue) {
    // The unqualified TqvKeywordFormat is the global enumeration, while the parameter has the
    // published type; the two are distinct types, so the cast has to be explicit.
    SetKeywordFormat(EnumCast<TqvKeywordFormat>(AValue));
}

TqvSQLBuilderOptionTypes::TqvBuiltinFormat TqvBaseSQLBuilder::PublishedBuiltinFormat() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvBuiltinFormat>(BuiltinFormat());
}

void TqvBaseSQLBuilder::SetPublishedBuiltinFormat(
    TqvSQLBuilderOptionTypes::TqvBuiltinFormat AValue) {
    SetBuiltinFormat(EnumCast<TqvBuiltinFormat>(AValue));
}

TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping
TqvBaseSQLBuilder::PublishedObjectPrefixSkipping() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping>(ObjectPrefixSkipping());
}

void TqvBaseSQLBuilder::SetPublishedObjectPrefixSkipping(
    TqvSQLBuilderOptionTypes::TqvObjectPrefixSkipping AValue) {
    SetObjectPrefixSkipping(EnumCast<TqvObjectPrefixSkipping>(AValue));
}

TqvSQLBuilderOptionTypes::TqvSkipKeywordMode
TqvBaseSQLBuilder::PublishedOuterKeywordInLinks() const {
    // The four keyword options for links and aliases share TqvSkipKeywordMode, so a mix-up between
    // them would still compile; each published pair must name its own getter and setter.
    return EnumCast<TqvSQLBuilderOptionTypes::TqvSkipKeywordMode>(OuterKeywordInLinks());
}

void TqvBaseSQLBuilder::SetPublishedOuterKeywordInLinks(
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue) {
    SetOuterKeywordInLinks(EnumCast<TqvSkipKeywordMode>(AValue));
}

TqvSQLBuilderOptionTypes::TqvSkipKeywordMode
TqvBaseSQLBuilder::PublishedInnerKeywordInLinks() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvSkipKeywordMode>(InnerKeywordInLinks());
}

void TqvBaseSQLBuilder::SetPublishedInnerKeywordInLinks(
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue) {
    SetInnerKeywordInLinks(EnumCast<TqvSkipKeywordMode>(AValue));
}

TqvSQLBuilderOptionTypes::TqvSkipKeywordMode
TqvBaseSQLBuilder::PublishedAsKeywordInExpressionAlias() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvSkipKeywordMode>(AsKeywordInExpressionAlias());
}

void TqvBaseSQLBuilder::SetPublishedAsKeywordInExpressionAlias(
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue) {
    SetAsKeywordInExpressionAlias(EnumCast<TqvSkipKeywordMode>(AValue));
}

TqvSQLBuilderOptionTypes::TqvSkipKeywordMode
TqvBaseSQLBuilder::PublishedAsKeywordInObjectAlias() const {
    return EnumCast<TqvSQLBuilderOptionTypes::TqvSkipKeywordMode>(AsKeywordInObjectAlias());
}

void TqvBaseSQLBuilder::SetPublishedAsKeywordInObjectAlias(
    TqvSQLBuilderOptionTypes::TqvSkipKeywordMode AValue) {
    SetAsKeywordInObjectAlias(EnumCast<TqvSkipKeywordMode>(AValue));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_sql_builder_component.cpp"
