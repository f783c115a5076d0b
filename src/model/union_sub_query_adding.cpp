// Adding FROM items to a union part: database objects, FROM expressions, stored
// procedures and derived tables, all through AddDatasourceHelper.

#include "model/union_sub_query.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_parameter.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/component_update_scope.h"
#include "model/control_interface_cast.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/edit_messages.h"
#include "model/edit_nodes.h"
#include "model/query_builder_editing.h"
#include "model/sub_query.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

namespace {

// Stops an addition with an exception when the context has no dialect to work with, before the
// model has changed.
void RequireSyntaxProvider(TqvBaseSQLContext* AContext) {
    if (!AContext->SyntaxProvider())
        throw EqvException(qvNoSyntaxProviderMessage());
}

// Makes the alias holder just when the node has none; an existing holder stays and gets the new
// name. The token passes into the node's ownership.
void SetSourceAlias(TSQLFromSource* ANode, std::unique_ptr<TastTokenIdentifier> AAlias) {
    if (!ANode->Alias())
        ANode->SetAlias(TSQLAliasObjectAlias::Create(ANode->SQLContext()));
    ANode->Alias()->SetAlias(std::move(AAlias));
}

// Callers lend their alias tokens while SetSourceAlias keeps what it is given, so a copy is
// needed; null stays null.
std::unique_ptr<TastTokenIdentifier> CopyOf(const TastTokenIdentifier* AToken) {
    if (!AToken)
        return nullptr;
    return AToken->Clone(AToken->SQLContext());
}

// Chooses the datasource class by the type of the parsed node. Whatever is neither an object nor a
// query, such as a function call, becomes a plain datasource.
TqvDatasourceClassKind ClassKindOf(const TSQLFromSource* ANode) {
    if (qvAstCast<TSQLFromObject>(ANode))
        return dckObject;
    if (qvAstCast<TSQLFromQuery>(ANode))
        return dckQuery;
    return dckDatasource;
}

} // namespace

// ---- the one road ----

