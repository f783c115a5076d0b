// The helpers of the PostgreSQL grammar's actions and its tests beyond the next token.

#include "dialects/postgresql/postgresql_parser.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_names_list.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {

// The dialect an error names when the parser runs under another provider.
constexpr const char* kPostgreSQL = "PostgreSQL";

} // namespace

bool PGSQLParser::IsCustomAggregate(const TSQLQualifiedName& AName) const {
    const TqvMetadataContainer* container = fSQLContext->MetadataContainer();
    return container != nullptr && container->CustomAggregateFunctions() != nullptr &&
           container->CustomAggregateFunctions()->FindByName(&AName) >= 0;
}

bool PGSQLParser::ExcludeComparisonOperators(TqvWayPointsList& AWays) {
    return ExcludeWaysByTexts(AWays, fComparisonOperators);
}

// Refuses a chain of user operators over lone operands (a || a || ...) from AOperand on
// when it has more operators than a tree may nest: each one nests the chain once more, so
// the tree would be refused after the parse anyway, but only once the lookahead, which the
// choice between a binary and a postfix operator calls for, had read the whole chain at
// great cost. Raises at the operand after the operator past the limit. The dialect's extra
// comparison operators compare instead of chaining. IsNotAtComparisonOperator, which
// every expression asks before its first token, calls this only where an operator follows
// a lone operand; it reads the kinds from the view, and a token's text only where an
// operator may be one of those comparison operators.
void PGSQLParser::RefuseOperatorChainTooDeep(TqvViewToken AOperand) {
    TqvViewToken operand = AOperand;
    for (int operators = 0;;) {
        const TqvViewToken op = SignificantTokenFrom(operand.Index + 1);
        if (op.Kind != pgOperator || IsComparisonOperatorAt(op.Index))
            return;
        operand = SignificantTokenFrom(op.Index + 1);
        if (!IsLoneOperand(operand.Kind))
            return;
        if (++operators >= kqvMaxTreeDepth) {
            const TqvToken* token = Scanner->GetToken(operand.Index);
            qvRaiseNestingTooDeep(token->val, token->pos);
        }
    }
}

bool PGSQLParser::IsComparisonOperatorAt(int AIndex) {
    return !fComparisonOperators.isEmpty() &&
           fComparisonOperators.contains(Scanner->GetToken(AIndex)->val);
}

bool PGSQLParser::IsIntoDenied() const {
    const TqvBaseSyntaxProvider* provider = fSQLContext->SyntaxProvider();
    return provider != nullptr && provider->DenyIntoClause();
}

TPgSQLSubSelectStatementExtender& PGSQLParser::LimitsOf(TSQLSubSelectStatement& AStatement) {
    return BoundExtender<TPgSQLSubSelectStatementExtender>(AStatement, kPostgreSQL);
}

TPgSQLSubQuerySelectExpressionExtender& PGSQLParser::IntoOf(TSQLSubQuerySelectExpression& ASelect) {
    return BoundExtender<TPgSQLSubQuerySelectExpressionExtender>(ASelect, kPostgreSQL);
}

TPostgreSQLSelectModeDistinctExtender&
PGSQLParser::DistinctOf(TSQLSubQuerySelectModeDistinct& AMode) {
    return BoundExtender<TPostgreSQLSelectModeDistinctExtender>(AMode, kPostgreSQL);
}

std::unique_ptr<TastToken> PGSQLParser::EmptyName() {
    return TastTokenIdentifier::Create(fSQLContext, QString());
}

void PGSQLParser::AddPrecision(TSQLExpressionConstant& AConstant, const QString& ANumber) {
    AConstant.AddSymbol(QStringLiteral("("));
    AConstant.AddNumber(ANumber);
    AConstant.AddSymbol(QStringLiteral(")"));
}

