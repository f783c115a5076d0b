// The helpers that the SQLite grammar's actions call.

#include "dialects/sqlite/sqlite_parser.h"

#include "core/sql/context/sql_context.h"

namespace {

// The dialect an error names when the parser runs under another provider.
constexpr const char* kSQLite = "SQLite";

} // namespace

void SQLiteParser::SetLimit(TSQLSubSelectStatement& AStatement, std::unique_ptr<TSQLLimit> ALimit) {
    // The LIMIT is kept in the statement's extender, not in the statement itself, and the extender
    // takes ownership of it.
    BoundExtender<TSQLtSubSelectStatementExtender>(AStatement, kSQLite).SetLimit(std::move(ALimit));
}

void SQLiteParser::SetCollate(TSQLOrderByItem& AItem,
                              std::unique_ptr<TastTokenIdentifier> ACollation) {
    // The grammar hands over the bare collation name; it is wrapped in a node of its own so that
    // the ORDER BY item's extender can write the keyword with it.
    std::unique_ptr<TSQLiteCollate> collate = TSQLiteCollate::Create(fSQLContext);
    collate->SetCollation(std::move(ACollation));
    BoundExtender<TSQLOrderByItemExtender>(AItem, kSQLite).SetCollate(std::move(collate));
}

namespace {

// The NULL constant, whose keyword the grammar always writes "Null".
bool IsNullConstant(const TSQLExpressionItem* AValue) {
    const auto* constant = qvAstCast<TSQLExpressionConstant>(AValue);
    // Exactly one item is required, so a constant made of several parts is never taken for NULL.
    if (constant == nullptr || constant->Count() != 1)
        return false;
    const auto* keyword = qvAstCast<TastTokenKeyword>(constant->GetItems(0));
    return keyword != nullptr && keyword->Token() == QLatin1String("Null");
}

} // namespace

std::unique_ptr<TSQLExpressionItem>
SQLiteParser::IsComparison(std::unique_ptr<TSQLExpressionItem> ALeft, bool ANegated,
                           std::unique_ptr<TSQLExpressionItem> ARight) {
    // "x Is Null" gives a TSQLExpressionIsNull, while "x Is Not 5" gives a TSQLExpressionIsValue
    // with HaveNot set. In the NULL case ARight is not stored: the node class already implies it,
    // and the operand is freed on return.
    if (IsNullConstant(ARight.get())) {
        std::unique_ptr<TSQLExpressionIsNull> isNull = TSQLExpressionIsNull::Create(fSQLContext);
        isNull->SetLExpression(std::move(ALeft));
        isNull->SetHaveNot(ANegated);
        return isNull;
    }
    std::unique_ptr<TSQLExpressionIsValue> isValue = TSQLExpressionIsValue::Create(fSQLContext);
    isValue->SetLExpression(std::move(ALeft));
    isValue->SetHaveNot(ANegated);
    isValue->SetValue(std::move(ARight));
    return isValue;
}

std::unique_ptr<TastNodeWithList>
SQLiteParser::WrapFirst(std::unique_ptr<TSQLExpressionItem> ANode) {
    // Starts a list from its first element; the space is added behind that element, ahead of
    // whatever is appended next.
    std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(fSQLContext);
    list->Add(std::move(ANode));
    list->AddSpace(kqvBreakInList);
    return list;
}

std::unique_ptr<TSQLExpressionItem>
SQLiteParser::NodesList(std::unique_ptr<TastNodeWithList> AItems) {
    // NewOdbcEscape turns the plain node list into an expression item, so it can stand where the
    // grammar expects an expression.
    return NewOdbcEscape(std::move(AItems));
}

std::unique_ptr<TSQLExpressionItem>
SQLiteParser::NewFunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                              std::unique_ptr<TSQLExpressionsList> AParams) {
    // The inherited method chooses the node class; only when that is an aggregate is its name
    // normalized, in place, while call keeps ownership.
    std::unique_ptr<TSQLExpressionItem> call =
        TqvSQLNodeParser::NewFunctionCall(std::move(AName), ADistinct, std::move(AParams));
    if (auto* aggregate = qvAstCast<TSQLExpressionAggregate>(call.get()))
        NormalizeAggregateName(aggregate->Name());
    return call;
}
