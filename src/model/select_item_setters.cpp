// The plain setters of a select item: they change the row (and the select list's ORDER
// BY and condition-order lists) and nothing else.

#include "model/select_item.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/select_list.h"
#include "model/select_list_datasources.h"
#include "model/select_messages.h"
#include "model/sub_query.h"
#include "model/sub_query_proxy.h"
#include "platform/runtime/exceptions.h"

// ---- expression text ----

void TqvSelectItem::SetExpressionString(const QString& AValue) {
    // Checked ahead of the loading test, so a missing provider throws even while the list is
    // loading.
    if (!SQLContext()->SyntaxProvider())
        throw EqvException(qvNoSyntaxProviderMessage());
    if (fSelectList->IsListLoading())
        return;
    const QString text = AValue.trimmed();
    // Compared after trimming, so retyping the same text with outer spaces leaves the row as it
    // is.
    if (text == ExpressionString())
        return;
    std::unique_ptr<TastNode> expression;
    std::unique_ptr<TSQLAliasExpression> alias;
    // Three outcomes: text that cannot be parsed is kept as a string constant, text that parses to
    // nothing clears the row, and a parsed expression is fixed up before the row takes it.
    if (!ParseExpressionText(text, expression, alias))
        expression = StringConstant(text);
    else if (!expression && !alias) {
        Clear();
        return;
    } else
        FixupExpression(expression.get());
    TqvModelUpdateScope update(this, QStringLiteral("SetExpressionString"));
    SetExpressionNode(std::move(expression));
    // Runs after the new expression is in place, because the list of permitted aggregates is
    // worked out from the row's current expression.
    DropAggregateNotAllowed();
    // The alias goes after the expression: an empty row supports none.
    if (alias && alias->Alias())
        SetAliasString(alias->Alias()->Token());
    NotifySQLUpdated();
}

// Tries a bare field name, then a select item, then a logical expression, and returns false only
// when all of them fail. Empty text succeeds with both results null, which SetExpressionString
// takes as a request to clear the row.
bool TqvSelectItem::ParseExpressionText(const QString& AText,
                                        std::unique_ptr<TastNode>& AExpression,
                                        std::unique_ptr<TSQLAliasExpression>& AAlias) {
    AExpression.reset();
    AAlias.reset();
    if (AText.isEmpty())
        return true;
    TqvBaseSQLContext* context = SQLContext();
    if (context->IsValidIdent(AText)) {
        // A bare field name binds to the last datasource that has such a field.
        const TqvDatasourcesList datasources =
            qvUnionSubQueryDatasources(fSelectList->UnionSubQuery());
        // If two datasources both have a field Id, the later one wins. Sources without a field
        // list are skipped, and an identifier that matches no field falls through to the select
        // item parser.
        for (qsizetype i = datasources.size() - 1; i >= 0; --i) {
            TSQLFromSource* source = qvDatasourceFromSource(datasources[i]);
            TqvMetadataFieldsList* fields = source ? source->FieldsList() : nullptr;
            if (!fields || fields->FindFieldByName(AText) < 0)
                continue;
            std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
            column->AddName(AText);
            column->SetDatasource(source);
            AExpression = TSQLExpressionColumn::Create(context, std::move(column));
            return true;
        }
    }
    if (std::unique_ptr<TSQLSelectItem> item = context->ParseSelectItem(AText)) {
        // An expression item is taken apart because the row stores expression and alias
        // separately; both are extracted before the item is destroyed. Another kind, such as a
        // star, is kept whole, and the tests of IsCanSelect and IsCanSort look for that node type.
        if (auto* expression = qvAstCast<TSQLSelectItemExpression>(item.get())) {
            AExpression = expression->ExtractExpression();
            AAlias = expression->ExtractAlias();
        } else {
            AExpression = std::move(item);
        }
        return true;
    }
    AExpression = context->ParseLogicalExpression(AText, true, false);
    return AExpression != nullptr;
}

