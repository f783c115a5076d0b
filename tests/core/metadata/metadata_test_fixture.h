#pragma once

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/parse/parse_test_provider.h"

#include <memory>

#include <gtest/gtest.h>

// The parse-test dialect (names from text, switchable schema support) whose only
// variable-size type is varchar and whose upper-case function is written UPPER.
class TSchemaSwitchProvider : public TqvParseTestProvider {
public:
    bool IsFixedSizeType(const QString& ATypeName) const override {
        return ATypeName.compare(QLatin1String("varchar"), Qt::CaseInsensitive) != 0;
    }
    QString GetUpperCaseFunctionName() const override { return QStringLiteral("UPPER"); }
};

// A container on a context bound to such a dialect, with helpers that add objects.
// Contexts are declared after the providers and containers after the contexts, so
// they are freed in the right order.
class MetadataTest : public ::testing::Test {
protected:
    MetadataTest() {
        fContext->SetSyntaxProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
        fOtherContext->SetSyntaxProvider(fOtherProvider.get());
        fOtherContext->SetMetadataContainer(fOtherContainer.get());
    }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvMetadataContainer* Container() { return fContainer.get(); }
    TqvMetadataContainer* OtherContainer() { return fOtherContainer.get(); }
    TSchemaSwitchProvider* Provider() { return fProvider.get(); }
    TqvBaseSQLContext* OtherContext() { return fOtherContext.get(); }

    std::unique_ptr<TastTokenIdentifier> Ident(const QString& AText) {
        return TastTokenIdentifier::Create(Context(), AText, false);
    }
    // A qualified name from its parts, left to right.
    std::unique_ptr<TSQLQualifiedName> QName(const QStringList& AParts) {
        auto name = TSQLQualifiedName::Create(Context());
        for (const QString& part : AParts)
            name->AddName(part, false);
        return name;
    }

    // Adds an object of kind T named database (may be empty), schema and name.
    template <class T>
    T* AddObject(const QString& ADatabase, const QString& ASchema, const QString& AName) {
        auto object = T::Create(Container(), Context());
        T* result = object.get();
        if (!ADatabase.isEmpty())
            result->SetDatabase(QName({ADatabase}).get());
        result->SetSchema(Ident(ASchema).get());
        result->SetName(Ident(AName).get());
        Container()->Add(std::move(object));
        return result;
    }
    TqvMetadataSynonym* AddSynonym(const QString& AName, const QString& ATarget) {
        auto* synonym = AddObject<TqvMetadataSynonym>(QString(), QString(), AName);
        synonym->SetReferencedName(Ident(ATarget).get());
        return synonym;
    }
    static void AddFields(TqvMetadataFieldsList* AList, const QStringList& ANames) {
        for (const QString& name : ANames)
            AList->Add()->Name()->AddName(name, false);
    }
    // The full names of the container's objects, in list order.
    static QStringList ObjectNames(const TqvMetadataContainer* AContainer) {
        QStringList names;
        for (int i = 0; i < AContainer->Count(); ++i)
            names << AContainer->GetItems(i)->FullNameStr();
        return names;
    }
    static QStringList FieldNames(const TqvMetadataFieldsList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->NameStr();
        return names;
    }

private:
    std::unique_ptr<TSchemaSwitchProvider> fProvider = std::make_unique<TSchemaSwitchProvider>();
    std::unique_ptr<TSchemaSwitchProvider> fOtherProvider =
        std::make_unique<TSchemaSwitchProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvBaseSQLContext> fOtherContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
    std::unique_ptr<TqvMetadataContainer> fOtherContainer =
        std::make_unique<TqvMetadataContainer>(fOtherContext.get());
};
