/*
 * Copies and writes back the Oracle additions to a table source: the Only wrapper, the partition
 * and the sample. Only wraps the text of the generic table node, while the other two are separate
 * nodes that write just their own clause. Neither of those two writes a space before itself, so
 * the caller has to separate it from the table.
 */
#include "dialects/oracle/oracle_nodes_from.h"

#include "core/metadata/metadata_field.h" // completes the source nodes
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(ToraSQLFromObjectOnly, TSQLFromObject)
QV_AST_CLASS_IMPL(ToraSQLPartitionClause, TastNode)
QV_AST_CLASS_IMPL(ToraSQLSampleClause, TastNode)

namespace {

// " (number)" as the sample clause writes its percent and its seed.
void WriteBracketedNumber(TSQLBuilder* ABuilder, const QString& ANumber) {
    // The leading space is part of this helper, so callers write their keyword and nothing after
    // it.
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteSymbol(QStringLiteral("("));
    ABuilder->WriteNumber(ANumber);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

} // namespace

void ToraSQLFromObjectOnly::BuildExpression(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Only"));
    ABuilder->WriteSymbol(QStringLiteral("("));
    // The base class still writes the table itself, and this override adds just the keyword and
    // the brackets around it.
    TSQLFromObject::BuildExpression(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void ToraSQLPartitionClause::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // The name is a child node and is left to the base class; the kind is a plain field and has to
    // be copied here, or a copied SubPartition would turn into the default Partition.
    if (const auto* source = qvAstCast<ToraSQLPartitionClause>(ASource))
        PartitionType = source->PartitionType;
}

void ToraSQLPartitionClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(PartitionType == opPartition ? QStringLiteral("Partition")
                                                        : QStringLiteral("SubPartition"));
    // The bracket follows the keyword without a space, unlike the numbers of the sample clause:
    // "Partition(p1)" but "Sample (10)".
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(Partition(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void ToraSQLSampleClause::ConditionalAssign(const TastNodeBase* ASource,
                                            const TastCloneFilter& AFilter,
                                            const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<ToraSQLSampleClause>(ASource)) {
        // Percent and Seed are copied as text, so a number such as 0.10 keeps its spelling in the
        // copy.
        Block = source->Block;
        Percent = source->Percent;
        Seed = source->Seed;
    }
}

void ToraSQLSampleClause::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteKeyword(QStringLiteral("Sample"));
    if (Block) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Block"));
    }
    WriteBracketedNumber(ABuilder, Percent);
    // An empty Seed means the clause had none. With Block set, Percent 10 and Seed 5, the text is
    // "Sample Block (10) Seed (5)"; without the seed it stops after "(10)".
    if (Seed.isEmpty())
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Seed"));
    WriteBracketedNumber(ABuilder, Seed);
}