TqvDatasource* TqvUnionSubQuery::AddDatasourceHelper(std::unique_ptr<TSQLFromSource> AFromSource,
                                                     QPoint& APos, TqvDatasourceClassKind AClass) {
    QV_ASSERT(QueryBuilder() != nullptr);
    QV_ASSERT(AFromSource != nullptr);
    TqvBaseSQLContext* context = SQLContext();
    // Turning the node into text costs work, so it is done just when the log is active.
    if (Log().IsActive())
        Log().Debug(
            QStringLiteral("TqvUnionSubQuery(%p).AddDatasourceHelper: AFromSource = \"%s\""),
            {static_cast<const void*>(this),
             AFromSource->SimpleSQL(context->SQLBuilderExpression())});
    RequireSyntaxProvider(context);
    // Captures the pointer itself by reference, so it may run just while AFromSource still owns
    // the node, that is, before the move into LoadFromAST.
    auto fixup = [this, &AFromSource] {
        qvRestoreColumnPrefixRecursive(AFromSource.get(), true);
        qvPrepareAndFixupAt(this, AFromSource.get(), true);
    };
    fixup();
    std::unique_ptr<TastTokenIdentifier> name = GetFromSourceNameToken(AFromSource.get());
    // A source whose name is free keeps it. Adding Orders a second time without an alias comes in
    // here, since the name is already taken in this part.
    if (!name || !IsUniqueAlias(name.get())) {
        QString base;
        // The base of the new alias is the metadata object's alternative name, then the source's
        // own name, then a fixed word. A derived table without a name therefore starts from Query.
        if (TqvMetadataObject* object = AFromSource->MetadataObject(); object && name)
            base = object->AltName();
        if (base.isEmpty() && name)
            base = name->Token();
        if (base.isEmpty())
            base = qvAstCast<TSQLFromQuery>(AFromSource.get()) ? QStringLiteral("Query")
                                                               : QStringLiteral("Object");
        SetSourceAlias(AFromSource.get(), CreateUniqueAlias(base));
    }
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    bool allow = true;
    // The host gets allow and APos by reference: it can refuse the source, or move the box, since
    // the position is read again below.
    services.DoBeforeAddDatasource(this, AFromSource.get(), allow, APos);
    // A refusal ends here with the model unchanged; the node is freed along with the parameter.
    if (!allow)
        return nullptr;
    // The host may have changed the node.
    fixup();
    TqvDatasource* datasource = nullptr;
    {
        // The inner block ends this update before the box is created and the host is told.
        TqvModelUpdateScope update(fFrom, QStringLiteral("AddDatasourceHelper"));
        // Nothing here checks AClass against the node, so the caller must pass the matching kind;
        // several callers cast the answer on the strength of it.
        switch (AClass) {
        case dckObject:
            datasource = new TqvDataSourceObject(fFrom, fFrom, QueryBuilder());
            break;
        case dckQuery:
            datasource = new TqvDatasourceQuery(fFrom, fFrom, QueryBuilder());
            break;
        case dckDatasource:
            datasource = new TqvDatasource(fFrom, fFrom, QueryBuilder());
            break;
        }
        // Ties the node to its datasource. It must come before the next line, which moves the node
        // away and leaves AFromSource empty.
        AFromSource->SetData(static_cast<TqvObject*>(datasource));
        datasource->LoadFromAST(std::move(AFromSource));
        datasource->SetLeft(APos.x());
        datasource->SetTop(APos.y());
        fFrom->NotifySQLUpdated();
    }
    // The box is made now just when both the part and the datasource's owner already have their
    // controls.
    if (ControlsCreated() && datasource->IsOwnerControlsCreated())
        datasource->CreateControl();
    // Focus moves to the new box just when it is already inside the component, so an addition
    // started elsewhere does not pull it away.
    if (datasource->DSControl() && services.IsActiveControlInside()) {
        services.FocusComponent();
        services.FocusDatasourceBox(datasource);
    }
    // Told last, when the datasource is loaded, placed and, where controls exist, has its box.
    services.DoAfterAddDatasource(this, datasource);
    return datasource;
}

// ---- database objects ----

namespace {

// Accepts null, so callers can pass on the answer of AddDatasourceHelper without first testing for
// a refusal.
void ScrollIntoView(TqvUnionSubQuery* APart, TqvDatasource* ADatasource) {
    if (!ADatasource)
        return;
    if (IqvUnionSubQueryControl* page = APart->IUnionPage(); page && ADatasource->DSControl())
        page->ScrollControlIntoView(ADatasource->DSControl());
}

} // namespace

TqvDataSourceObject* TqvUnionSubQuery::AddObject(const QString& AName, const QString& AAlias) {
    return AddObjectAt(AName, AAlias, QPoint());
}

TqvDataSourceObject* TqvUnionSubQuery::AddObjectAt(const QString& AName, const QString& AAlias,
                                                   QPoint APos) {
    // Checked here as well because CreateSQLFromObject runs before AddDatasourceHelper reaches its
    // own check.
    RequireSyntaxProvider(SQLContext());
    // The cast holds because dckObject makes the helper create a TqvDataSourceObject; a refusal
    // passes through as null.
    auto* datasource = static_cast<TqvDataSourceObject*>(
        AddDatasourceHelper(SQLContext()->CreateSQLFromObject(AName, AAlias), APos, dckObject));
    ScrollIntoView(this, datasource);
    return datasource;
}

TqvDataSourceObject* TqvUnionSubQuery::AddObject(const TSQLQualifiedName* AName,
                                                 const TastTokenIdentifier* AAlias) {
    return AddObjectAt(AName, AAlias, QPoint());
}

TqvDataSourceObject* TqvUnionSubQuery::AddObjectAt(const TSQLQualifiedName* AName,
                                                   const TastTokenIdentifier* AAlias, QPoint APos) {
    auto* datasource = static_cast<TqvDataSourceObject*>(
        AddDatasourceHelper(SQLContext()->CreateSQLFromObject(AName, AAlias), APos, dckObject));
    ScrollIntoView(this, datasource);
    return datasource;
}

