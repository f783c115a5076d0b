/*
 * Turns a query tree back into SQL text and manages the parts the tree is made of. A group owns
 * query blocks and nested groups and writes them in order, joined by union operators. A sub-select
 * puts its WITH clause before the group and its ordering, offset and fetch clauses after it, and
 * the full statement wraps all that in one more indent. A query block writes its own clauses in a
 * fixed order, sharing helpers with the sub-select for the closing ones. A proxy refuses access to
 * parts and creates a real sub-select when it is written or cloned.
 */
#include "core/sql/ast/statements/select_statement.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/separated_list.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/output_fields.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/sql_builder.h"
#include "platform/runtime/exceptions.h"

#include <typeinfo>

QV_AST_CLASS_IMPL(TSQLSubQueryExpression, TastNode)
QV_AST_CLASS_IMPL(TSQLSubQueryExpressions, TSQLSubQueryExpression)
QV_AST_CLASS_IMPL(TSQLSubSelectStatement, TSQLSubQueryExpressions)
QV_AST_CLASS_IMPL(TSQLSelectStatement, TSQLSubSelectStatement)
QV_AST_CLASS_IMPL(TSQLSubSelectStatementProxy, TSQLSubSelectStatement)
QV_AST_CLASS_IMPL(TSQLSubQuerySelectExpression, TSQLSubQueryExpression)

// ---- shared parts ----

void qvBuildOrderByPart(TSQLOrderByClause* AOrderBy, TSQLBuilder* ABuilder,
                        const TSQLBuilderSelectFormat* AFormat) {
    // Callers pass their clause as it is, so null must be accepted here. Returning before the
    // first break keeps a missing clause from leaving an empty line or stray space.
    if (!AOrderBy)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    AOrderBy->BuildOrderByKeywords(ABuilder, AFormat);
    // The indent opens after the keywords, so they stay level with the other clauses and only the
    // list is shifted. It has to open before the next break for a list on a new line to start at
    // the deeper level.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    AOrderBy->BuildOrderByList(ABuilder, AFormat, AFormat->OrderByFormat());
    ABuilder->EndIndent();
}

void qvBuildTrailingPart(TastNode* AClause, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    // The break belongs to the clause that follows it, so the null test must come before it.
    if (!AClause)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    AClause->BuildSQL(ABuilder, AFormat);
}

// ---- TSQLSubQueryExpression ----

void TSQLSubQueryExpression::BuildUnionOperator(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat*) {
    // The operator is kept on the part to its right: in "A Union All B" it is B that holds "Union"
    // and the All flag, while A's own operator is not written.
    ABuilder->WriteKeyword(UnionOperator);
    if (All) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("All"));
    }
}

QString TSQLSubQueryExpression::GetSimpleUnionOperator(TSQLBuilder* ABuilder) {
    // Goes through BuildUnionOperator, so the text has the same wording as the operator in a full
    // statement.
    return qvBuildText(ABuilder,
                       [this](TSQLBuilder* AUsed, const TSQLBuilderSelectFormat* AFormat) {
                           BuildUnionOperator(AUsed, AFormat);
                       });
}

void TSQLSubQueryExpression::ConditionalAssign(const TastNodeBase* ASource,
                                               const TastCloneFilter& AFilter,
                                               const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // A source of another class leaves the operator and the flag as they were.
    if (const auto* source = qvAstCast<TSQLSubQueryExpression>(ASource)) {
        UnionOperator = source->UnionOperator;
        All = source->All;
    }
}

// ---- TSQLSubQueryExpressions ----

TSQLSubQueryExpressions::~TSQLSubQueryExpressions() {
    FreeParts();
}

void TSQLSubQueryExpressions::FreeParts() {
    // Parts go from last to first, and each leaves the list before it is destroyed. With A, B and
    // C, C is destroyed while the list already holds just A and B, so the list never shows a part
    // that is being freed.
    while (!fExpressions.empty()) {
        std::unique_ptr<TastNode> part = std::move(fExpressions.back());
        fExpressions.pop_back();
    }
}

