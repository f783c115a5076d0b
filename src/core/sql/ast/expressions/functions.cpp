#include "core/sql/ast/expressions/functions.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLExpressionFunction, TSQLExpressionItem)
QV_AST_CLASS_IMPL(TSQLExpressionLogicalFunction, TSQLExpressionFunction)
QV_AST_CLASS_IMPL(TSQLExpressionFunctionSubString, TSQLExpressionFunction)

namespace {

// Whether a part of the name is an identifier that passes ATest.
template <class TTest>
bool AnyIdentifierPart(const TSQLQualifiedName& AName, TTest ATest) {
    for (int i = 0; i < AName.Count(); ++i) {
        // Every part is a token; only identifiers can be quoted.
        const auto* part = qvAstCast<TastTokenIdentifier>(AName.TastNodeWithList::GetItems(i));
        if (part && ATest(*part))
            return true;
    }
    return false;
}

// Whether a part was read from the text in quotes. A part the parser made itself (the
// name of a function its grammar knows by a keyword) has no place in the text, and may
// be case sensitive only because the keyword would need quotes as a name.
bool HasPartReadQuoted(const TSQLQualifiedName& AName) {
    return AnyIdentifierPart(AName, [](const TastTokenIdentifier& APart) {
        return APart.CaseSensitive() && APart.Position().line > 0;
    });
}

} // namespace

bool qvHasQuotedPart(const TSQLQualifiedName& AName) {
    return AnyIdentifierPart(
        AName, [](const TastTokenIdentifier& APart) { return APart.CaseSensitive(); });
}

namespace {

// Where quotes are all that tells a user's function from a built-in one (letter case does
// not matter) and the builder writes quotes.
bool QuotesTellFunctionNamesApart(const TSQLQualifiedName& AName, const TSQLBuilder& ABuilder) {
    const TqvBaseSyntaxProvider* provider = AName.SQLContext()->SyntaxProvider();
    return ABuilder.QuoteIdentifiers() != icNone && provider != nullptr &&
           !provider->IsIdentifiersCaseSensitive();
}

} // namespace

bool qvKeepsQuotesOfFunctionName(const TSQLQualifiedName& AName, const TSQLBuilder& ABuilder) {
    // The parts first: few names are quoted, and the provider's answer costs more.
    return HasPartReadQuoted(AName) && QuotesTellFunctionNamesApart(AName, ABuilder);
}

bool qvWritesQuotedPartOfFunctionName(const TSQLQualifiedName& AName, const TSQLBuilder& ABuilder) {
    const TqvIdentQuotation quotation = ABuilder.QuoteIdentifiers();
    return QuotesTellFunctionNamesApart(AName, ABuilder) &&
           AnyIdentifierPart(AName, [quotation](const TastTokenIdentifier& APart) {
               return APart.NeedQuotes(quotation);
           });
}

void qvBuildQuotedFunctionName(const TSQLQualifiedName& AName, TSQLBuilder* ABuilder) {
    TqvBaseSQLContext* context = AName.SQLContext();
    for (int i = AName.Count() - 1; i >= 0; --i) {
        const TastToken* part = AName.PartAt(i);
        const auto* identifier = qvAstCast<TastTokenIdentifier>(part);
        ABuilder->WriteIdentifier(
            context->QuoteIdentifier(part->Token(), identifier && identifier->CaseSensitive()));
        if (i > 0)
            ABuilder->WriteSymbol(QStringLiteral("."));
    }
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
    if (qvKeepsQuotesOfFunctionName(*fName.get(), *ABuilder)) {
        qvBuildQuotedFunctionName(*fName.get(), ABuilder);
        return;
    }
    TqvBaseSQLContext* context = SQLContext();
    const TSQLQualifiedName* builtin = context->FindBuiltinFunction(fName.get());
    if (!builtin) {
        if (qvWritesQuotedPartOfFunctionName(*fName.get(), *ABuilder))
            qvBuildQuotedFunctionName(*fName.get(), ABuilder);
        else
            BuildSQLChild(fName.get(), ABuilder, AFormat, false);
        return;
    }
    // Quoted in other letters than the built-in one's ("COUNT"), the name is that of a
    // function of its own, which only its quotes tell apart.
    if (qvHasQuotedPart(*fName.get()) && !IsSpeltAs(*fName.get(), *builtin)) {
        qvBuildQuotedFunctionName(*fName.get(), ABuilder);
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
