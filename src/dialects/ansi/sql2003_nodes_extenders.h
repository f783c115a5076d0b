#pragma once

// The extenders the SQL:2003 provider binds to core nodes: how a table function and a select
// item are written back in SQL:2003.

#include "core/sql/ast/node.h"

// A table function inside the provider's TABLE( ), then its alias and column names.
class TSQL2003FromFunctionExtender : public TastExtender {
    QV_AST_CLASS(TSQL2003FromFunctionExtender)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A select item without an alias whose expression opens with a comparison by "=" is written in
// brackets: bare, name = value reads back as the value named in front.
class TSQL2003SelectItemExtender : public TastExtender {
    QV_AST_CLASS(TSQL2003SelectItemExtender)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
