#pragma once

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
    *AStream << '"' << AText.toStdString() << '"';
}

// A context bound to the universal dialect; the context is freed before the provider.
class UniversalTest : public ::testing::Test {
protected:
    UniversalTest() { fContext->SetSyntaxProvider(fProvider.get()); }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvUniversalSyntaxProvider* Provider() { return fProvider.get(); }

    // The node's SQL as the context's expression builder writes it.
    QString Sql(TastNode* ANode) { return ANode->SimpleSQL(fContext->SQLBuilderExpression()); }

    // The dialect's statement entry on the text, without the context's check that the
    // text is a query; null when the text does not parse.
    std::unique_ptr<TSQLSelectStatement> ParseStatement(const QString& AText) {
        std::unique_ptr<TqvBaseScanner> scanner = fProvider->CreateScanner();
        scanner->Init(AText);
        std::unique_ptr<TqvBaseParser> parser = fProvider->CreateParser(scanner.get(), Context());
        return parser->Run(
            [&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); },
            [&] { return std::unique_ptr<TSQLSelectStatement>(parser->ParseSelect()); });
    }

private:
    std::unique_ptr<TqvUniversalSyntaxProvider> fProvider =
        std::make_unique<TqvUniversalSyntaxProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
};

// The parser with the lookahead's end test open to tests, so that they can look at
// the ways that reach the end of the text.
class UniversalProbeParser : public UNIVERSALParser {
public:
    using TqvBaseParser::Expect;
    using UNIVERSALParser::UNIVERSALParser;
};
