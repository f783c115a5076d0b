#pragma once

// Catalog loading of a dialect without its server: the dialect's context gets a metadata
// provider on a scripted server that answers the catalog queries with canned rows typed
// as that server's catalog types them (the fake database of the provider tests), and a
// metadata container.

#include "kit/dialect_test.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/provider/fake_database.h"
#include "core/sql/ast/tokens.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

template <class TProvider>
class TqvDialectCatalogTest : public TqvDialectTest<TProvider> {
protected:
    using Base = TqvDialectTest<TProvider>;

    TqvDialectCatalogTest() {
        Server().Reset();
        fConnection->SetServer(kServerName);
        fMetadataProvider->SetConnection(fConnection.get());
        Base::Context()->SetMetadataProvider(fMetadataProvider.get());
        Base::Context()->SetMetadataContainer(fContainer.get());
    }
    // The context outlives this fixture's members: it forgets them first.
    ~TqvDialectCatalogTest() override {
        Base::Context()->SetMetadataContainer(nullptr);
        Base::Context()->SetMetadataProvider(nullptr);
    }

    static TFakeServer& Server() { return TFakeServer::Get(kServerName); }
    TFakeProvider& MetadataProvider() { return *fMetadataProvider; }
    QObject* Connection() { return fConnection.get(); }
    TqvMetadataContainer* Container() { return fContainer.get(); }

    // ARows answer every query that contains AFragment, in the columns AColumns
    // (FakeColumn gives one with its type).
    static void ServeRows(const QString& AFragment, const QList<TqvFieldDef>& AColumns,
                          const std::vector<QVariantList>& ARows) {
        TFakeResult result;
        result.Defs = AColumns;
        result.Rows = ARows;
        Server().SetResultOfTextsWith(AFragment, result);
    }

    // A schema object of kind T named AName in ASchema (and ADatabase when given).
    template <class T>
    T* AddObject(const QString& ASchema, const QString& AName,
                 const QString& ADatabase = QString()) {
        auto object = T::Create(fContainer.get(), Base::Context());
        T* result = object.get();
        if (!ADatabase.isEmpty())
            result->SetDatabaseStr(ADatabase);
        result->SetSchemaStr(ASchema);
        result->SetNameStr(AName);
        fContainer->Add(std::move(object));
        return result;
    }

private:
    static inline const QString kServerName = QStringLiteral("dialect catalog");

    std::unique_ptr<TFakeConnection> fConnection = std::make_unique<TFakeConnection>();
    std::unique_ptr<TFakeProvider> fMetadataProvider = std::make_unique<TFakeProvider>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(Base::Context());
};
