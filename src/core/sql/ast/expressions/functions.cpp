#include "core/sql/ast/expressions/functions.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLExpressionFunction, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionLogicalFunction, TSQLExpressionFunction)
QV_AST_CLASS_IMPL(TSQLExpressionFunctionSubString, TSQLExpressionFunction)

bool qvHasQuotedPart(const TSQLQualifiedName& AName) {
    for (int i = 0; i < AName.Count(); ++i) {
        const auto* part = qvAstCast<TastTokenIdentifier>(AName.PartAt(i));
        if (part && part->CaseSensitive())
            return true;
    }
    return false;
}

// ---- TSQLExpressionFunction ----

namespace {

// Whether the names have the same parts in the very same letters.
bool IsSpeltAs(const TSQLQualifiedName& AName, const TSQLQualifiedName& AOther) {
    if (AName.Count() != AOther.Count())
        return false;
    for (int i = 0; i < AName.Count(); ++i)
        if (AName.PartAt(i)->Token() != AOther.PartAt(i)->Token())
            return false;
    return true;
}

} // namespace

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
    // Quoted in other letters than the built-in one's ("COUNT"), the name is that of a
    // function of its own, which only its quotes tell apart.
    if (qvHasQuotedPart(*fName.get()) && !IsSpeltAs(*fName.get(), *builtin)) {
        BuildQuotedName(ABuilder);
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

void TSQLExpressionFunction::BuildQuotedName(TSQLBuilder* ABuilder) {
    TqvBaseSQLContext* context = SQLContext();
    for (int i = fName->Count() - 1; i >= 0; --i) {
        const TastToken* part = fName->PartAt(i);
        const auto* identifier = qvAstCast<TastTokenIdentifier>(part);
        ABuilder->WriteIdentifier(
            context->QuoteIdentifier(part->Token(), identifier && identifier->CaseSensitive()));
        if (i > 0)
            ABuilder->WriteSymbol(QStringLiteral("."));
    }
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
