/*
 * Turns the WITH, GROUP BY, ORDER BY and WINDOW parts of a statement back into SQL text. Each list
 * class names the item class it holds and writes its items with a separator, while the items write
 * their own names, expressions and options. Except for WITH, the leading keywords have methods of
 * their own, so a caller writes the keywords first and the list after them. Plain option fields
 * are copied in ConditionalAssign after the base class has done its part.
 */
#include "core/sql/ast/statements/clauses.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/separated_list.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/output_fields.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TSQLWithClauseItem, TastNode)
QV_AST_CLASS_IMPL(TSQLWithClause, TastNodeWithList)
QV_AST_CLASS_IMPL(TSQLGroupByList, TSQLExpressionsList)
QV_AST_CLASS_IMPL(TSQLOrderByItem, TastNode)
QV_AST_CLASS_IMPL(TSQLOrderByClause, TastNodeWithList)
QV_AST_CLASS_IMPL(TSQLWindowItem, TastNode)
QV_AST_CLASS_IMPL(TSQLWindowClause, TastNodeWithList)

// ---- WITH ----

TSQLWithClauseItem::TSQLWithClauseItem(TqvBaseSQLContext* ASQLContext)
    : TastNode(ASQLContext) {}

// Defined here because the header only declares TqvMetadataFieldsList, and the unique_ptr member
// needs the full type to delete it.
TSQLWithClauseItem::~TSQLWithClauseItem() = default;

TqvMetadataFieldsList* TSQLWithClauseItem::FieldsList() const {
    return qvAstOutputFields(fFieldsList, SQLContext());
}

void TSQLWithClauseItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fName.get(), ABuilder, AFormat, false);
    // The column names are optional, and the bracket follows the name without a space, as in t(a,
    // b) As. A null list writes no brackets at all.
    if (fColumnNamesList) {
        ABuilder->WriteSymbol(QStringLiteral("("));
        // The position -1 means that no saved position is used. The indent must be ended before
        // the closing bracket, or it would also apply to the sub-query below.
        ABuilder->AddIndent(AFormat->IndentInPart(), -1);
        qvBuildCommaList(fColumnNamesList.get(), ABuilder, AFormat);
        ABuilder->EndIndent();
        ABuilder->WriteSymbol(QStringLiteral(")"));
    }
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeywordAndSpace(QStringLiteral("As"), kqvBreakInPart);
    // The sub-query gets the builder's format for common table expressions, while AFormat goes on
    // describing the query around it.
    BuildSQLSubQuery(qvFieldNode(fSubQuery), ABuilder, AFormat, ABuilder->CTESubQueryFormat());
}

TSQLWithClause::TSQLWithClause(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TSQLWithClause::MinNodeClass() const {
    return TSQLWithClauseItem::StaticClassInfo();
}

void TSQLWithClause::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("With"));
    // The stored token is written rather than a fixed word, so the text follows what the node
    // holds.
    if (fRecursive) {
        ABuilder->Space(kqvBreakInPart);
        fRecursive->BuildSQL(ABuilder, AFormat);
    }
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    // An item may throw while it is being written. The indent is then taken back before the
    // exception goes on, so the builder is left with as many ends as starts.
    try {
        ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
        // The separator is a small node list, a comma and then a line break, built once and lent
        // to BuildList for all the gaps between items. It has to live until that call returns.
        std::unique_ptr<TastNodeWithList> separator = TastNodeWithList::Create(SQLContext());
        separator->AddSymbol(QStringLiteral(","));
        separator->AddNewLine();
        BuildList(ABuilder, AFormat, separator.get());
    } catch (...) {
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

// ---- GROUP BY ----

void TSQLGroupByList::BuildGroupByKeywords(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    qvWriteKeywords(ABuilder, {QStringLiteral("Group"), QStringLiteral("By")});
}

void TSQLGroupByList::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                        const TastCloneMapping& AMapping) {
    TSQLExpressionsList::ConditionalAssign(ASource, AFilter, AMapping);
    // The cast gives null for a plain expression list, which can also be a source. The star and
    // the type then keep their present values.
    if (const auto* source = qvAstCast<TSQLGroupByList>(ASource)) {
        GroupByStar = source->GroupByStar;
        GroupByType = source->GroupByType;
    }
}

void TSQLGroupByList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    // The wrapper goes around the star as well as around the items. With gbtCube and the items a
    // and b, a plain list format gives Cube(a, b).
    const bool wrapped = GroupByType != gbtNone;
    if (wrapped) {
        // Every type other than gbtNone and gbtCube is written as Rollup, so a value added to the
        // enum needs its own case here.
        ABuilder->WriteKeyword(GroupByType == gbtCube ? QStringLiteral("Cube")
                                                      : QStringLiteral("Rollup"));
        ABuilder->WriteSymbol(QStringLiteral("("));
    }
    // The star takes the place of the items: when it is set, expressions still in the list are not
    // written.
    if (GroupByStar)
        ABuilder->WriteSymbol(QStringLiteral("*"));
    else
        qvBuildSeparatedList(this, ABuilder, AFormat, AFormat->GroupByFormat());
    if (wrapped)
        ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- ORDER BY ----