TSQLSubQueryExpression* TSQLSubQueryExpressions::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, int(fExpressions.size()));
    // The list stores plain nodes. The cast holds because Add takes only sub-query expressions and
    // ConditionalAssign copies parts of another such group; new code that fills the list must keep
    // to this.
    return static_cast<TSQLSubQueryExpression*>(fExpressions[size_t(AIndex)].get());
}

int TSQLSubQueryExpressions::GetCount() const {
    return int(fExpressions.size());
}

int TSQLSubQueryExpressions::Add(std::unique_ptr<TSQLSubQueryExpression> APart) {
    QV_ASSERT(APart != nullptr);
    // The group owns the part from here on, and the answer is its index: 0 for the first part
    // added.
    fExpressions.push_back(std::move(APart));
    return int(fExpressions.size()) - 1;
}

int TSQLSubQueryExpressions::Remove(const TSQLSubQueryExpression* APart) {
    // Looks among the direct parts only, not inside nested groups. The answer is the index the
    // part had, or a negative number when it is not here and nothing changes. After a successful
    // call APart points to a freed node.
    const int index = qvAstIndexOfItem(fExpressions, APart);
    if (index >= 0)
        Delete(index);
    return index;
}

void TSQLSubQueryExpressions::Delete(int AIndex) {
    // Extract takes the part out of the list and the reset destroys it, so the index check and the
    // removal are written only once.
    Extract(AIndex).reset();
}

std::unique_ptr<TSQLSubQueryExpression>
TSQLSubQueryExpressions::Extract(const TSQLSubQueryExpression* APart) {
    const int index = qvAstIndexOfItem(fExpressions, APart);
    // A part that is not in the group gives null, and the list is left alone.
    return index < 0 ? nullptr : Extract(index);
}

std::unique_ptr<TSQLSubQueryExpression> TSQLSubQueryExpressions::Extract(int AIndex) {
    qvAstCheckListIndex(AIndex, int(fExpressions.size()));
    // The move leaves a null slot, which the erase closes at once. Later parts move down by one:
    // extracting index 0 from A, B, C leaves B at 0, so a loop that extracts while counting up
    // would skip parts.
    std::unique_ptr<TastNode> part = std::move(fExpressions[size_t(AIndex)]);
    fExpressions.erase(fExpressions.begin() + AIndex);
    // An owning pointer to the base class does not convert to one of the derived class, so the
    // node is released and wrapped again. The caller now owns it.
    return std::unique_ptr<TSQLSubQueryExpression>(
        static_cast<TSQLSubQueryExpression*>(part.release()));
}

void TSQLSubQueryExpressions::Clear() {
    FreeParts();
}

TSQLSubQuerySelectExpression* TSQLSubQueryExpressions::FirstUnionSubQuery() const {
    // Searches depth first, in written order: for "(A Union B) Except C" the nested group is
    // entered first and A is the answer.
    for (const std::unique_ptr<TastNode>& part : fExpressions) {
        if (const auto* group = qvAstCast<TSQLSubQueryExpressions>(part.get())) {
            if (TSQLSubQuerySelectExpression* found = group->FirstUnionSubQuery())
                return found;
            // A nested group without any block is no answer, so the search goes on with the next
            // part.
            continue;
        }
        auto* block = qvAstCast<TSQLSubQuerySelectExpression>(part.get());
        // A part must be a group or a query block; another class raises an error here instead of
        // being passed over.
        if (!block)
            throw std::bad_cast();
        return block;
    }
    // Reached when the group is empty or holds nothing but groups without a block.
    return nullptr;
}

