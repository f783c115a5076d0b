// The helpers that the InterBase grammar's actions call.

#include "dialects/interbase/interbase_parser.h"

#include "core/sql/context/sql_context.h"

// Builds the call with NewFunctionCall, which is handed the name and the parameters. Only a result
// that is an aggregate gets its name normalized; other calls are returned as built.
std::unique_ptr<TSQLExpressionItem>
IBParser::NormalizedCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                         std::unique_ptr<TSQLExpressionsList> AParams) {
    std::unique_ptr<TSQLExpressionItem> call =
        NewFunctionCall(std::move(AName), ADistinct, std::move(AParams));
    if (auto* aggregate = qvAstCast<TSQLExpressionAggregate>(call.get()))
        NormalizeAggregateName(aggregate->Name());
    return call;
}
