/*
 * Parses in two passes that tests can run whole or step by step. The WayCalc methods walk a list
 * of candidate ways over the tokens and record a numbered decision wherever the grammar branches.
 * The build methods then read those decisions back with NextDecision and take the tokens with
 * AdvanceToken. Both passes must therefore branch in the same order and with the same numbers, so
 * a change to a WayCalc method needs the matching change in its build method. ParseStmt, ParseAmb
 * and ParseChain hand such a pair to Run.
 */
#pragma once

// A small hand-written grammar over TestScanner, in the three group shapes that
// generated grammars use:
//   stmt  = SELECT item { "," item } [ FROM ident ]
//   item  = ident | number
//   amb   = ( ident ident | ident [ ident ] )        two complete parses of "a b"
//   chain = { ( ident | ident ) }                     2^n equivalent ways of n words
// Build operations return the text they read, so tests can compare trees.

#include "core/sql/engine/base_parser.h"
#include "test_scanner.h"

#include <algorithm>
#include <optional>

class TestParser : public TqvBaseParser {
public:
    explicit TestParser(TqvBaseScanner* scanner)
        : TqvBaseParser(scanner, nullptr) {}

    using TqvBaseParser::AddAdvancedWays;
    using TqvBaseParser::AdvanceToken;
    using TqvBaseParser::AdvanceWays;
    using TqvBaseParser::BeginLookahead;
    using TqvBaseParser::BeginRule;
    using TqvBaseParser::CheckAllDecisionsConsumed;
    using TqvBaseParser::CopyAdvancedWays;
    using TqvBaseParser::DropEquivalentWays;
    using TqvBaseParser::EndRule;
    using TqvBaseParser::ExcludeWaysByKind;
    using TqvBaseParser::ExcludeWaysByKinds;
    using TqvBaseParser::ExcludeWaysBySecondKinds;
    using TqvBaseParser::ExcludeWaysByTexts;
    using TqvBaseParser::Expect;
    using TqvBaseParser::FilterWaysByKind;
    using TqvBaseParser::FilterWaysByKinds;
    using TqvBaseParser::GetWayNode;
    using TqvBaseParser::NextDecision;
    using TqvBaseParser::UnrollWay;
    int LastGoodToken() const { return fLastGoodToken; }
    const TqvToken* Current() const { return t; }

    // The largest list a group method ended with: what pruning keeps small.
    int maxWays = 0;

    std::optional<QString> ParseStmt() {
        // The build's string is wrapped in an optional to match the return type, which can also
        // stand for no result.
        return Run([this](TqvWayPointsList& ways) { stmtWayCalc(ways); },
                   [this] { return std::optional<QString>(stmt()); });
    }
    std::optional<QString> ParseAmb() {
        return Run([this](TqvWayPointsList& ways) { ambWayCalc(ways); },
                   [this] { return std::optional<QString>(amb()); });
    }
    std::optional<QString> ParseChain() {
        return Run([this](TqvWayPointsList& ways) { chainWayCalc(ways); },
                   [this] { return std::optional<QString>(chain()); });
    }

    // --- lookahead ---

    void stmtWayCalc(TqvWayPointsList& ways) {
        // A plain sequence records no decision of its own; the groups called below record theirs,
        // in the order stmt() reads them.
        Expect(ways, kSelect);
        itemWayCalc(ways);
        commaItems(ways);
        fromOption(ways);
    }

    void itemWayCalc(TqvWayPointsList& ways) {
        static constexpr TqvKindSet kIdentSet{kIdent};
        if (ways.Empty())
            return;
        // Filtering and advancing change the list in place, so src keeps the incoming ways for
        // each alternative to start from, and acc collects the survivors of both.
        TqvPooledWayList src, acc;
        src->MoveFrom(ways);
        ways.CopyFrom(*src);
        if (FilterWaysByKinds(ways, kIdentSet)) {
            // Decision 0 stands for an identifier and 1 for a number; item() reads it back.
            AdvanceWays(ways, 0);
            Expect(ways, kIdent);
            acc->AddFrom(ways);
        }
        ways.CopyFrom(*src);
        if (FilterWaysByKind(ways, kNumber)) {
            AdvanceWays(ways, 1);
            Expect(ways, kNumber);
            acc->AddFrom(ways);
        }
        // If neither alternative fitted, acc is empty and so is the result, and the groups that
        // follow return at once.
        ways.MoveFrom(*acc);
        EndGroup(ways);
    }

    void commaItems(TqvWayPointsList& ways) {
        if (ways.Empty())
            return;
        TqvPooledWayList exits;
        exits->CopyFrom(ways);
        // Leaving the loop is decision 0, recorded here for zero repetitions without looking at
        // the next token.
        AdvanceWays(*exits, 0);
        // Each round records 1, reads a comma and an item, and adds a copy ending in 0 to exits
        // while ways goes on. For "select a, b" the complete way is 0 (item), 1 (comma), 0 (item),
        // 0 (loop ends), 0 (no FROM), which builds "SELECT id:a,id:b".
        while (FilterWaysByKind(ways, kComma)) {
            AdvanceWays(ways, 1);
            Expect(ways, kComma);
            itemWayCalc(ways);
            AddAdvancedWays(*exits, ways, 0);
        }
        ways.MoveFrom(*exits);
        EndGroup(ways);
    }

