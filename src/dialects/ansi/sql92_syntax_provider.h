#pragma once

// The syntax provider of the ANSI SQL-92 dialect ("ANSI SQL92"): it parses with the SQL-92
// scanner and parser and answers letter case and name lists from its profile
// (sql92_profile.cpp); databases are supported as the SupportDatabases switch says.

#include "dialects/ansi/ansi_syntax_provider.h"

class TqvSQL92SyntaxProvider : public TqvAnsiSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvSQL92SyntaxProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
    bool IsSupportDatabases() const override { return SupportDatabases(); }
};
