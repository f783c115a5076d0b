/*
 * Writes the join words between FROM sources and carries the flags behind them from one node to
 * another. The cross and inner kinds write their own words, while left, right and full pass only a
 * side word to one shared routine in their outer base. The optional words depend on three things:
 * the node's flag, the builder's setting and whether the dialect's syntax provider demands the
 * word.
 */
#include "core/sql/ast/statements/join_kinds.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

QV_AST_CLASS_IMPL(TSQLJoinKind, TastNode)
QV_AST_CLASS_IMPL(TSQLJoinKindCross, TSQLJoinKind)
QV_AST_CLASS_IMPL(TSQLJoinKindInner, TSQLJoinKind)
QV_AST_CLASS_IMPL(TSQLJoinKindOuter, TSQLJoinKind)
QV_AST_CLASS_IMPL(TSQLJoinKindLeft, TSQLJoinKindOuter)
QV_AST_CLASS_IMPL(TSQLJoinKindRight, TSQLJoinKindOuter)
QV_AST_CLASS_IMPL(TSQLJoinKindFull, TSQLJoinKindOuter)

void TSQLJoinKindCross::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteKeyword(QStringLiteral("Cross"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Join"));
}

void TSQLJoinKindInner::ConditionalAssign(const TastNodeBase* ASource,
                                          const TastCloneFilter& AFilter,
                                          const TastCloneMapping& AMapping) {
    // The base copies first, then the flag, which the base does not know. A source that is not an
    // inner join leaves Inner unchanged.
    TSQLJoinKind::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLJoinKindInner>(ASource))
        Inner = source->Inner;
}

void TSQLJoinKindInner::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Without a syntax provider the word counts as not mandatory, so the node's flag and the
    // builder's setting are left to decide.
    const bool mandatory = provider && provider->IsInnerKeywordInLinksMandatory();
    if (qvIsOptionalKeywordWritten(Inner, ABuilder->InnerKeywordInLinks(), mandatory)) {
        ABuilder->WriteKeyword(QStringLiteral("Inner"));
        ABuilder->Space(kqvBreakInPart);
    }
    ABuilder->WriteKeyword(QStringLiteral("Join"));
}

void TSQLJoinKindOuter::ConditionalAssign(const TastNodeBase* ASource,
                                          const TastCloneFilter& AFilter,
                                          const TastCloneMapping& AMapping) {
    TSQLJoinKind::ConditionalAssign(ASource, AFilter, AMapping);
    // The cast targets the shared outer base, not the concrete side, so a left join can take these
    // flags from a right or full one.
    if (const auto* source = qvAstCast<TSQLJoinKindOuter>(ASource)) {
        Outer = source->Outer;
        Exception = source->Exception;
    }
}

void TSQLJoinKindOuter::BuildOuterJoin(TSQLBuilder* ABuilder, const QString& ASide) {
    ABuilder->WriteKeyword(ASide);
    ABuilder->Space(kqvBreakInPart);
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    const bool mandatory = provider && provider->IsOuterKeywordInLinksMandatory();
    // Exception is tested first and replaces the optional word: with both flags set, a left join
    // gives "Left Exception Join", and neither the builder's setting nor the dialect's demand is
    // consulted.
    if (Exception) {
        ABuilder->WriteKeyword(QStringLiteral("Exception"));
        ABuilder->Space(kqvBreakInPart);
    } else if (qvIsOptionalKeywordWritten(Outer, ABuilder->OuterKeywordInLinks(), mandatory)) {
        ABuilder->WriteKeyword(QStringLiteral("Outer"));
        ABuilder->Space(kqvBreakInPart);
    }
    ABuilder->WriteKeyword(QStringLiteral("Join"));
}

void TSQLJoinKindLeft::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    BuildOuterJoin(ABuilder, QStringLiteral("Left"));
}

void TSQLJoinKindRight::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    BuildOuterJoin(ABuilder, QStringLiteral("Right"));
}

void TSQLJoinKindFull::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    BuildOuterJoin(ABuilder, QStringLiteral("Full"));
}
