#pragma once

// The Informix extenders: the syntax provider binds each to a generic node class, the parser
// fills their fields with the Informix clauses of that node, and they write the whole node
// with those clauses in their places.

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"

#include <QString>

#include <span>
#include <utility>

// A single SELECT: SKIP and FIRST, LIMIT or MIDDLE between the word SELECT and the select
// mode. The counts are kept as written; an empty SkipCount is no SKIP, no SelectRowsType
// no row limit.
class TinfSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TinfSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TastNode, SelectRowsType))

    QString SkipCount;
    QString SelectCount;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A statement's trailing LIMIT, after its ORDER BY.
class TinfSQLSubSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TinfSQLSubSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLLimit, Limit))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    void BuildLimitClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// The outermost statement: its FOR READ ONLY or FOR UPDATE OF clause after the LIMIT.
class TinfSQLSelectStatementExtender : public TinfSQLSubSelectStatementExtender {
    QV_AST_CLASS(TinfSQLSelectStatementExtender)
    QV_AST_CHILDREN(TinfSQLSubSelectStatementExtender, (TastNode, ForClause))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    void BuildForClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TinfSQLSubSelectStatementExtender::TinfSQLSubSelectStatementExtender;
};

// The node classes the Informix syntax provider binds extenders to, each with its extender,
// in the order of registration.
using TInformixExtenderBinding = std::pair<const TastClassInfo*, const TastClassInfo*>;
std::span<const TInformixExtenderBinding> qvInformixExtenders();
