/*
 * Provides what the FROM tests share: loading statements, a schema created on demand, and lookups
 * of datasources by name. Load passes plain text to the component. LoadBound first parses the text
 * and ties tables to schema objects and column prefixes to their sources, then hands over the
 * finished tree. Sql and Normalized produce comparable texts, one from the model and one from an
 * expected statement.
 */
#include "from_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/union_sub_query.h"

FromTest::FromTest() {
    fComponent.SQLContext()->SetSyntaxProvider(fProvider.get());
}

FromTest::~FromTest() {
    // The model goes before the schema its nodes are bound to.
    fComponent.LoadQueryFromAST(TSQLSelectStatement::Create(Context()));
    Context()->SetMetadataContainer(nullptr);
}

// The container is created on first use, so tests that add no table run without one, and
// BindColumns has to cope with null.
TqvMetadataContainer* FromTest::Metadata() {
    if (!fMetadata) {
        fMetadata = std::make_unique<TqvMetadataContainer>(Context());
        Context()->SetMetadataContainer(fMetadata.get());
    }
    return fMetadata.get();
}

TqvMetadataTable* FromTest::AddTable(const QString& AFullName, const QStringList& AFields) {
    TqvMetadataTable* table = Metadata()->AddTable(AFullName, false);
    for (const QString& field : AFields)
        table->Fields()->AddField(field);
    return table;
}

TqvUnionSubQuery* FromTest::Load(const QString& ASQL) {
    fComponent.LoadQuery(ASQL);
    return Root()->FirstSelect();
}

namespace {

using TSources = QList<TSQLFromSource*>;

// Flattens nested groups in reading order: a JOIN (b JOIN c) gives a, b, c. Groups themselves are
// not listed.
void AppendSources(TSQLFromGroup* AGroup, TSources& AList) {
    for (int i = 0; i < AGroup->Count(); ++i) {
        TSQLFromSource* source = AGroup->GetItems(i);
        if (auto* group = qvAstCast<TSQLFromGroup>(source))
            AppendSources(group, AList);
        else
            AList.append(source);
    }
}

// An alias hides the object name: Orders o answers to o and not to Orders. Without an alias the
// last name part counts, so dbo.Orders answers to Orders. A source that has neither matches
// nothing.
bool SourceIsNamed(TSQLFromSource* ASource, const QString& AName) {
    if (ASource->Alias() && ASource->Alias()->Alias())
        return ASource->Alias()->Alias()->Token().compare(AName, Qt::CaseInsensitive) == 0;
    auto* object = qvAstCast<TSQLFromObject>(ASource);
    return object && object->FromObj() && object->FromObj()->Count() > 0 &&
           object->FromObj()->GetItems(0)->Token().compare(AName, Qt::CaseInsensitive) == 0;
}

// Walks the tree with the sources visible at each node. The scope is passed by value, so what a
// sub-query adds is seen by its children and not by its siblings.
void BindColumns(TastNodeBase* ANode, TSources AScope) {
    if (auto* select = qvAstCast<TSQLSubQuerySelectExpression>(ANode); select && select->From()) {
        TSources own;
        AppendSources(select->From(), own);
        // The select's own sources go first, so a name used both inside and outside resolves to
        // the inner source.
        AScope = own + AScope;
        TqvMetadataContainer* metadata = ANode->SQLContext()->MetadataContainer();
        for (TSQLFromSource* source : std::as_const(own))
            if (auto* object = qvAstCast<TSQLFromObject>(source); object && metadata)
                if (TqvMetadataObject* found = metadata->FindObjectByFullName(object->FromObj())) {
                    object->SetMetadataObject(found);
                    object->SetFieldsList(found->Fields());
                }
    }
    if (auto* all = qvAstCast<TSQLSelectItemAllTableColumns>(ANode); all && all->DatabaseObject())
        for (TSQLFromSource* source : std::as_const(AScope))
            if (SourceIsNamed(source, all->DatabaseObject()->GetItems(0)->Token())) {
                all->DatabaseObject()->Datasource = source;
                break;
            }
    // Name parts are stored from the right: in o.x, item 0 is x and item 1 is o. Columns with no
    // prefix or with more than one are left as parsed.
    if (auto* column = qvAstCast<TSQLObjectColumn>(ANode); column && column->Count() == 2) {
        const QString prefix = column->GetItems(1)->Token();
        for (TSQLFromSource* source : std::as_const(AScope))
            if (SourceIsNamed(source, prefix)) {
                // The written prefix is replaced by the tie to the source. The first match ends
                // the search, so a later source of the same name is not considered.
                column->RemoveFirstPrefix();
                column->SetDatasource(source);
                break;
            }
    }
    TastNodeBaseList children;
    // The children are collected after the binding, so they reflect a prefix that was just
    // removed.
    ANode->GetMyChildren(children);
    for (TastNodeBase* child : children)
        BindColumns(child, AScope);
}

} // namespace

std::unique_ptr<TSQLSelectStatement> FromTest::ParseBound(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    BindColumns(statement.get(), {});
    return statement;
}

TqvUnionSubQuery* FromTest::LoadStatement(std::unique_ptr<TSQLSelectStatement> AStatement) {
    fComponent.LoadQueryFromAST(std::move(AStatement));
    return Root()->FirstSelect();
}

TqvUnionSubQuery* FromTest::LoadBound(const QString& ASQL) {
    return LoadStatement(ParseBound(ASQL));
}

// Parses and writes the expected text with the fixture's own context, so spacing and keyword
// spelling do not matter in comparisons.
QString FromTest::Normalized(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    return fComponent.TextOf(statement.get());
}

QString FromTest::Sql() {
    return Root()->SQL();
}

namespace {

// The alias if there is one, otherwise the object as written, with its prefix. Tests therefore ask
// for dbo.Orders, whereas binding matches the last part alone.
QString NameOf(TqvDatasource* ADatasource) {
    if (!ADatasource->Alias().isEmpty())
        return ADatasource->Alias();
    TqvBaseSQLContext* context = ADatasource->SQLContext();
    return ADatasource->DatasourceAST()->GetSimpleExpression(context->SQLBuilderExpression());
}

} // namespace

// Compares without regard to case and returns the first match, or null if there is none.
// Datasources in nested groups are found as well.
TqvDatasource* FromTest::Datasource(TqvUnionSubQuery* APart, const QString& AName) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    for (TqvDatasource* datasource : std::as_const(datasources))
        if (NameOf(datasource).compare(AName, Qt::CaseInsensitive) == 0)
            return datasource;
    return nullptr;
}

QStringList FromTest::DatasourceNames(TqvUnionSubQuery* APart) {
    TqvDatasourcesList datasources;
    APart->FromClause()->GetDatasources(datasources);
    QStringList names;
    for (TqvDatasource* datasource : std::as_const(datasources))
        names.append(NameOf(datasource));
    return names;
}

// Tests change settings on the provider that is already installed, so the event has to be fired by
// hand.
void FromTest::ProviderChanged() {
    Context()->OnSyntaxProviderChangedEvent().Fire(Context());
}
