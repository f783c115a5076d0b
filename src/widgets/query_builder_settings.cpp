// The query-builder component's settings that live in its SQL context's text builders.

#include "query_builder.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/query.h"

template <class TSet>
void TqvQueryBuilder::SetOnBuilders(const std::vector<TSQLBuilderFast*>& ABuilders, TSet&& ASet) {
    fSQLContext->BeginUpdate();
    for (TSQLBuilderFast* builder : ABuilders)
        ASet(builder);
    fSQLContext->EndUpdate();
}

bool TqvQueryBuilder::GetUseAltNames() const {
    return fSQLContext->SQLBuilderExpression()->UseAltNames();
}

void TqvQueryBuilder::SetUseAltNames(bool AValue) {
    TqvBaseSQLContext* c = fSQLContext.get();
    SetOnBuilders({c->SQLBuilderExpression(), c->SQLBuilderExpressionQuoted(),
                   c->SQLBuilderExpressionNonQuoted(), c->SQLBuilderMetadata()},
                  [AValue](TSQLBuilderFast* ABuilder) { ABuilder->SetUseAltNames(AValue); });
}

bool TqvQueryBuilder::QuoteAllIdentifiers() const {
    return fSQLContext->SQLBuilderExpression()->QuoteIdentifiers() == icAll;
}

void TqvQueryBuilder::SetQuoteAllIdentifiers(bool AValue) {
    if (AValue == QuoteAllIdentifiers())
        return;
    const TqvIdentQuotation quotation = AValue ? icAll : icIfNeed;
    SetOnBuilders(
        {fSQLContext->SQLBuilderExpression(), fSQLContext->SQLBuilderExpressionForServer()},
        [quotation](TSQLBuilderFast* ABuilder) { ABuilder->SetQuoteIdentifiers(quotation); });
    fQuery->NotifySQLUpdatedRecursive();
}

std::vector<TSQLBuilderFast*> TqvQueryBuilder::AllBuilders() const {
    TqvBaseSQLContext* c = fSQLContext.get();
    return {c->SQLBuilderExpression(),
            c->SQLBuilderExpressionQuoted(),
            c->SQLBuilderExpressionNonQuoted(),
            c->SQLBuilderExpressionForServer(),
            c->SQLBuilderExpressionForServerWithoutQuotes(),
            c->SQLBuilderMetadata()};
}

void TqvQueryBuilder::SetKeywordMode(void (TSQLBuilder::*ASetter)(TqvSkipKeywordMode),
                                     TqvSkipKeywordMode AValue) {
    SetOnBuilders(AllBuilders(),
                  [ASetter, AValue](TSQLBuilderFast* ABuilder) { (ABuilder->*ASetter)(AValue); });
}

TqvObjectPrefixSkipping TqvQueryBuilder::ObjectPrefixSkipping() const {
    return fSQLContext->SQLBuilderExpression()->ObjectPrefixSkipping();
}

void TqvQueryBuilder::SetObjectPrefixSkipping(TqvObjectPrefixSkipping AValue) {
    if (AValue == ObjectPrefixSkipping())
        return;
    SetOnBuilders(AllBuilders(), [AValue](TSQLBuilderFast* ABuilder) {
        ABuilder->SetObjectPrefixSkipping(AValue);
    });
    fQuery->NotifySQLUpdatedRecursive();
}

TqvSkipKeywordMode TqvQueryBuilder::OuterKeywordInLinks() const {
    return fSQLContext->SQLBuilderExpression()->OuterKeywordInLinks();
}

void TqvQueryBuilder::SetOuterKeywordInLinks(TqvSkipKeywordMode AValue) {
    SetKeywordMode(&TSQLBuilder::SetOuterKeywordInLinks, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::InnerKeywordInLinks() const {
    return fSQLContext->SQLBuilderExpression()->InnerKeywordInLinks();
}

void TqvQueryBuilder::SetInnerKeywordInLinks(TqvSkipKeywordMode AValue) {
    SetKeywordMode(&TSQLBuilder::SetInnerKeywordInLinks, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::AsKeywordInExpressionAlias() const {
    return fSQLContext->SQLBuilderExpression()->AsKeywordInExpressionAlias();
}

void TqvQueryBuilder::SetAsKeywordInExpressionAlias(TqvSkipKeywordMode AValue) {
    SetKeywordMode(&TSQLBuilder::SetAsKeywordInExpressionAlias, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::AsKeywordInObjectAlias() const {
    return fSQLContext->SQLBuilderExpression()->AsKeywordInObjectAlias();
}

void TqvQueryBuilder::SetAsKeywordInObjectAlias(TqvSkipKeywordMode AValue) {
    SetKeywordMode(&TSQLBuilder::SetAsKeywordInObjectAlias, AValue);
}
