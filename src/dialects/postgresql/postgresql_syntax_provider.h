#pragma once

// The syntax provider of PostgreSQL, which also serves Amazon Redshift: it parses with
// the PostgreSQL scanner and parser, binds the dialect's extenders (INTO, LIMIT and
// OFFSET, DISTINCT ON), reads and rewrites LIMIT and OFFSET, answers the capability
// questions, and loads metadata through the PostgreSQL catalog routines. On Redshift it
// loads no custom aggregates, and the relation loading falls back to the base's.

#include "core/sql/provider/syntax_provider.h"

#include <QStringList>

class TqvPGSQLSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(
        QStringList ComparisonOperators READ ComparisonOperators WRITE SetComparisonOperators)

public:
    Q_INVOKABLE explicit TqvPGSQLSyntaxProvider(QObject* AOwner = nullptr);
    ~TqvPGSQLSyntaxProvider() override;

    // The base's settings; from another PostgreSQL provider also its comparison operators.
    void Assign(const TqvPersistent* Source) override;

    // The host's extra comparison operators: a user operator never starts at one of them.
    const QStringList& ComparisonOperators() const { return fComparisonOperators; }
    void SetComparisonOperators(const QStringList& AValue);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    void SetParserParams(TqvBaseParser* AParser) override;
    QList<int> GetStringTokenIds() const override;
    // "@" followed by a name is a variable.
    bool ReadsOperatorAndNameAsOne(const QString& AOperator) const override;
    // The fifteen operators of the profile, then the extra ones not among them. Names,
    // operators and capabilities come from the server profile (postgresql_profile.cpp).
    void GetComparisonOperators(QStringList* sl) const override;
    // False for the character and bit types whose length varies.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- row limits and INTO (postgresql_syntax_provider_limits.cpp) ----

    // True for any statement (also without limits), the texts of its OFFSET and LIMIT;
    // false for none.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // A copy of the query with the given OFFSET and LIMIT (none for an empty text); the
    // query itself is not changed. A text that does not parse raises the parse error.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
    bool IsQueryWithIntoClause(TSQLSelectStatement* AQuery) const override;
    // Whether the query block has an INTO clause.
    static bool IsUnionSubQueryWithInto(const TSQLSubQuerySelectExpression* AUnionSubQuery);

    // ---- catalog (postgresql_syntax_provider_catalog.cpp) ----

    // The one-argument aggregates of pg_aggregate, not on Redshift; errors end the
    // loading silently.
    void LoadMetadataCustomAggregateNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataContainer* AMetadataContainer,
                                          const TSQLQualifiedName* ADatabase) override;
    // The object's columns from the catalog, its name and schema given as literals.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

    // The text of the fields query of the object named ASchema.AName.
    static QString FieldsQuery(const QString& ASchema, const QString& AName);

private:
    QStringList fComparisonOperators;
};
