#pragma once

// The syntax provider of InterBase ("Interbase"): it parses with the InterBase scanner and
// parser, binds the extenders that hold ROWS, FOR UPDATE, TRANSACTION and PLAN, answers
// quoting, letter case, capabilities and name lists from the server profile
// (interbase_profile.cpp), and gives row limits as the outermost statement's ROWS clause.

#include "core/sql/provider/syntax_provider.h"

class TqvIBSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvIBSyntaxProvider(QObject* AOwner = nullptr);

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;

    // ---- types ----

    // Only the sized character types take a size.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- fields (interbase_syntax_provider_fields.cpp) ----

    // The columns of one table or view from the RDB$ catalog.
    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;
    // The SQL that reads the columns of the object named AObjectName (as the server spells it).
    static QString FieldsQuery(const QString& AObjectName);
    // The default value in the text of a column's DEFAULT clause ("DEFAULT 7" gives "7").
    static QString DefaultValueOf(const QString& ADefaultSource);

    // ---- row limits (interbase_syntax_provider_limits.cpp) ----

    // ROWS m TO n of two integers gives the offset m - 1 and the count n - m + 1, ROWS n the
    // count n; any other form (PERCENT, WITH TIES, BY, a sub-query's statement) answers false.
    bool GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                        QString& ALimitCount) const override;
    // ROWS on the outermost statement (also of a union): o + 1 TO o + c, computed for two
    // integers. A limit text that does not parse, a negative number, an offset without a
    // count and a statement that cannot carry ROWS raise; the input is not changed.
    std::unique_ptr<TSQLSubSelectStatement>
    TransformQueryLimits(TSQLSubSelectStatement* AQuery, const QString& ALimitOffset,
                         const QString& ALimitCount) override;
};
