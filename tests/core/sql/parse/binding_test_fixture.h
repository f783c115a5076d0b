#pragma once

#include "parse_test_provider.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// The parse-test dialect with the switches the binding tests turn.
class TqvBindingTestProvider : public TqvParseTestProvider {
public:
    bool IsSupportGroupByAlias() const override { return GroupByAlias; }
    bool IsCTEColumnNamesMandatory() const override { return CTEColumnNamesMandatory; }
    // One comparison more than the six of the base: "~".
    void GetComparisonOperators(QStringList* sl) const override {
        TqvParseTestProvider::GetComparisonOperators(sl);
        sl->append(QStringLiteral("~"));
    }

    bool GroupByAlias = true;
    bool CTEColumnNamesMandatory = false;
};

// A context of that dialect with a schema that works offline: no server is ever asked.
// Declared so that the container goes before the context and the context before the
// provider.
class BindingTest : public ::testing::Test {
protected:
    BindingTest() {
        fContext->SetSyntaxProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
        fContainer->SetWorkOffline(true);
    }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvBindingTestProvider* Provider() { return fProvider.get(); }
    TqvMetadataContainer* Container() { return fContainer.get(); }

    // A table of the schema with the given columns.
    TqvMetadataTable* AddTable(const QString& AName, const QStringList& AColumns) {
        TqvMetadataTable* table = fContainer->AddTable(AName, false);
        for (const QString& column : AColumns)
            table->Fields()->AddField(column);
        return table;
    }

    // The statement parsed and fixed up.
    std::unique_ptr<TSQLSelectStatement> Bind(const QString& AText) {
        std::unique_ptr<TSQLSelectStatement> statement = fContext->ParseSelect(AText);
        statement->PrepareAndFixupRecursive();
        return statement;
    }

    QString Sql(TastNode* ANode) { return ANode->SimpleSQL(fContext->SQLBuilderExpression()); }

    static TSQLSubQuerySelectExpression* Block(TSQLSubSelectStatement* AStatement, int AIndex = 0) {
        return dynamic_cast<TSQLSubQuerySelectExpression*>(AStatement->GetItems(AIndex));
    }

    // Every node of class T below ARoot, in pre-order.
    template <class T>
    static std::vector<T*> NodesOf(TastNodeBase* ARoot) {
        std::vector<T*> nodes;
        ARoot->TraverseASTTreeDepthFirst([&](TastNodeBase* ANode) {
            if (auto* node = dynamic_cast<T*>(ANode))
                nodes.push_back(node);
        });
        return nodes;
    }

    // Every column reference of the tree, in tree order.
    static TSQLObjectColumnsList Columns(TastNodeBase* ARoot) {
        TSQLObjectColumnsList columns;
        ARoot->GetReferencedColumnsRecursive(columns);
        return columns;
    }

    // Each column of the tree as "name@source" (see BoundTo), in tree order.
    QStringList Bindings(TastNodeBase* ARoot) {
        QStringList bindings;
        for (const TSQLObjectColumn* column : Columns(ARoot))
            bindings << column->NonQualifiedNameNames() + QLatin1Char('@') + BoundTo(column);
        return bindings;
    }

    // The text of the source a column is bound to (its alias or name), "-" when unbound.
    QString BoundTo(const TSQLObjectColumn* AColumn) {
        const TSQLFromSource* source = AColumn->Datasource();
        if (!source)
            return QStringLiteral("-");
        if (source->AliasToken())
            return source->AliasToken()->Token();
        return source->SourceName() ? source->SourceName()->QualifiedName() : QStringLiteral("?");
    }

private:
    std::unique_ptr<TqvBindingTestProvider> fProvider = std::make_unique<TqvBindingTestProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};
