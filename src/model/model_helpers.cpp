/*
 * Two helpers of the model: one shortens SQL text for captions, the other builds a star select
 * from syntax-tree factories, with the dialect's provider deciding whether a FROM node is added.
 */
#include "model/model_helpers.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/edit_nodes.h"
#include "platform/runtime/exceptions.h"

QString qvAbbreviateSQL(const QString& ASQL) {
    constexpr int kMaxLength = 25;
    QString text = ASQL;
    text.replace(QStringLiteral("SELECT "), QStringLiteral("SEL "), Qt::CaseInsensitive);
    text.replace(QStringLiteral(" FROM "), QStringLiteral(" FRM "), Qt::CaseInsensitive);
    // Measured after the keywords have shrunk, so they use up less of the limit. A cut text comes
    // to 29 characters: 25 kept plus the four of " ...".
    if (text.size() > kMaxLength)
        text = text.left(kMaxLength) + QStringLiteral(" ...");
    return text;
}

std::unique_ptr<TSQLSubQuerySelectExpression> qvNewSelectOfAllColumns(TqvBaseSQLContext* AContext) {
    const TqvBaseSyntaxProvider* provider = AContext->SyntaxProvider();
    if (!provider)
        throw EqvException(qvNoSyntaxProviderMessage());
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(AContext);
    select->SetSelectItems(qvNewAllColumnsList(AContext));
    if (provider->IsFromClauseMandatory())
        select->SetFrom(TSQLFromClause::Create(AContext));
    return select;
}
