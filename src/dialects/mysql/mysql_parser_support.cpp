// The helpers of the MySQL grammar's actions: the extenders the provider binds, and the
// nodes of the forms the core keeps as lists of their parts.

#include "dialects/mysql/mysql_parser.h"

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

bool MYSQLParser::IntoClauseAllowed() const {
    // With no context or no provider there is nobody to deny the clause, so it is allowed.
    const TqvBaseSyntaxProvider* provider = fSQLContext ? fSQLContext->SyntaxProvider() : nullptr;
    return !provider || !provider->DenyIntoClause();
}

// A query block's ORDER BY followed by the statement's end could as well be the
// statement's, which keeps it: the block's reading is dropped there.
bool MYSQLParser::IsNotAtStatementEnd(const TqvWayPoint* AWay) {
    // A block in brackets is followed by ")", which is neither kind tested here, so it keeps its
    // ORDER BY.
    const int next = NextKind(AWay);
    return next != mykSemicolon && next != qvTokenEof;
}

TMYSQLSubQuerySelectExpressionExtender&
MYSQLParser::SelectExtender(TSQLSubQuerySelectExpression& ANode) {
    // The template argument gives the actions the extender under its own class, so they can set
    // Options, Lock and the child nodes without a cast.
    return BoundExtender<TMYSQLSubQuerySelectExpressionExtender>(ANode, "MySQL");
}

TMYSQLGroupByListExtender& MYSQLParser::GroupByExtender(TSQLGroupByList& ANode) {
    return BoundExtender<TMYSQLGroupByListExtender>(ANode, "MySQL");
}

TMYSQLastTokenStringExtender& MYSQLParser::StringExtender(TastTokenString& ANode) {
    return BoundExtender<TMYSQLastTokenStringExtender>(ANode, "MySQL");
}

std::unique_ptr<TastToken> MYSQLParser::EmptyName() {
    return TastTokenIdentifier::Create(fSQLContext, QString(), false);
}

std::unique_ptr<TSQLExpressionColumn>
MYSQLParser::Column(std::unique_ptr<TSQLObjectColumn> AColumn) {
    return TSQLExpressionColumn::Create(fSQLContext, std::move(AColumn));
}

std::unique_ptr<TSQLExpressionItem>
MYSQLParser::SpecialForm(std::unique_ptr<TastNodeWithList> AItems, bool ALogical) {
    // The list of parts becomes the content of a single expression node, which takes ownership of
    // it, so the form can stand wherever an expression item is expected.
    std::unique_ptr<TSQLExpressionNodesList> form = TSQLExpressionNodesList::Create(fSQLContext);
    form->SetItems(std::move(AItems));
    form->SetLogical(ALogical);
    return form;
}

std::unique_ptr<TSQLExpressionItem>
MYSQLParser::BinaryPrefix(std::unique_ptr<TSQLExpressionItem> AOperand) {
    std::unique_ptr<TSQLExpressionOperatorPrefixWithSpace> prefix =
        TSQLExpressionOperatorPrefixWithSpace::Create(fSQLContext);
    // BINARY is held as a prefix operator. Its operand goes into the left expression although it
    // is written after the word.
    prefix->SetOperatorObj(TSQLOperator::Create(fSQLContext, QStringLiteral("Binary")));
    prefix->SetLExpression(std::move(AOperand));
    return prefix;
}

std::unique_ptr<TSQLExpressionItem>
MYSQLParser::GroupConcatAggregate(bool ADistinct, std::unique_ptr<TSQLExpressionItem> AFirst) {
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(fSQLContext);
    name->AddName(TastTokenIdentifier::Create(fSQLContext, QStringLiteral("Group_Concat"), false));
    // The name must be normalized before SetName below takes it, since the move leaves this
    // pointer null.
    fSQLContext->AggregateNormalize(name.get());
    std::unique_ptr<TSQLExpressionsList> params = TSQLExpressionsList::Create(fSQLContext);
    params->Add(std::move(AFirst));
    std::unique_ptr<TSQLExpressionAggregate> aggregate =
        TSQLExpressionAggregate::Create(fSQLContext);
    aggregate->SetName(std::move(name));
    // Without DISTINCT the prefix is set to ppAll, not left unset. GROUP_CONCAT(DISTINCT a) gives
    // ppDistinct and one parameter.
    aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
    aggregate->SetParams(std::move(params));
    return aggregate;
}

// Starts the form that is kept as a list of parts. The bracket is left open, so the caller has to
// add the remaining parts and the closing one.
void MYSQLParser::StartGroupConcat(TastNodeWithList& AItems, bool ADistinct,
                                   std::unique_ptr<TSQLExpressionItem> AFirst) {
    AItems.AddKeyword(QStringLiteral("Group_Concat"));
    AItems.AddSymbol(QStringLiteral("("));
    if (ADistinct) {
        AItems.AddKeyword(QStringLiteral("Distinct"));
        AItems.AddSpace(kqvBreakInList);
    }
    AItems.AddNode(std::move(AFirst));
}

void MYSQLParser::AddPart(TastNodeWithList& AInto, std::unique_ptr<TastNode> APart) {
    // The flag is false only while the list is empty, so the first part goes in without it and
    // each later part with it. AddKeywordPart does the same for keywords.
    AInto.AddNode(std::move(APart), AInto.Count() > 0);
}

void MYSQLParser::AddKeywordPart(TastNodeWithList& AInto, const QString& AKeyword) {
    AInto.AddKeyword(AKeyword, AInto.Count() > 0);
}

void MYSQLParser::AddOrderBy(TastNodeWithList& AInto, std::unique_ptr<TSQLOrderByClause> AOrderBy) {
    // Only "Order" can be the first part of the list and needs the count tested; "By" and the
    // clause always have something before them.
    AddKeywordPart(AInto, QStringLiteral("Order"));
    AInto.AddKeyword(QStringLiteral("By"), true);
    AInto.AddNode(std::move(AOrderBy), true);
}

void MYSQLParser::AddKeywords(TastNodeWithList& AInto,
                              std::initializer_list<const char16_t*> AWords) {
    // Every word is added with the flag set, as for a list that already has parts. The words must
    // end in a null character, because fromUtf16 gets no length.
    for (const char16_t* word : AWords)
        AInto.AddKeyword(QString::fromUtf16(word), true);
}

QString MYSQLParser::TypeWord(const TqvToken& AToken) {
    // The word as a keyword: first letter and each letter after "_" in capitals.
    QString word = AToken.val.toLower();
    // The flag starts as true for the first letter, and each turn sets it for the next character
    // only after using it. DOUBLE_precision is lowered to double_precision and becomes
    // Double_Precision; the token's own text is not changed.
    bool capital = true;
    for (QChar& c : word) {
        if (capital)
            c = c.toUpper();
        capital = c == u'_';
    }
    return word;
}
