#pragma once

// A small dialect for the context tests: the engine's test scanner (identifiers, the
// keywords select and from), a parser whose identifier rule is one identifier token,
// and settings the tests change: quotes, schema support and comparison operators.

#include "core/sql/provider/syntax_provider.h"

class TqvTestDialect : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvTestDialect(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QString GetQuoteBegin() const override { return QuoteBeginText; }
    QString GetQuoteEnd() const override { return QuoteEndText; }
    bool IsSupportSchemas() const override { return SupportSchemas; }
    void GetComparisonOperators(QStringList* sl) const override;
    bool IsValidIdentInternal(const QString& AIdent) const override;

    QString QuoteBeginText = QStringLiteral("\"");
    QString QuoteEndText = QStringLiteral("\"");
    bool SupportSchemas = true;
    QStringList ExtraOperators;
    // Texts that the dialect refuses after the grammar accepted them.
    QStringList RefusedIdents;
    // Whether the grammar takes the keywords select and from as identifiers too.
    bool KeywordsAreIdentifiers = false;
};