std::unique_ptr<TastNode> TqvSelectItem::StringConstant(const QString& AText) const {
    const QChar quote = QLatin1Char('\'');
    QString text = AText;
    // The text 'abc' is unquoted and quoted again, so it does not gain a second pair of quotes;
    // 'abc without the closing quote just loses the first one. The size test keeps a lone quote
    // from counting as both ends: it goes to the second branch and gives an empty string constant.
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote))
        text = UnquoteStringLiteral(text);
    else if (text.startsWith(quote))
        text.remove(0, 1);
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(SQLContext());
    constant->AddString(QuoteStringLiteral(text));
    return constant;
}

void TqvSelectItem::DropAggregateNotAllowed() {
    if (!astAggregate)
        return;
    TqvBaseSQLContext* context = SQLContext();
    TSQLQualifiedNamesList star(context), oneParam(context), prefixed(context);
    // Replacing a column by a star, for example, leaves only the star aggregates available. An
    // aggregate found in no list is removed, which also moves the conditions to WHERE; one found
    // only in the lists without a prefix stays, but its prefix goes back to ppAll.
    GetAggregateNameList(&star, &oneParam, &prefixed);
    const TSQLQualifiedName* name = astAggregate->Name();
    const bool inStar = star.FindByName(name) >= 0;
    const bool inOneParam = oneParam.FindByName(name) >= 0;
    const bool inPrefixed = prefixed.FindByName(name) >= 0;
    if (!inStar && !inOneParam && !inPrefixed)
        SetAggregate(nullptr);
    else if (!inPrefixed)
        SetAggregatePrefix(ppAll);
}

// ---- aggregate ----

TSQLQualifiedName* TqvSelectItem::AggregateName() const {
    return astAggregate ? astAggregate->Name() : nullptr;
}

TSQLAggregateParamPrefix TqvSelectItem::AggregatePrefix() const {
    // A row without an aggregate reports ppAll, the same value that DropAggregateNotAllowed uses
    // for no special prefix.
    return astAggregate ? astAggregate->Prefix() : ppAll;
}

void TqvSelectItem::GetAggregateNameList(TSQLQualifiedNamesList* AStarAggregates,
                                         TSQLQualifiedNamesList* A1ParamAggregates,
                                         TSQLQualifiedNamesList* APrefixed1ParamAggregates) const {
    // Each list is optional. Those given are cleared first, so the early returns below leave them
    // empty and not with names of an earlier call.
    for (TSQLQualifiedNamesList* list :
         {AStarAggregates, A1ParamAggregates, APrefixed1ParamAggregates})
        if (list)
            list->Clear();
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!astExpression || !provider)
        return;
    // A star can be the parameter of star aggregates only, so the other two lists stay empty.
    if (!ExpressionItem()) {
        if (AStarAggregates)
            provider->GetStarAggregateNames(AStarAggregates);
        return;
    }
    // A logical expression takes no aggregate unless the syntax is universal, the same rule as for
    // selecting and sorting.
    if (IsLogicalExpression() && !provider->IsUniversalExpressions())
        return;
    if (A1ParamAggregates)
        provider->Get1ParamAggregateNames(A1ParamAggregates);
    if (!APrefixed1ParamAggregates)
        return;
    provider->GetPrefixed1ParamAggregateNames(APrefixed1ParamAggregates);
    const TqvMetadataContainer* container = SQLContext()->MetadataContainer();
    // Custom functions are offered only in the prefixed list. They are cloned into this context,
    // so the container keeps its own names.
    if (const TqvMetadataQualifiedNamesList* custom =
            container ? container->CustomAggregateFunctions() : nullptr)
        for (int i = 0; i < custom->Count(); ++i)
            APrefixed1ParamAggregates->Add(custom->GetItems(i)->Clone(SQLContext()));
}

