#include "ado_test_fixture.h"

#include "ado/ado_startup.h"
#include "core/metadata/metadata_field.h"
#include "dialects/dialects_startup.h"

#include <QCoreApplication>

namespace {

// The pack is started once for the whole program, inside an application object, which
// also frees what Qt keeps per thread for the main thread.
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
    char fName[10] = "ado_tests";
    char* fArgv[2] = {fName, nullptr};
    std::unique_ptr<QCoreApplication> fApp;
};

[[maybe_unused]] testing::Environment* const gStartup =
    testing::AddGlobalTestEnvironment(new TStartup);

} // namespace

TqvUniversalSyntaxServerType UniversalServerType(TqvTestServer AServer) {
    switch (AServer) {
    case TqvTestServer::PostgreSQL:
        return ustPostgreSQL;
    case TqvTestServer::MariaDB:
        return ustMySQL;
    default:
        return ustSQLite;
    }
}

TADOProviderParts::TADOProviderParts(TqvUniversalSyntaxServerType AServer,
                                     const QString& AConnectionString) {
    // Without detection every catalog request makes the preferred server current.
    fSyntax->SetAutoDetectServer(false);
    fSyntax->SetPreferredServer(AServer);
    fSyntax->SetUsedServer(AServer);
    fConnection->SetConnectionString(AConnectionString);
    fProvider->SetConnection(fConnection.get());
    fContext->SetSyntaxProvider(fSyntax.get());
    fContext->SetMetadataProvider(fProvider.get());
    fContext->SetMetadataContainer(fContainer.get());
}

TqvMetadataObject* ShopProviderTest::Find(const QString& AName) const {
    for (int i = 0; i < fContainer->Count(); ++i)
        if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
            return fContainer->GetItems(i);
    return nullptr;
}

// PostgreSQL's catalog also lists the temporary tables of other sessions, each in its
// session's pg_temp_N schema: tests running at the same time make some.
QStringList ShopProviderTest::UserObjects() const {
    QStringList names;
    for (int i = 0; i < fContainer->Count(); ++i) {
        const TqvMetadataObject* object = fContainer->GetItems(i);
        if (!object->System() && !object->SchemaStrNotQuoted().startsWith(u"pg_temp_"))
            names << object->NameStrNotQuoted();
    }
    names.sort();
    return names;
}

QStringList ShopProviderTest::FieldNames(const TqvMetadataFieldsList* AList) {
    QStringList names;
    for (int i = 0; i < AList->Count(); ++i)
        names << AList->GetItems(i)->NameStrNotQuoted();
    return names;
}
