#pragma once

// The syntax provider of the IBM DB2 dialect ("IBM DB2"): it parses with the IBM DB2 scanner and
// parser and answers quoting, letter case, capabilities and name lists from the server profile
// (db2_profile.cpp).
// TODO: the answers that are code rather than data, each topic in its
// db2_syntax_provider_<topic>.cpp (src/dialects/README.md).

#include "core/sql/provider/syntax_provider.h"

class TqvDB2SyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvDB2SyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
};
