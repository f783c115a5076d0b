// The helpers that the Firebird grammar's actions call.

#include "dialects/firebird/firebird_parser.h"

#include "core/sql/builder/builder_types.h"

// Wraps AInner in a list of its own, so the caller gets the bracketed text as one node. The work
// is left to AddBracketed, and AInner is used up by the call.
std::unique_ptr<TastNodeWithList> FBParser::Bracketed(std::unique_ptr<TastNodeWithList> AInner) {
    std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(fSQLContext);
    AddBracketed(*list, std::move(AInner));
    return list;
}

// Appends after whatever AList already holds. AInner stays a nested list between the brackets and
// is not merged item by item.
void FBParser::AddBracketed(TastNodeWithList& AList, std::unique_ptr<TastNodeWithList> AInner) {
    AList.AddSymbol(QStringLiteral("("));
    AList.Add(std::move(AInner));
    AList.AddSymbol(QStringLiteral(")"));
}

// The comma comes first, so AItems must already hold a value: "a" becomes "a, b".
void FBParser::CommaThen(TastNodeWithList& AItems, std::unique_ptr<TSQLExpressionItem> AValue) {
    AItems.AddSymbol(QStringLiteral(","));
    AItems.AddSpace(kqvBreakInList);
    AItems.Add(std::move(AValue));
}

// Needs a value before it as well: "a" with the keyword FROM and the value b becomes "a FROM b".
void FBParser::SpacedKeywordThen(TastNodeWithList& AItems, const QString& AKeyword,
                                 std::unique_ptr<TSQLExpressionItem> AValue) {
    AItems.AddSpace(kqvBreakInList);
    AItems.AddKeyword(AKeyword);
    AItems.AddSpace(kqvBreakInList);
    AItems.Add(std::move(AValue));
}

// Adds only the closing bracket; the opening one must already be in AItems.
std::unique_ptr<TSQLExpressionItem>
FBParser::ClosedNodesList(std::unique_ptr<TastNodeWithList> AItems) {
    AItems->AddSymbol(QStringLiteral(")"));
    return NewOdbcEscape(std::move(AItems));
}
