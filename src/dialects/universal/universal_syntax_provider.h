#pragma once

// The syntax provider of the permissive universal dialect ("Generic Syntax"): it
// parses with the universal scanner and parser and answers the capability questions
// of the provider base. The answers that depend on the server behind the connection
// (quoting, identifier case, cross and binary joins, databases and schemas) come
// from the current server descriptor, the SQL Server one until another is chosen.

#include "core/sql/provider/syntax_provider.h"
#include "dialects/universal/universal_server_descriptors.h"

#include <QStringList>

#include <memory>
#include <vector>

class TqvUniversalSyntaxProvider : public TqvBaseSyntaxProvider {
    Q_OBJECT
    Q_PROPERTY(
        QStringList BuiltinFunctionNames READ BuiltinFunctionNames WRITE SetBuiltinFunctionNames)
    Q_PROPERTY(TqvUniversalServerTypes::TqvUniversalSyntaxServerType PreferredServer READ
                   PreferredServer WRITE SetPreferredServer)
    Q_PROPERTY(bool AutoDetectServer READ AutoDetectServer WRITE SetAutoDetectServer)

public:
    Q_INVOKABLE explicit TqvUniversalSyntaxProvider(QObject* AOwner = nullptr);
    ~TqvUniversalSyntaxProvider() override;

    // The base's settings; from another universal provider also AutoDetectServer,
    // PreferredServer and UsedServer, in this order, through their setters.
    void Assign(const TqvPersistent* Source) override;

    // ---- properties ----

    const QStringList& BuiltinFunctionNames() const { return fBuiltinFunctionNames; }
    void SetBuiltinFunctionNames(const QStringList& Value);
    TqvUniversalSyntaxServerType PreferredServer() const;
    void SetPreferredServer(TqvUniversalSyntaxServerType Value);
    bool AutoDetectServer() const { return fAutoDetectServer; }
    void SetAutoDetectServer(bool Value) { fAutoDetectServer = Value; }
    // The server whose answers the provider gives now.
    TqvUniversalSyntaxServerType UsedServer() const;
    void SetUsedServer(TqvUniversalSyntaxServerType Value);
    // The current descriptor's support fields, read and written as they are.
    bool SupportSchemas() const { return fServerDescriptor->fSupportSchemas; }
    void SetSupportSchemas(bool Value) { fServerDescriptor->fSupportSchemas = Value; }
    bool SupportDatabases() const { return fServerDescriptor->fSupportDatabases; }
    void SetSupportDatabases(bool Value) { fServerDescriptor->fSupportDatabases = Value; }

    // The descriptor of the server type; an error for a value without one.
    TqvServerDescriptor* FindServerDescriptorByServerType(TqvUniversalSyntaxServerType AType) const;

    // ---- scanner, parser and vocabulary ----

    const TqvScannerClass& GetScannerClass() const override;
    const TqvParserClass& GetParserClass() const override;
    QList<int> GetStringTokenIds() const override;
    // The BuiltinFunctionNames setting; it starts with the profile's list. The union
    // operators, the other names and the answers that do not depend on the server come
    // from the dialect's profile (universal_profile.cpp).
    void GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const override;
    QString GetUpperCaseFunctionName() const override { return QStringLiteral("upper"); }
    // False for the character and binary types whose length varies.
    bool IsFixedSizeType(const QString& ATypeName) const override;

    // ---- answers of the current server descriptor ----

    TqvIdentCaseSensitivity GetIdentCaseSens() const override;
    QString GetQuoteBegin() const override;
    QString GetQuoteEnd() const override;
    bool IsForceBinaryANSIJoins() const override;
    bool IsSupportCrossJoin() const override;
    bool IsUniversalExpressions() const override;
    bool IsSupportDatabases() const override;
    bool IsSupportSchemas() const override;

    // ---- server detection and catalog work (universal_syntax_provider_catalog.cpp) ----

    // The type of the server the connection reaches, found by probing the descriptors;
    // the current descriptor stays.
    TqvUniversalSyntaxServerType DetectServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // The same, and the found descriptor becomes the current one.
    void RedetectServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // From a universal ALoader: makes the server it speaks for the current one, with what
    // it learnt of that server in the load (the unknown server's databases and schemas),
    // and notifies the provider's users when that changes an answer.
    bool TakeLoadResultsOf(const TqvBaseSyntaxProvider& ALoader) override;

    // The current descriptor's catalog routine first (after choosing the server for
    // the lists and the object load); when it does not handle the request, the
    // metadata provider's generic route.
    void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer) override;
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    void NotifyMetadataObjectsLoaded(QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase) override;
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection) override;
    void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TSQLIdentifiersCollection* ADefaultSchemaNames) override;

private:
    TqvServerDescriptor* DetectServerInternal(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    // Redetects while AutoDetectServer is set, else makes the preferred server current.
    void SelectServer(TqvBaseSQLContext* ASQLContext, QObject* AConnection);

    // The only way the current descriptor changes.
    void MakeCurrent(TqvServerDescriptor* ADescriptor);

    QStringList fBuiltinFunctionNames;
    bool fAutoDetectServer = true;
    // Never null: one of fServerDescriptors or fDefaultDescriptor.
    TqvServerDescriptor* fServerDescriptor = nullptr;
    // The current descriptor's quotes.
    QString fQuoteBegin;
    QString fQuoteEnd;
    std::unique_ptr<TqvServerDescriptor> fDefaultDescriptor;
    TqvServerDescriptor* fPreferredDescriptor = nullptr;
    // In detection order, the SQL Server descriptor first.
    std::vector<std::unique_ptr<TqvServerDescriptor>> fServerDescriptors;
};
