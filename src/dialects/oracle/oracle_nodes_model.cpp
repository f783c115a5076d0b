/*
 * Writes Oracle's MODEL clause back from its tree, from the clause node down through reference
 * models, the main model, column lists, rules and single cells. Each node writes its own keywords
 * and passes its children to BuildSQLChild. Spacing is shared out by convention:
 * WriteKeywordsSpaced leaves a space behind its last word, while a node's text is meant to end
 * without one, so the parent separates it from what follows. Nodes with plain option fields also
 * copy them in ConditionalAssign after the base class has copied its share.
 */
#include "dialects/oracle/oracle_nodes_model.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(ToraSQLModelCellReferenceOptions, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelReturnRowsClause, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelColumnsList, TastNodeWithList)
QV_AST_CLASS_IMPL(ToraSQLModelColumn, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelColumnClauses, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelReference, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelCellAssignment, TastNodeWithList)
QV_AST_CLASS_IMPL(ToraSQLModelRuleItem, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelRulesClause, TastNodeWithList)
QV_AST_CLASS_IMPL(ToraSQLModelMain, TastNode)
QV_AST_CLASS_IMPL(ToraSQLModelClause, TastNodeWithList)

namespace {

void Sp(TSQLBuilder* ABuilder) {
    ABuilder->Space(kqvBreakInPart);
}

// The words, a space after each.
void WriteKeywordsSpaced(TSQLBuilder* ABuilder, std::initializer_list<const char*> AWords) {
    // The space after the last word suits keywords that something follows. Where a keyword ends a
    // node's text, use WriteKeyword instead, or the space is left hanging before a bracket or
    // doubled by the parent.
    for (const char* word : AWords) {
        ABuilder->WriteKeyword(QString::fromLatin1(word));
        Sp(ABuilder);
    }
}

// The items of AList with "," and a space between two.
void WriteCommaSeparated(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    for (int i = 0; i < AList->Count(); ++i) {
        // The comma goes in front of each item but the first, so a list of one has no comma and an
        // empty list writes nothing.
        if (i > 0) {
            ABuilder->WriteSymbol(QStringLiteral(","));
            Sp(ABuilder);
        }
        AList->BuildSQLChild(AList->GetItems(i), ABuilder, AFormat, false);
    }
}

// "(" the items ")".
void WriteBracketedList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                        const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteSymbol(QStringLiteral("("));
    // The brackets are written even when the list is null, which then gives "()". The list node
    // writes its own items and separators.
    if (AList)
        AList->BuildSQL(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// The UPDATE / UPSERT [ALL] prefix of a rules clause or a rule, a space after it.
void WriteUpdateType(TSQLBuilder* ABuilder, ToraSQLModelUpdateType AType) {
    // Used for the whole rules clause and for a single rule. The value utNone writes neither a
    // word nor a space, so callers can call this without a test, while utUpsertAll gives "Upsert
    // All" and a space.
    switch (AType) {
    case utUpdate:
        WriteKeywordsSpaced(ABuilder, {"Update"});
        break;
    case utUpsert:
        WriteKeywordsSpaced(ABuilder, {"Upsert"});
        break;
    case utUpsertAll:
        WriteKeywordsSpaced(ABuilder, {"Upsert", "All"});
        break;
    case utNone:
        break;
    }
}

} // namespace

// ---- cell reference options and RETURN ROWS ----

void ToraSQLModelCellReferenceOptions::ConditionalAssign(const TastNodeBase* ASource,
                                                         const TastCloneFilter& AFilter,
                                                         const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // Both options are plain fields that the base class does not know, so a copy without these
    // lines would fall back to their initial values.
    if (const auto* source = qvAstCast<ToraSQLModelCellReferenceOptions>(ASource)) {
        NavType = source->NavType;
        UniqueType = source->UniqueType;
    }
}

void ToraSQLModelCellReferenceOptions::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat*) {
    // Remembers whether the Nav half was written, because the space between the halves is needed
    // only when both are there. The values ntIgnore and uqtDimension give "Ignore Nav Unique
    // Dimension"; ntNone and uqtDimension give "Unique Dimension".
    const bool nav = NavType != ntNone;
    if (nav) {
        ABuilder->WriteKeyword(NavType == ntIgnore ? QStringLiteral("Ignore")
                                                   : QStringLiteral("Keep"));
        Sp(ABuilder);
        ABuilder->WriteKeyword(QStringLiteral("Nav"));
    }
    // With neither option set the node writes nothing at all, although a parent may still treat it
    // as present.
    if (UniqueType == uqtNone)
        return;
    if (nav)
        Sp(ABuilder);
    ABuilder->WriteKeyword(QStringLiteral("Unique"));
    Sp(ABuilder);
    if (UniqueType == uqtDimension) {
        ABuilder->WriteKeyword(QStringLiteral("Dimension"));
        // Values other than uqtNone and uqtDimension go on to the "Single Reference" form below.
        return;
    }
    ABuilder->WriteKeyword(QStringLiteral("Single"));
    Sp(ABuilder);
    ABuilder->WriteKeyword(QStringLiteral("Reference"));
}

