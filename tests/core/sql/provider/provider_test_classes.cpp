#include "provider_test_classes.h"

#include "core/sql/engine/test_scanner.h"

namespace {

// The engine's test parser takes no context; this one passes it on.
class ContextParser : public TqvBaseParser {
public:
    ContextParser(TqvBaseScanner* AScanner, TqvBaseSQLContext* AContext)
        : TqvBaseParser(AScanner, AContext) {}
};

} // namespace

TqvTestSyntaxProvider::TqvTestSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {}

const TqvScannerClass& TqvTestSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<TestScanner>();
}

const TqvParserClass& TqvTestSyntaxProvider::GetParserClass() const {
    return qvParserClass<ContextParser>();
}

void TqvTestSyntaxProvider::SetScannerParams(TqvBaseScanner* AScanner) {
    ScannerSeen = AScanner;
}

void TqvTestSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    ParserSeen = AParser;
    AParser->ServerVersion = 42;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_provider_test_classes.cpp"