void TSQLSubQueryExpressions::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    TSQLSubQueryExpression::ConditionalAssign(ASource, AFilter, AMapping);
    // When the source is no group, only the inherited assignment has happened and the present
    // parts stay.
    const auto* source = qvAstCast<TSQLSubQueryExpressions>(ASource);
    if (!source)
        return;
    // Copies first, so that a source inside this group stays valid while copying.
    TastNodeItems copies;
    // An empty filter lets every part through. An operator travels with its part: dropping B from
    // "A Union B Except C" leaves "A Except C", and dropping A leaves "B Except C", because the
    // first part's operator is not written. The copies are made in this group's context, not the
    // source's.
    for (const std::unique_ptr<TastNode>& part : source->fExpressions)
        if (!AFilter || AFilter(part.get()))
            copies.push_back(
                qvAstDowncast<TastNode>(part->ConditionalClone(SQLContext(), AFilter, AMapping)));
    // The old parts go only after all the copies exist, so a clone that throws leaves the list as
    // it was.
    FreeParts();
    fExpressions = std::move(copies);
}

void TSQLSubQueryExpressions::GetMyChildren(TastNodeBaseList& AList) const {
    TSQLSubQueryExpression::GetMyChildren(AList);
    qvAstInsertItemsAsChildren(fExpressions, GetInheritedChildrenCount(), AList);
}

void TSQLSubQueryExpressions::BuildPart(TSQLSubQueryExpression* APart, TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    // Without brackets the members of a nested group would run into the outer list: "A Except (B
    // Union C)" would become "A Except B Union C", which can mean something else. The group's own
    // operator is already written by then and stays outside the brackets.
    const bool group = qvAstCast<TSQLSubQueryExpressions>(APart) != nullptr;
    if (group)
        ABuilder->WriteSymbol(QStringLiteral("("));
    APart->BuildSQL(ABuilder, AFormat);
    if (group)
        ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLSubQueryExpressions::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    for (size_t i = 0; i < fExpressions.size(); ++i) {
        auto* part = static_cast<TSQLSubQueryExpression*>(fExpressions[i].get());
        // The first part has nothing to its left, so its operator is skipped even when it is set.
        if (i > 0) {
            ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
            part->BuildUnionOperator(ABuilder, AFormat);
            ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
        }
        BuildPart(part, ABuilder, AFormat);
    }
}

// ---- TSQLSubSelectStatement ----

void TSQLSubSelectStatement::BuildWithClause(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    // This clause comes first, so its break follows it, unlike the later clauses, which write
    // theirs in front. A statement without it therefore starts directly with its first part.
    if (!fWithClause)
        return;
    fWithClause->BuildSQL(ABuilder, AFormat);
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
}

void TSQLSubSelectStatement::BuildSelects(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    // The class name in the call matters: a plain BuildSQLDirect would reach the override below,
    // which calls BuildSelects again, without end.
    TSQLSubQueryExpressions::BuildSQLDirect(ABuilder, AFormat);
}

void TSQLSubSelectStatement::BuildOrderByClause(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    qvBuildOrderByPart(fOrderBy.get(), ABuilder, AFormat);
}

void TSQLSubSelectStatement::BuildResultOffsetClause(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    qvBuildTrailingPart(fResultOffset.get(), ABuilder, AFormat);
}

void TSQLSubSelectStatement::BuildFetchFirstClause(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    qvBuildTrailingPart(fFetchFirst.get(), ABuilder, AFormat);
}

void TSQLSubSelectStatement::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    // The ordering, offset and fetch clauses held here follow the last part, so they belong to the
    // whole union. A block with such clauses of its own writes them inside its part.
    BuildWithClause(ABuilder, AFormat);
    BuildSelects(ABuilder, AFormat);
    BuildOrderByClause(ABuilder, AFormat);
    BuildResultOffsetClause(ABuilder, AFormat);
    BuildFetchFirstClause(ABuilder, AFormat);
}

void TSQLSelectStatement::BuildSQLDirect(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    // The position has to be taken before any text is written, as it marks where the statement
    // starts. Builders without dynamic indents get -1 instead, the value other clauses pass when
    // they have no position.
    const int position = IsDynamicIndentsBuilder(ABuilder) ? ABuilder->SavePosition() : -1;
    ABuilder->AddIndent(AFormat->IndentGlobal(), position);
    try {
        TSQLSubSelectStatement::BuildSQLDirect(ABuilder, AFormat);
    } catch (...) {
        // Closes this method's indent on the throwing path too, then lets the same exception go
        // on.
        ABuilder->EndIndent();
        throw;
    }
    ABuilder->EndIndent();
}

