/*
 * Copies and writes back the Oracle-only clauses for locking, sub-query restriction and
 * hierarchical queries. The ConditionalAssign overrides let the base class copy first and then add
 * the plain fields of their own class. The BuildSQLDirect overrides send keywords, spaces and
 * child nodes to the builder in the order of the SQL text, leaving the break before the whole
 * clause to the caller. The two hierarchical classes share BuildStartWith and BuildConnectBy and
 * differ in the order in which they call them.
 */
#include "dialects/oracle/oracle_nodes.h"

#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"

// The second argument names the same base class as the declaration in the header, so a change of
// base has to be made in both places.
QV_AST_CLASS_IMPL(ToraSQLForUpdateClause, TastNodeWithList)
QV_AST_CLASS_IMPL(ToraSQLSubQueryRestrictionClause, TastNode)
QV_AST_CLASS_IMPL(ToraSQLHierarchicalQueryClause, TastNode)
QV_AST_CLASS_IMPL(ToraSQLHierarchicalQueryClause2, ToraSQLHierarchicalQueryClause)

namespace {

// Puts a space between two words but none after the last, so the caller writes the separator
// before whatever follows. With "For" and "Update" the text ends right after "Update".
void WriteSpacedKeywords(TSQLBuilder* ABuilder, std::initializer_list<const char*> AWords) {
    bool first = true;
    for (const char* word : AWords) {
        if (!first)
            ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QString::fromLatin1(word));
        first = false;
    }
}

// The condition after the keywords of a clause, indented within it.
void WriteConditionBlock(TSQLExpressionItem* ACondition, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    // The indent is added before the line break so that the new line already starts at the deeper
    // level, and it is taken off again once the condition is written.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    // The condition is laid out by the settings for WHERE, so START WITH and CONNECT BY conditions
    // follow the same layout as a WHERE condition.
    ACondition->BuildSQLCosmetic(ABuilder, AFormat, AFormat->WhereFormat(), 0, false);
    ABuilder->EndIndent();
}

// Goes between the two halves of a hierarchical clause: a new line if the format starts main parts
// on one, otherwise a space.
void WritePartBreak(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
}

} // namespace

// ---- FOR UPDATE ----

void ToraSQLForUpdateClause::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TastNodeWithList::ConditionalAssign(ASource, AFilter, AMapping);
    // The cast yields null for a source of another class, and the wait fields then keep the values
    // they had. A field added to the class must be added here too, or a copy loses it.
    if (const auto* source = qvAstCast<ToraSQLForUpdateClause>(ASource)) {
        WaitMode = source->WaitMode;
        WaitTime = source->WaitTime;
    }
}

void ToraSQLForUpdateClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    WriteSpacedKeywords(ABuilder, {"For", "Update"});
    // Without items the clause has no Of part, so the empty list stands for a plain For Update.
    if (Count() > 0) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Of"));
        for (int i = 0; i < Count(); ++i) {
            ABuilder->Space(kqvBreakInPart);
            BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
            // The comma follows its column directly and the space comes from the next turn of the
            // loop, so columns a and b are written as "Of a, b" with nothing after the last one.
            if (i + 1 < Count())
                ABuilder->WriteSymbol(QStringLiteral(","));
        }
    }
    // The mode owmDefault matches neither branch and writes nothing. WaitTime matters for owmWait
    // alone, where 0 is written out as "Wait 0".
    if (WaitMode == owmNoWait) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("NoWait"));
    } else if (WaitMode == owmWait) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Wait"));
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteNumber(QString::number(WaitTime));
    }
}

// ---- sub-query restriction ----

void ToraSQLSubQueryRestrictionClause::ConditionalAssign(const TastNodeBase* ASource,
                                                         const TastCloneFilter& AFilter,
                                                         const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<ToraSQLSubQueryRestrictionClause>(ASource))
        RestrictionType = source->RestrictionType;
}

void ToraSQLSubQueryRestrictionClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("With"));
    ABuilder->Space(kqvBreakInPart);
    if (RestrictionType == osrWithReadOnly) {
        WriteSpacedKeywords(ABuilder, {"Read", "Only"});
        // The read-only form ends here, so a Constraint child held by such a node is not written.
        return;
    }
    WriteSpacedKeywords(ABuilder, {"Check", "Option"});
    if (Constraint()) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Constraint"));
        ABuilder->Space(kqvBreakInPart);
        BuildSQLChild(Constraint(), ABuilder, AFormat, false);
    }
}

// ---- hierarchical clause ----

void ToraSQLHierarchicalQueryClause::ConditionalAssign(const TastNodeBase* ASource,
                                                       const TastCloneFilter& AFilter,
                                                       const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<ToraSQLHierarchicalQueryClause>(ASource))
        NoCycle = source->NoCycle;
}

// The empty override replaces the inherited handling, so this node does nothing of its own when a
// data source is removed. Deleting it would bring the base class's handling back.
void ToraSQLHierarchicalQueryClause::RemoveDirectReferencesToDatasource(TSQLFromSource*) {}

void ToraSQLHierarchicalQueryClause::BuildStartWith(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    // Without a condition the keywords are left out as well. The break between the halves is not
    // written here, so BuildSQLDirect has to make its own test for it.
    if (!StartWith())
        return;
    WriteSpacedKeywords(ABuilder, {"Start", "With"});
    WriteConditionBlock(StartWith(), ABuilder, AFormat);
}

void ToraSQLHierarchicalQueryClause::BuildConnectBy(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    // Unlike Start With, these keywords are written even when the condition is missing, because
    // this half is the required one.
    WriteSpacedKeywords(ABuilder, {"Connect", "By"});
    if (NoCycle) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("NoCycle"));
    }
    if (ConnectBy())
        WriteConditionBlock(ConnectBy(), ABuilder, AFormat);
}

void ToraSQLHierarchicalQueryClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    BuildStartWith(ABuilder, AFormat);
    // The break belongs to the Start With half: without that condition the clause begins directly
    // with Connect By and needs no break in front of it.
    if (StartWith())
        WritePartBreak(ABuilder, AFormat);
    BuildConnectBy(ABuilder, AFormat);
}

// Reuses both inherited halves in reverse order, so a change to the text of either half applies to
// both classes.
void ToraSQLHierarchicalQueryClause2::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildConnectBy(ABuilder, AFormat);
    if (ConnectBy())
        WritePartBreak(ABuilder, AFormat);
    BuildStartWith(ABuilder, AFormat);
}
