/*
 * Plugs the benchmark dialect into the base provider: both overrides return references to class
 * objects, not scanner or parser instances.
 */
#include "bench/dialect/bench_provider.h"

#include "bench/dialect/bench_scanner.h"
#include "bench/dialect/bench_sql_parser.h"

TqvBenchSyntaxProvider::TqvBenchSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {}

const TqvScannerClass& TqvBenchSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<TqvBenchScanner>();
}

const TqvParserClass& TqvBenchSyntaxProvider::GetParserClass() const {
    return qvParserClass<TqvBenchSqlParser>();
}
