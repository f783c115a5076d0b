/*
 * Holds the table of builder settings that the golden print covers. Each entry is a name and a
 * function that changes a piped builder in place, touching only the options it lists, so whatever
 * it leaves out stays as the builder had it. The table is static, which keeps the returned span
 * valid for the whole run.
 */
#include "kit/kit_print_settings.h"

#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"

namespace {

// Applies one change to all four select formats the builder keeps: the main query and subqueries
// in expressions, in FROM and in CTEs. Setting the main format alone would leave the other three
// as they were.
void EveryFormat(TSQLBuilder& ABuilder, const std::function<void(TSQLBuilderSelectFormat&)>& ASet) {
    ASet(*ABuilder.MainQueryFormat());
    ASet(*ABuilder.ExpressionsSubQueryFormat());
    ASet(*ABuilder.FromSubQueryFormat());
    ASet(*ABuilder.CTESubQueryFormat());
}

const TqvKitPrintSetting kSettings[] = {
    {"defaults", [](TSQLBuilderPiped&) {}},
    {"case",
     [](TSQLBuilderPiped& b) {
         b.SetKeywordFormat(akfUpperCase);
         b.SetBuiltinFormat(abfLowerCase);
     }},
    {"quotes and optional keywords",
     [](TSQLBuilderPiped& b) {
         // Letter case is the reverse of the "case" setting, so keywords and builtins are each
         // written both ways across the two.
         b.SetKeywordFormat(akfLowerCase);
         b.SetBuiltinFormat(abfUpperCase);
         b.SetQuoteIdentifiers(icAll);
         b.SetObjectPrefixSkipping(opsSkipNone);
         // The optional words go opposite ways: OUTER and the object alias's AS are skipped where
         // possible, INNER and the expression alias's AS are always printed.
         b.SetOuterKeywordInLinks(skSkipIfPossible);
         b.SetInnerKeywordInLinks(skPrintAlways);
         b.SetAsKeywordInExpressionAlias(skPrintAlways);
         b.SetAsKeywordInObjectAlias(skSkipIfPossible);
         b.SetParenthesizeANDGroups(false);
         b.SetParenthesizeSingleCriterion(true);
     }},
    {"margins", [](TSQLBuilderPiped& b) { b.SetRightMargin(24); }},
    {"no margin", [](TSQLBuilderPiped& b) { b.SetRightMargin(0); }},
    {"dynamic",
     [](TSQLBuilderPiped& b) {
         // Both dynamic options are tried with a margin of 40, between the 24 of "margins" and the
         // 60 of "dynamic layout".
         b.SetRightMargin(40);
         b.SetDynamicIndents(true);
         b.SetDynamicRightMargin(true);
     }},
    {"layout",
     [](TSQLBuilderPiped& b) {
         EveryFormat(b, [](TSQLBuilderSelectFormat& f) {
             f.SetMainPartsFromNewLine(false);
             f.SetNewLineAfterPartKeywords(true);
             f.SetIndentInPart(4);
             f.SetIndentGlobal(2);
             f.SetSubqueryTextFromNewLine(true);
             f.SelectListFormat()->SetNewLineBeforeComma(true);
             f.GroupByFormat()->SetNewLineAfterItem(false);
             f.OrderByFormat()->SetNewLineBeforeComma(true);
             // WHERE and HAVING get different break rules, nlAllLogical here and nlTopmostLogical
             // below, so the two clauses are told apart within one setting.
             f.WhereFormat()->SetNewLineBefore(nlAllLogical);
             f.WhereFormat()->SetNewLineAfter(nlNone);
             f.WhereFormat()->SetIndentNestedConditions(0);
             f.HavingFormat()->SetNewLineBefore(nlTopmostLogical);
             f.FromClauseFormat()->SetNewLineAfterJoin(true);
             f.FromClauseFormat()->SetNewLineBeforeComma(true);
             f.FromClauseFormat()->SetNewLineBeforeJoinExpression(true);
             f.FromClauseFormat()->JoinConditionFormat()->SetNewLineAfter(nlAllLogical);
             f.ConditionalOperatorsFormat()->SetNewLineAfterWhen(true);
             f.ConditionalOperatorsFormat()->SetNewLineAfterThen(true);
             // Branches and expressions get unequal indents, 3 and 5, so each can be recognised in
             // the text.
             f.ConditionalOperatorsFormat()->SetIndentBranch(3);
             f.ConditionalOperatorsFormat()->SetIndentExpressions(5);
         });
     }},
    {"dynamic layout",
     [](TSQLBuilderPiped& b) {
         b.SetRightMargin(60);
         b.SetDynamicIndents(true);
         // Combines dynamic indents with a second layout; WHERE now has a break rule on both sides
         // of its operators.
         EveryFormat(b, [](TSQLBuilderSelectFormat& f) {
             f.SetNewLineAfterPartKeywords(true);
             f.SetIndentInPart(3);
             f.SetSubqueryTextFromNewLine(true);
             f.SelectListFormat()->SetNewLineAfterItem(false);
             f.SelectListFormat()->SetNewLineBeforeComma(true);
             f.WhereFormat()->SetNewLineBefore(nlTopmostOr);
             f.WhereFormat()->SetNewLineAfter(nlTopmostLogical);
             f.FromClauseFormat()->SetNewLineAfterDatasource(false);
             f.ConditionalOperatorsFormat()->SetNewLineBeforeWhen(false);
             f.ConditionalOperatorsFormat()->SetNewLineBeforeThen(false);
         });
     }},
};

} // namespace

std::span<const TqvKitPrintSetting> qvKitPrintSettings() {
    return kSettings;
}
