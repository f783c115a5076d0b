#pragma once

// The syntax provider of the SQLite dialect ("SQLite"): it parses with the SQLite
// scanner and parser, registers the SQLite extenders (LIMIT of statements, COLLATE of
// ORDER BY items), reads and writes LIMIT and OFFSET as the row limits, writes dates and
// times as date(), time() and datetime() calls, and loads the schema through SQLite's
// catalog and PRAGMA queries (sqlite_syntax_provider_catalog.cpp). It has no schemas and
// no server-version detection.

#include "core/sql/provider/syntax_provider.h"

#include <memory>

class TSQLExpressionItem;

class TqvSQLiteSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvSQLiteSyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
    // Quoting, names, operators and capabilities come from the server profile
    // (sqlite_profile.cpp).
    bool IsFixedSizeType(const QString& /*ATypeName*/) const override { return true; }

    // ---- row limits (sqlite_syntax_provider_limits.cpp): LIMIT count [OFFSET offset], or
    // LIMIT offset, count ----

    // The count and offset of the statement's LIMIT as SQL texts; True for any
    // statement, with empty texts where there is no LIMIT or no offset.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // A copy of the statement whose LIMIT is "LIMIT count [OFFSET offset]" (none with
    // an empty count), after the whole statement, a union included. A count or offset
    // that does not parse raises EqvException and nothing is made.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;

    // ---- date and time literals (sqlite_syntax_provider_literals.cpp): date('...'),
    // time('...'), datetime('...') ----

    QString GetDateString(const QDateTime& ADate) const override;
    QString GetTimeString(const QDateTime& ATime) const override;
    QString GetDateTimeString(const QDateTime& ADateTime) const override;
    QString GetDate(TSQLExpressionItem* AParsedExpression) const override;
    QString GetTime(TSQLExpressionItem* AParsedExpression) const override;
    QString GetDateTime(TSQLExpressionItem* AParsedExpression) const override;

    // ---- schema loading (sqlite_syntax_provider_catalog.cpp) ----

    // The catalog's answer, null included: the driver is not asked.
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;
    // The foreign keys of every table of the container that the filter accepts and that
    // no earlier call loaded (PRAGMA foreign_key_list); a table whose PRAGMA fails gets
    // none and the others are still read.
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    // The fields of a table or view (PRAGMA table_info): names, types, nullability and
    // the key flag of every column of the primary key. A failing query raises.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
};
