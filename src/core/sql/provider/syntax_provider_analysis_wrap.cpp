// A query wrapped into SELECT * FROM (query) q, its ORDER BY moved outside when asked.
//
// Outside the derived table only q's output columns exist. An ORDER BY entry is
// therefore rewritten to them: an alias of the select list, a selected column (under
// the name it is selected as, which may be an alias), a column that a star item
// selects, or a whole selected expression. When an entry uses anything else, say a
// column that is not selected, the ORDER BY stays inside the query rather than
// naming a column q does not have.

#include "core/sql/provider/syntax_provider.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <vector>

namespace {

using TTokens = std::vector<TastToken*>;

// An output column of the wrapped query: the token that names it, and whether a
// column reference put there keeps the metadata field it had (it names the field's
// own column, not an alias).
struct TOutputColumn {
    const TastToken* Name = nullptr;
    bool KeepsField = false;
};

TTokens AllTokens(const TSQLQualifiedName* AName) {
    TTokens tokens;
    AName->GetAllTokensToCompare(tokens);
    return tokens;
}

// Two references name the same column when the shorter token list ends the longer.
bool SameColumn(TqvBaseSQLContext* AContext, const TTokens& A, const TTokens& B) {
    const TTokens& shorter = A.size() <= B.size() ? A : B;
    const TTokens& longer = A.size() <= B.size() ? B : A;
    if (shorter.empty())
        return false;
    return std::equal(
        shorter.rbegin(), shorter.rend(), longer.rbegin(),
        [&](TastToken* X, TastToken* Y) { return AContext->CompareTokens(X, Y) == 0; });
}

// The expression with every column reference replaced by one and the same name: two
// expressions of one shape write the same text then.
std::unique_ptr<TSQLExpressionItem> Shape(const TSQLExpressionItem* AExpression) {
    std::unique_ptr<TSQLExpressionItem> shape = AExpression->Clone(AExpression->SQLContext());
    TSQLObjectColumnsList columns;
    shape->GetReferencedColumnsRecursive(columns);
    for (TSQLObjectColumn* column : columns) {
        column->Clear();
        column->AddName(QStringLiteral("c"), false);
        column->SetDatasource(nullptr);
        column->SetMetadataField(nullptr);
    }
    return shape;
}

// Whether two expressions compute the same: the same shape over the same columns.
bool SameExpression(const TSQLExpressionItem* A, const TSQLExpressionItem* B) {
    TSQLObjectColumnsList columnsA;
    TSQLObjectColumnsList columnsB;
    const_cast<TSQLExpressionItem*>(A)->GetReferencedColumnsRecursive(columnsA);
    const_cast<TSQLExpressionItem*>(B)->GetReferencedColumnsRecursive(columnsB);
    if (columnsA.size() != columnsB.size())
        return false;
    for (size_t i = 0; i < columnsA.size(); ++i)
        if (!SameColumn(A->SQLContext(), AllTokens(columnsA[i]), AllTokens(columnsB[i])))
            return false;
    return ExpressionsEqualBySQL(Shape(A).get(), Shape(B).get());
}

class TOutputColumns {
public:
    explicit TOutputColumns(TSQLSubQuerySelectExpression* ABlock)
        : fBlock(ABlock) {
        for (int i = 0; ABlock && ABlock->SelectItems() && i < ABlock->SelectItems()->Count();
             ++i) {
            TSQLSelectItem* item = ABlock->SelectItems()->GetItems(i);
            if (auto* expression = qvAstCast<TSQLSelectItemExpression>(item))
                fExpressions.push_back(expression);
            else
                fStars.push_back(item);
        }
    }

    // The output column a whole ORDER BY expression other than a column is, when it is
    // selected as it stands.
    TOutputColumn OfExpression(TSQLExpressionItem* AExpression) const {
        AExpression = StripBrackets(AExpression);
        if (qvAstCast<TSQLExpressionColumn>(AExpression))
            return {};
        for (const TSQLSelectItemExpression* item : fExpressions)
            if (item->NameToken() && item->Expression() &&
                SameExpression(item->Expression(), AExpression))
                return {item->NameToken(), false};
        return {};
    }