// ---- TSQLSubSelectStatementProxy ----

namespace {

// Being marked as not returning lets the methods below that have a result end with this call and
// no return statement.
[[noreturn]] void ProxyRefuses(const char* AOperation) {
    throw EqvAssertionFailed(QStringLiteral("%1 can't be called with TSQLSubSelectStatementProxy")
                                 .arg(QString::fromLatin1(AOperation)),
                             __FILE__, __LINE__);
}

} // namespace

// BuildSQL and DoClone both get their statement from here, so a proxy class that keeps this body
// can be neither written nor cloned.
std::unique_ptr<TSQLSubSelectStatement>
TSQLSubSelectStatementProxy::CreateSubSelectStatement(TqvBaseSQLContext*) const {
    throw EqvException(
        QStringLiteral("Abstract error: %1.CreateSubSelectStatement").arg(ClassInfo()->Name()));
}

void TSQLSubSelectStatementProxy::BuildSQL(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    // A new statement is made for each write and freed afterwards, so nothing done to it while
    // writing carries over to the next call.
    std::unique_ptr<TSQLSubSelectStatement> statement = CreateSubSelectStatement(SQLContext());
    statement->BuildSQL(ABuilder, AFormat);
}

std::unique_ptr<TastNodeBase>
TSQLSubSelectStatementProxy::DoClone(TqvBaseSQLContext* ASQLContext) const {
    // The clone is the statement the proxy stands for, made in the target context, and not another
    // copy of the proxy's own state.
    return CreateSubSelectStatement(ASQLContext);
}

// Adds nothing, not even inherited children, so a walk over the tree treats the proxy as a leaf.
void TSQLSubSelectStatementProxy::GetMyChildren(TastNodeBaseList&) const {}

// Assign and Add raise EqvException directly, while the other part operations below raise
// EqvAssertionFailed through ProxyRefuses.
void TSQLSubSelectStatementProxy::Assign(const TqvPersistent*) {
    throw EqvException(QStringLiteral("Assign can't be called with TSQLSubSelectStatementProxy"));
}

int TSQLSubSelectStatementProxy::Add(std::unique_ptr<TSQLSubQueryExpression>) {
    throw EqvException(QStringLiteral("Add can't be called with TSQLSubSelectStatementProxy"));
}

TSQLSubQueryExpression* TSQLSubSelectStatementProxy::GetItems(int) const {
    ProxyRefuses("GetItems");
}

// Even the count throws instead of answering 0, so code that handles sub-selects in general must
// tell a proxy apart before it loops over parts.
int TSQLSubSelectStatementProxy::GetCount() const {
    ProxyRefuses("GetCount");
}

int TSQLSubSelectStatementProxy::Remove(const TSQLSubQueryExpression*) {
    ProxyRefuses("Remove");
}

void TSQLSubSelectStatementProxy::Delete(int) {
    ProxyRefuses("Delete");
}

std::unique_ptr<TSQLSubQueryExpression>
TSQLSubSelectStatementProxy::Extract(const TSQLSubQueryExpression*) {
    ProxyRefuses("Extract");
}

std::unique_ptr<TSQLSubQueryExpression> TSQLSubSelectStatementProxy::Extract(int) {
    ProxyRefuses("Extract");
}

void TSQLSubSelectStatementProxy::Clear() {
    ProxyRefuses("Clear");
}

TSQLSubQuerySelectExpression* TSQLSubSelectStatementProxy::FirstUnionSubQuery() const {
    ProxyRefuses("FirstUnionSubQuery");
}

