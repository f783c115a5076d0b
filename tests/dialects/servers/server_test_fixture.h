#pragma once

#include "shop_database.h"

#include "ado/ado_metadata_provider.h"
#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_container.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/universal/universal_server_descriptors.h"
#include "platform/ado/ado_connection.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <mutex>

// Readable QString values in failure messages.
void PrintTo(const QString& AText, std::ostream* AOut);

// The server type the universal provider should detect on AServer.
TqvUniversalSyntaxServerType ExpectedServerType(TqvTestServer AServer);

// Keeps every log line.
class TKeptLog : public IqvLogger {
public:
    void Debug(const QString& ALine) override { Add(ALine); }
    void Info(const QString& ALine) override { Add(ALine); }
    void Warn(const QString& ALine) override { Add(ALine); }
    void Error(const QString& ALine) override { Add(ALine); }
    void Fatal(const QString& ALine) override { Add(ALine); }
    QStringList Matching(const QString& AText) const;

private:
    void Add(const QString& ALine);
    mutable std::mutex fLock;
    QStringList fLines;
};

// The ADO metadata provider on the shop database of a server, an SQL context with the
// syntax provider the test makes, and a container. Members are freed in the reverse
// order of their declaration, users before what they use.
class ServerCatalogTest : public testing::TestWithParam<TqvTestServer> {
protected:
    ServerCatalogTest();
    // Binds the syntax provider to the context and logs it into fLog.
    void Use(TqvBaseSyntaxProvider* ASyntax);

    TqvTestServer Server() const { return GetParam(); }
    // The object of the container with that name (any schema), or null.
    TqvMetadataObject* Find(const QString& AName) const;
    // The names of the user objects (not system ones), sorted.
    QStringList UserObjects() const;
    // Every relation as "key table(key fields)->child table(child fields)", sorted.
    QStringList RelationTexts() const;

    static const QStringList kShopObjects;
    static const QStringList kShopRelations;

    std::shared_ptr<TKeptLog> fLog = std::make_shared<TKeptLog>();
    std::unique_ptr<TqvADOConnection> fConnection = std::make_unique<TqvADOConnection>();
    std::unique_ptr<TqvADOMetadataProvider> fProvider = std::make_unique<TqvADOMetadataProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};