    // The output column a column reference stands for; no name when q has none.
    TOutputColumn OfColumn(const TSQLObjectColumn* AColumn) const {
        TqvBaseSQLContext* context = AColumn->SQLContext();
        const auto* single =
            AColumn->Count() == 1 ? qvAstCast<TastTokenIdentifier>(AColumn->GetItems(0)) : nullptr;
        for (const TSQLSelectItemExpression* item : fExpressions) {
            const auto* alias =
                item->Alias() ? qvAstCast<TastTokenIdentifier>(item->Alias()->Alias()) : nullptr;
            if (single && alias && context->IsIdentifiersEqual(single, alias))
                return {alias, false};
        }
        const TTokens tokens = AllTokens(AColumn);
        for (const TSQLSelectItemExpression* item : fExpressions) {
            const auto* selected =
                qvAstCast<TSQLExpressionColumn>(StripBrackets(item->Expression()));
            if (selected && selected->Column() && item->NameToken() &&
                SameColumn(context, tokens, AllTokens(selected->Column())))
                return {item->NameToken(), !item->Alias()};
        }
        for (const TSQLSelectItem* star : fStars)
            if (IsSelectedBy(AColumn, star))
                return {AColumn->GetItems(0), true};
        return {};
    }

private:
    // Whether a star item selects the column under its own name.
    bool IsSelectedBy(const TSQLObjectColumn* AColumn, const TSQLSelectItem* AStar) const {
        const TSQLFromSourcesList sources = fBlock->GetStarItemSources(AStar);
        if (sources.empty() || AColumn->Count() == 0)
            return false;
        if (AColumn->Datasource())
            return std::find(sources.begin(), sources.end(), AColumn->Datasource()) !=
                   sources.end();
        if (qvAstCast<TSQLSelectItemAllColumns>(AStar))
            return true;
        // t.*: the column names t, or is one of t's known fields.
        const TSQLFromSource* source = sources.front();
        if (AColumn->Count() == 1)
            return source->ReadFieldsList()->FindFieldByName(
                       static_cast<const TSQLQualifiedName*>(AColumn)) >= 0;
        TTokens qualifier = AllTokens(AColumn);
        qualifier.pop_back();
        TTokens prefix;
        source->GetPrefixTokensToCompare(prefix);
        return !prefix.empty() && qualifier.size() == prefix.size() &&
               SameColumn(AColumn->SQLContext(), qualifier, prefix);
    }