std::unique_ptr<TSQLSelectItem>
PGSQLParser::AllTableColumnsIfRow(std::unique_ptr<TSQLSelectItemExpression> AItem) {
    auto* row = qvAstCast<TSQLExpressionTableRow>(AItem->Expression());
    // PostgreSQL reads a name after "t.*" as its alias: the item keeps the row and the
    // alias, and is written back with both.
    if (row == nullptr || AItem->Alias() != nullptr)
        return AItem;
    std::unique_ptr<TSQLSelectItemAllTableColumns> columns =
        TSQLSelectItemAllTableColumns::Create(fSQLContext);
    columns->SetDatabaseObject(row->ExtractObjectName());
    return columns;
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::OperatorLeft(std::unique_ptr<TSQLExpressionItem> ALeft,
                          std::unique_ptr<TSQLOperator> AOperator) {
    return TSQLExpressionOperatorBinary::Create(fSQLContext, std::move(ALeft),
                                                std::move(AOperator));
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::Postfix(std::unique_ptr<TSQLExpressionItem> AOperand,
                     std::unique_ptr<TSQLOperator> AOperator) {
    std::unique_ptr<TSQLExpressionOperatorPostfix> postfix =
        TSQLExpressionOperatorPostfix::Create(fSQLContext);
    postfix->SetLExpression(std::move(AOperand));
    postfix->SetOperatorObj(std::move(AOperator));
    return postfix;
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::PrefixOperator(std::unique_ptr<TSQLOperator> AOperator,
                            std::unique_ptr<TSQLExpressionItem> AOperand) {
    std::unique_ptr<TSQLExpressionOperatorPrefix> prefix =
        TSQLExpressionOperatorPrefix::Create(fSQLContext);
    prefix->SetOperatorObj(std::move(AOperator));
    prefix->SetLExpression(std::move(AOperand));
    return prefix;
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::AtTimeZone(std::unique_ptr<TSQLExpressionItem> ALeft,
                        std::unique_ptr<TSQLExpressionItem> AZone) {
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    items->Add(std::move(ALeft));
    items->Space(kqvBreakInList)
        .Keyword(QStringLiteral("At"))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("Time"))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("Zone"))
        .Space(kqvBreakInList);
    items->Add(std::move(AZone));
    return NodesList(std::move(items));
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::FieldSelection(std::unique_ptr<TSQLExpressionItem> ALeft,
                            std::unique_ptr<TastTokenIdentifier> AField) {
    std::unique_ptr<TSQLExpressionFieldSelection> selection =
        TSQLExpressionFieldSelection::Create(fSQLContext);
    selection->SetLExpression(std::move(ALeft));
    selection->SetFieldName(std::move(AField));
    return selection;
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::NodesList(std::unique_ptr<TastNodeWithList> AItems) {
    std::unique_ptr<TSQLExpressionNodesList> list = TSQLExpressionNodesList::Create(fSQLContext);
    list->SetItems(std::move(AItems));
    return list;
}

std::unique_ptr<TSQLExpressionItem> PGSQLParser::PositionalParam(const TqvToken& ANumber) {
    bool ok = false;
    const qint32 number = ANumber.val.toInt(&ok);
    if (!ok) {
        // The single pass hands the text to the two passes, which refuse it on the way it
        // is read by.
        if (InOnePass())
            throw TqvOnePassMiss{};
        qvRaiseParameterNumberTooLarge(ANumber.val, ANumber.pos);
    }
    std::unique_ptr<TPGSQLPositionalParam> param = TPGSQLPositionalParam::Create(fSQLContext);
    param->ParamNum = number;
    return param;
}

std::unique_ptr<TSQLExpressionItem>
PGSQLParser::TableRow(std::unique_ptr<TSQLExpressionItem> AColumn) {
    auto* column = qvAstCast<TSQLExpressionColumn>(AColumn.get());
    std::unique_ptr<TSQLDatabaseObject> object = TSQLDatabaseObject::Create(fSQLContext);
    object->Assign(column->Column());
    std::unique_ptr<TSQLExpressionTableRow> row = TSQLExpressionTableRow::Create(fSQLContext);
    row->SetObjectName(std::move(object));
    return row;
}

TastNodeWithList& PGSQLParser::WrapInNodesList(std::unique_ptr<TSQLExpressionItem>& AResult) {
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    TastNodeWithList& list = *items;
    items->Add(std::move(AResult));
    items->AddSpace(kqvBreakInList);
    AResult = NodesList(std::move(items));
    return list;
}

std::unique_ptr<TSQLExpressionItem> PGSQLParser::Call(std::unique_ptr<TSQLQualifiedName> AName,
                                                      bool ADistinct,
                                                      std::unique_ptr<TSQLExpressionsList> AParams,
                                                      std::unique_ptr<TSQLOrderByClause> AOrderBy) {
    // Only an aggregate takes DISTINCT or ORDER BY, so a call that has either is one
    // whatever its name; as a plain function it would be written without them.
    constexpr std::uint8_t kAggregateLists = TqvBaseSQLContext::alPrefixedOneParam |
                                             TqvBaseSQLContext::alOneParam |
                                             TqvBaseSQLContext::alMultiparam;
    const bool aggregate = ADistinct || AOrderBy != nullptr ||
                           AggregateListsHold(AName.get(), kAggregateLists) ||
                           IsCustomAggregate(*AName);
    if (!aggregate) {
        std::unique_ptr<TSQLExpressionFunction> function =
            TSQLExpressionFunction::Create(fSQLContext);
        function->SetName(std::move(AName));
        function->SetParams(std::move(AParams));
        return function;
    }
    NormalizeAggregateName(AName.get());
    std::unique_ptr<TSQLExpressionAggregate> call = TSQLExpressionAggregate::Create(fSQLContext);
    call->SetName(std::move(AName));
    call->SetPrefix(ADistinct ? ppDistinct : ppAll);
    call->SetParams(ArgumentsOfAggregate(std::move(AParams)));
    call->SetOrderBy(std::move(AOrderBy));
    return call;
}
