#pragma once

// The syntax provider of MS Access ("MS Access", JET 3 and JET 4): it parses with the Access
// scanner and parser, binds the extender that holds a query block's TOP and INTO, quotes names
// with square brackets (and every name with an underscore), writes date and time literals
// between "#", applies row limits as TOP, and leaves the catalog to the metadata provider,
// which reads LoadLinkedTables and LoadQueriesWithParameters.

#include "core/sql/provider/syntax_provider.h"

class TSQLSubQuerySelectExpression;

// Holds the server-version enumeration so that the meta-object system knows it (published
// properties stream it by name).
class TqvMSAccessServerVersions {
    Q_GADGET

public:
    enum TqvQBServerVersionMSAccess : quint8 { svMSJET3, svMSJET4 };
    Q_ENUM(TqvQBServerVersionMSAccess)
};
using TqvQBServerVersionMSAccess = TqvMSAccessServerVersions::TqvQBServerVersionMSAccess;

class TqvMSAccessSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(TqvMSAccessServerVersions::TqvQBServerVersionMSAccess ServerVersion READ
                   ServerVersion WRITE SetServerVersion)
    Q_PROPERTY(bool LoadQueriesWithParameters READ LoadQueriesWithParameters WRITE
                   SetLoadQueriesWithParameters)
    Q_PROPERTY(bool LoadLinkedTables READ LoadLinkedTables WRITE SetLoadLinkedTables)
    Q_PROPERTY(bool BracketsInComplexJoinMandatory READ BracketsInComplexJoinMandatory WRITE
                   SetBracketsInComplexJoinMandatory)

public:
    Q_INVOKABLE explicit TqvMSAccessSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings, then the version (through its setter) and the two loading switches;
    // BracketsInComplexJoinMandatory stays.
    void Assign(const TqvPersistent* Source) override;

    // ---- settings ----

    TqvQBServerVersionMSAccess ServerVersion() const { return fServerVersion; }
    // Notifies also when the value stays.
    void SetServerVersion(TqvQBServerVersionMSAccess Value);
    // Whether the catalog's queries with parameters load as procedures.
    bool LoadQueriesWithParameters() const { return fLoadQueriesWithParameters; }
    void SetLoadQueriesWithParameters(bool Value) { fLoadQueriesWithParameters = Value; }
    // Whether linked and pass-through tables load as tables.
    bool LoadLinkedTables() const { return fLoadLinkedTables; }
    void SetLoadLinkedTables(bool Value) { fLoadLinkedTables = Value; }
    bool BracketsInComplexJoinMandatory() const { return fBracketsInComplexJoinMandatory; }
    void SetBracketsInComplexJoinMandatory(bool Value);
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    // A name with an underscore is quoted unless it already is.
    bool IsValidIdentInternal(const QString& AIdent) const override;
    bool IsBracketsInComplexJoinMandatory() const override {
        return fBracketsInComplexJoinMandatory;
    }
    QString GetUpperCaseFunctionName() const override { return QStringLiteral("UCase"); }

    // ---- date and time literals (msaccess_syntax_provider_literals.cpp) ----

    QString GetDateString(const QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    QString QuoteDateLiteral(const QString& ADate) const override;
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- row limits and INTO (msaccess_syntax_provider_limits.cpp) ----

    // The TOP count of a statement of one block; a TOP PERCENT is no row count (False).
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // A copy whose one block has TOP ALimitCount (none when it is empty); a union is wrapped
    // as a derived table first, which JET 3 cannot read (raises). A count that does not parse
    // raises its parse error.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
    // Whether the statement's first block has INTO.
    bool IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const override;
    static bool IsUnionSubQueryWithInto(TSQLSubQuerySelectExpression* AUnionSubQuery);

private:
    TqvQBServerVersionMSAccess fServerVersion = TqvMSAccessServerVersions::svMSJET4;
    bool fLoadQueriesWithParameters = false;
    bool fLoadLinkedTables = true;
    bool fBracketsInComplexJoinMandatory = false;
};
