// The helpers that the Oracle grammar's actions call.

#include "dialects/oracle/oracle_parser.h"

#include "dialects/oracle/oracle_token_tables.h"
#include "platform/runtime/exceptions.h"

// Converts the text as a decimal 32-bit number. The flag is needed because toInt gives 0 on
// failure, which would look like a real wait of zero seconds. "30" gives 30, while an empty text
// or "2147483648", one above the qint32 maximum, raises the exception with the text quoted in it.
qint32 ORACLEParser::WaitSeconds(const QString& AText) {
    bool fits = false;
    const qint32 seconds = AText.toInt(&fits);
    if (!fits)
        throw EqvException(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    return seconds;
}

// Wraps a list of words and nodes in the item NewOdbcEscape makes, so that the list can stand
// where the grammar needs an expression. PrefixedBuiltin, TypedNodesList and Multiset all finish
// through here. The list is moved in, so a caller must fill it beforehand.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::NodesList(std::unique_ptr<TastNodeWithList> AItems) {
    return NewOdbcEscape(std::move(AItems));
}

// The interval's closing bracket is the one that closes its opening bracket, since the
// expressions between hold their brackets balanced.
bool ORACLEParser::IsIntervalAhead(const TqvWayPoint* AWay) {
    static constexpr TqvKindSet kFields{okKeyword("year"), okKeyword("month"), okKeyword("day"),
                                        okKeyword("hour"), okKeyword("minute")};
    TqvViewToken token = SignificantTokenFrom(AWay->TokenNum + 1);
    if (token.Kind != okLParen || token.Partial)
        return true; // not this alternative's bracket: its entry test decides
    // Depth starts at 1 for the bracket just read, and the loop stops on the token that brings it
    // to 0. For "(f(x)) day" the depth runs 1, 2, 1, 0, and the token tested next is "day", so the
    // way is kept. For "(f(x)) + 1" that token is "+", and the answer is false.
    for (int depth = 1; depth > 0;) {
        token = SignificantTokenFrom(token.Index + 1);
        if (token.Partial)
            return true; // a token the scan cannot read: keep the way
        // Without this exit an unclosed bracket would never bring the depth to 0 and the scan
        // would not end.
        if (token.Kind == qvTokenEof)
            return false;
        depth += token.Kind == okLParen ? 1 : token.Kind == okRParen ? -1 : 0;
    }
    token = SignificantTokenFrom(token.Index + 1);
    return token.Partial || kFields.Contains(token.Kind);
}

// Packs several values into one expression item. InTail and AddPartitionValues recognise this node
// type and take the items out again, so a different wrapper here would make both treat the row as
// a single value.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::RowValue(std::unique_ptr<TSQLExpressionsList> AItems) {
    std::unique_ptr<TSQLExpressionExpressionsList> row =
        TSQLExpressionExpressionsList::Create(fSQLContext);
    row->SetItems(std::move(AItems));
    return row;
}

// Builds the word followed by its operand as a plain node list, not as a function call with a name
// and parameters.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::PrefixedBuiltin(const QString& AWord, std::unique_ptr<TSQLExpressionItem> AValue) {
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    items->AB(AWord);
    items->AddNode(std::move(AValue), true);
    return NodesList(std::move(items));
}

// Chooses the node for the right side of In by the type AValue was parsed as: a select gives the
// sub-query form, and everything else gives a set. ANegated goes into either node as its Not flag.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::InTail(std::unique_ptr<TSQLExpressionItem> ALeft, bool ANegated,
                     std::unique_ptr<TSQLExpressionItem> AValue) {
    // The casts here only look at AValue, which keeps ownership of the wrapper. The content is
    // extracted from it, and the emptied wrapper is freed on return.
    if (auto* select = qvAstCast<TSQLExpressionSelect>(AValue.get())) {
        std::unique_ptr<TSQLExpressionInSubQuery> in =
            TSQLExpressionInSubQuery::Create(fSQLContext);
        in->SetSubQuery(qvAstDowncast<TSQLSubSelectStatement>(select->ExtractSubQuery()));
        in->SetLExpression(std::move(ALeft));
        in->SetHaveNot(ANegated);
        return in;
    }
    std::unique_ptr<TSQLExpressionsList> items;
    if (auto* row = qvAstCast<TSQLExpressionExpressionsList>(AValue.get())) {
        items = row->ExtractItems();
    } else {
        items = TSQLExpressionsList::Create(fSQLContext);
        // A single bracketed value is parsed as brackets, not as a row, so its inner expression is
        // taken out. "x In (5)" thus gets a set holding 5 rather than a set holding "(5)". A value
        // without brackets becomes a set of one as it stands.
        if (auto* brackets = qvAstCast<TSQLExpressionBrackets>(AValue.get()))
            items->Add(brackets->ExtractLExpression());
        else
            items->Add(std::move(AValue));
    }
    std::unique_ptr<TSQLExpressionInSet> in = TSQLExpressionInSet::Create(fSQLContext);
    in->SetSetItems(std::move(items));
    in->SetLExpression(std::move(ALeft));
    in->SetHaveNot(ANegated);
    return in;
}

// Makes a logical function node, unlike the plain functions that MethodCall looks for. The name is
// entered as a builtin in a fixed spelling, so the letter case of the source text is not kept.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::RegExpLike(std::unique_ptr<TSQLExpressionsList> AParams) {
    std::unique_ptr<TSQLExpressionLogicalFunction> call =
        TSQLExpressionLogicalFunction::Create(fSQLContext);
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(fSQLContext);
    name->AddBuiltin(QStringLiteral("RegExp_Like"));
    call->SetName(std::move(name));
    call->SetParams(std::move(AParams));
    return call;
}

