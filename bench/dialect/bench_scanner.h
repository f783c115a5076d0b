#pragma once

// The scanner of the benchmark dialect: the test grammars' scanner with the words of
// analytical queries (joins, grouping, predicates) added as keywords.

#include "core/sql/grammar/grammar_test_scanner.h"

enum TqvBenchKind {
    bkJoin = gkCast + 1,
    bkInner,
    bkLeft,
    bkOuter,
    bkOn,
    bkGroup,
    bkHaving,
    bkBetween,
    bkIs,
    bkNull,
    bkDesc,
    bkExists,
};

class TqvBenchScanner : public TqvGrammarTestScanner {
public:
    void LookupKeyword(TqvToken& token) override {
        static const TqvKeywordTable keywords{
            {"select", gkSelect}, {"all", gkAll},         {"distinct", gkDistinct},
            {"from", gkFrom},     {"where", gkWhere},     {"and", gkAnd},
            {"or", gkOr},         {"not", gkNot},         {"union", gkUnion},
            {"as", gkAs},         {"like", gkLike},       {"in", gkIn},
            {"order", gkOrder},   {"by", gkBy},           {"cast", gkCast},
            {"join", bkJoin},     {"inner", bkInner},     {"left", bkLeft},
            {"outer", bkOuter},   {"on", bkOn},           {"group", bkGroup},
            {"having", bkHaving}, {"between", bkBetween}, {"is", bkIs},
            {"null", bkNull},     {"desc", bkDesc},       {"exists", bkExists}};
        keywords.Apply(token);
    }
};
