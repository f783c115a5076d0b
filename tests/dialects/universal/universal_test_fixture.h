#pragma once

#include "kit/dialect_test.h"

#include "core/sql/builder/fast_builder.h"
#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "qt_print.h"

#include <memory>

// The node as the construct class it should be; null when it is another.
template <class T>
T* As(TastNode* ANode) {
    return dynamic_cast<T*>(ANode);
}

// A context bound to the universal dialect.
class UniversalTest : public TqvDialectTest<TqvUniversalSyntaxProvider> {
protected:
    // The dialect's statement entry on the text, without the context's check that the
    // text is a query; null when the text does not parse.
    std::unique_ptr<TSQLSelectStatement> ParseStatement(const QString& AText) {
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(AText);
        std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
        return parser->Run([&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); },
                           [&] { return parser->ParseSelect(); });
    }
};

// The parser with the lookahead's end test open to tests, so that they can look at
// the ways that reach the end of the text.
class UniversalProbeParser : public UNIVERSALParser {
public:
    using TqvBaseParser::Expect;
    using UNIVERSALParser::UNIVERSALParser;
};
