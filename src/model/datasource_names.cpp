// The names of a datasource: its alias, how SQL refers to it, and the name its box
// shows.

#include "model/datasource.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

TqvMetadataObject* TqvDatasource::MetadataObject() const {
    return FromSource() ? FromSource()->MetadataObject() : nullptr;
}

TSQLAliasObjectAlias* TqvDatasource::AliasAST() const {
    return FromSource() ? FromSource()->Alias() : nullptr;
}

QString TqvDatasource::Alias() const {
    TSQLAliasObjectAlias* alias = AliasAST();
    // An alias object without a name token counts as no alias and gives the same empty string.
    return alias && alias->Alias() ? alias->Alias()->Token() : QString();
}

void TqvDatasource::SetAlias(const QString& AValue) {
    // Without a FROM item Alias is empty, so setting an empty alias returns here; a name to set
    // needs the item, as the assertion below demands.
    if (AValue == Alias())
        return;
    TSQLFromSource* node = FromSource();
    QV_ASSERT(node != nullptr);
    TqvBaseSQLContext* context = SQLContext();
    if (AValue.isEmpty()) {
        node->SetAlias(nullptr);
    } else if (TSQLAliasObjectAlias* alias = AliasAST(); alias && alias->Alias()) {
        // The token is changed in place, so the alias object itself, with whatever else it holds,
        // stays in the tree.
        alias->Alias()->SetToken(AValue);
        alias->Alias()->SetCaseSensitive(false);
    } else {
        std::unique_ptr<TSQLAliasObjectAlias> newAlias = TSQLAliasObjectAlias::Create(context);
        newAlias->SetAlias(TastTokenIdentifier::Create(context, AValue, false));
        node->SetAlias(std::move(newAlias));
    }
    // Every column written with the alias as prefix changes its text.
    ParentUnionSubQuery()->NotifySQLUpdatedRecursive();
}

QString TqvDatasource::NameInQuery() {
    // Once a FROM item has an alias, SQL refers to it by that name: orders o is written as o, and
    // the object's own name is used just without an alias.
    TSQLAliasObjectAlias* alias = AliasAST();
    if (alias && alias->Alias())
        return alias->Alias()->SimpleSQL(SQLContext()->SQLBuilderExpression());
    return GetObjectNameInQuery();
}

QString TqvDatasource::GetObjectNameInQuery() {
    TqvMetadataObject* object = MetadataObject();
    if (!object)
        return QString();
    TSQLBuilderFast* builder = SQLContext()->SQLBuilderExpression();
    // An alternative name wins when the builder uses them and the object has one; otherwise the
    // full name is built, with the builder's prefix setting applied.
    if (builder->UseAltNames() && !object->AltName().isEmpty())
        return object->AltNameId()->SimpleSQL(builder);
    std::unique_ptr<TSQLQualifiedName> name =
        object->GetNameAsObject(true, true, true, builder->ObjectPrefixSkipping());
    return name->SimpleSQL(builder);
}

QString TqvDatasource::GetDataSourceName() {
    const QString alias = Alias();
    return alias.isEmpty() ? TqvDatasourceBase::GetDataSourceName() : alias;
}
