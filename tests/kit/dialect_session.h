#pragma once

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

#include "qt_print.h"

#include <QString>

#include <memory>

// A dialect's syntax provider and an SQL context bound to it; the context is freed
// before the provider.
class TqvDialectSession {
public:
    explicit TqvDialectSession(std::unique_ptr<TqvBaseSyntaxProvider> AProvider);
    ~TqvDialectSession();
    TqvDialectSession(const TqvDialectSession&) = delete;
    TqvDialectSession& operator=(const TqvDialectSession&) = delete;

    TqvBaseSQLContext* Context() const { return fContext.get(); }
    TqvBaseSyntaxProvider* Provider() const { return fProvider.get(); }

    // The node's SQL as the context's expression builder writes it.
    QString Sql(TastNode* ANode) const;
    // The dialect's statement entry on the text, as the context parses a SELECT but
    // without its check that the text starts as a query; null, with where it failed in
    // AFailure, when the text does not parse.
    std::unique_ptr<TSQLSelectStatement> ParseStatement(const QString& AText,
                                                        QString* AFailure) const;
    // Whether the context takes the text for a query (the query-builder component keeps
    // any other text as it stands).
    bool IsQuery(const QString& AText) const;

private:
    std::unique_ptr<TqvBaseSyntaxProvider> fProvider;
    std::unique_ptr<TqvBaseSQLContext> fContext;
};