void TSQLOrderByItem::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                        const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLOrderByItem>(ASource)) {
        Sort = source->Sort;
        NullOrdering = source->NullOrdering;
    }
}

void TSQLOrderByItem::BuildSortOrder(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    // Ascending order is not written, even if the item was set to obAsc explicitly, because SQL
    // sorts that way by default.
    if (Sort != obDesc)
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Desc"));
}

void TSQLOrderByItem::BuildNullOrdering(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    if (NullOrdering == obnDefault)
        return;
    ABuilder->Space(kqvBreakInPart);
    qvWriteKeywords(ABuilder, {QStringLiteral("Nulls"), NullOrdering == obnNullsFirst
                                                            ? QStringLiteral("First")
                                                            : QStringLiteral("Last")});
}

// The order of the calls is the order of the SQL grammar: the expression, the direction, the null
// ordering and last the extra words. An item a with obDesc and obnNullsLast becomes a Desc Nulls
// Last.
void TSQLOrderByItem::BuildSQLDirect(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fExpression.get(), ABuilder, AFormat, false);
    BuildSortOrder(ABuilder, AFormat);
    BuildNullOrdering(ABuilder, AFormat);
    if (fPostExpression) {
        ABuilder->Space(kqvBreakInPart);
        fPostExpression->BuildSQL(ABuilder, AFormat);
    }
}

TSQLOrderByClause::TSQLOrderByClause(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TSQLOrderByClause::MinNodeClass() const {
    return TSQLOrderByItem::StaticClassInfo();
}

void TSQLOrderByClause::ConditionalAssign(const TastNodeBase* ASource,
                                          const TastCloneFilter& AFilter,
                                          const TastCloneMapping& AMapping) {
    TastNodeWithList::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLOrderByClause>(ASource))
        Siblings = source->Siblings;
}

void TSQLOrderByClause::BuildOrderByKeywords(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat*) {
    ABuilder->WriteKeyword(QStringLiteral("Order"));
    // Siblings stands between the two words, so this method writes them one at a time instead of
    // as one run of keywords.
    if (Siblings) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("Siblings"));
    }
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("By"));
}

void TSQLOrderByClause::BuildOrderByList(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat,
                                         const TSQLBuilderItemsListFormat* AListFormat) {
    qvBuildSeparatedList(this, ABuilder, AFormat, AListFormat);
}

void TSQLOrderByClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    // Without a list format the items are separated by a comma and a space. BuildOrderByList is
    // the way to get a laid-out list.
    qvBuildSeparatedList(this, ABuilder, AFormat, nullptr);
}

// ---- WINDOW ----

void TSQLWindowItem::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fName.get(), ABuilder, AFormat, true);
    ABuilder->WriteKeyword(QStringLiteral("As"));
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteSymbol(QStringLiteral("("));
    BuildSQLChild(fDefinition.get(), ABuilder, AFormat, false);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

TSQLWindowClause::TSQLWindowClause(TqvBaseSQLContext* ASQLContext)
    : TastNodeWithList(ASQLContext) {}

const TastClassInfo* TSQLWindowClause::MinNodeClass() const {
    return TSQLWindowItem::StaticClassInfo();
}

void TSQLWindowClause::BuildWindowKeyword(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat*) {
    ABuilder->WriteKeyword(QStringLiteral("Window"));
}

// Builds the separator from the format's two switches. Neither set, or no format, gives a comma
// and a space. NewLineBeforeComma alone gives a line break, a comma and a space. NewLineAfterItem
// alone gives a comma and a line break, and both together put a break on each side of the comma.
void TSQLWindowClause::BuildWindowList(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat,
                                       const TSQLBuilderItemsListFormat* AListFormat) {
    std::unique_ptr<TastNodeWithList> separator = TastNodeWithList::Create(SQLContext());
    if (AListFormat && AListFormat->NewLineBeforeComma())
        separator->AddNewLine();
    separator->AddSymbol(QStringLiteral(","));
    // The break replaces the space, so no line ends in a trailing blank.
    if (AListFormat && AListFormat->NewLineAfterItem())
        separator->AddNewLine();
    else
        separator->AddSpace(kqvBreakInList);
    BuildList(ABuilder, AFormat, separator.get());
}

void TSQLWindowClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    // The keyword is not written here, so this text is only the list and BuildWindowKeyword has to
    // come before it.
    qvBuildSeparatedList(this, ABuilder, AFormat, nullptr);
}
