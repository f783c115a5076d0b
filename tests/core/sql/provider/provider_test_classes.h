#pragma once

// Provider classes for the provider tests: a dialect with a scanner and a parser that
// records the parameters it was given, and one that can detect its server version.

#include "core/sql/provider/syntax_provider.h"

class TqvTestSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvTestSyntaxProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetScannerParams(TqvBaseScanner* AScanner) override;
    void SetParserParams(TqvBaseParser* AParser) override;

    // What the parameter hooks last saw.
    TqvBaseScanner* ScannerSeen = nullptr;
    TqvBaseParser* ParserSeen = nullptr;
};

class TqvDetectingSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvDetectingSyntaxProvider(QObject* AOwner = nullptr)
        : TqvBaseSyntaxProvider(AOwner) {}

    bool CanDetectServerVersion() const override { return true; }
};