std::unique_ptr<TSQLSubSelectStatementProxy> TSQLSubSelectStatementProxy::CreateProxy(
    const TastClassInfo* AProxyClass, TqvBaseSQLContext* ASQLContext, TqvObject* AParam,
    TastNodeBase* AOwner, std::unique_ptr<TSQLSubSelectStatement> ASubQuery) {
    // The class is known only at run time, so it is checked before an instance is made; the
    // downcast below relies on it.
    QV_ASSERT(AProxyClass != nullptr && AProxyClass->InheritsFrom(StaticClassInfo()));
    std::unique_ptr<TSQLSubSelectStatementProxy> proxy =
        qvAstDowncast<TSQLSubSelectStatementProxy>(AProxyClass->NewInstance(ASQLContext));
    // Ownership of the sub-query passes to the proxy here, and the caller keeps only the new
    // proxy.
    proxy->TakeOverSubQuery(AParam, AOwner, std::move(ASubQuery));
    return proxy;
}

bool TSQLSubSelectStatementProxy::IsReplaceable(const TastNodeBase* ANode) {
    // A proxy is itself a sub-select by class, so the second test is needed to keep one proxy from
    // being put in place of another. A full select statement passes, since it derives from the
    // sub-select.
    return qvAstCast<TSQLSubSelectStatement>(ANode) &&
           !qvAstCast<TSQLSubSelectStatementProxy>(ANode);
}

// The sub-query arrives by value and this body keeps nothing, so it is destroyed when the call
// ends. A proxy class that needs the replaced query must take it in its own override.
void TSQLSubSelectStatementProxy::TakeOverSubQuery(TqvObject*, TastNodeBase*,
                                                   std::unique_ptr<TSQLSubSelectStatement>) {}

// ---- TSQLSubQuerySelectExpression ----

TSQLSubQuerySelectExpression::TSQLSubQuerySelectExpression(TqvBaseSQLContext* ASQLContext)
    : TSQLSubQueryExpression(ASQLContext) {}

TSQLSubQuerySelectExpression::~TSQLSubQuerySelectExpression() = default;

TqvMetadataFieldsList* TSQLSubQuerySelectExpression::FieldsList() const {
    return qvAstOutputFields(fFieldsList, SQLContext());
}

void TSQLSubQuerySelectExpression::BuildSelectList(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("Select"));
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    BuildSelectMode(ABuilder, AFormat);
    // The break comes after the mode, so "Select Distinct" stays on one line and the items start
    // on the next.
    if (AFormat->NewLineAfterPartKeywords())
        ABuilder->NewLine();
    BuildSelectListItems(ABuilder, AFormat);
    ABuilder->EndIndent();
}

void TSQLSubQuerySelectExpression::BuildSelectMode(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    if (!fSelectMode)
        return;
    ABuilder->Space(kqvBreakInPart);
    fSelectMode->BuildSQL(ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildSelectListItems(TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat* AFormat) {
    if (!fSelectItems || fSelectItems->Count() == 0)
        return;
    // BuildSelectList has already broken the line in the other case. Together the two tests put
    // exactly one separator before the first item.
    if (!AFormat->NewLineAfterPartKeywords())
        ABuilder->Space(kqvBreakInPart);
    qvBuildSeparatedList(fSelectItems.get(), ABuilder, AFormat, AFormat->SelectListFormat());
}

void TSQLSubQuerySelectExpression::BuildFromClause(TSQLBuilder* ABuilder,
                                                   const TSQLBuilderSelectFormat* AFormat) {
    if (!fFrom)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBest);
    ABuilder->WriteKeyword(QStringLiteral("From"));
    // An unfinished FROM (a statement still being written) is written as read: the bare
    // keyword, without the space its sources would follow.
    if (fFrom->Count() == 0)
        return;
    // When the sources start on the keyword's line, a dynamic builder indents from the position
    // just after From, so continued lines follow that column. When they start on a new line that
    // position is of no use and the normal part indent applies. Either branch opens one indent,
    // which the single EndIndent below closes.
    if (IsDynamicIndentsBuilder(ABuilder) && !AFormat->NewLineAfterPartKeywords())
        ABuilder->AddIndent(1, ABuilder->SavePosition());
    else
        ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    fFrom->BuildSQL(ABuilder, AFormat);
    ABuilder->EndIndent();
}

namespace {

// WHERE and HAVING: the keyword, then the condition through the condition
// writer.
void BuildConditionPart(TSQLExpressionItem* ACondition, const QString& AKeyword, int ANewLineIndex,
                        const TSQLBuilderConditionFormat* AConditionFormat, TSQLBuilder* ABuilder,
                        const TSQLBuilderSelectFormat* AFormat) {
    if (!ACondition)
        return;
    // The break index is a parameter because the two callers differ: WHERE passes kqvBreakBest, as
    // FROM does, and HAVING passes kqvBreakBetweenParts.
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), ANewLineIndex);
    ABuilder->WriteKeyword(AKeyword);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    // The condition is written with its own format object, so WHERE and HAVING can be laid out
    // differently within one statement.
    ACondition->BuildSQLCosmetic(ABuilder, AFormat, AConditionFormat, 0, false);
    ABuilder->EndIndent();
}

} // namespace

