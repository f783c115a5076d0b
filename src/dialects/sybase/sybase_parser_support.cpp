// The helpers that the Sybase grammar's actions call.

#include "dialects/sybase/sybase_parser.h"

#include "core/sql/context/sql_context.h"

// Takes over the row limit and stores it in the select's Sybase extender, which later writes it.
void SybaseParser::SetTop(TSQLSubQuerySelectExpression& ASelect,
                          std::unique_ptr<TSQLSubQueryTopPart> ATop) {
    BoundExtender<TSybaseSubQuerySelectExpressionExtender>(ASelect, "Sybase")
        .SetTop(std::move(ATop));
}

std::unique_ptr<TSQLExpressionItem>
SybaseParser::FunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                           std::unique_ptr<TSQLExpressionsList> AParams) {
    // The name decides the node type, so it is tested before it is moved away. ADistinct has an
    // effect for aggregates only.
    if (!IsAggregateName(AName.get())) {
        std::unique_ptr<TSQLExpressionFunction> function =
            TSQLExpressionFunction::Create(fSQLContext);
        function->SetName(std::move(AName));
        function->SetParams(std::move(AParams));
        return function;
    }
    std::unique_ptr<TSQLExpressionAggregate> aggregate =
        TSQLExpressionAggregate::Create(fSQLContext);
    aggregate->SetName(std::move(AName));
    // Works on the name the node now owns, so it has to follow SetName; AName is empty by then.
    NormalizeAggregateName(aggregate->Name());
    // A call without Distinct is recorded as All, so Sum(a) and Sum(All a) get the same prefix.
    aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
    // Empty brackets stay an empty list: an aggregate without one is written with "*".
    aggregate->SetParams(ArgumentsOfAggregate(std::move(AParams)));
    return aggregate;
}

std::unique_ptr<TastToken> SybaseParser::EmptyName() const {
    return TastTokenIdentifier::Create(fSQLContext, QString(), false);
}
