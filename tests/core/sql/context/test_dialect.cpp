#include "test_dialect.h"

#include "core/sql/engine/test_scanner.h"

namespace {

class TestIdentifierParser : public TqvBaseParser {
public:
    TestIdentifierParser(TqvBaseScanner* AScanner, TqvBaseSQLContext* AContext)
        : TqvBaseParser(AScanner, AContext) {}

    void ParseIdentifierWayCalc(TqvWayPointsList& ways) override { Expect(ways, kIdent); }
};

// The grammar of a dialect without reserved words: keywords are identifiers too.
class TestLenientParser : public TqvBaseParser {
public:
    TestLenientParser(TqvBaseScanner* AScanner, TqvBaseSQLContext* AContext)
        : TqvBaseParser(AScanner, AContext) {}

    void ParseIdentifierWayCalc(TqvWayPointsList& ways) override {
        TqvPooledWayList source, accepted;
        source->MoveFrom(ways);
        for (const int kind : {int(kIdent), int(kSelect), int(kFrom)}) {
            ways.CopyFrom(*source);
            Expect(ways, kind);
            accepted->AddFrom(ways);
        }
        ways.MoveFrom(*accepted);
    }
};

} // namespace

TqvTestDialect::TqvTestDialect(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {}

const TqvScannerClass& TqvTestDialect::GetScannerClass() const {
    return qvScannerClass<TestScanner>();
}

const TqvParserClass& TqvTestDialect::GetParserClass() const {
    return KeywordsAreIdentifiers ? qvParserClass<TestLenientParser>()
                                  : qvParserClass<TestIdentifierParser>();
}

void TqvTestDialect::GetComparisonOperators(QStringList* sl) const {
    TqvBaseSyntaxProvider::GetComparisonOperators(sl);
    sl->append(ExtraOperators);
}

bool TqvTestDialect::IsValidIdentInternal(const QString& AIdent) const {
    return !RefusedIdents.contains(AIdent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_test_dialect.cpp"
