#pragma once

// The syntax provider of the Firebird dialect ("Firebird"): it parses with the Firebird scanner and
// parser and answers quoting, letter case, capabilities and name lists from the server profile
// (firebird_profile.cpp).
// TODO: the answers that are code rather than data, each topic in its
// firebird_syntax_provider_<topic>.cpp (src/dialects/README.md).

#include "core/sql/provider/syntax_provider.h"

class TqvFirebirdSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvFirebirdSyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
};
