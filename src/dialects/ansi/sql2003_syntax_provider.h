#pragma once

// The syntax provider of the ANSI SQL:2003 dialect ("ANSI SQL2003"): it parses with the
// SQL:2003 scanner and parser, answers letter case, name lists, WITH and NULLS ordering from
// its profile (sql2003_profile.cpp), writes a table function inside TABLE( ), and treats a
// condition in the select list as any expression while the SupportDatabases switch is on.

#include "dialects/ansi/ansi_syntax_provider.h"

class TqvSQL2003SyntaxProvider : public TqvAnsiSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvSQL2003SyntaxProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    // The four kinds of strings: plain, national, Unicode and hexadecimal.
    QList<int> GetStringTokenIds() const override;
    bool IsUniversalExpressions() const override { return SupportDatabases(); }

    // TABLE( call ).
    QString CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const override;
    void BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) const override;
    void EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) const override;
};
