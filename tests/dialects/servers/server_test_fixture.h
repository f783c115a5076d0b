#pragma once

#include "ado/ado_test_fixture.h"

#include "core/foundation/log_helper.h"

#include <QStringList>

#include <memory>
#include <mutex>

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

// The shop database of a server through the ADO metadata provider, which logs into
// fLog, with the syntax provider the test binds.
class ServerCatalogTest : public ShopProviderTest {
protected:
    ServerCatalogTest() { fProvider->SetLogger(fLog); }
    // Binds the syntax provider to the context and logs it into fLog.
    void Use(TqvBaseSyntaxProvider* ASyntax) {
        ASyntax->SetLogger(fLog);
        fContext->SetSyntaxProvider(ASyntax);
    }
    // Every relation as "key table(key fields)->child table(child fields)", sorted.
    QStringList RelationTexts() const;

    static const QStringList kShopObjects;
    static const QStringList kShopRelations;

    std::shared_ptr<TKeptLog> fLog = std::make_shared<TKeptLog>();
};
