#pragma once

// The syntax provider of the ANSI SQL-89 dialect ("ANSI SQL89"): it parses with the SQL-89
// scanner and parser and answers from its profile (sql89_profile.cpp): no ANSI or cross joins,
// names of the letter case written, and the base's name lists. Schemas are supported while
// some object loaded has one; the metadata provider loads the schema.

#include "core/sql/provider/syntax_provider.h"

class TqvSQL89SyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TqvSQL89SyntaxProvider(QObject* AOwner = nullptr);

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
    bool IsSupportSchemas() const override { return fSupportSchemas; }
    // False for the character and binary types whose length is written after the name.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // Schemas are supported when some object loaded has a schema.
    void NotifyMetadataObjectsLoaded(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase) override;

private:
    bool fSupportSchemas = true;
};
