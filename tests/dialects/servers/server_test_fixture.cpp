#include "server_test_fixture.h"

#include "ado/ado_startup.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/dialects_startup.h"

#include <QCoreApplication>

namespace {

// The pack is started once for the whole program, inside an application object.
class TStartup : public testing::Environment {
public:
    void SetUp() override {
        fApp = std::make_unique<QCoreApplication>(fArgc, fArgv);
        qvADOStartup();
        qvDialectsStartup();
    }
    void TearDown() override {
        qvDialectsShutdown();
        qvADOShutdown();
        fApp.reset();
    }

private:
    int fArgc = 1;
    char fName[22] = "dialect_server_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fApp;
};

[[maybe_unused]] testing::Environment* const gStartup =
    testing::AddGlobalTestEnvironment(new TStartup);

} // namespace

void PrintTo(const QString& AText, std::ostream* AOut) {
    *AOut << '"' << AText.toStdString() << '"';
}

TqvUniversalSyntaxServerType ExpectedServerType(TqvTestServer AServer) {
    switch (AServer) {
    case TqvTestServer::PostgreSQL:
        return ustPostgreSQL;
    case TqvTestServer::MariaDB:
        return ustMySQL;
    default:
        return ustSQLite;
    }
}

QStringList TKeptLog::Matching(const QString& AText) const {
    const std::lock_guard<std::mutex> guard(fLock);
    QStringList lines;
    for (const QString& line : fLines)
        if (line.contains(AText))
            lines << line;
    return lines;
}

void TKeptLog::Add(const QString& ALine) {
    const std::lock_guard<std::mutex> guard(fLock);
    fLines << ALine;
}

const QStringList ServerCatalogTest::kShopObjects = {"customers", "order_lines", "order_totals",
                                                     "orders",    "products",    "shipments"};

const QStringList ServerCatalogTest::kShopRelations = {
    "customers(customer_id)->orders(customer_id)",
    "order_lines(order_id,line_no)->shipments(order_id,line_no)",
    "order_lines(order_id,line_no)->shipments(return_order_id,return_line_no)",
    "orders(order_id)->order_lines(order_id)",
    "products(product_id)->order_lines(product_id)",
};

ServerCatalogTest::ServerCatalogTest() {
    fConnection->SetConnectionString(ShopConnectionString(GetParam()));
    fProvider->SetConnection(fConnection.get());
    fProvider->SetLogger(fLog);
    fContext->SetMetadataProvider(fProvider.get());
    fContext->SetMetadataContainer(fContainer.get());
}

void ServerCatalogTest::Use(TqvBaseSyntaxProvider* ASyntax) {
    ASyntax->SetLogger(fLog);
    fContext->SetSyntaxProvider(ASyntax);
}

TqvMetadataObject* ServerCatalogTest::Find(const QString& AName) const {
    for (int i = 0; i < fContainer->Count(); ++i)
        if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
            return fContainer->GetItems(i);
    return nullptr;
}

QStringList ServerCatalogTest::UserObjects() const {
    QStringList names;
    for (int i = 0; i < fContainer->Count(); ++i)
        if (!fContainer->GetItems(i)->System())
            names << fContainer->GetItems(i)->NameStrNotQuoted();
    names.sort();
    return names;
}

QStringList ServerCatalogTest::RelationTexts() const {
    auto fields = [](const TqvMetadataQualifiedNamesList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->QualifiedNameWithoutQuotes();
        return names.join(QLatin1Char(','));
    };
    QStringList texts;
    for (const TqvMetadataRelation* relation : fContainer->GetRelations())
        texts << relation->KeyMetadataObject()->NameStrNotQuoted() + '(' +
                     fields(relation->KeyFields()) + ")->" + relation->ChildNameStrNotQuoted() +
                     '(' + fields(relation->ChildFields()) + ')';
    texts.sort();
    return texts;
}
