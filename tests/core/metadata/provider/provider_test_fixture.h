#pragma once

#include "fake_database.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/parse/parse_test_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The parse-test dialect with a scripted server loader, which adds ServerFields (or
// raises ServerError) and counts its calls; its fields query for a whole object can be
// made empty, and its support for databases switched off.
class TServerFieldsProvider : public TqvParseTestProvider {
public:
    struct TField {
        QString Name;
        bool Nullable = true;
        bool ReadOnly = false;
        int Size = 0;
    };

    void LoadFieldsForObjectFromServer(TqvBaseSQLContext* /*ASQLContext*/, QObject* /*AConnection*/,
                                       TqvMetadataObject* AMetadataObject) override {
        ++ServerCalls;
        if (!ServerError.isEmpty())
            throw EqvException(ServerError);
        for (const TField& f : ServerFields) {
            TqvMetadataField* field = AMetadataObject->GetFields()->AddField(f.Name);
            field->SetNullable(f.Nullable);
            field->SetReadOnly(f.ReadOnly);
            field->SetSize(f.Size);
        }
    }
    QString GetQueryToLoadFieldsForObject(const QString& AFieldName,
                                          const QString& AObjectExpression) const override {
        if (EmptyObjectQuery && AFieldName.isEmpty())
            return QString();
        return TqvParseTestProvider::GetQueryToLoadFieldsForObject(AFieldName, AObjectExpression);
    }
    bool IsSupportDatabases() const override { return SupportDatabases; }

    std::vector<TField> ServerFields;
    QString ServerError;
    int ServerCalls = 0;
    bool EmptyObjectQuery = false;
    bool SupportDatabases = true;
};

// A fake provider on a connection to the fresh server "shop", logging into fLogger, and
// an SQL context with the parse-test dialect, that provider and a container. Members are
// freed in the reverse order of their declaration, users before what they use.
class ProviderTest : public testing::Test {
protected:
    ProviderTest() {
        Server().Reset();
        fConnection->SetServer(QStringLiteral("shop"));
        fProvider->SetConnection(fConnection.get());
        fProvider->SetLogger(fLogger);
        fSyntax->SetLogger(fLogger);
        fContext->SetSyntaxProvider(fSyntax.get());
        fContext->SetMetadataProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
    }

    static TFakeServer& Server() { return TFakeServer::Get(QStringLiteral("shop")); }
    TFakeProvider& Provider() { return *fProvider; }
    TqvBaseSQLContext* Context() { return fContext.get(); }
    TRecordingLogger& Logger() { return *fLogger; }
    TServerFieldsProvider& Syntax() { return *fSyntax; }

    // Adds a schema object of kind T named AName (no schema, no database).
    template <class T>
    T* AddObject(const QString& AName, bool ACaseSensitive = false) {
        auto object = T::Create(fContainer.get(), Context());
        T* result = object.get();
        result->SetName(TastTokenIdentifier::Create(Context(), AName, ACaseSensitive).get());
        fContainer->Add(std::move(object));
        return result;
    }

    static QStringList FieldNames(const TqvMetadataFieldsList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->NameStr();
        return names;
    }

    std::shared_ptr<TRecordingLogger> fLogger = std::make_shared<TRecordingLogger>();
    std::unique_ptr<TServerFieldsProvider> fSyntax = std::make_unique<TServerFieldsProvider>();
    std::unique_ptr<TFakeConnection> fConnection = std::make_unique<TFakeConnection>();
    std::unique_ptr<TFakeProvider> fProvider = std::make_unique<TFakeProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};
