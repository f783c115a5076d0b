#pragma once

// The syntax provider of Firebird ("Firebird"): it parses with the Firebird scanner and parser at
// the server version set, binds the extenders that hold ROWS, FOR UPDATE, TRANSACTION, FIRST and
// SKIP and PLAN, answers quoting, letter case, capabilities and name lists from the server
// profile (firebird_profile.cpp) at that version, gives row limits as FIRST and SKIP of the
// statement's one query block, and reads a column on a domain with the domain's name as type.

#include "core/sql/provider/syntax_provider.h"

#include <QString>

// Holds the server-version enumeration so that the meta-object system knows it (published
// properties stream it by name).
class TqvFirebirdVersions {
    Q_GADGET

public:
    enum TqvFirebirdVersion : quint8 {
        svFirebird1,
        svFirebird1_5,
        svFirebird2,
        svFirebird2_5,
        svFirebird3
    };
    Q_ENUM(TqvFirebirdVersion)
};
using TqvFirebirdVersion = TqvFirebirdVersions::TqvFirebirdVersion;

// The version the parser is given for a setting: the server's version times ten (10 to 30),
// 20 for a value outside the enumeration.
int qvFirebirdParserVersionOf(TqvFirebirdVersion AVersion);

class TqvFirebirdSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(TqvFirebirdVersions::TqvFirebirdVersion ServerVersion READ ServerVersion WRITE
                   SetServerVersion)

public:
    Q_INVOKABLE explicit TqvFirebirdSyntaxProvider(QObject* AOwner = nullptr);

    // The base's settings, then the version of another Firebird provider.
    void Assign(const TqvPersistent* Source) override;

    // ---- version ----

    TqvFirebirdVersion ServerVersion() const { return fServerVersion; }
    // Notifies the provider's users when the value changes.
    void SetServerVersion(TqvFirebirdVersion AValue);
    int ServerProfileVersion() const override { return fServerVersion; }

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    // Strings and hex strings.
    QList<int> GetStringTokenIds() const override;

    // ---- types ----

    // Only the sized character types take a size.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- fields (firebird_syntax_provider_fields.cpp) ----

    // The columns of one table or view from the RDB$ catalog; a column on a domain of the
    // user's has the domain's name as its type.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    // The SQL that reads the columns of the object named AObjectName (as the server spells it).
    static QString FieldsQuery(const QString& AObjectName);
    // The default value in the text of a column's DEFAULT clause ("DEFAULT 7" gives "7").
    static QString DefaultValueOf(const QString& ADefaultSource);

    // ---- row limits (firebird_syntax_provider_limits.cpp) ----

    // FIRST and SKIP of the statement's one query block; false for a union or a block
    // without them.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // FIRST c SKIP o on the statement's one query block (a union is wrapped in a derived
    // table first), in place of its FIRST and SKIP and of the statement's ROWS, which the
    // server refuses beside them. Raises for a limit text that does not parse and for a union
    // below svFirebird2, which reads no derived tables; the input is not changed.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

private:
    TqvFirebirdVersion fServerVersion = TqvFirebirdVersions::svFirebird3;
};