// Something like "a.f(x)" can be read as a column followed by a call. In that case the column
// becomes the prefix of the function's name and the call itself is returned, without a method call
// node. Any other target, or a call that has no name, is joined by a TSQLExpressionMethodCall.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::MethodCall(std::unique_ptr<TSQLExpressionItem> ATarget,
                         std::unique_ptr<TSQLExpressionItem> ACall) {
    auto* column = qvAstCast<TSQLExpressionColumn>(ATarget.get());
    auto* function = qvAstCast<TSQLExpressionFunction>(ACall.get());
    if (column && function && function->Name()) {
        TSQLQualifiedName* name = function->Name();
        name->AddPrefix(column->Column());
        // With a prefix the name is no longer a bare builtin. If its last part is not an
        // identifier token, it is replaced by an ordinary name of the same text. The text is
        // copied first because RemoveLastName drops the part it comes from.
        if (!qvAstIsA<TastTokenIdentifier>(name->PartAt(0))) {
            const QString text = name->PartAt(0)->Token();
            name->RemoveLastName();
            name->AddName(text);
        }
        return ACall;
    }
    std::unique_ptr<TSQLExpressionMethodCall> call = TSQLExpressionMethodCall::Create(fSQLContext);
    call->SetLExpression(std::move(ATarget));
    call->SetMethodCall(std::move(ACall));
    return call;
}

// Queries and other sources have different extender classes, so the type of the source decides
// which one receives the list.
void ORACLEParser::SetQueryPartition(TSQLFromSource& ASource,
                                     std::unique_ptr<TastNodeWithList> AList) {
    if (qvAstIsA<TSQLFromQuery>(&ASource))
        ExtenderOf<ToraSQLFromQueryExtender>(ASource).SetQueryPartition(std::move(AList));
    else
        ExtenderOf<ToraSQLFromSourceExtender>(ASource).SetQueryPartition(std::move(AList));
}

// Writes one partition value into AInto. A row or a bracketed value is flattened into separate
// symbols and nodes, and any other value is added whole.
void ORACLEParser::AddPartitionValues(TastNodeWithList& AInto,
                                      std::unique_ptr<TSQLExpressionItem> AValue) {
    std::unique_ptr<TSQLExpressionsList> values;
    if (auto* row = qvAstCast<TSQLExpressionExpressionsList>(AValue.get())) {
        values = row->ExtractItems();
    } else if (auto* brackets = qvAstCast<TSQLExpressionBrackets>(AValue.get())) {
        values = TSQLExpressionsList::Create(fSQLContext);
        values->Add(brackets->ExtractLExpression());
    } else {
        AInto.AddNode(std::move(AValue), true);
        return;
    }
    AInto.ASy(QStringLiteral("("), true);
    // Extract(0) takes the first value out on each pass, which is what makes Count fall to 0. For
    // (1, 2) the list receives "(", 1, ",", 2, ")".
    for (bool first = true; values->Count() > 0; first = false) {
        if (!first)
            AInto.ASy(QStringLiteral(","));
        AInto.AddNode(values->Extract(0), !first);
    }
    AInto.ASy(QStringLiteral(")"));
}

// The type is set on the wrapping item, since that is the node the surrounding expression sees.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::TypedNodesList(std::unique_ptr<TastNodeWithList> AItems, TFieldType AType,
                             const char* ATypeName) {
    std::unique_ptr<TSQLExpressionItem> list = NodesList(std::move(AItems));
    Typed(*list, AType, ATypeName);
    return list;
}

// The keywords are added as separate entries ahead of the clause node. Siblings has to be read
// before AOrderBy is moved into the list, and AOrderBy must not be null.
void ORACLEParser::AddOrderBy(TastNodeWithList& AItems,
                              std::unique_ptr<TSQLOrderByClause> AOrderBy) {
    AItems.AK(QStringLiteral("Order"));
    if (AOrderBy->Siblings)
        AItems.AK(QStringLiteral("Siblings"), true);
    AItems.AK(QStringLiteral("By"), true);
    AItems.AddNode(std::move(AOrderBy), true);
}

// The types list starts empty, and the concrete class is returned so that the caller can still
// reach the list and fill it.
std::unique_ptr<TSQLExpressionIsOfType>
ORACLEParser::IsOfType(std::unique_ptr<TSQLExpressionItem> ALeft, bool ANegated) {
    std::unique_ptr<TSQLExpressionIsOfType> test = TSQLExpressionIsOfType::Create(fSQLContext);
    test->SetLExpression(std::move(ALeft));
    test->SetHaveNot(ANegated);
    test->SetTypes(TastNodeWithList::Create(fSQLContext));
    return test;
}

// The query is first wrapped as a select expression, then placed after the keyword in a node list.
std::unique_ptr<TSQLExpressionItem>
ORACLEParser::Multiset(std::unique_ptr<TSQLSubSelectStatement> AQuery) {
    std::unique_ptr<TSQLExpressionSelect> select = TSQLExpressionSelect::Create(fSQLContext);
    select->SetSubQuery(std::move(AQuery));
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    items->AK(QStringLiteral("Multiset"));
    items->Add(std::move(select));
    return NodesList(std::move(items));
}
