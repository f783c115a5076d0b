// The SQL context's builders of FROM sources for a named object.

#include "core/sql/context/sql_context.h"

#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/simple_expressions.h"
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
    // Both arguments are consumed here. AName must not be null, as it is dereferenced without a
    // check, while a null AAlias is allowed.
    std::unique_ptr<TSQLFromObject> source = TSQLFromObject::Create(AContext);
    // The name's link back to its source is set first, because the move on the next line leaves
    // AName null.
    AName->Datasource = source.get();
    source->SetFromObj(std::move(AName));
    // Without an alias token no alias node is made at all, so the source never carries an empty
    // one.
    if (AAlias) {
        std::unique_ptr<TSQLAliasObjectAlias> alias = TSQLAliasObjectAlias::Create(AContext);
        alias->SetAlias(std::move(AAlias));
        source->SetAlias(std::move(alias));
    }
    return source;
}

// Wraps a bare identifier in an alias node. The node's context comes from the token itself, so
// AAlias must not be null and its context is read before the token is moved away.
std::unique_ptr<TSQLAliasObjectAlias> NewAlias(std::unique_ptr<TastTokenIdentifier> AAlias) {
    std::unique_ptr<TSQLAliasObjectAlias> alias =
        TSQLAliasObjectAlias::Create(AAlias->SQLContext());
    alias->SetAlias(std::move(AAlias));
    return alias;
}

// A call of the procedure with Null for every parameter, aliased by its name and "_".
std::unique_ptr<TSQLFromSource> NewProcedureCall(TqvBaseSQLContext* AContext,
                                                 const TqvMetadataProcedure* AProcedure,
                                                 std::unique_ptr<TSQLDatabaseObject> AName) {
    std::unique_ptr<TSQLFromFunction> call = TSQLFromFunction::Create(AContext);
    AName->Datasource = call.get();
    call->SetName(std::move(AName));
    // The list is set even for a procedure without parameters, so the loop below can add to
    // Params() and such a call still has its empty list.
    call->SetParams(TSQLExpressionsList::Create(AContext));
    // One constant for each declared parameter: a procedure with three gets Null, Null, Null as
    // its arguments.
    for (int i = 0; i < AProcedure->Parameters()->Count(); ++i) {
        std::unique_ptr<TSQLExpressionConstant> null = TSQLExpressionConstant::Create(AContext);
        null->AddKeyword(QStringLiteral("Null"));
        call->Params()->Add(std::move(null));
    }
    // A procedure named GetOrders gets the alias GetOrders_. The text comes from AProcedure
    // because AName has already been moved into the call, and the new token takes over the case
    // sensitivity of the procedure's name.
    call->SetAlias(NewAlias(
        TastTokenIdentifier::Create(AContext, AProcedure->NameStrNotQuoted() + QLatin1Char('_'),
                                    AProcedure->Name()->CaseSensitive())));
    return call;
}

} // namespace

std::unique_ptr<TSQLFromSource> TqvBaseSQLContext::CreateSQLFromObject(const QString& AObjectName,
                                                                       const QString& AAlias) {
    std::unique_ptr<TSQLDatabaseObject> name = ParseObjectNameQuoteIfNeed(AObjectName);
    std::unique_ptr<TastTokenIdentifier> alias;
    // An empty alias text means no alias and leaves the pointer null; the check below tells this
    // from an alias that failed to parse.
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
    // The new name is filled from AName, which stays with the caller.
    name->Assign(AName);
    std::unique_ptr<TastTokenIdentifier> alias;
    if (AAlias != nullptr)
        alias = AAlias->Clone(this);
    return NewFromObject(this, std::move(name), std::move(alias));
}

std::unique_ptr<TSQLFromSource>
TqvBaseSQLContext::CreateSQLFromObject(TqvMetadataObject* AObject,
                                       const TastTokenIdentifier* AAlias) {
    QV_ASSERT(AObject != nullptr);
    std::unique_ptr<TSQLDatabaseObject> name = TSQLDatabaseObject::Create(this);
    name->Assign(AObject->FullName());
    std::unique_ptr<TSQLFromSource> source;
    // Only procedures need an argument list; other objects become a plain named source.
    if (const auto* procedure = dynamic_cast<const TqvMetadataProcedure*>(AObject))
        source = NewProcedureCall(this, procedure, std::move(name));
    else
        source = NewFromObject(this, std::move(name), nullptr);
    // Done for both kinds of source, once the name is in place.
    source->SetMetadataObject(AObject);
    // Comes last so that the caller's alias replaces the one NewProcedureCall gave. With no
    // AAlias, a procedure keeps its name with "_" and other objects stay without an alias.
    if (AAlias)
        source->SetAlias(NewAlias(AAlias->Clone(this)));
    return source;
}