TqvDatasource* TqvUnionSubQuery::AddObject(TqvMetadataObject* AMetadataObject,
                                           const TastTokenIdentifier* AAlias) {
    return AddObjectAt(AMetadataObject, AAlias, QPoint());
}

TqvDatasource* TqvUnionSubQuery::AddObjectAt(TqvMetadataObject* AMetadataObject,
                                             const TastTokenIdentifier* AAlias, QPoint APos) {
    std::unique_ptr<TSQLFromSource> node =
        SQLContext()->CreateSQLFromObject(AMetadataObject, AAlias);
    // A metadata object can give a function node, which needs a plain datasource. That is why this
    // form answers TqvDatasource and not the narrower type.
    const TqvDatasourceClassKind kind =
        qvAstCast<TSQLFromFunction>(node.get()) ? dckDatasource : dckObject;
    TqvDatasource* datasource = AddDatasourceHelper(std::move(node), APos, kind);
    ScrollIntoView(this, datasource);
    return datasource;
}

TqvDataSourceObject* TqvUnionSubQuery::AddObjectWithFK(const QString& AName,
                                                       const QString& AAlias) {
    return AddObjectWithFKAt(AName, AAlias, QPoint());
}

TqvDataSourceObject* TqvUnionSubQuery::AddObjectWithFKAt(const QString& AName,
                                                         const QString& AAlias, QPoint APos) {
    // Holds the new datasource and its links in one update.
    TqvModelUpdateScope update(this, QStringLiteral("AddObjectWithFK"));
    TqvDataSourceObject* datasource = AddObjectAt(AName, AAlias, APos);
    if (!datasource)
        return nullptr;
    // Relation links are made here whatever the link options say, unlike in AddObjectUI; just the
    // links by equal names depend on an option.
    AddFKLinksForObject(datasource);
    if (qvEditingServices(QueryBuilder()).LinkOptions().CreateLinksByIdenticalFieldNames)
        AddIdenticalFieldsLinksForObject(datasource);
    return datasource;
}

// ---- FROM expressions ----

TqvDatasource* TqvUnionSubQuery::AddFromExpression(const QString& AExpression,
                                                   const QString& AAlias) {
    return AddFromExpressionAt(AExpression, AAlias, QPoint());
}

TqvDatasource* TqvUnionSubQuery::AddFromExpressionAt(const QString& AExpression,
                                                     const QString& AAlias, QPoint APos) {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLFromSource> node = context->ParseDatasource(AExpression);
    // Text that gives no FROM node raises here, before anything is added.
    if (!node)
        throw EqvException(qvAstMessage(kqvQBBadFromObjectExpression));
    std::unique_ptr<TastTokenIdentifier> alias;
    // An empty alias leaves the pointer null, which keeps the alias written in the expression
    // itself.
    if (!AAlias.isEmpty())
        alias = context->ParseIdentifierQuoteIfNeed(AAlias);
    return AddFromExpressionAt(std::move(node), alias.get(), APos);
}

TqvDatasource* TqvUnionSubQuery::AddFromExpressionAt(std::unique_ptr<TSQLFromSource> AFromSource,
                                                     const TastTokenIdentifier* AAlias,
                                                     QPoint APos) {
    QV_ASSERT(AFromSource != nullptr);
    // Without a query builder or a dialect this form answers null, where AddDatasourceHelper would
    // assert or throw.
    if (!QueryBuilder() || !SQLContext()->SyntaxProvider())
        return nullptr;
    // A given alias wins over the one in the expression: Orders o added with alias x is known as
    // x.
    if (AAlias)
        SetSourceAlias(AFromSource.get(), CopyOf(AAlias));
    // Worked out in a statement of its own: inside the call below, the move could empty
    // AFromSource before the kind was read.
    const TqvDatasourceClassKind kind = ClassKindOf(AFromSource.get());
    return AddDatasourceHelper(std::move(AFromSource), APos, kind);
}

