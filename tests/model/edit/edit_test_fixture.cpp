/*
 * Loads statements into a fake query builder and turns its state back into text and names that
 * tests can compare. Load feeds the model, while Normalized parses and writes a statement without
 * touching it. The optional schema is created on first use and has to be filled before Load, which
 * binds names to their sources.
 */
#include "edit_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

// The dialect is set before anything is parsed. The interaction object is registered globally by
// address, so the destructor has to withdraw it before fBoxes goes.
EditTest::EditTest() {
    fComponent.SQLContext()->SetSyntaxProvider(fProvider.get());
    qvSetUserInteraction(&fBoxes);
}

EditTest::~EditTest() {
    qvSetUserInteraction(nullptr);
    // The model goes before the schema its nodes are bound to.
    fComponent.LoadQueryFromAST(TSQLSelectStatement::Create(Context()));
    // fMetadata is declared after fComponent and so destroyed before it; the context must let go
    // of the container while both still exist.
    Context()->SetMetadataContainer(nullptr);
}

TqvUnionSubQuery* EditTest::Load(const QString& ASQL) {
    // Fixed up as the component does before loading: names are bound to their sources.
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    qvPrepareAndFixupRecursive(statement.get(), {}, {});
    // The component takes over the statement, so the pointer is empty from here on and the result
    // is read from the model.
    fComponent.LoadQueryFromAST(std::move(statement));
    return Root()->FirstSelect();
}

// Applies no fixup; the expected text is just parsed and written back by the current dialect and
// builder.
QString EditTest::Normalized(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    return fComponent.TextOf(statement.get());
}

namespace {

// For t AS n this is n, for a plain Customers it is the expression Customers itself.
QString NameOf(TqvDatasource* ADatasource) {
    if (!ADatasource->Alias().isEmpty())
        return ADatasource->Alias();
    TqvBaseSQLContext* context = ADatasource->SQLContext();
    return ADatasource->DatasourceAST()->GetSimpleExpression(context->SQLBuilderExpression());
}

} // namespace

QStringList EditTest::DatasourceNames(TqvUnionSubQuery* APart) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    QStringList names;
    for (TqvDatasource* datasource : std::as_const(datasources))
        names.append(NameOf(datasource));
    return names;
}

// Ignores case and answers the first match in FROM order, or null if there is none.
TqvDatasource* EditTest::Datasource(TqvUnionSubQuery* APart, const QString& AName) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    for (TqvDatasource* datasource : std::as_const(datasources))
        if (NameOf(datasource).compare(AName, Qt::CaseInsensitive) == 0)
            return datasource;
    return nullptr;
}

TqvMetadataContainer* EditTest::Metadata() {
    // Tests that add no table never attach this container to the context.
    if (!fMetadata) {
        fMetadata = std::make_unique<TqvMetadataContainer>(Context());
        fMetadata->SetWorkOffline(true);
        Context()->SetMetadataContainer(fMetadata.get());
    }
    return fMetadata.get();
}

TqvMetadataTable* EditTest::AddTable(const QString& AFullName, const QStringList& AFields) {
    TqvMetadataTable* table = Metadata()->AddTable(AFullName, false);
    for (const QString& field : AFields) {
        // "*OrderID" becomes the key field OrderID; "CustomerID" is added unchanged as an ordinary
        // field.
        const bool key = field.startsWith(QLatin1Char('*'));
        TqvMetadataField* added = table->Fields()->AddField(key ? field.mid(1) : field);
        added->SetPrimaryKey(key);
    }
    return table;
}

QStringList EditTest::MenuCaptions() {
    QStringList captions;
    for (const auto& item : fComponent.MenuItems)
        captions.append(item->Text + (item->Enabled ? QString() : QStringLiteral(" (disabled)")));
    return captions;
}
