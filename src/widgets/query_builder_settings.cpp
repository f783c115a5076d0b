// The query-builder component's settings that live in its SQL context's text builders.

#include "widgets/query_builder.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/query.h"
#include "widgets/query_builder_core.h"
#include "widgets/trees/metadata_tree.h"

#include <vector>

namespace {

// Applies ASet to each builder inside one update of the context.
template <class TSet>
void SetOnBuilders(TqvBaseSQLContext* AContext, const std::vector<TSQLBuilderFast*>& ABuilders,
                   TSet&& ASet) {
    AContext->BeginUpdate();
    for (TSQLBuilderFast* builder : ABuilders)
        ASet(builder);
    AContext->EndUpdate();
}

// The context's six text builders.
std::vector<TSQLBuilderFast*> AllBuilders(TqvBaseSQLContext* AContext) {
    // The pointers are borrowed from the context, and the list is built anew on each call. Setters
    // that must reach only some of the builders don't use it and name their own.
    return {AContext->SQLBuilderExpression(),
            AContext->SQLBuilderExpressionQuoted(),
            AContext->SQLBuilderExpressionNonQuoted(),
            AContext->SQLBuilderExpressionForServer(),
            AContext->SQLBuilderExpressionForServerWithoutQuotes(),
            AContext->SQLBuilderMetadata()};
}

// One keyword mode on all six builders.
void SetKeywordMode(TqvBaseSQLContext* AContext, void (TSQLBuilder::*ASetter)(TqvSkipKeywordMode),
                    TqvSkipKeywordMode AValue) {
    // The setter comes in as a pointer to a member of the base TSQLBuilder, so this one function
    // serves all four keyword settings below. It doesn't compare with the current mode: setting
    // the same value again still runs a full update of the context.
    SetOnBuilders(AContext, AllBuilders(AContext),
                  [ASetter, AValue](TSQLBuilderFast* ABuilder) { (ABuilder->*ASetter)(AValue); });
}

} // namespace

bool TqvQueryBuilder::GetUseAltNames() const {
    return fCore->GetUseAltNames();
}

// Reads one builder for all: SetUseAltNames gives the same value to each of the four builders it
// writes, this one among them.
bool TqvQueryBuilderCore::GetUseAltNames() const {
    return fSQLContext->SQLBuilderExpression()->UseAltNames();
}

void TqvQueryBuilder::SetUseAltNames(bool AValue) {
    TqvBaseSQLContext* c = SQLContext();
    // The two ForServer builders are left out and keep the setting they have.
    SetOnBuilders(c,
                  {c->SQLBuilderExpression(), c->SQLBuilderExpressionQuoted(),
                   c->SQLBuilderExpressionNonQuoted(), c->SQLBuilderMetadata()},
                  [AValue](TSQLBuilderFast* ABuilder) { ABuilder->SetUseAltNames(AValue); });
    // The schema tree names its objects by the metadata builder.
    if (TqvTreeViewMetadata* tree = MetadataTree())
        tree->ReloadNodes(true);
}

// Any mode other than icAll reads as false, not just icIfNeed.
bool TqvQueryBuilder::QuoteAllIdentifiers() const {
    return SQLContext()->SQLBuilderExpression()->QuoteIdentifiers() == icAll;
}

void TqvQueryBuilder::SetQuoteAllIdentifiers(bool AValue) {
    // The comparison is between booleans, not modes: with false passed in, a builder in any mode
    // but icAll keeps that mode, and icIfNeed is written only when leaving icAll.
    if (AValue == QuoteAllIdentifiers())
        return;
    const TqvIdentQuotation quotation = AValue ? icAll : icIfNeed;
    TqvBaseSQLContext* c = SQLContext();
    // Only the plain expression builder and its ForServer counterpart change; the Quoted,
    // NonQuoted, WithoutQuotes and metadata builders keep their own quoting.
    SetOnBuilders(
        c, {c->SQLBuilderExpression(), c->SQLBuilderExpressionForServer()},
        [quotation](TSQLBuilderFast* ABuilder) { ABuilder->SetQuoteIdentifiers(quotation); });
    // Comes after the update has closed, when both builders already hold the new mode.
    Query()->NotifySQLUpdatedRecursive();
}

TqvObjectPrefixSkipping TqvQueryBuilder::ObjectPrefixSkipping() const {
    return SQLContext()->SQLBuilderExpression()->ObjectPrefixSkipping();
}

// The early return looks at the expression builder alone, which stands for all six because they
// are written together here. A new value goes to every builder first, and only then is the query
// notified.
void TqvQueryBuilder::SetObjectPrefixSkipping(TqvObjectPrefixSkipping AValue) {
    if (AValue == ObjectPrefixSkipping())
        return;
    SetOnBuilders(SQLContext(), AllBuilders(SQLContext()), [AValue](TSQLBuilderFast* ABuilder) {
        ABuilder->SetObjectPrefixSkipping(AValue);
    });
    Query()->NotifySQLUpdatedRecursive();
}

TqvSkipKeywordMode TqvQueryBuilder::OuterKeywordInLinks() const {
    return SQLContext()->SQLBuilderExpression()->OuterKeywordInLinks();
}

// Writes all six builders, so the getter can answer from the expression builder; the three keyword
// settings below work the same way.
void TqvQueryBuilder::SetOuterKeywordInLinks(TqvSkipKeywordMode AValue) {
    SetKeywordMode(SQLContext(), &TSQLBuilder::SetOuterKeywordInLinks, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::InnerKeywordInLinks() const {
    return SQLContext()->SQLBuilderExpression()->InnerKeywordInLinks();
}

void TqvQueryBuilder::SetInnerKeywordInLinks(TqvSkipKeywordMode AValue) {
    SetKeywordMode(SQLContext(), &TSQLBuilder::SetInnerKeywordInLinks, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::AsKeywordInExpressionAlias() const {
    return SQLContext()->SQLBuilderExpression()->AsKeywordInExpressionAlias();
}

void TqvQueryBuilder::SetAsKeywordInExpressionAlias(TqvSkipKeywordMode AValue) {
    SetKeywordMode(SQLContext(), &TSQLBuilder::SetAsKeywordInExpressionAlias, AValue);
}

TqvSkipKeywordMode TqvQueryBuilder::AsKeywordInObjectAlias() const {
    return SQLContext()->SQLBuilderExpression()->AsKeywordInObjectAlias();
}

void TqvQueryBuilder::SetAsKeywordInObjectAlias(TqvSkipKeywordMode AValue) {
    SetKeywordMode(SQLContext(), &TSQLBuilder::SetAsKeywordInObjectAlias, AValue);
}