void ToraSQLModelReturnRowsClause::ConditionalAssign(const TastNodeBase* ASource,
                                                     const TastCloneFilter& AFilter,
                                                     const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<ToraSQLModelReturnRowsClause>(ASource))
        ReturnRows = source->ReturnRows;
}

void ToraSQLModelReturnRowsClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat*) {
    // The result is "Return All Rows" or "Return Updated Rows". The last word is written apart so
    // that no space follows it. A value other than rrAll gives Updated.
    WriteKeywordsSpaced(ABuilder, {"Return", ReturnRows == rrAll ? "All" : "Updated"});
    ABuilder->WriteKeyword(QStringLiteral("Rows"));
}

// ---- columns ----

void ToraSQLModelColumnsList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    // The brackets are not written here but by WriteBracketedList, so the list can be written as a
    // child on its own without them.
    WriteCommaSeparated(this, ABuilder, AFormat);
}

void ToraSQLModelColumn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(Expression(), ABuilder, AFormat, false);
    // The alias follows the expression after a plain space, with no keyword between them. Without
    // an alias the node ends here and leaves no space behind.
    if (!Alias())
        return;
    Sp(ABuilder);
    BuildSQLChild(Alias(), ABuilder, AFormat, false);
}

void ToraSQLModelColumnClauses::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    // In this file the last argument of BuildSQLChild is true where another element follows
    // directly, and false where the text ends, a symbol follows or the separator is written by
    // hand.
    BuildSQLChild(Partition(), ABuilder, AFormat, true);
    BuildSQLChild(PartitionAlias(), ABuilder, AFormat, true);
    WriteKeywordsSpaced(ABuilder, {"Dimension", "By"});
    // Columns1 holds the dimensions and Columns2 the measures. The names do not tell them apart,
    // so swapping the two would still build but change the meaning of the query.
    WriteBracketedList(Columns1(), ABuilder, AFormat);
    // The closing bracket leaves no space after it, so one is written here before Measures.
    Sp(ABuilder);
    WriteKeywordsSpaced(ABuilder, {"Measures"});
    WriteBracketedList(Columns2(), ABuilder, AFormat);
}

// ---- reference and main models ----

void ToraSQLModelReference::BuildSQLDirect(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    WriteKeywordsSpaced(ABuilder, {"Reference"});
    BuildSQLChild(Name(), ABuilder, AFormat, true);
    WriteKeywordsSpaced(ABuilder, {"On"});
    // The sub-query node gets its brackets from here. They are closed straight after it, and the
    // space before the column clauses is written separately.
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(SubQuery(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
    Sp(ABuilder);
    BuildSQLChild(ColumnClauses(), ABuilder, AFormat, false);
    // The options come last and are optional, so their separating space is written after this test
    // and not before it.
    if (!CellReferenceOptions())
        return;
    Sp(ABuilder);
    BuildSQLChild(CellReferenceOptions(), ABuilder, AFormat, false);
}

void ToraSQLModelMain::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    // Main is written together with the name or not at all; an unnamed main model starts directly
    // with its column clauses.
    if (Name()) {
        WriteKeywordsSpaced(ABuilder, {"MAIN"});
        BuildSQLChild(Name(), ABuilder, AFormat, true);
    }
    BuildSQLChild(ColumnClauses(), ABuilder, AFormat, true);
    // The options stand between the columns and the rules here, while a reference model has them
    // at its end.
    if (CellReferenceOptions())
        BuildSQLChild(CellReferenceOptions(), ABuilder, AFormat, true);
    // The rules end the main model, so no space is asked for after them.
    BuildSQLChild(RulesClause(), ABuilder, AFormat, false);
}

// ---- rules ----

void ToraSQLModelCellAssignment::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    // The measure is a child and the list items are what stands between the square brackets:
    // measure s with items a and b is written as "s[a, b]".
    BuildSQLChild(MeasureColumn(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral("["));
    WriteCommaSeparated(this, ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("]"));
}

void ToraSQLModelRuleItem::ConditionalAssign(const TastNodeBase* ASource,
                                             const TastCloneFilter& AFilter,
                                             const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // The cell, the ordering and the expression are child nodes; the update type is the one plain
    // field to copy here.
    if (const auto* source = qvAstCast<ToraSQLModelRuleItem>(ASource))
        UpdateType = source->UpdateType;
}

void ToraSQLModelRuleItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    // Writes its own trailing space or nothing, so the cell can follow directly in both cases.
    WriteUpdateType(ABuilder, UpdateType);
    BuildSQLChild(CellAssignment(), ABuilder, AFormat, false);
    // The keywords are written by this node because Siblings has to stand between Order and By.
    // The clause node is then asked to write what comes after them.
    if (OrderByClause()) {
        Sp(ABuilder);
        WriteKeywordsSpaced(ABuilder, {"Order"});
        if (OrderByClause()->Siblings)
            WriteKeywordsSpaced(ABuilder, {"Siblings"});
        WriteKeywordsSpaced(ABuilder, {"By"});
        BuildSQLChild(OrderByClause(), ABuilder, AFormat, false);
    }
    // The cell or the ordering before it ends without a space, so this one is needed in front of
    // the equals sign.
    Sp(ABuilder);
    ABuilder->WriteSymbol(QStringLiteral("="));
    // A different kind of break from the one before the sign, so the builder can treat a line
    // break after "=" by its rule for lists.
    ABuilder->Space(kqvBreakInList);
    BuildSQLChild(Expression(), ABuilder, AFormat, false);
}

