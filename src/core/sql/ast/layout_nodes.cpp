/*
 * Turns layout nodes into calls on the SQL builder when the list holding them is written. The
 * Create overloads make a node first and then fill in its numbers, ConditionalAssign carries these
 * numbers over to a copy, and BuildSQLDirect hands them to the builder. The format argument is
 * ignored throughout, so a node's effect depends on its own values and the builder's state.
 */
#include "core/sql/ast/layout_nodes.h"

#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TastNodeSpace, TastNode)
QV_AST_CLASS_IMPL(TastNodeNewLine, TastNode)
QV_AST_CLASS_IMPL(TastNodeAddIndent, TastNode)
QV_AST_CLASS_IMPL(TastNodeEndIndent, TastNode)

std::unique_ptr<TastNodeSpace> TastNodeSpace::Create(TqvBaseSQLContext* ASQLContext,
                                                     int ANewLineIndex) {
    // The one-argument Create makes the node with its default priority, which the next line
    // replaces.
    std::unique_ptr<TastNodeSpace> node = Create(ASQLContext);
    node->NewLineIndex = ANewLineIndex;
    return node;
}

void TastNodeSpace::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                      const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // A source of another class leaves the priority as it was; only the base part is assigned
    // then.
    if (const auto* source = qvAstCast<TastNodeSpace>(ASource))
        NewLineIndex = source->NewLineIndex;
}

void TastNodeSpace::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->Space(NewLineIndex);
}

void TastNodeNewLine::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->NewLine();
}

std::unique_ptr<TastNodeAddIndent> TastNodeAddIndent::Create(TqvBaseSQLContext* ASQLContext,
                                                             double AIndent, int APosition) {
    std::unique_ptr<TastNodeAddIndent> node = Create(ASQLContext);
    node->fIndent = AIndent;
    node->fPosition = APosition;
    return node;
}

void TastNodeAddIndent::ConditionalAssign(const TastNodeBase* ASource,
                                          const TastCloneFilter& AFilter,
                                          const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // Both numbers are taken together, since a position belongs to the indent it was given with.
    if (const auto* source = qvAstCast<TastNodeAddIndent>(ASource)) {
        fIndent = source->fIndent;
        fPosition = source->fPosition;
    }
}

void TastNodeAddIndent::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->AddIndent(fIndent, fPosition);
}

void TastNodeEndIndent::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    // Takes no values: which indent ends is up to the builder, so the order of the nodes decides
    // the pairing.
    ABuilder->EndIndent();
}
