/*
 * Writes the MySQL additions to a SELECT as SQL text and copies their settings when a tree is
 * cloned. The query block's extender writes the whole block, placing its own parts among the
 * clauses it asks the block to write, while the extenders of GROUP BY lists and strings let their
 * node write itself and add words around it. Text goes out through the one builder passed along,
 * so the order of the calls is the order of the SQL. An indent opened on the builder must be
 * closed by EndIndent, in one case by a different method.
 */
#include "dialects/mysql/mysql_nodes.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/sql_builder.h"

#include <QStringList>

#include <array>

QV_AST_CLASS_IMPL(TMYSQLSelectIntoFile, TastNode)
QV_AST_CLASS_IMPL(TMYSQLSelectIntoOutfile, TMYSQLSelectIntoFile)
QV_AST_CLASS_IMPL(TMYSQLSelectIntoDumpFile, TMYSQLSelectIntoFile)
QV_AST_CLASS_IMPL(TMYSQLSubQuerySelectExpressionExtender, TastExtender)
QV_AST_CLASS_IMPL(TMYSQLGroupByListExtender, TastExtender)
QV_AST_CLASS_IMPL(TMYSQLastTokenStringExtender, TastExtender)

namespace {

// The keywords of the select options, in the order of TMYSQLSubQuerySelectOption.
const std::array<QString, kqvMySqlSelectOptionCount>& OptionKeywords() {
    // Built on the first call and kept. The array is indexed by option ordinal, so a new option
    // needs its keyword at the same position; a keyword left off the end would still compile and
    // give an empty string.
    static const std::array<QString, kqvMySqlSelectOptionCount> keywords = {
        QStringLiteral("High_Priority"),     QStringLiteral("Straight_Join"),
        QStringLiteral("SQL_Small_Result"),  QStringLiteral("SQL_Big_Result"),
        QStringLiteral("SQL_Buffer_Result"), QStringLiteral("SQL_Cache"),
        QStringLiteral("SQL_No_Cache"),      QStringLiteral("SQL_Calc_Found_Rows")};
    return keywords;
}

// The break comes before the keyword, so calls can be chained without leaving a space at the end.
// A keyword that starts a new line is written with WriteKeyword instead.
void SpacedKeyword(TSQLBuilder* ABuilder, const QString& AKeyword) {
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(AKeyword);
}

// A space, the keywords of one export option and its string, when it is set.
void BuildStringOption(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                       TastTokenString* AValue, std::initializer_list<const char*> AKeywords) {
    // A null value writes neither keywords nor string, so callers can pass every option without
    // testing it first.
    if (!AValue)
        return;
    for (const char* keyword : AKeywords)
        SpacedKeyword(ABuilder, QString::fromLatin1(keyword));
    ABuilder->Space(kqvBreakInPart);
    AValue->BuildSQL(ABuilder, AFormat);
}

} // namespace

// ---- INTO OUTFILE and INTO DUMPFILE ----

void TMYSQLSelectIntoFile::BuildIntoStart(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat,
                                          const QString& AKind) {
    SpacedKeyword(ABuilder, QStringLiteral("Into"));
    SpacedKeyword(ABuilder, AKind);
    ABuilder->Space(kqvBreakInPart);
    // This indent stays open on return, so that the options of an outfile are written inside it.
    // Each caller must end it with EndIndent.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    BuildSQLChild(FileName(), ABuilder, AFormat, false);
}

void TMYSQLSelectIntoOutfile::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    TMYSQLSelectIntoFile::ConditionalAssign(ASource, AFilter, AMapping);
    // The flag is a plain field and not one of the declared child nodes, so it is copied by hand.
    // A source of another class leaves it as it is.
    if (const auto* source = qvAstCast<TMYSQLSelectIntoOutfile>(ASource))
        FieldsEnclosedByOptionally = source->FieldsEnclosedByOptionally;
}

