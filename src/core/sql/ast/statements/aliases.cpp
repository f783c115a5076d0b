/*
 * Writes the alias part of SQL text, which is the name given to a FROM source or to an expression,
 * with or without the As keyword in front. The two kinds that can carry the keyword join their own
 * flag, the builder's mode and the syntax provider's demand, and pass them to one helper. The name
 * is written in a separate step after that, so column prefixes can reuse it alone.
 */
#include "core/sql/ast/statements/aliases.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

QV_AST_CLASS_IMPL(TSQLAliasObjectAlias, TastNode)
QV_AST_CLASS_IMPL(TSQLAliasExpression, TastNode)
QV_AST_CLASS_IMPL(TSQLAliasExpressionAlias, TSQLAliasExpression)
QV_AST_CLASS_IMPL(TSQLAliasEqualsExpression, TSQLAliasExpression)
QV_AST_CLASS_IMPL(TastAliasExpressionsList, TastNodeWithList)

namespace {

// AGiven counts only under skDontCare. In the other modes false is passed on, so the mode and
// AMandatory decide alone. The space belongs to the keyword: when As is left out, nothing is
// written before the name.
void BuildAsKeyword(TSQLBuilder* ABuilder, bool AGiven, TqvSkipKeywordMode AMode, bool AMandatory) {
    if (qvIsOptionalKeywordWritten(AGiven && AMode == skDontCare, AMode, AMandatory)) {
        ABuilder->WriteKeyword(QStringLiteral("As"));
        ABuilder->Space(kqvBreakInPart);
    }
}

} // namespace

void TSQLAliasObjectAlias::ConditionalAssign(const TastNodeBase* ASource,
                                             const TastCloneFilter& AFilter,
                                             const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // A source of another class leaves AsKeyword as it was.
    if (const auto* source = qvAstCast<TSQLAliasObjectAlias>(ASource))
        AsKeyword = source->AsKeyword;
}

void TSQLAliasObjectAlias::BuildAliasName(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fAlias.get(), ABuilder, AFormat, false);
}

void TSQLAliasObjectAlias::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Without a syntax provider the keyword counts as not mandatory.
    BuildAsKeyword(ABuilder, AsKeyword, ABuilder->AsKeywordInObjectAlias(),
                   provider && provider->IsAsKeywordInObjectAliasMandatory());
    BuildAliasName(ABuilder, AFormat);
}

void TSQLAliasExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fAlias.get(), ABuilder, AFormat, false);
}

void TSQLAliasExpressionAlias::ConditionalAssign(const TastNodeBase* ASource,
                                                 const TastCloneFilter& AFilter,
                                                 const TastCloneMapping& AMapping) {
    TSQLAliasExpression::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLAliasExpressionAlias>(ASource))
        AsKeyword = source->AsKeyword;
}

void TSQLAliasExpressionAlias::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    BuildAsKeyword(ABuilder, AsKeyword, ABuilder->AsKeywordInExpressionAlias(),
                   provider && provider->IsAsKeywordInExpressionAliasMandatory());
    // The base version writes just the name, so the keyword has to be out before this call.
    TSQLAliasExpression::BuildSQLDirect(ABuilder, AFormat);
}

TastAliasExpressionsList::TastAliasExpressionsList(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TastAliasExpressionsList::MinNodeClass() const {
    return TSQLAliasExpression::StaticClassInfo();
}

void TastAliasExpressionsList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    qvBuildCommaList(this, ABuilder, AFormat);
}
