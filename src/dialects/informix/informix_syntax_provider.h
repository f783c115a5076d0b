#pragma once

// The syntax provider of the Informix dialect ("Informix"): it parses with the Informix scanner and
// parser and answers quoting, letter case, capabilities and name lists from the server profile
// (informix_profile.cpp).
// TODO: the answers that are code rather than data, each topic in its
// informix_syntax_provider_<topic>.cpp (src/dialects/README.md).

#include "core/sql/provider/syntax_provider.h"

class TqvInformixSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvInformixSyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
};