    TSQLSubQuerySelectExpression* fBlock;
    std::vector<const TSQLSelectItemExpression*> fExpressions;
    std::vector<const TSQLSelectItem*> fStars;
};

// Whether every entry of AOrderBy can be written with q's output columns.
bool IsExpressibleOutside(TSQLOrderByClause* AOrderBy, const TOutputColumns& AOutput) {
    for (int i = 0; i < AOrderBy->Count(); ++i) {
        TSQLExpressionItem* expression = AOrderBy->GetItems(i)->Expression();
        if (!expression || AOutput.OfExpression(expression).Name)
            continue;
        TSQLObjectColumnsList columns;
        expression->GetReferencedColumnsRecursive(columns);
        for (const TSQLObjectColumn* column : columns)
            if (!AOutput.OfColumn(column).Name)
                return false;
    }
    return true;
}

// Points AColumn at the output column of q.
void PointAtOutput(TSQLObjectColumn* AColumn, const TOutputColumn& AOutput, TSQLFromSource* AQ) {
    std::unique_ptr<TastToken> name = AOutput.Name->Clone(AColumn->SQLContext());
    AColumn->Clear();
    AColumn->AddName(std::move(name));
    AColumn->SetDatasource(AQ);
    if (!AOutput.KeepsField)
        AColumn->SetMetadataField(nullptr);
}

// Rewrites every entry of AOrderBy to the output columns of q (see IsExpressibleOutside).
void RewriteToOutput(TSQLOrderByClause* AOrderBy, const TOutputColumns& AOutput,
                     TSQLFromSource* AQ) {
    TqvBaseSQLContext* context = AQ->SQLContext();
    for (int i = 0; i < AOrderBy->Count(); ++i) {
        TSQLOrderByItem* item = AOrderBy->GetItems(i);
        if (!item->Expression())
            continue;
        if (const TOutputColumn whole = AOutput.OfExpression(item->Expression()); whole.Name) {
            std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
            column->AddName(whole.Name->Clone(context));
            column->SetDatasource(AQ);
            item->SetExpression(TSQLExpressionColumn::Create(context, std::move(column)));
            continue;
        }
        TSQLObjectColumnsList columns;
        item->Expression()->GetReferencedColumnsRecursive(columns);
        std::vector<TOutputColumn> outputs;
        for (const TSQLObjectColumn* column : columns)
            outputs.push_back(AOutput.OfColumn(column));
        // Cloned names first: a column may be the very name of its output column.
        std::vector<std::unique_ptr<TastToken>> names;
        for (const TOutputColumn& output : outputs)
            names.push_back(output.Name->Clone(context));
        for (size_t c = 0; c < columns.size(); ++c)
            PointAtOutput(columns[c], {names[c].get(), outputs[c].KeepsField}, AQ);
    }
}

// The ORDER BY of the query, or of its one query block, taken out when q can express it.
std::unique_ptr<TSQLOrderByClause> TakeOrderBy(TSQLSubSelectStatement* AQuery,
                                               const TOutputColumns& AOutput) {
    if (AQuery->OrderBy())
        return IsExpressibleOutside(AQuery->OrderBy(), AOutput) ? AQuery->ExtractOrderBy()
                                                                : nullptr;
    auto* block = AQuery->Count() == 1
                      ? qvAstCast<TSQLSubQuerySelectExpression>(AQuery->GetItems(0))
                      : nullptr;
    if (block && block->OrderBy() && IsExpressibleOutside(block->OrderBy(), AOutput))
        return block->ExtractOrderBy();
    return nullptr;
}

} // namespace

std::unique_ptr<TSQLSelectStatement>
TqvBaseSyntaxProvider::WrapQuery(std::unique_ptr<TSQLSubSelectStatement> AQuery,
                                 bool AExtractOrderBy) const {
    QV_ASSERT_MSG(AQuery != nullptr, "qvAST: WrapQuery needs a query");
    TqvBaseSQLContext* context = AQuery->SQLContext();
    const TOutputColumns output(AExtractOrderBy ? AQuery->FirstUnionSubQuery() : nullptr);
    std::unique_ptr<TSQLOrderByClause> orderBy =
        AExtractOrderBy ? TakeOrderBy(AQuery.get(), output) : nullptr;

    std::unique_ptr<TSQLFromQuery> q = TSQLFromQuery::Create(context);
    q->SetSubQuery(std::move(AQuery));
    q->SetAlias(TSQLAliasObjectAlias::Create(context));
    q->Alias()->SetAlias(TastTokenIdentifier::Create(context, QStringLiteral("q"), false));
    if (orderBy)
        RewriteToOutput(orderBy.get(), output, q.get());

    std::unique_ptr<TSQLSubQuerySelectExpression> block =
        TSQLSubQuerySelectExpression::Create(context);
    block->SetSelectItems(TSQLSelectItems::Create(context));
    block->SelectItems()->Add(TSQLSelectItemAllColumns::Create(context));
    block->SetFrom(TSQLFromClause::Create(context));
    block->From()->Add(std::move(q));
    block->SetOrderBy(std::move(orderBy));
    std::unique_ptr<TSQLSelectStatement> statement = TSQLSelectStatement::Create(context);
    statement->Add(std::move(block));
    return statement;
}