// ---- stored procedures ----

TqvDatasource* TqvUnionSubQuery::AddStoredProc(const QString& AName, const QString& AAlias) {
    return AddStoredProcAt(AName, AAlias, QPoint());
}

TqvDatasource* TqvUnionSubQuery::AddStoredProcAt(const QString& AName, const QString& AAlias,
                                                 QPoint APos) {
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLQualifiedName> name = context->ParseQualifiedNameQuoteIfNeed(AName);
    // A name that does not parse raises here, before the host is asked for parameters.
    if (!name)
        throw EqvException(qvAstMessage(kqvQBBadObjectName));
    std::unique_ptr<TastTokenIdentifier> alias;
    if (!AAlias.isEmpty())
        alias = context->ParseIdentifierQuoteIfNeed(AAlias);
    // The name and alias are lent for the call and stay owned by this method.
    return AddStoredProcAt(name.get(), alias.get(), APos);
}

namespace {

// The procedure's name and one Null per parameter; no arguments when it is unknown.
QString ProcedureCallText(const TSQLQualifiedName* AName, TqvMetadataProcedure* AProcedure) {
    // An unknown procedure still gives a call, made of the name as written and empty brackets.
    if (!AProcedure)
        return const_cast<TSQLQualifiedName*>(AName)->SimpleSQL(
                   AName->SQLContext()->SQLBuilderExpression()) +
               QStringLiteral("()");
    // The fields are loaded before the parameters are counted, as the count decides how many
    // arguments are written.
    AProcedure->LoadFieldsUnlessOffline();
    QStringList arguments;
    const int count = AProcedure->Parameters() ? AProcedure->Parameters()->Count() : 0;
    for (int i = 0; i < count; ++i)
        arguments.append(QStringLiteral("Null"));
    // Two parameters give a text of the form Name(Null, Null), and none give Name().
    return AProcedure->FullNameStr() + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

TqvDatasource* TqvUnionSubQuery::AddStoredProcAt(const TSQLQualifiedName* AName,
                                                 const TastTokenIdentifier* AAlias, QPoint APos) {
    TqvBaseSQLContext* context = SQLContext();
    RequireSyntaxProvider(context);
    TqvMetadataContainer* container = context->MetadataContainer();
    // Null when there is no container, no match, or a match of another class. The addition goes on
    // in that case, without knowledge of the parameters.
    TqvMetadataProcedure* procedure =
        container ? dynamic_cast<TqvMetadataProcedure*>(container->FindProcedureByFullName(AName))
                  : nullptr;
    QString callText;
    bool abort = false;
    // The host may fill callText or set abort. It also gets the procedure, which can be null here.
    qvEditingServices(QueryBuilder()).DoQueryProcedureParameters(AName, procedure, callText, abort);
    if (abort)
        return nullptr;
    // A text from the host is used as it stands; the default call is built just when the host left
    // it empty.
    if (callText.isEmpty())
        callText = ProcedureCallText(AName, procedure);
    // The dialect wraps the call into a FROM expression. That text is parsed like any other, so
    // its node type decides the class of the datasource.
    const QString wrapped = context->SyntaxProvider()->CreateWrapperForStoredProc(callText);
    // The alias is turned back into text because the overload called below parses it again; no
    // alias becomes an empty string, which that overload ignores.
    const QString alias =
        AAlias
            ? const_cast<TastTokenIdentifier*>(AAlias)->SimpleSQL(context->SQLBuilderExpression())
            : QString();
    return AddFromExpressionAt(wrapped, alias, APos);
}

// ---- derived tables ----

TqvDatasourceQuery* TqvUnionSubQuery::AddDerivedTable(const QString& AAlias) {
    return AddDerivedTableAt(AAlias, QPoint());
}

TqvDatasourceQuery* TqvUnionSubQuery::AddDerivedTableAt(const QString& AAlias, QPoint APos) {
    TqvBaseSQLContext* context = SQLContext();
    TqvModelUpdateScope update(fFrom, QStringLiteral("AddDerivedTable"));
    // The name is made unique through the query builder here; AddDatasourceHelper still compares
    // it with the aliases of this part and changes it if taken.
    std::unique_ptr<TSQLFromQuery> node =
        qvNewDerivedTableNode(context, qvCreateUniqueQueryNameStr(QueryBuilder(), AAlias));
    return static_cast<TqvDatasourceQuery*>(AddDatasourceHelper(std::move(node), APos, dckQuery));
}

TqvDatasourceQuery* TqvUnionSubQuery::AddDerivedTable(const QString& AExpression,
                                                      const QString& AAlias) {
    return AddDerivedTableAt(AExpression, AAlias, QPoint());
}

TqvDatasourceQuery* TqvUnionSubQuery::AddDerivedTableAt(const QString& AExpression,
                                                        const QString& AAlias, QPoint APos) {
    // Refused before the model changes: only a derived table can become one.
    std::unique_ptr<TSQLFromSource> node = SQLContext()->ParseDatasource(AExpression);
    if (!node)
        throw EqvException(qvAstMessage(kqvQBBadFromObjectExpression));
    // Besides refusing other sources, this check makes the cast at the end valid, because
    // ClassKindOf then answers dckQuery.
    if (!qvAstCast<TSQLFromQuery>(node.get()))
        throw EqvException(qvAstMessage(kqvQBNotDerivedTable, {AExpression}));
    std::unique_ptr<TastTokenIdentifier> alias;
    if (!AAlias.isEmpty())
        alias = SQLContext()->ParseIdentifierQuoteIfNeed(AAlias);
    return static_cast<TqvDatasourceQuery*>(
        AddFromExpressionAt(std::move(node), alias.get(), APos));
}

// ---- the user-interface road ----

TqvDatasource* TqvUnionSubQuery::AddObjectUI(TqvMetadataObject* AMetadataObject, QPoint APoint) {
    QV_ASSERT(AMetadataObject != nullptr);
    TqvSubQuery* active = QueryBuilder()->ActiveSubQuery();
    // The part the method is called on is just a fallback. Called on part A while part B is active
    // in the active sub-query, it adds to B.
    TqvUnionSubQuery* target = active ? active->ActiveUnionSubquery() : nullptr;
    if (!target)
        target = this;
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    // Opened on the target, not on this part, so that the addition, its links, checked fields and
    // alias fall into one update there.
    TqvModelUpdateScope update(target, QStringLiteral("AddObjectUI"));
    TqvDatasource* datasource = nullptr;
    // A procedure goes in as a call under its own name with an underscore added, so GetOrders is
    // offered as GetOrders_. Other objects pass no alias and leave the naming to
    // AddDatasourceHelper.
    if (dynamic_cast<TqvMetadataProcedure*>(AMetadataObject))
        datasource =
            target->AddStoredProcAt(AMetadataObject->FullNameStr(),
                                    AMetadataObject->NameStrNotQuoted() + QLatin1Char('_'), APoint);
    else
        datasource = target->AddObjectAt(AMetadataObject, nullptr, APoint);
    // A refusal or an aborted parameter request ends here, before links or checks touch a
    // datasource that does not exist.
    if (!datasource)
        return nullptr;
    // Links are made for object datasources alone; a function or a procedure call skips both
    // kinds.
    if (auto* object = dynamic_cast<TqvDataSourceObject*>(datasource)) {
        const TqvLinkOptionValues links = services.LinkOptions();
        if (links.CreateLinksFromRelations)
            target->AddFKLinksForObject(object);
        if (links.CreateLinksByIdenticalFieldNames)
            target->AddIdenticalFieldsLinksForObject(object);
    }
    // Applies to every kind of datasource, as it stands outside the test for objects.
    if (services.SelectAllFieldsByDefault())
        datasource->CheckAllFields();
    // Runs last and replaces the name the datasource got when it was added, so links and checked
    // fields are made under the earlier name.
    if (services.GenerateShortObjectAliases())
        target->AssignShortAlias(datasource);
    return datasource;
}
