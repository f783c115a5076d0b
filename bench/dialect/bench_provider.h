#pragma once

// The syntax provider of the benchmark dialect: its scanner and the parser generated
// from bench_sql.grammar.

#include "core/sql/provider/syntax_provider.h"

class TqvBenchSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvBenchSyntaxProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
};