void TSQLSubQuerySelectExpression::BuildWhereClause(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderSelectFormat* AFormat) {
    BuildConditionPart(fWhere.get(), QStringLiteral("Where"), kqvBreakBest, AFormat->WhereFormat(),
                       ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildGroupByClause(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    if (!fGroupBy)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    // The keywords are written before the indent opens, so they line up with the other clauses and
    // only the grouping list is shifted.
    fGroupBy->BuildGroupByKeywords(ABuilder, AFormat);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    fGroupBy->BuildSQL(ABuilder, AFormat);
    ABuilder->EndIndent();
}

void TSQLSubQuerySelectExpression::BuildHavingClause(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildConditionPart(fHaving.get(), QStringLiteral("Having"), kqvBreakBetweenParts,
                       AFormat->HavingFormat(), ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildWindowClause(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    if (!fWindow)
        return;
    ABuilder->NewLineOrSpace(AFormat->MainPartsFromNewLine(), kqvBreakBetweenParts);
    fWindow->BuildWindowKeyword(ABuilder, AFormat);
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    ABuilder->NewLineOrSpace(AFormat->NewLineAfterPartKeywords(), kqvBreakBetweenParts);
    // The list takes the window format from AFormat, separate from the one for ORDER BY.
    fWindow->BuildWindowList(ABuilder, AFormat, AFormat->WindowFormat());
    ABuilder->EndIndent();
}

void TSQLSubQuerySelectExpression::BuildOrderByClause(TSQLBuilder* ABuilder,
                                                      const TSQLBuilderSelectFormat* AFormat) {
    // This is the block's own ordering; one that applies to a whole union is held by the enclosing
    // sub-select and written after the last block.
    qvBuildOrderByPart(fOrderBy.get(), ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildResultOffsetClause(TSQLBuilder* ABuilder,
                                                           const TSQLBuilderSelectFormat* AFormat) {
    qvBuildTrailingPart(fResultOffset.get(), ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildFetchFirstClause(TSQLBuilder* ABuilder,
                                                         const TSQLBuilderSelectFormat* AFormat) {
    qvBuildTrailingPart(fFetchFirst.get(), ABuilder, AFormat);
}

void TSQLSubQuerySelectExpression::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                  const TSQLBuilderSelectFormat* AFormat) {
    // The calls follow the order SQL requires, so a new clause must be added at its place in the
    // sequence. Only the select list writes something in every case, at least the word Select. The
    // others return early when absent and otherwise write their own leading break, so a block with
    // just FROM and ORDER BY gives "Select a From t Order By b" with no gaps.
    BuildSelectList(ABuilder, AFormat);
    BuildFromClause(ABuilder, AFormat);
    BuildWhereClause(ABuilder, AFormat);
    BuildGroupByClause(ABuilder, AFormat);
    BuildHavingClause(ABuilder, AFormat);
    BuildWindowClause(ABuilder, AFormat);
    BuildOrderByClause(ABuilder, AFormat);
    BuildResultOffsetClause(ABuilder, AFormat);
    BuildFetchFirstClause(ABuilder, AFormat);
}
