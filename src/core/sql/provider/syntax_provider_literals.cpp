// The syntax provider's reading of literals in parsed expressions and its row limits:
// what a dialect recognises as a date, time or timestamp value, and how it limits rows.

#include "core/sql/provider/syntax_provider.h"

#include "core/foundation/helpers.h"
#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

bool SameText(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The unquoted text of a constant made of exactly one string token (brackets
// around it are looked through); empty for anything else.
QString SingleStringConstant(TSQLExpressionItem* AExpression) {
    const auto* constant = dynamic_cast<TSQLExpressionConstant*>(StripBrackets(AExpression));
    if (constant == nullptr || constant->Count() != 1)
        return QString();
    const auto* text = dynamic_cast<const TastTokenString*>(constant->GetItems(0));
    return text ? UnquoteStringLiteral(text->Token()) : QString();
}

// Whether the type node names ATypeName: a one-part standard type by its token or
// one-part name, any other type by its SQL as the server sees it.
bool TypeNames(TSQLType* AType, const QString& ATypeName) {
    const auto* standard = dynamic_cast<const TSQLTypeStandard*>(AType);
    if (standard != nullptr && standard->Tokens() != nullptr && standard->Tokens()->Count() == 1) {
        TastNode* part = standard->Tokens()->GetItems(0);
        if (const auto* name = dynamic_cast<const TSQLQualifiedName*>(part))
            return name->Count() == 1 && SameText(name->GetItems(0)->Token(), ATypeName);
        const auto* token = dynamic_cast<const TastToken*>(part);
        return token != nullptr && SameText(token->Token(), ATypeName);
    }
    TqvBaseSQLContext* context = AType->SQLContext();
    return SameText(qvNodeSQL(AType, context->SQLBuilderExpressionForServer()), ATypeName);
}

} // namespace

QString TqvBaseSyntaxProvider::GetDate(TSQLExpressionItem* AParsedExpression) const {
    return GetCastStringLiteral(AParsedExpression, QStringLiteral("Date"));
}

QString TqvBaseSyntaxProvider::GetTime(TSQLExpressionItem* AParsedExpression) const {
    return GetCastStringLiteral(AParsedExpression, QStringLiteral("Time"));
}

QString TqvBaseSyntaxProvider::GetDateTime(TSQLExpressionItem* AParsedExpression) const {
    const QString date = GetCastStringLiteral(AParsedExpression, QStringLiteral("Date"));
    return date.isEmpty() ? GetCastStringLiteral(AParsedExpression, QStringLiteral("TimeStamp"))
                          : date;
}

QString TqvBaseSyntaxProvider::GetCastStringLiteral(TSQLExpressionItem* AExpression,
                                                    const QString& ATypeName) const {
    const auto* cast = dynamic_cast<TSQLExpressionCast*>(StripBrackets(AExpression));
    if (cast == nullptr || cast->LExpression() == nullptr || cast->CastToType() == nullptr ||
        !TypeNames(cast->CastToType(), ATypeName))
        return QString();
    return SingleStringConstant(cast->LExpression());
}

QString TqvBaseSyntaxProvider::GetConvertStringLiteral(TSQLExpressionItem* AExpression,
                                                       const QString& ATypeName) const {
    const auto* convert = dynamic_cast<TSQLExpressionConvert*>(StripBrackets(AExpression));
    if (convert == nullptr || convert->LExpression() == nullptr ||
        convert->CastToType() == nullptr || !TypeNames(convert->CastToType(), ATypeName))
        return QString();
    return SingleStringConstant(convert->LExpression());
}

QString TqvBaseSyntaxProvider::GetFunctionStringLiteral(TSQLExpressionItem* AExpression,
                                                        const QString& AFunctionName) const {
    const auto* call = dynamic_cast<TSQLExpressionFunction*>(StripBrackets(AExpression));
    if (call == nullptr || call->Name() == nullptr || call->Name()->Count() != 1 ||
        !SameText(call->Name()->GetItems(0)->Token(), AFunctionName) || call->Params() == nullptr ||
        call->Params()->Count() == 0)
        return QString();
    return SingleStringConstant(dynamic_cast<TSQLExpressionItem*>(call->Params()->GetItems(0)));
}
