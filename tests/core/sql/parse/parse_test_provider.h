#pragma once

// The syntax provider of the parse entry-point tests: the grammar-test scanner and the
// parser generated from parse_test.grammar.

#include "core/sql/provider/syntax_provider.h"

class TqvParseTestProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvParseTestProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    bool IsSupportSchemas() const override { return SupportSchemas; }

    bool SupportSchemas = true;
};
