#include "parse_test_provider.h"

#include "core/sql/grammar/grammar_test_scanner.h"
#include "tests/core/sql/parse/parse_test_parser.h"

TqvParseTestProvider::TqvParseTestProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {}

const TqvScannerClass& TqvParseTestProvider::GetScannerClass() const {
    return qvScannerClass<TqvGrammarTestScanner>();
}

const TqvParserClass& TqvParseTestProvider::GetParserClass() const {
    return qvParserClass<TqvParseTestParser>();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_parse_test_provider.cpp"