    void fromOption(TqvWayPointsList& ways) {
        if (ways.Empty())
            return;
        TqvPooledWayList skip;
        // The copy must be taken before the filter below narrows ways.
        skip->CopyFrom(ways);
        AdvanceWays(*skip, 0);
        if (FilterWaysByKind(ways, kFrom)) {
            AdvanceWays(ways, 1);
            Expect(ways, kFrom);
            Expect(ways, kIdent);
        }
        // Runs whether or not FROM was found, and so relies on a failed filter leaving no ways
        // behind.
        ways.AddFrom(*skip);
        EndGroup(ways);
    }

    void ambWayCalc(TqvWayPointsList& ways) {
        if (ways.Empty())
            return;
        TqvPooledWayList src, acc;
        src->MoveFrom(ways);
        ways.CopyFrom(*src);
        if (FilterWaysByKind(ways, kIdent)) {
            AdvanceWays(ways, 0);
            // Only the first word is filtered beforehand; the second is left to Expect.
            Expect(ways, kIdent);
            Expect(ways, kIdent);
            acc->AddFrom(ways);
        }
        ways.CopyFrom(*src);
        if (FilterWaysByKind(ways, kIdent)) {
            // For "a b" the decisions 0 and 1, 1 both read two words, and 1, 0 reads just the
            // first.
            AdvanceWays(ways, 1);
            Expect(ways, kIdent);
            identOption(ways);
            acc->AddFrom(ways);
        }
        ways.MoveFrom(*acc);
        EndGroup(ways);
    }

    void identOption(TqvWayPointsList& ways) {
        if (ways.Empty())
            return;
        TqvPooledWayList skip;
        skip->CopyFrom(ways);
        AdvanceWays(*skip, 0);
        if (FilterWaysByKind(ways, kIdent)) {
            AdvanceWays(ways, 1);
            Expect(ways, kIdent);
        }
        ways.AddFrom(*skip);
        EndGroup(ways);
    }

    void chainWayCalc(TqvWayPointsList& ways) {
        if (ways.Empty())
            return;
        TqvPooledWayList exits;
        exits->CopyFrom(ways);
        AdvanceWays(*exits, 0);
        while (FilterWaysByKind(ways, kIdent)) {
            AdvanceWays(ways, 1);
            // Each word costs two decisions: 1 to go on, then the alternative chosen inside
            // twinIdent.
            twinIdent(ways);
            AddAdvancedWays(*exits, ways, 0);
        }
        ways.MoveFrom(*exits);
        EndGroup(ways);
    }

    void twinIdent(TqvWayPointsList& ways) {
        TqvPooledWayList src, acc;
        src->MoveFrom(ways);
        // Both alternatives read the same word, so three words would give 2 * 2 * 2 = 8 ways if
        // EndGroup did not drop equivalent ones.
        for (int alternative = 0; alternative < 2; ++alternative) {
            ways.CopyFrom(*src);
            if (FilterWaysByKind(ways, kIdent)) {
                AdvanceWays(ways, alternative);
                Expect(ways, kIdent);
                acc->AddFrom(ways);
            }
        }
        ways.MoveFrom(*acc);
        EndGroup(ways);
    }

    // --- build ---

    QString stmt() {
        QString text = AdvanceToken()->val.toUpper() + QStringLiteral(" ");
        text += item();
        // The 0 that ends the loop is used up by this condition, so the next NextDecision belongs
        // to the FROM option.
        while (NextDecision() == 1) {
            AdvanceToken();
            text += QStringLiteral(",") + item();
        }
        if (NextDecision() == 1) {
            AdvanceToken();
            text += QStringLiteral(" FROM ") + AdvanceToken()->val;
        }
        return text;
    }

    QString item() {
        const int alternative = NextDecision();
        return (alternative == 0 ? QStringLiteral("id:") : QStringLiteral("num:")) +
               AdvanceToken()->val;
    }

    QString amb() {
        QString text;
        if (NextDecision() == 0) {
            text = AdvanceToken()->val;
            // A separate statement keeps the words in order, since C++ does not fix which operand
            // of + is evaluated first.
            text += AdvanceToken()->val;
        } else {
            text = AdvanceToken()->val;
            if (NextDecision() == 1)
                text += AdvanceToken()->val;
        }
        return text;
    }

    QString chain() {
        QString text;
        // Two words read by the first alternative have the decisions 1, 0, 1, 0, 0 and build
        // "0a0b".
        while (NextDecision() == 1)
            text += QString::number(NextDecision()) + AdvanceToken()->val;
        return text;
    }

private:
    void EndGroup(TqvWayPointsList& ways) {
        // Pruning comes before measuring, so maxWays holds sizes after pruning. It is not reset
        // between parses.
        DropEquivalentWays(ways);
        maxWays = std::max(maxWays, ways.Count());
    }
};
