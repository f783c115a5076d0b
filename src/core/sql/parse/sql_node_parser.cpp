/*
 * Makes the syntax tree nodes that grammar actions ask for and decides whether a call is an
 * aggregate or a plain function. Nodes are created on the parser's SQL context and travel as
 * owning pointers, so operands move into their parent. The aggregate questions all pass through
 * one lookup, which answers from facts kept by name text and the context's epoch, and asks the
 * context only for what those facts leave open.
 */
#include "core/sql/parse/sql_node_parser.h"

#include "core/sql/ast/expressions/conditional.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/token_texts.h"
#include "platform/runtime/exceptions.h"

namespace {

// A quote character's text: the dialects' quotes are ASCII, whose one-character strings
// allocate nothing.
QString QuoteText(char16_t AQuote) {
    return AQuote < kqvAsciiUnits.size() ? qvAsciiCharString(AQuote) : QString(QChar(AQuote));
}

} // namespace

std::unique_ptr<TastTokenIdentifier> TqvSQLNodeParser::NewQuotedIdentifier(const TqvToken& AToken,
                                                                           char16_t AQuoteBegin,
                                                                           char16_t AQuoteEnd) {
    // The flag true marks the identifier case sensitive, whatever letters stand between the
    // quotes.
    std::unique_ptr<TastTokenIdentifier> quoted = TastTokenIdentifier::Create(
        fSQLContext, UnquoteIdentifier(AToken.val, QuoteText(AQuoteBegin), QuoteText(AQuoteEnd)),
        true, AToken.pos);
    // The test is on the unquoted text: the token itself still holds its two quote characters, so
    // its own length would not show an empty name.
    if (quoted->Token().isEmpty()) [[unlikely]]
        RefuseZeroLengthIdentifier(AToken);
    return quoted;
}

// An empty identifier is what a name left out is written as (the schema of db..t), so
// quotes with nothing between them could not be written back: the text is refused. The
// single pass may stand on a way the two passes would not take, so it hands over to
// them, and they refuse the text only on the way it is read by.
void TqvSQLNodeParser::RefuseZeroLengthIdentifier(const TqvToken& AToken) {
    if (InOnePass())
        throw TqvOnePassMiss{};
    qvRaiseZeroLengthIdentifier(AToken.val, AToken.pos);
}

// The prefix is the symbol; whatever follows it, quotes included, is the name.
std::unique_ptr<TSQLExpressionItem> TqvSQLNodeParser::NewParameter(const TqvToken& AToken) {
    std::unique_ptr<TSQLExpressionParameter> parameter =
        TSQLExpressionParameter::Create(fSQLContext);
    // A token ":id" gives the symbol ":" and the name "id"; a lone "?" gives the symbol only and
    // leaves the name unset.
    parameter->SetSymbol(TastTokenSymbol::Create(fSQLContext, AToken.val.left(1)));
    if (AToken.val.size() > 1)
        parameter->SetName(TastToken::Create(fSQLContext, AToken.val.mid(1)));
    return parameter;
}

std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::NewBrackets(std::unique_ptr<TSQLExpressionItem> AInner) {
    return TSQLExpressionBrackets::Create(fSQLContext, std::move(AInner));
}

std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::NewPrefix(const QString& ASign, std::unique_ptr<TSQLExpressionItem> AOperand) {
    std::unique_ptr<TSQLExpressionOperatorPrefix> prefix =
        TSQLExpressionOperatorPrefix::Create(fSQLContext);
    prefix->SetOperatorObj(TSQLOperator::Create(fSQLContext, ASign));
    prefix->SetLExpression(std::move(AOperand));
    return prefix;
}

// Writes a truth test as an ordinary comparison: a left operand x with the value TRUE becomes the
// binary operation x = TRUE, its right side a constant made of that keyword.
std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::NewCompareWithBoolean(std::unique_ptr<TSQLExpressionItem> ALeft,
                                        const QString& AValue) {
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(fSQLContext);
    constant->AddKeyword(AValue);
    return TSQLExpressionOperatorBinary::Create(
        fSQLContext, std::move(ALeft), TSQLOperator::Create(fSQLContext, QStringLiteral("=")),
        std::move(constant));
}