void ToraSQLModelRulesClause::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    TastNodeWithList::ConditionalAssign(ASource, AFilter, AMapping);
    // Both prefixes of the clause are copied here; the rules are list items and are left to the
    // base class.
    if (const auto* source = qvAstCast<ToraSQLModelRulesClause>(ASource)) {
        UpdateType = source->UpdateType;
        OrderType = source->OrderType;
    }
}

void ToraSQLModelRulesClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    // The prefixes after this each bring their own trailing space. With utUpsertAll, otSequental
    // and a count of 3 the text is "Rules Upsert All Sequential Order Iterate(3) (", then the
    // rules. An order type other than the two tested below writes nothing.
    WriteKeywordsSpaced(ABuilder, {"Rules"});
    WriteUpdateType(ABuilder, UpdateType);
    if (OrderType == otAutomatic)
        WriteKeywordsSpaced(ABuilder, {"Automatic", "Order"});
    else if (OrderType == otSequental)
        WriteKeywordsSpaced(ABuilder, {"Sequential", "Order"});
    if (IterateCount()) {
        ABuilder->WriteKeyword(QStringLiteral("Iterate"));
        ABuilder->WriteSymbol(QStringLiteral("("));
        BuildSQLChild(IterateCount(), ABuilder, AFormat, false);
        ABuilder->WriteSymbol(QStringLiteral(")"));
        Sp(ABuilder);
        // Until is looked at only inside the Iterate branch, so a condition without a count is not
        // written.
        if (IterateUntil()) {
            ABuilder->WriteKeyword(QStringLiteral("Until"));
            ABuilder->WriteSymbol(QStringLiteral("("));
            // The condition is laid out by the settings for HAVING, not by those for WHERE.
            IterateUntil()->BuildSQLCosmetic(ABuilder, AFormat, AFormat->HavingFormat(), 0, false);
            ABuilder->WriteSymbol(QStringLiteral(")"));
            Sp(ABuilder);
        }
    }
    // The brackets enclose the rules even if there are none, since the clause then still has to
    // read "Rules ()".
    ABuilder->WriteSymbol(QStringLiteral("("));
    WriteCommaSeparated(this, ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- the clause ----

void ToraSQLModelClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    // Writes the clause in its fixed order: the options for the whole clause, which rows to
    // return, the list items and last the main model. The caller supplies the break before Model.
    WriteKeywordsSpaced(ABuilder, {"Model"});
    BuildSQLChild(CellReferenceOptions(), ABuilder, AFormat, true);
    BuildSQLChild(ReturnRows(), ABuilder, AFormat, true);
    // The items are written one after another without commas, so the separator asked for by the
    // last argument is what keeps them apart from each other and from the main model.
    for (int i = 0; i < Count(); ++i)
        BuildSQLChild(GetItems(i), ABuilder, AFormat, true);
    BuildSQLChild(MainModel(), ABuilder, AFormat, false);
}
