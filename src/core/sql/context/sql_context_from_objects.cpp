// The SQL context's builders of FROM sources for a named object.

#include "core/sql/context/sql_context.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

namespace {

// A FROM source of AName (taken over), with AAlias (taken over) when given.
std::unique_ptr<TSQLFromSource> NewFromObject(TqvBaseSQLContext* AContext,
                                              std::unique_ptr<TSQLDatabaseObject> AName,
                                              std::unique_ptr<TastTokenIdentifier> AAlias) {
    std::unique_ptr<TSQLFromObject> source = TSQLFromObject::Create(AContext);
    AName->Datasource = source.get();
    source->FromObj.reset(std::move(AName));
    if (AAlias) {
        std::unique_ptr<TSQLAliasObjectAlias> alias = TSQLAliasObjectAlias::Create(AContext);
        alias->Alias.reset(std::move(AAlias));
        source->Alias.reset(std::move(alias));
    }
    return source;
}

} // namespace

std::unique_ptr<TSQLFromSource> TqvBaseSQLContext::CreateSQLFromObject(const QString& AObjectName,
                                                                       const QString& AAlias) {
    std::unique_ptr<TSQLDatabaseObject> name = ParseObjectNameQuoteIfNeed(AObjectName);
    std::unique_ptr<TastTokenIdentifier> alias;
    if (!AAlias.isEmpty())
        alias = ParseIdentifierQuoteIfNeed(AAlias);
    // An alias that is no identifier even quoted would leave an empty alias node.
    if (!name || (!AAlias.isEmpty() && !alias))
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    return NewFromObject(this, std::move(name), std::move(alias));
}

std::unique_ptr<TSQLFromSource>
TqvBaseSQLContext::CreateSQLFromObject(const TSQLQualifiedName* AName,
                                       const TastTokenIdentifier* AAlias) {
    QV_ASSERT(AName != nullptr);
    std::unique_ptr<TSQLDatabaseObject> name = TSQLDatabaseObject::Create(this);
    name->Assign(AName);
    std::unique_ptr<TastTokenIdentifier> alias;
    if (AAlias != nullptr)
        alias = AAlias->Clone(this);
    return NewFromObject(this, std::move(name), std::move(alias));
}