// The node comes back without a right operand, so SetRight must follow before it is used as a
// whole. Passing the completed node in again as ALeft nests to the left: a - b - c becomes (a - b)
// - c.
std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::BinaryLeft(std::unique_ptr<TSQLExpressionItem> ALeft, const QString& AOperator) {
    return TSQLExpressionOperatorBinary::Create(fSQLContext, std::move(ALeft),
                                                TSQLOperator::Create(fSQLContext, AOperator));
}

// The cast is unchecked: ABinary must be a TSQLExpressionOperatorBinary, such as the node
// BinaryLeft returns. Any other expression class here is undefined behaviour.
void TqvSQLNodeParser::SetRight(TSQLExpressionItem& ABinary,
                                std::unique_ptr<TSQLExpressionItem> ARight) {
    static_cast<TSQLExpressionOperatorBinary&>(ABinary).SetRExpression(std::move(ARight));
}

// AName must not be null unless ADistinct is set, because the aggregate test reads it. The test
// runs before the name is moved into the node.
std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::NewFunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                                  std::unique_ptr<TSQLExpressionsList> AParams) {
    // Only an aggregate takes DISTINCT, so a call that has it is one whatever its name;
    // as a plain function it would be written without it, another query.
    if (ADistinct || IsAggregateName(AName.get())) {
        std::unique_ptr<TSQLExpressionAggregate> aggregate =
            TSQLExpressionAggregate::Create(fSQLContext);
        aggregate->SetName(std::move(AName));
        // An aggregate without DISTINCT gets ppAll, whether or not the text spelled out ALL.
        aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
        aggregate->SetParams(ArgumentsOfAggregate(std::move(AParams)));
        return aggregate;
    }
    std::unique_ptr<TSQLExpressionFunction> function = TSQLExpressionFunction::Create(fSQLContext);
    function->SetName(std::move(AName));
    // Unlike the aggregate branch, a null parameter list is passed on as it is.
    function->SetParams(std::move(AParams));
    return function;
}

std::unique_ptr<TSQLExpressionsList>
TqvSQLNodeParser::ArgumentsOfAggregate(std::unique_ptr<TSQLExpressionsList> AParams) const {
    return AParams ? std::move(AParams) : TSQLExpressionsList::Create(fSQLContext);
}

namespace {

// Whether a list holds the name wants neither the lists before it nor the others.
auto HoldingDecided(std::uint8_t ALists) {
    // Decided means either a hit in one wanted list or all wanted lists known. With ALists 3,
    // Known 1 and Lists 0, the remainder 3 & ~1 is 2, so the question is open; with Known 3 it is
    // 0 and the answer is no.
    return [ALists](const TqvBaseSQLContext::TAggregateFacts& AFacts) {
        return (AFacts.Lists & ALists) != 0 || (ALists & ~AFacts.Known) == 0;
    };
}

} // namespace

bool TqvSQLNodeParser::IsAggregateName(const TSQLQualifiedName* AName) {
    constexpr std::uint8_t kOneParam =
        TqvBaseSQLContext::alPrefixedOneParam | TqvBaseSQLContext::alOneParam;
    // The mask is applied again because kept facts may also carry hits from lists that an earlier
    // question asked about.
    return (KeptAggregateFacts(AName, kOneParam, HoldingDecided(kOneParam)).Lists & kOneParam) != 0;
}

bool TqvSQLNodeParser::AggregateListsHold(const TSQLQualifiedName* AName, std::uint8_t ALists) {
    return (KeptAggregateFacts(AName, ALists, HoldingDecided(ALists)).Lists & ALists) != 0;
}

// Goes by KnowsAggregateLists over every list rather than HoldingDecided, where one hit is enough.
void TqvSQLNodeParser::NormalizeAggregateName(TSQLQualifiedName* AName) {
    constexpr std::uint8_t kEvery = TqvBaseSQLContext::kEveryAggregateList;
    const auto decided = [](const TqvBaseSQLContext::TAggregateFacts& AFacts) {
        return TqvBaseSQLContext::KnowsAggregateLists(AFacts, kEvery);
    };
    TqvBaseSQLContext::GiveAggregateSpelling(AName, KeptAggregateFacts(AName, kEvery, decided));
}

