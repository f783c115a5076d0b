#pragma once

#include "core/sql/context/sql_context.h"
#include "core/sql/engine/test_scanner.h"
#include "core/sql/provider/scanner_parser_classes.h"
#include "core/sql/provider/syntax_provider.h"

#include <gtest/gtest.h>

#include <memory>

// A parser that knows one rule: a plain identifier (the engine's test scanner makes
// "select" and "from" keywords, and a text with a blank two tokens).
class TIdentifierParser : public TqvBaseParser {
public:
    TIdentifierParser(TqvBaseScanner* AScanner, TqvBaseSQLContext* AContext)
        : TqvBaseParser(AScanner, AContext) {}
    void ParseIdentifierWayCalc(TqvWayPointsList& ways) override { Expect(ways, kIdent); }
};

// A dialect whose context can tell valid identifiers (IsValidIdent).
class TIdentifierProvider : public TqvBaseSyntaxProvider {
public:
    const TqvScannerClass& GetScannerClass() const override {
        return qvScannerClass<TestScanner>();
    }
    const TqvParserClass& GetParserClass() const override {
        return qvParserClass<TIdentifierParser>();
    }
};

// A context bound to such a provider, plus a second pair for copies across contexts.
// Contexts are declared after the providers so they are freed first.
class AstTest : public ::testing::Test {
protected:
    AstTest() {
        fContext->SetSyntaxProvider(fProvider.get());
        fOtherContext->SetSyntaxProvider(fOtherProvider.get());
    }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvBaseSQLContext* OtherContext() { return fOtherContext.get(); }
    TqvBaseSyntaxProvider* Provider() { return fProvider.get(); }
    TqvBaseSyntaxProvider* OtherProvider() { return fOtherProvider.get(); }

private:
    std::unique_ptr<TqvBaseSyntaxProvider> fProvider = std::make_unique<TIdentifierProvider>();
    std::unique_ptr<TqvBaseSyntaxProvider> fOtherProvider =
        std::make_unique<TIdentifierProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvBaseSQLContext> fOtherContext = std::make_unique<TqvBaseSQLContext>();
};
