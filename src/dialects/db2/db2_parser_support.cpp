// The helpers that the DB2 grammar's actions call.

#include "dialects/db2/db2_parser.h"

#include "core/sql/context/sql_context.h"

// Takes ownership of a loose list of nodes and wraps it as one expression item. TypedNodesList and
// Duration both end here, so a change to the wrapping reaches them too.
std::unique_ptr<TSQLExpressionItem> DB2Parser::NodesList(std::unique_ptr<TastNodeWithList> AItems) {
    return NewOdbcEscape(std::move(AItems));
}

std::unique_ptr<TSQLExpressionItem>
DB2Parser::TypedNodesList(std::unique_ptr<TastNodeWithList> AItems, TFieldType AType,
                          const char* ATypeName) {
    std::unique_ptr<TSQLExpressionItem> list = NodesList(std::move(AItems));
    // The type and its name are set independently, so the caller must pass a pair that agrees. The
    // name is read as Latin-1.
    list->SetDataType(AType);
    list->SetDataTypeName(QString::fromLatin1(ATypeName));
    return list;
}

std::unique_ptr<TSQLExpressionItem> DB2Parser::Duration(std::unique_ptr<TSQLExpressionItem> ATerm,
                                                        const QString& AUnit) {
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    // The term goes in before its unit: a term 3 with the unit Days becomes 3 Days. No data type
    // is set on the result.
    items->Add(std::move(ATerm));
    items->Space(kqvBreakInList).Keyword(AUnit);
    return NodesList(std::move(items));
}

std::unique_ptr<TSQLExpressionItem>
DB2Parser::FunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                        std::unique_ptr<TSQLExpressionsList> AParams) {
    // The name decides the node class, and it must be tested before the moves below empty AName.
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
    // The name is normalized in place through the aggregate, since AName was already moved into
    // it.
    NormalizeAggregateName(aggregate->Name());
    aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
    // Empty brackets stay an empty list: an aggregate without one is written with "*".
    aggregate->SetParams(ArgumentsOfAggregate(std::move(AParams)));
    return aggregate;
}

void DB2Parser::AddOrderBy(TastNodeWithList& AItems, std::unique_ptr<TSQLOrderByClause> AOrderBy) {
    // No space is added before Order, so a list that already holds items needs one from the
    // caller. The clause node adds only what follows By.
    AItems.Keyword(QStringLiteral("Order"))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("By"))
        .Space(kqvBreakInList);
    AItems.Add(std::move(AOrderBy));
}

void DB2Parser::AddBuiltins(TSQLExpressionConstant& AConstant,
                            std::initializer_list<const char*> AWords) {
    for (const char* word : AWords) {
        // Count() also covers what the constant held before the call. Current and Date put into an
        // empty constant give Current Date, while a filled constant gets a space first.
        if (AConstant.Count() > 0)
            AConstant.AddSpace(kqvBreakInList);
        AConstant.AddBuiltin(QString::fromLatin1(word));
    }
}

void DB2Parser::TypedString(TSQLExpressionConstant& AConstant, const char* AKeyword,
                            std::unique_ptr<TastTokenString> AText) {
    // Unlike AddBuiltins, this puts no space before its first word, whatever the constant already
    // holds.
    AConstant.AddKeyword(QString::fromLatin1(AKeyword));
    AConstant.AddSpace(kqvBreakInList);
    AConstant.Add(std::move(AText));
}

std::unique_ptr<TSQLTypeStandard> DB2Parser::NewStandardType(TastNodeWithList*& ATokens) {
    std::unique_ptr<TSQLTypeStandard> standard = TSQLTypeStandard::Create(fSQLContext);
    standard->SetTokens(TastNodeWithList::Create(fSQLContext));
    // ATokens is a borrowed pointer to the list the new type owns. The caller may fill it only
    // while the returned type is alive.
    ATokens = standard->Tokens();
    return standard;
}