template <class TDecided>
TqvBaseSQLContext::TAggregateFacts
TqvSQLNodeParser::KeptAggregateFacts(const TSQLQualifiedName* AName, std::uint8_t ALists,
                                     const TDecided& ADecided) {
    // Only a name of one part without a database link is kept: the key has room for a single text,
    // so a qualified name would be confused with the bare one. Such names are asked of the context
    // each time.
    const TastToken* part =
        AName->Count() == 1 && AName->DBLink() == nullptr ? AName->PartAt(0) : nullptr;
    if (part == nullptr) {
        TqvBaseSQLContext::TAggregateFacts facts;
        fSQLContext->LearnAggregateLists(AName, ALists, facts);
        return facts;
    }
    const QString& text = part->Token();
    const TastClassInfo* partClass = part->ClassInfo();
    // The class comparison comes first because it makes the cast valid; a part of any other class
    // counts as not case sensitive.
    const bool caseSensitive = partClass == TastTokenIdentifier::StaticClassInfo() &&
                               static_cast<const TastTokenIdentifier*>(part)->CaseSensitive();
    const std::uint64_t epoch = fSQLContext->NameListsEpoch();
    const TAggregateAnswer* answer = fAggregateAnswers.Find(text, epoch);
    // Equal text is not enough: COUNT and a quoted "COUNT" share theirs but differ in case rule,
    // and may match the lists differently.
    const bool kept =
        answer != nullptr && answer->Class == partClass && answer->CaseSensitive == caseSensitive;
    if (kept && ADecided(answer->Facts)) [[likely]]
        return answer->Facts;
    // Facts of the same name are extended, so lists learnt earlier are not lost; for a different
    // class or case rule learning starts from nothing. The facts are passed by value, so keeping
    // the new answer cannot disturb them.
    return LearnAggregateFacts(AName, ALists, {text, partClass, caseSensitive, epoch},
                               kept ? answer->Facts : TqvBaseSQLContext::TAggregateFacts{});
}

TqvBaseSQLContext::TAggregateFacts
TqvSQLNodeParser::LearnAggregateFacts(const TSQLQualifiedName* AName, std::uint8_t ALists,
                                      const TAggregateKey& AKey,
                                      TqvBaseSQLContext::TAggregateFacts AFacts) {
    // Learning fills AFacts in place, so it must precede Keep. AKey.Text only refers to the part's
    // text, so the name has to outlive this call.
    fSQLContext->LearnAggregateLists(AName, ALists, AFacts);
    fAggregateAnswers.Keep(AKey.Text, AKey.Epoch, {AKey.Class, AKey.CaseSensitive, AFacts});
    return AFacts;
}

TSQLCaseFunctionItem* TqvSQLNodeParser::NewCaseItem(TSQLExpressionCaseFunction& ACase,
                                                    std::unique_ptr<TSQLExpressionItem> ATest) {
    std::unique_ptr<TSQLCaseFunctionItem> item = TSQLCaseFunctionItem::Create(fSQLContext);
    item->SetTest(std::move(ATest));
    // The pointer is taken before the move empties item; it stays usable only while ACase holds
    // the branch.
    TSQLCaseFunctionItem* added = item.get();
    ACase.Add(std::move(item));
    return added;
}

std::unique_ptr<TSQLExpressionItem>
TqvSQLNodeParser::NewOdbcEscape(std::unique_ptr<TastNodeWithList> AItems) {
    std::unique_ptr<TSQLExpressionNodesList> escape = TSQLExpressionNodesList::Create(fSQLContext);
    escape->SetItems(std::move(AItems));
    return escape;
}

void TqvSQLNodeParser::SpaceIfNotEmpty(TastNodeWithList& AList) {
    if (AList.Count() > 0)
        AList.AddSpace(kqvBreakInList);
}

void TqvSQLNodeParser::RefuseForeignProvider(const char* ADialect, const TastClassInfo& AExtender,
                                             const TastNode& ANode) {
    const QString dialect = QString::fromLatin1(ADialect);
    // All three texts are filled in one call: the dialect goes into both %1 places, and a percent
    // sign inside a name is not taken for a further place.
    throw EqvException(QStringLiteral("The %1 parser needs the %1 syntax provider: no %2 is "
                                      "bound to %3")
                           .arg(dialect, AExtender.Name(), ANode.ClassInfo()->Name()));
}
