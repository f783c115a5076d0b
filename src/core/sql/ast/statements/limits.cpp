/*
 * Writes the row-limiting clauses of a query, from LIMIT and OFFSET to FETCH FIRST, TOP,
 * FIRST/SKIP and ROWS, as keywords and child expressions sent to the builder in order. The LIMIT
 * family shares helpers for the keyword and the value, and the TOP family shares helpers for the
 * count and the ties. The clauses that open an indent must close it before they return, or the
 * text after them stays indented. Flags that are plain fields, not child nodes, are copied in
 * ConditionalAssign.
 */
#include "core/sql/ast/statements/limits.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TSQLLimit, TastNode)
QV_AST_CLASS_IMPL(TSQLOffsetLimit, TSQLLimit)
QV_AST_CLASS_IMPL(TSQLLimitOffset, TSQLOffsetLimit)
QV_AST_CLASS_IMPL(TSQLOffset, TastNode)
QV_AST_CLASS_IMPL(TSQLResultOffsetClause, TastNode)
QV_AST_CLASS_IMPL(TSQLFetchFirstClause, TastNode)
QV_AST_CLASS_IMPL(TSQLSubQueryTopPart, TastNode)
QV_AST_CLASS_IMPL(TSQLSubQueryTopRows, TSQLSubQueryTopPart)
QV_AST_CLASS_IMPL(TSQLSubQueryTopPercent, TSQLSubQueryTopRows)
QV_AST_CLASS_IMPL(TSQLSubQueryTopWithTies, TastNode)
QV_AST_CLASS_IMPL(TSQLSubQueryFirstSkipClause, TSQLSubQueryTopPart)
QV_AST_CLASS_IMPL(TSQLSubQueryRowsClause, TSQLSubQueryTopPart)

// ---- LIMIT and OFFSET ----

void TSQLLimit::BuildLimitKeyword(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // Leaves an indent open on return, so each BuildSQLDirect that calls this must finish with
    // EndIndent.
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    ABuilder->WriteKeyword(QStringLiteral("Limit"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
}

void TSQLLimit::BuildLimitValue(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // A missing count is a valid state meaning no limit: a count of 10 gives "Limit 10", none
    // gives "Limit All".
    if (Limit())
        BuildSQLChild(Limit(), ABuilder, AFormat, false);
    else
        ABuilder->WriteKeyword(QStringLiteral("All"));
}

void TSQLLimit::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildLimitKeyword(ABuilder, AFormat);
    BuildLimitValue(ABuilder, AFormat);
    ABuilder->EndIndent();
}

void TSQLOffsetLimit::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildLimitKeyword(ABuilder, AFormat);
    // The offset goes before the count, so offset 20 and count 10 give "Limit 20, 10". The count
    // is written directly and not through BuildLimitValue, so this form has no "All".
    BuildSQLChild(Offset(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(","));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Limit(), ABuilder, AFormat, false);
    ABuilder->EndIndent();
}

void TSQLLimitOffset::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildLimitKeyword(ABuilder, AFormat);
    // The count comes first here, the reverse of the comma form: offset 20 and count 10 give
    // "Limit 10 Offset 20". Going through BuildLimitValue lets an offset stand without a count, as
    // "Limit All Offset 20".
    BuildLimitValue(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Offset"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Offset(), ABuilder, AFormat, false);
    ABuilder->EndIndent();
}

void TSQLOffset::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // Same break, space and indent steps as BuildLimitKeyword, repeated because this class does
    // not descend from TSQLLimit. A change to the layout of one should be made in the other too.
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    ABuilder->WriteKeyword(QStringLiteral("Offset"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    BuildSQLChild(Offset(), ABuilder, AFormat, false);
    ABuilder->EndIndent();
}

// ---- OFFSET ROWS and FETCH FIRST ----

void TSQLResultOffsetClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // No break is written before the keyword, unlike in the LIMIT forms, so whatever writes this
    // clause has to separate it from the text before.
    ABuilder->WriteKeyword(QStringLiteral("Offset"));
    // The indent is opened before the possible line break so that it is already in force when the
    // count starts a new line.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    BuildSQLChild(Count(), ABuilder, AFormat, false);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Rows"));
    ABuilder->EndIndent();
}

void TSQLFetchFirstClause::ConditionalAssign(const TastNodeBase* ASource,
                                             const TastCloneFilter& AFilter,
                                             const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLFetchFirstClause>(ASource)) {
        // Both flags are plain fields that the base call cannot know; without these lines a copy
        // would fall back to "Rows Only".
        Percent = source->Percent;
        WithTies = source->WithTies;
    }
}

void TSQLFetchFirstClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    qvWriteKeywords(ABuilder, {QStringLiteral("Fetch"), QStringLiteral("First")});
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    // The count decides the whole shape. With count 10 and both flags set the result is "Fetch
    // First 10 Percent Rows With Ties"; with neither flag it is "Fetch First 10 Rows Only".
    // Without a count, both flags are ignored.
    if (fCount) {
        // The one child call in these clauses that passes true. No Space call stands between it
        // and the next keyword, whereas after a false call the code writes the space itself when a
        // word follows.
        BuildSQLChild(Count(), ABuilder, AFormat, true);
        if (Percent) {
            ABuilder->WriteKeyword(QStringLiteral("Percent"));
            ABuilder->Space(kqvBreakInPart);
        }
        ABuilder->WriteKeyword(QStringLiteral("Rows"));
        ABuilder->Space(kqvBreakInPart);
        if (WithTies)
            qvWriteKeywords(ABuilder, {QStringLiteral("With"), QStringLiteral("Ties")});
        else
            ABuilder->WriteKeyword(QStringLiteral("Only"));
    } else {
        // The singular form for a missing count, giving "Fetch First Row Only".
        qvWriteKeywords(ABuilder, {QStringLiteral("Row"), QStringLiteral("Only")});
    }
    ABuilder->EndIndent();
}

// ---- TOP, FIRST/SKIP and ROWS ----

void TSQLSubQueryTopRows::BuildTopCount(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    // Ends right after the count with no trailing space; each optional part that follows writes
    // its own space first, so nothing is left dangling when the parts are absent.
    ABuilder->WriteKeyword(QStringLiteral("Top"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Count(), ABuilder, AFormat, false);
}

void TSQLSubQueryTopRows::BuildWithTies(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    // Here the ties are a child node, and its mere presence turns the words on. The space is
    // written only after this test.
    if (!WithTies())
        return;
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(WithTies(), ABuilder, AFormat, false);
}

void TSQLSubQueryTopRows::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    BuildTopCount(ABuilder, AFormat);
    // The start sits between the count and the ties: count 10, start 5 and a ties node give "Top
    // 10 Start At 5 With Ties".
    if (fStart) {
        ABuilder->Space(kqvBreakInPart);
        qvWriteKeywords(ABuilder, {QStringLiteral("Start"), QStringLiteral("At")});
        ABuilder->Space(kqvBreakInPart);
        BuildSQLChild(Start(), ABuilder, AFormat, false);
    }
    BuildWithTies(ABuilder, AFormat);
}

void TSQLSubQueryTopPercent::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildTopCount(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    // Must come between the count and the ties, as in "Top 10 Percent With Ties", which is why the
    // count and ties helpers are separate.
    ABuilder->WriteKeyword(QStringLiteral("Percent"));
    BuildWithTies(ABuilder, AFormat);
}

void TSQLSubQueryTopWithTies::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat*) {
    qvWriteKeywords(ABuilder, {QStringLiteral("With"), QStringLiteral("Ties")});
}

void TSQLSubQueryFirstSkipClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                 const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("First"));
    // Without a count the clause is the bare word "First", and a skip value, even if set, is not
    // written. Count 10 and skip 20 give "First 10 Skip 20".
    if (!fCount)
        return;
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Count(), ABuilder, AFormat, false);
    if (fSkip) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Skip"));
        ABuilder->Space(kqvBreakInPart);
        BuildSQLChild(Skip(), ABuilder, AFormat, false);
    }
}

void TSQLSubQueryRowsClause::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TSQLSubQueryTopPart::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLSubQueryRowsClause>(ASource)) {
        Percent = source->Percent;
        // This is the clause's own Boolean, not the inherited child node of the same name.
        WithTies = source->WithTies;
        // Keeps the word as it was written, so that a copy does not switch between "To" and "By".
        ToByWord = source->ToByWord;
    }
}

void TSQLSubQueryRowsClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Rows"));
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(Count(), ABuilder, AFormat, false);
    // The word is written only along with its value; ToByWord alone has no effect.
    if (fToBy) {
        ABuilder->Space(kqvBreakInPart);
        // An explicit word wins over Percent. For values 5 and 10, Implied gives "Rows 5 To 10",
        // and with Percent set "Rows 5 By 10 Percent"; an explicit To with Percent stays "Rows 5
        // To 10 Percent".
        const bool by = ToByWord == TSQLRowsRangeWord::By ||
                        (ToByWord == TSQLRowsRangeWord::Implied && Percent);
        ABuilder->WriteKeyword(by ? QStringLiteral("By") : QStringLiteral("To"));
        ABuilder->Space(kqvBreakInPart);
        // Written directly: without the extender and the builder's node callbacks.
        ToBy()->BuildSQLDirect(ABuilder, AFormat);
    }
    // Percent and the ties do not depend on the second value, so "Rows 5 Percent With Ties" is
    // possible too.
    if (Percent) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Percent"));
    }
    if (WithTies) {
        ABuilder->Space(kqvBreakInPart);
        qvWriteKeywords(ABuilder, {QStringLiteral("With"), QStringLiteral("Ties")});
    }
}
