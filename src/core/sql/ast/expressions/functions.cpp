#include "core/sql/ast/expressions/functions.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLExpressionFunction, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionLogicalFunction, TSQLExpressionFunction)
QV_AST_CLASS_IMPL(TSQLExpressionFunctionSubString, TSQLExpressionFunction)

// ---- TSQLExpressionFunction ----

void TSQLExpressionFunction::BuildName(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    if (!fName)
        return;
    TqvBaseSQLContext* context = SQLContext();
    const TSQLQualifiedName* builtin = context->FindBuiltinFunction(fName.get());
    if (!builtin) {
        BuildSQLChild(fName.get(), ABuilder, AFormat, false);
        return;
    }
    // The name is written in the dialect's spelling. A name of the entry's own class
    // normalised would be a copy of the entry, so the entry itself is written.
    if (builtin->ClassInfo() == fName->ClassInfo()) {
        BuildSQLChild(const_cast<TSQLQualifiedName*>(builtin), ABuilder, AFormat, false);
        return;
    }
    std::unique_ptr<TSQLQualifiedName> normalized = fName->Clone(context);
    context->BuiltinFunctionNormalize(normalized.get());
    BuildSQLChild(normalized.get(), ABuilder, AFormat, false);
}

void TSQLExpressionFunction::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    BuildName(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("("));
    if (fParams)
        qvBuildCommaList(fParams.get(), ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// ---- TSQLExpressionFunctionSubString ----

void TSQLExpressionFunctionSubString::BuildSQLDirect(TSQLBuilder* ABuilder,
                                                     const TSQLBuilderSelectFormat* AFormat) {
    if (Name())
        BuildSQLChild(Name(), ABuilder, AFormat, false);
    else
        ABuilder->WriteBuiltin(QStringLiteral("SubString"));
    ABuilder->WriteSymbol(QStringLiteral("("));
    const int count = Params() ? Params()->Count() : 0;
    if (count >= 1)
        BuildSQLChild(Params()->GetItems(0), ABuilder, AFormat, true);
    ABuilder->WriteKeyword(QStringLiteral("From"));
    ABuilder->Space(kqvBreakInPart);
    if (count >= 2)
        BuildSQLChild(Params()->GetItems(1), ABuilder, AFormat, false);
    if (count >= 3) {
        ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(QStringLiteral("For"));
        ABuilder->Space(kqvBreakInPart);
        BuildSQLChild(Params()->GetItems(2), ABuilder, AFormat, true);
    }
    ABuilder->WriteSymbol(QStringLiteral(")"));
}
