// The helpers that the SQL Server grammar's actions call.

#include "dialects/mssql/mssql_parser.h"

#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/mssql/mssql_token_tables.h"
#include "platform/runtime/exceptions.h"

bool MSSQLParser::IntoAllowed() const {
    // INTO is refused only when a provider is at hand and denies it; with no context, or a context
    // without a provider, it is allowed.
    const TqvBaseSyntaxProvider* provider = fSQLContext ? fSQLContext->SyntaxProvider() : nullptr;
    return provider == nullptr || !provider->DenyIntoClause();
}

void MSSQLParser::SetCollate(TSQLExpressionItem& AExpression,
                             std::unique_ptr<TMSSQLCollate> ACollate) const {
    // The collation is stored on the expression's extender and not in a wrapping node, so the
    // expression keeps its type and place in the tree. The extender takes ownership.
    ExtenderOf<TMSSQLExpressionItemExtender>(AExpression).SetCollate(std::move(ACollate));
}

std::unique_ptr<TastToken> MSSQLParser::EmptyName() const {
    // Gives a real identifier token with empty text instead of null, so the caller has a node to
    // put where a name was left out.
    return TastTokenIdentifier::Create(fSQLContext, QString(), false);
}

void MSSQLParser::AddBracketed(TastNodeWithList& AItems, std::unique_ptr<TastTokenString> AText) {
    // The brackets become items of the list themselves, around the text, whose ownership passes to
    // the list.
    AItems.Symbol(QStringLiteral("(")).Node(std::move(AText)).Symbol(QStringLiteral(")"));
}

void MSSQLParser::AddDirective(TastNodeWithList& AItems, const QString& AKeyword) {
    // The comma comes first, so the list must already hold an item: adding Elements after Auto
    // gives Auto, Elements.
    AItems.Symbol(QStringLiteral(",")).Space(kqvBreakInList).Keyword(AKeyword);
}

QString MSSQLParser::KeywordText(int AKind) {
    switch (AKind) {
    case mkKeyword("hash"):
        return QStringLiteral("Hash");
    case mkKeyword("order"):
        return QStringLiteral("Order");
    case mkKeyword("concat"):
        return QStringLiteral("Concat");
    case mkKeyword("merge"):
        return QStringLiteral("Merge");
    case mkKeyword("loop"):
        return QStringLiteral("Loop");
    default:
        // A new leading word in the grammar needs its own case above, or parsing it ends here with
        // an assertion.
        throw EqvAssertionFailed(QStringLiteral("not a leading word of a query hint"), __FILE__,
                                 __LINE__);
    }
}

std::unique_ptr<TastNode> MSSQLParser::HintKeyword(const char* AText) const {
    return TastTokenKeyword::Create(fSQLContext, QString::fromLatin1(AText));
}

std::unique_ptr<TSQLExpressionItem>
MSSQLParser::NodesList(std::unique_ptr<TastNodeWithList> AItems) const {
    // Wraps a plain item list so that it can stand wherever the grammar expects an expression; the
    // wrapper owns the list.
    std::unique_ptr<TSQLExpressionNodesList> list = TSQLExpressionNodesList::Create(fSQLContext);
    list->SetItems(std::move(AItems));
    return list;
}

std::unique_ptr<TSQLExpressionItem>
MSSQLParser::AtTimeZone(std::unique_ptr<TSQLExpressionItem> AValue,
                        std::unique_ptr<TSQLExpressionItem> AZone) const {
    std::unique_ptr<TastNodeWithList> items = TastNodeWithList::Create(fSQLContext);
    // The operator is kept as a flat run of items: a value d and a zone 'UTC' read back as d At
    // Time Zone 'UTC'. Both operands are moved into the list.
    items->Node(std::move(AValue))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("At"))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("Time"))
        .Space(kqvBreakInList)
        .Keyword(QStringLiteral("Zone"))
        .Space(kqvBreakInList)
        .Node(std::move(AZone));
    return NodesList(std::move(items));
}