void TMYSQLSelectIntoOutfile::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    BuildIntoStart(ABuilder, AFormat, QStringLiteral("Outfile"));
    // "Fields" heads the whole group and is written once, and only when at least one of its
    // strings is set, because MySQL does not accept the word alone. "Lines" below follows the same
    // rule.
    if (FieldsTerminatedBy() || FieldsEnclosedBy() || FieldsEscapedBy()) {
        SpacedKeyword(ABuilder, QStringLiteral("Fields"));
        BuildStringOption(ABuilder, AFormat, FieldsTerminatedBy(), {"Terminated", "By"});
        // "Optionally" belongs to "Enclosed By", so the flag has no effect without an enclosing
        // string. With a comma and a double quote set, the result is Fields Terminated By ','
        // Optionally Enclosed By '"'.
        if (FieldsEnclosedBy() && FieldsEnclosedByOptionally)
            SpacedKeyword(ABuilder, QStringLiteral("Optionally"));
        BuildStringOption(ABuilder, AFormat, FieldsEnclosedBy(), {"Enclosed", "By"});
        BuildStringOption(ABuilder, AFormat, FieldsEscapedBy(), {"Escaped", "By"});
    }
    if (LinesStartingBy() || LinesTerminatedBy()) {
        SpacedKeyword(ABuilder, QStringLiteral("Lines"));
        BuildStringOption(ABuilder, AFormat, LinesStartingBy(), {"Starting", "By"});
        BuildStringOption(ABuilder, AFormat, LinesTerminatedBy(), {"Terminated", "By"});
    }
    // Ends the indent that BuildIntoStart opened.
    ABuilder->EndIndent();
}

void TMYSQLSelectIntoDumpFile::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    BuildIntoStart(ABuilder, AFormat, QStringLiteral("Dumpfile"));
    ABuilder->EndIndent();
}

// ---- the query block ----

bool TMYSQLSubQuerySelectExpressionExtender::HasOption(TMYSQLSubQuerySelectOption AOption) const {
    return (Options & (1u << AOption)) != 0;
}

void TMYSQLSubQuerySelectExpressionExtender::AddOption(TMYSQLSubQuerySelectOption AOption) {
    // The shift works on an unsigned int and the cast brings the result back to eight bits, which
    // the eight options fill completely. Adding myopSQLCache, ordinal 5, to a set holding only
    // myopHighPriority gives 1 | 32 = 33. An ordinal of 8 would be lost in the cast.
    Options = TMYSQLSubQuerySelectOptions(Options | (1u << AOption));
}

void TMYSQLSubQuerySelectExpressionExtender::RemoveOption(TMYSQLSubQuerySelectOption AOption) {
    // Clears the one bit and keeps the others; removing an option that is not set changes nothing.
    // From 33, removing myopSQLCache leaves 1.
    Options = TMYSQLSubQuerySelectOptions(Options & ~(1u << AOption));
}

void TMYSQLSubQuerySelectExpressionExtender::ConditionalAssign(const TastNodeBase* ASource,
                                                               const TastCloneFilter& AFilter,
                                                               const TastCloneMapping& AMapping) {
    TastExtender::ConditionalAssign(ASource, AFilter, AMapping);
    // Only the option set and the lock mode are copied here, being plain values; the base call
    // comes first and deals with what the extender inherits.
    if (const auto* source = qvAstCast<TMYSQLSubQuerySelectExpressionExtender>(ASource)) {
        Options = source->Options;
        Lock = source->Lock;
    }
}

void TMYSQLSubQuerySelectExpressionExtender::BuildSelectPart(
    TSQLSubQuerySelectExpression& ASelect, TSQLBuilder* ABuilder,
    const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ASelect.BuildSelectMode(ABuilder, AFormat);
    // Options come out in ordinal order, not in the order they were added: SQL_NO_CACHE followed
    // by HIGH_PRIORITY is written as High_Priority SQL_No_Cache.
    for (int option = 0; option < kqvMySqlSelectOptionCount; ++option)
        if (HasOption(TMYSQLSubQuerySelectOption(option)))
            SpacedKeyword(ABuilder, OptionKeywords()[std::size_t(option)]);
    // The line break comes after the last option, so the options stay on the line of "Select" and
    // the list starts below, still inside the indent.
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    ASelect.BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
}

void TMYSQLSubQuerySelectExpressionExtender::BuildSQLForNode(
    TastNode* ANode, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode);
    // A node that is not a query block has none of these clauses, so the base extender writes it.
    if (!select) {
        TastExtender::BuildSQLForNode(ANode, ABuilder, AFormat);
        return;
    }
    BuildSelectPart(*select, ABuilder, AFormat);
    // INTO is written between the select list and FROM, one of the places where MySQL accepts it.
    // The later calls follow MySQL's clause order too: LIMIT after ORDER BY, then PROCEDURE, then
    // the lock clause. Moving a call would move its clause in the SQL.
    BuildIntoFile(ABuilder, AFormat);
    select->BuildFromClause(ABuilder, AFormat);
    select->BuildWhereClause(ABuilder, AFormat);
    select->BuildGroupByClause(ABuilder, AFormat);
    select->BuildHavingClause(ABuilder, AFormat);
    select->BuildWindowClause(ABuilder, AFormat);
    select->BuildOrderByClause(ABuilder, AFormat);
    BuildLimit(ABuilder, AFormat);
    BuildProc(ABuilder, AFormat);
    BuildLock(ABuilder, AFormat);
}

