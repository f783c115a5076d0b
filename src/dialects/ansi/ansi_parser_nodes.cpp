/*
 * Assembles expression nodes that take several calls to fill, taking over the string or operand
 * list passed in.
 */
#include "dialects/ansi/ansi_parser_nodes.h"

#include "core/sql/builder/builder_types.h"
#include "core/sql/context/sql_context.h"

void qvAddTypedString(TSQLExpressionConstant& AConstant, const char* AKeyword,
                      std::unique_ptr<TastTokenString> AText) {
    AConstant.AddKeyword(QString::fromLatin1(AKeyword));
    AConstant.AddSpace(kqvBreakInList);
    AConstant.Add(std::move(AText));
}

std::unique_ptr<TSQLExpressionItem>
qvNewSubstringCall(TqvBaseSQLContext* AContext, std::unique_ptr<TSQLExpressionsList> AParams) {
    // The concrete type is kept until SetParams has run; the return then converts it to the base
    // item.
    std::unique_ptr<TSQLExpressionFunctionSubString> call =
        TSQLExpressionFunctionSubString::Create(AContext);
    call->SetParams(std::move(AParams));
    return call;
}
