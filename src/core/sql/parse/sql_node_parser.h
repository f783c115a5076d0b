#pragma once

#include "core/sql/ast/tokens.h"
#include "core/sql/context/answers_by_text.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"

#include <QString>

#include <memory>

struct TastClassInfo;
class TastNodeWithList;
class TSQLCaseFunctionItem;
class TSQLExpressionCaseFunction;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLQualifiedName;

// Base of the generated parsers that build the SQL syntax tree: the node-making helpers
// that the build actions of every dialect's grammar call, so that a dialect's grammar
// holds only its own rules (it names this class with "base"). Rules hand a new node to
// their caller through an owning out parameter (std::unique_ptr<T>&), so a build that
// stops anywhere frees what it made.
class TqvSQLNodeParser : public TqvBaseParser {
public:
    using TqvBaseParser::TqvBaseParser;

protected:
    // An identifier node from the token; AQuoteBegin is 0 for a name without quotes. In
    // line: every name a text holds is made here, most of them without quotes.
    std::unique_ptr<TastTokenIdentifier> NewIdentifier(const TqvToken& AToken, char16_t AQuoteBegin,
                                                       char16_t AQuoteEnd) {
        if (AQuoteBegin != 0) [[unlikely]]
            return NewQuotedIdentifier(AToken, AQuoteBegin, AQuoteEnd);
        // The token's own text: no copy of the string.
        std::unique_ptr<TastTokenIdentifier> identifier =
            TastTokenIdentifier::Create(fSQLContext, AToken.val, false, AToken.pos);
        // A name that reads alone as itself is what the identifier parser would accept:
        // its validity is known now, without that reading when it is written.
        if (AToken.readsAloneAsName)
            identifier->KnowValidIdentifier(fSQLContext->IsValidIdentReadAlone(AToken.val));
        return identifier;
    }
    // The identifier of a quoted token, unquoted and case sensitive.
    std::unique_ptr<TastTokenIdentifier>
    NewQuotedIdentifier(const TqvToken& AToken, char16_t AQuoteBegin, char16_t AQuoteEnd);
    [[noreturn]] void RefuseZeroLengthIdentifier(const TqvToken& AToken);
    std::unique_ptr<TSQLExpressionItem> NewParameter(const TqvToken& AToken);
    std::unique_ptr<TSQLExpressionItem> NewBrackets(std::unique_ptr<TSQLExpressionItem> AInner);
    std::unique_ptr<TSQLExpressionItem> NewPrefix(const QString& ASign,
                                                  std::unique_ptr<TSQLExpressionItem> AOperand);
    std::unique_ptr<TSQLExpressionItem>
    NewCompareWithBoolean(std::unique_ptr<TSQLExpressionItem> ALeft, const QString& AValue);
    // A new binary operation with ALeft as its left operand; SetRight completes it.
    std::unique_ptr<TSQLExpressionItem> BinaryLeft(std::unique_ptr<TSQLExpressionItem> ALeft,
                                                   const QString& AOperator);
    static void SetRight(TSQLExpressionItem& ABinary, std::unique_ptr<TSQLExpressionItem> ARight);
    // Appends AOperand to ACollection, which is made on the second operand and then
    // takes AFirst first.
    template <class T>
    void AddOperand(std::unique_ptr<T>& ACollection, std::unique_ptr<TSQLExpressionItem>& AFirst,
                    std::unique_ptr<TSQLExpressionItem> AOperand) {
        if (!ACollection) {
            ACollection = T::Create(fSQLContext);
            ACollection->Add(std::move(AFirst));
        }
        ACollection->Add(std::move(AOperand));
    }
    std::unique_ptr<TSQLExpressionItem>
    NewFunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                    std::unique_ptr<TSQLExpressionsList> AParams);
    // The argument list of an aggregate call: empty brackets give an empty list, since an
    // aggregate without one is written with "*" (COUNT() is not COUNT(*)).
    std::unique_ptr<TSQLExpressionsList>
    ArgumentsOfAggregate(std::unique_ptr<TSQLExpressionsList> AParams) const;
    bool IsAggregateName(const TSQLQualifiedName* AName);
    // Whether one of the context's aggregate lists of ALists (TAggregateList bits) holds
    // the name.
    bool AggregateListsHold(const TSQLQualifiedName* AName, std::uint8_t ALists);
    // Gives an aggregate name the dialect's own spelling (the context's AggregateNormalize).
    void NormalizeAggregateName(TSQLQualifiedName* AName);
    // A new WHEN branch of ACase with its test; the case owns it.
    TSQLCaseFunctionItem* NewCaseItem(TSQLExpressionCaseFunction& ACase,
                                      std::unique_ptr<TSQLExpressionItem> ATest);
    std::unique_ptr<TSQLExpressionItem> NewOdbcEscape(std::unique_ptr<TastNodeWithList> AItems);
    // A space before the next part of a list when something stands before it.
    static void SpaceIfNotEmpty(TastNodeWithList& AList);
    // The extender of class T that the provider bound to ANode. A parser that runs under
    // another dialect's provider finds none, and its dialect's clauses have nowhere to
    // go: that is refused with an error naming ADialect, never a crash.
    template <class T>
    static T& BoundExtender(const TastNode& ANode, const char* ADialect) {
        T* extender = ANode.ExtenderAs<T>();
        if (extender == nullptr)
            RefuseForeignProvider(ADialect, *T::StaticClassInfo(), ANode);
        return *extender;
    }
    [[noreturn]] static void RefuseForeignProvider(const char* ADialect,
                                                   const TastClassInfo& AExtender,
                                                   const TastNode& ANode);

private:
    // What the context's aggregate lists told of names of one part, by their part's text:
    // texts call the same few functions again and again. An answer stands while the
    // context's name lists stay the same (their epoch).
    struct TAggregateAnswer {
        const TastClassInfo* Class = nullptr; // the part's class
        bool CaseSensitive = false;
        TqvBaseSQLContext::TAggregateFacts Facts;
    };
    TqvAnswersByText<TAggregateAnswer, 6> fAggregateAnswers;
    // The facts kept for a name of one part, or new ones for another name, once the
    // context's LearnAggregateLists learnt ALists of them where ADecided(facts) says
    // that what is known does not answer the question yet.
    template <class TDecided>
    TqvBaseSQLContext::TAggregateFacts KeptAggregateFacts(const TSQLQualifiedName* AName,
                                                          std::uint8_t ALists,
                                                          const TDecided& ADecided);
    // The place of a name's facts: its one part's text, class and case rule, in the epoch.
    struct TAggregateKey {
        const QString& Text;
        const TastClassInfo* Class;
        bool CaseSensitive;
        std::uint64_t Epoch;
    };
    // KeptAggregateFacts where what is kept does not answer: AFacts learn ALists and are kept.
    [[gnu::noinline]] TqvBaseSQLContext::TAggregateFacts
    LearnAggregateFacts(const TSQLQualifiedName* AName, std::uint8_t ALists,
                        const TAggregateKey& AKey, TqvBaseSQLContext::TAggregateFacts AFacts);
};