void TMYSQLSubQuerySelectExpressionExtender::BuildIntoFile(TSQLBuilder* ABuilder,
                                                           const TSQLBuilderSelectFormat* AFormat) {
    if (!IntoFile())
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    IntoFile()->BuildSQL(ABuilder, AFormat);
}

void TMYSQLSubQuerySelectExpressionExtender::BuildLimit(TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat* AFormat) {
    // The limit nodes write their own break before "Limit".
    if (Limit())
        Limit()->BuildSQL(ABuilder, AFormat);
}

void TMYSQLSubQuerySelectExpressionExtender::BuildProc(TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat* AFormat) {
    if (!Proc())
        return;
    // The break precedes the clause and depends on the format: a new line when main parts start on
    // their own lines, otherwise a space. The indent is opened after the keyword, so only the
    // procedure's expression is inside it.
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    ABuilder->WriteKeyword(QStringLiteral("Procedure"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    Proc()->BuildSQL(ABuilder, AFormat);
    ABuilder->EndIndent();
}

void TMYSQLSubQuerySelectExpressionExtender::BuildLock(TSQLBuilder* ABuilder,
                                                       const TSQLBuilderSelectFormat* AFormat) {
    if (Lock == mylmNone)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    // Having ruled out mylmNone above, the else branch stands for mylmLockInShare. A mode added to
    // the enum would be written as Lock In Share Mode until it gets a branch here.
    if (Lock == mylmForUpdate) {
        ABuilder->WriteKeyword(QStringLiteral("For"));
        SpacedKeyword(ABuilder, QStringLiteral("Update"));
    } else {
        ABuilder->WriteKeyword(QStringLiteral("Lock"));
        SpacedKeyword(ABuilder, QStringLiteral("In"));
        SpacedKeyword(ABuilder, QStringLiteral("Share"));
        SpacedKeyword(ABuilder, QStringLiteral("Mode"));
    }
    ABuilder->EndIndent();
}

// ---- GROUP BY and strings ----

void TMYSQLGroupByListExtender::ConditionalAssign(const TastNodeBase* ASource,
                                                  const TastCloneFilter& AFilter,
                                                  const TastCloneMapping& AMapping) {
    TastExtender::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TMYSQLGroupByListExtender>(ASource))
        WithRollup = source->WithRollup;
}

void TMYSQLGroupByListExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    // The list has to be written first, since the words follow its last item, as in a, b With
    // Rollup.
    ANode->BuildSQLDirect(ABuilder, AFormat);
    if (!WithRollup)
        return;
    SpacedKeyword(ABuilder, QStringLiteral("With"));
    SpacedKeyword(ABuilder, QStringLiteral("Rollup"));
}

namespace {

// Whether an introducer written joined to its literal would read as something else: a
// literal with a prefix of its own (N'a') would make the prefix the end of a longer name,
// and the introducers X, B and N would make a hexadecimal, bit or national literal.
bool IsReadOtherwiseJoined(const QString& AIntroducer, const QString& ALiteral) {
    static const QStringList kLiteralPrefixes = {QStringLiteral("x"), QStringLiteral("b"),
                                                 QStringLiteral("n")};
    // The empty test must come first, because front() needs at least one character. The literal
    // 'a' starts with a quote and can be joined to _utf8mb4, while N'a' starts with a letter and
    // would give _utf8mb4N'a'.
    return (!ALiteral.isEmpty() && ALiteral.front().isLetter()) ||
           kLiteralPrefixes.contains(AIntroducer, Qt::CaseInsensitive);
}

} // namespace

void TMYSQLastTokenStringExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    if (Charset()) {
        Charset()->BuildSQL(ABuilder, AFormat);
        // The cast relies on this extender being bound to strings, whose nodes are tokens. Without
        // a character set the literal is written with nothing before it.
        if (IsReadOtherwiseJoined(Charset()->Token(), static_cast<TastToken*>(ANode)->Token()))
            ABuilder->Space(kqvBreakInPart);
    }
    ANode->BuildSQLDirect(ABuilder, AFormat);
    if (!Collation())
        return;
    SpacedKeyword(ABuilder, QStringLiteral("Collate"));
    ABuilder->Space(kqvBreakInPart);
    Collation()->BuildSQL(ABuilder, AFormat);
}
