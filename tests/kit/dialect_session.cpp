/*
 * Pairs a dialect's provider with an SQL context and puts every request through that pair.
 * Statements run through a fresh parse session per call, while writing SQL and recognising a query
 * go to the long-lived context.
 */
#include "kit/dialect_session.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/parse_session.h"

TqvDialectSession::TqvDialectSession(std::unique_ptr<TqvBaseSyntaxProvider> AProvider)
    : fProvider(std::move(AProvider))
    , fContext(std::make_unique<TqvBaseSQLContext>()) {
    fContext->SetSyntaxProvider(fProvider.get());
}

TqvDialectSession::~TqvDialectSession() {
    // The context was given a bare pointer to the provider, so it has to go while the provider
    // still lives.
    fContext.reset();
}

QString TqvDialectSession::Sql(TastNode* ANode) const {
    return ANode->SimpleSQL(fContext->SQLBuilderExpression());
}

std::unique_ptr<TSQLSelectStatement> TqvDialectSession::ParseStatement(const QString& AText,
                                                                       QString* AFailure) const {
    TqvParseSession session(fProvider.get(), fContext.get(), AText);
    std::unique_ptr<TSQLSelectStatement> statement =
        session.Run(&TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect);
    if (!statement) {
        // Read before the session ends, for example: unexpected "FROM" at 1:8. AFailure is left
        // untouched on success.
        const TqvToken* bad = session.BadToken();
        *AFailure = QStringLiteral("unexpected \"%1\" at %2:%3")
                        .arg(bad->val)
                        .arg(bad->pos.line)
                        .arg(bad->pos.col);
    }
    return statement;
}

bool TqvDialectSession::IsQuery(const QString& AText) const {
    return fContext->IsSelectStatement(AText);
}
