#pragma once

// The fake component of the model tests on the universal dialect, with switchable join
// capabilities, and helpers to load statements and find their datasources.

#include "../model_test_fixture.h"

#include "dialects/universal/universal_syntax_provider.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class TqvDatasource;
class TqvMetadataContainer;
class TqvMetadataTable;
class TqvDatasourceGroup;
class TqvLink;
class TqvUnionSubQuery;

// The universal dialect with the join capabilities a test asks for.
class TestUniversalProvider : public TqvUniversalSyntaxProvider {
public:
    bool ANSIJoins = true;
    bool OracleJoins = false;
    bool TransactSQLJoins = false;
    bool RightJoins = true;
    bool FromMandatory = false;

    bool IsSupportANSIJoins() const override { return ANSIJoins; }
    bool IsSupportOracleJoins() const override { return OracleJoins; }
    bool IsSupportTransactSQLJoins() const override { return TransactSQLJoins; }
    bool IsSupportRightANSIJoin() const override { return RightJoins; }
    bool IsFromClauseMandatory() const override { return FromMandatory; }
};

class FromTest : public ::testing::Test {
protected:
    FromTest();
    ~FromTest() override;

    FakeQueryBuilder& Component() { return fComponent; }
    TqvQuery* Root() { return fComponent.Query(); }
    TqvBaseSQLContext* Context() { return fComponent.SQLContext(); }
    TestUniversalProvider* Provider() { return fProvider.get(); }

    // Loads the statement into the component; answers its first SELECT.
    TqvUnionSubQuery* Load(const QString& ASQL);
    // The same with every column written as source.column bound to that source of its
    // SELECT (or of an enclosing one), as the component's fix-up leaves a statement.
    TqvUnionSubQuery* LoadBound(const QString& ASQL);
    std::unique_ptr<TSQLSelectStatement> ParseBound(const QString& ASQL);
    TqvUnionSubQuery* LoadStatement(std::unique_ptr<TSQLSelectStatement> AStatement);
    // The statement as written after parsing, by the context's expression builder.
    QString Normalized(const QString& ASQL);
    // The root query's SQL.
    QString Sql();
    // The datasource of APart's FROM clause (at any depth) with that alias, or whose
    // FROM expression is AName.
    TqvDatasource* Datasource(TqvUnionSubQuery* APart, const QString& AName);
    // The FROM expression (or alias) of every datasource of APart, in FROM order.
    QStringList DatasourceNames(TqvUnionSubQuery* APart);
    // Switches the context to another dialect setting: the model hears of it.
    void ProviderChanged();
    // The context's schema, made on first use; LoadBound binds FROM objects to it.
    TqvMetadataContainer* Metadata();
    // A table of the schema with these fields.
    TqvMetadataTable* AddTable(const QString& AFullName, const QStringList& AFields);

private:
    std::unique_ptr<TestUniversalProvider> fProvider = std::make_unique<TestUniversalProvider>();
    FakeQueryBuilder fComponent;
    std::unique_ptr<TqvMetadataContainer> fMetadata;
};
