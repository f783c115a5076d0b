// The helpers that the Informix grammar's actions call.

#include "dialects/informix/informix_parser.h"

#include "core/sql/context/sql_context.h"

std::unique_ptr<TastTokenIdentifier> INFORMIXParser::DatabasePrefix(const TqvToken& AToken) {
    return TastTokenIdentifier::Create(fSQLContext, AToken.val.chopped(1), false, AToken.pos);
}

void INFORMIXParser::KeepOwnerPlace(TSQLQualifiedName& AName) {
    constexpr int kDatabaseAndObject = 2;
    constexpr int kOwnerIndex = 1;
    if (AName.Count() == kDatabaseAndObject)
        AName.Insert(kOwnerIndex, TastTokenIdentifier::Create(fSQLContext, QString(), false));
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::NewColumn(std::unique_ptr<TastTokenIdentifier> AName) {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(fSQLContext);
    column->AddName(std::move(AName));
    return TSQLExpressionColumn::Create(fSQLContext, std::move(column));
}

std::unique_ptr<TSQLExpressionItem> INFORMIXParser::RowIdColumn() {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(fSQLContext);
    column->InsertKeyword(0, QStringLiteral("RowId"));
    return TSQLExpressionColumn::Create(fSQLContext, std::move(column));
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::CastOperator(std::unique_ptr<TSQLExpressionItem> AValue,
                             std::unique_ptr<TSQLType> AType) {
    std::unique_ptr<TinfSQLCastOperator> cast = TinfSQLCastOperator::Create(fSQLContext);
    cast->SetLExpression(std::move(AValue));
    cast->SetCastToType(std::move(AType));
    return cast;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::Member(std::unique_ptr<TSQLExpressionItem> AValue,
                       std::unique_ptr<TastToken> AMember) {
    if (AMember) {
        if (auto* column = qvAstCast<TSQLExpressionColumn>(AValue.get())) {
            column->Column()->AddName(std::move(AMember));
            return AValue;
        }
    }
    std::unique_ptr<TSQLExpressionFieldSelection> field =
        TSQLExpressionFieldSelection::Create(fSQLContext);
    field->SetLExpression(std::move(AValue));
    field->SetFieldName(std::move(AMember));
    return field;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::Substring(std::unique_ptr<TSQLExpressionItem> AValue, const QString& AFirst,
                          const QString& ALast) {
    std::unique_ptr<TinfSQLSubstringOperator> substring =
        TinfSQLSubstringOperator::Create(fSQLContext);
    substring->SetLExpression(std::move(AValue));
    substring->First = AFirst;
    substring->Last = ALast;
    return substring;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::FunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                             std::unique_ptr<TSQLExpressionsList> AParams) {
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
    fSQLContext->AggregateNormalize(aggregate->Name());
    aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
    aggregate->SetParams(ArgumentsOfAggregate(std::move(AParams)));
    return aggregate;
}
