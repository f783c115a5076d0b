#pragma once

// The syntax provider of the Sybase ASA/ASE dialect ("Sybase ASA/ASE"): it parses with the Sybase
// ASA/ASE scanner and parser and answers quoting, letter case, capabilities and name lists from the
// server profile (sybase_profile.cpp).
// TODO: the answers that are code rather than data, each topic in its
// sybase_syntax_provider_<topic>.cpp (src/dialects/README.md).

#include "core/sql/provider/syntax_provider.h"

class TqvSybaseSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvSybaseSyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
};