void TqvSelectItem::SetAggregate(const TSQLExpressionAggregate* AValue) {
    // Also covers passing null to a row that has no aggregate.
    if (AValue == astAggregate.get())
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAggregate"));
    if (!AValue) {
        astAggregate.reset();
        SetConditionsType(ctWhere);
    } else {
        // An aggregate of the same class is overwritten in place, one of another class is replaced
        // by a clone. In both cases the caller keeps AValue.
        if (astAggregate && astAggregate->ClassInfo() == AValue->ClassInfo())
            astAggregate->Assign(AValue);
        else
            astAggregate = AValue->Clone(SQLContext());
        // The row's expression is the aggregate's parameter.
        astAggregate->SetParams(nullptr);
        // A row is either grouped by or aggregated, so setting an aggregate ends grouping. A
        // condition on an aggregated value can be tested only after grouping, hence HAVING;
        // removing the aggregate returns the conditions to WHERE.
        SetGrouping(false);
        SetConditionsType(ctHaving);
    }
    UpdateExpressionSource();
    NotifySQLUpdated();
}

void TqvSelectItem::SetAggregatePrefix(TSQLAggregateParamPrefix AValue) {
    // A prefix belongs to an aggregate, so without one the call is ignored.
    if (!astAggregate || astAggregate->Prefix() == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAggregatePrefix"));
    astAggregate->SetPrefix(AValue);
    NotifySQLUpdated();
}

// ---- output flag, grouping and criteria type ----

void TqvSelectItem::SetSelect(bool AValue) {
    if (fSelect == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetSelect"));
    // Thrown before the flag is written, so a refused row stays unselected. Clearing the flag
    // needs no test.
    if (AValue && !IsCanSelect())
        throw EqvException(qvAstMessage(kqvQBCantSelectExpression));
    fSelect = AValue;
    NotifySQLUpdated();
}

void TqvSelectItem::SetGrouping(bool AValue) {
    if (fGrouping == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetGrouping"));
    fGrouping = AValue;
    NotifySQLUpdated();
}

void TqvSelectItem::SetConditionsType(TqvConditionsType AValue) {
    if (fConditionsType == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetConditionsType"));
    fConditionsType = AValue;
    // Conditions of a changed row follow the loaded ones, in grid order.
    fSelectList->RemoveConditionOrder(this);
    NotifySQLUpdated();
}

// ---- alias ----

QString TqvSelectItem::AliasString() const {
    return astAlias && astAlias->Alias() ? astAlias->Alias()->Token() : QString();
}

QString TqvSelectItem::AliasSql() const {
    // Written through the expression builder, so this is the alias as it stands in SQL, while
    // AliasString gives the bare token text. Each setter compares its input with the matching
    // form.
    if (!astAlias || !astAlias->Alias())
        return QString();
    return qvNodeSQL(astAlias->Alias(), SQLContext()->SQLBuilderExpression());
}

void TqvSelectItem::SetAliasToken(std::unique_ptr<TastTokenIdentifier> AToken) {
    // An existing alias node is reused and keeps its AS setting; only a newly made one has the
    // keyword switched on here.
    if (!astAlias) {
        std::unique_ptr<TSQLAliasExpressionAlias> alias =
            TSQLAliasExpressionAlias::Create(SQLContext());
        alias->AsKeyword = true;
        astAlias = std::move(alias);
    }
    astAlias->SetAlias(std::move(AToken));
    NotifySQLUpdated();
}

void TqvSelectItem::FreeAlias() {
    astAlias.reset();
    NotifySQLUpdated();
}

void TqvSelectItem::SetAliasString(const QString& AValue) {
    if (fSelectList->IsListLoading())
        return;
    const QString text = AValue.trimmed();
    // Empty text on a row without an alias ends here as well, since a null and an empty QString
    // compare equal.
    if (text == AliasString())
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAliasString"));
    // Empty text removes the alias, and so does any text on a row that supports none. That is why
    // SetExpressionString sets the expression first.
    if (IsSupportsAlias() && !text.isEmpty()) {
        // A text such as Total Sum is not a valid identifier and is quoted even when the option is
        // off.
        const bool quoted = QueryBuilder()->SelectListOptions().AlwaysQuoteColumnAliases ||
                            !SQLContext()->IsValidIdent(text);
        SetAliasToken(TastTokenIdentifier::Create(SQLContext(), text, quoted));
    } else if (astAlias) {
        FreeAlias();
    }
    UpdateSubQueryCaptions();
}

void TqvSelectItem::SetAliasSql(const QString& AValue) {
    if (fSelectList->IsListLoading())
        return;
    const QString text = AValue.trimmed();
    if (text == AliasSql())
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAliasSql"));
    std::unique_ptr<TastTokenIdentifier> token;
    // The token stays null for empty text, for a row that supports no alias and for text that
    // gives no identifier; in all three cases an existing alias is removed.
    if (IsSupportsAlias() && !text.isEmpty())
        token = SQLContext()->ParseIdentifierQuoteIfNeed(text);
    if (token)
        SetAliasToken(std::move(token));
    else if (astAlias)
        FreeAlias();
    UpdateSubQueryCaptions();
}

void TqvSelectItem::UpdateSubQueryCaptions() {
    // Rows without sub-queries in their expression, the empty row included, have no captions to
    // refresh.
    if (!astExpression || GetSubQueryProxiesCount(astExpression.get()) == 0)
        return;
    TqvSubQueryProxiesList proxies;
    CollectSubQueryProxies(proxies, astExpression.get());
    for (TqvSubSelectStatementProxy* proxy : proxies)
        if (TqvSubQuery* subQuery = proxy->SubQuery())
            subQuery->UpdatePageCaption();
}

// ---- sorting ----

void TqvSelectItem::JoinOrderBy() {
    fSelectList->AddOrderByItem(this);
}

void TqvSelectItem::LeaveOrderBy() {
    fSelectList->RemoveOrderByItem(this);
}

void TqvSelectItem::SetSortType(TqvQueryBuilderItemSortType AValue) {
    if (fSortType == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetSortType"));
    fSortType = AValue;
    // A sorted row has both a place in the select list's ORDER BY list and an order item node, an
    // unsorted row has neither, and the two are changed together here. Switching between two sort
    // types also takes the second branch and replaces the node with a new one.
    if (AValue == stNone) {
        LeaveOrderBy();
        astOrderByItem.reset();
    } else {
        JoinOrderBy();
        astOrderByItem = TSQLOrderByItem::Create(SQLContext());
    }
    NotifySQLUpdated();
}

// The value is stored even while the row is unsorted, and changing the sort type does not reset
// it.
void TqvSelectItem::SetSortNullOrdering(TSQLOrderByNullOrdering AValue) {
    if (fSortNullOrdering == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetSortNullOrdering"));
    fSortNullOrdering = AValue;
    NotifySQLUpdated();
}

int TqvSelectItem::SortOrder() const {
    // Zero-based, and -1 for a row outside ORDER BY; SetSortOrder relies on that value to tell
    // whether the row has yet to join.
    return int(fSelectList->fOrderByItems.indexOf(this));
}

void TqvSelectItem::SetSortOrder(int AValue) {
    // A place outside ORDER BY is refused before the row joins it.
    const int count = fSelectList->OrderByItemsCount() + (SortOrder() < 0 ? 1 : 0);
    qvAstCheckListIndex(AValue, count);
    TqvModelUpdateScope update(this, QStringLiteral("SetSortOrder"));
    // Asking for a place makes an unsorted row sort ascending, which adds it to the list; only
    // then does it have an index to move from.
    if (fSortType == stNone)
        SetSortType(stAsc);
    const int index = SortOrder();
    QV_ASSERT(index >= 0);
    // A row that has just joined may already stand at the wanted place; SetSortType has then sent
    // the notification.
    if (AValue == index)
        return;
    fSelectList->MoveOrderByItem(this, AValue);
    NotifySQLUpdated();
}

QString TqvSelectItem::SortOrderString() const {
    // Shown one-based, so the first sorted row reads 1; an unsorted row shows an empty text.
    return fSortType != stNone ? QString::number(SortOrder() + 1) : QString();
}
