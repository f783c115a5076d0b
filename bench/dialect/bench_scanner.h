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
    // The benchmark's own words, then the test grammars' keywords; the function names
    // that those treat as keywords are plain names here.
    void LookupKeyword(TqvToken& token) override {
        static const TqvKeywordTable keywords{
            {"join", bkJoin}, {"inner", bkInner}, {"left", bkLeft},     {"outer", bkOuter},
            {"on", bkOn},     {"group", bkGroup}, {"having", bkHaving}, {"between", bkBetween},
            {"is", bkIs},     {"null", bkNull},   {"desc", bkDesc},     {"exists", bkExists}};
        if (keywords.Apply(token))
            return;
        TqvGrammarTestScanner::LookupKeyword(token);
        if (token.kind >= gkAbs && token.kind <= gkUpper)
            token.kind = gkIdent;
    }
};
