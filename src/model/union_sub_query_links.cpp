// Links of a union part: made from field pairs, from conditions, from the schema's
// relations and from equal field names, and where a new link is written.

#include "model/union_sub_query.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/edit_messages.h"
#include "model/link.h"
#include "model/query_builder_editing.h"
#include "model/select_messages.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

namespace {

// A column of the field, bound to the datasource's FROM node and, when the node's field
// list knows it, to that field under its own name.
std::unique_ptr<TSQLExpressionItem> BoundColumn(TqvDatasource* ADatasource,
                                                const TSQLQualifiedName* AField) {
    // Builds one side of a field link. The column starts with the name as the caller gave it and
    // is bound to the FROM node at once, so that FindFieldInFieldsList has a bound column to look
    // up. A name it can't find is no error: the column then keeps the caller's spelling and
    // carries no metadata field.
    TqvBaseSQLContext* context = ADatasource->SQLContext();
    TSQLFromSource* source = ADatasource->FromSource();
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
    column->AddName(AField);
    column->SetDatasource(source);
    TqvMetadataFieldsList* fields = source ? source->FieldsList() : nullptr;
    if (fields && context->SyntaxProvider()) {
        const int index = context->SyntaxProvider()->FindFieldInFieldsList(column.get(), fields);
        // A negative index means the field list doesn't know the name. On a hit the given parts
        // are cleared before the field's own name is added; without Clear the column would hold
        // both names one after the other.
        if (index >= 0) {
            TqvMetadataField* field = fields->GetItems(index);
            column->Clear();
            column->AddName(field->Name());
            column->SetMetadataField(field);
        }
    }
    return TSQLExpressionColumn::Create(context, std::move(column));
}

// Looks at links in nested groups too, since GetLinksRecursive starts at AFrom and goes down. One
// link at the asked place is enough, and an empty FROM gives false.
bool HasLinkAt(const TqvDatasourceGroup* AFrom, TqvQueryBuilderLinkPlace APlace) {
    TqvLinksList links;
    AFrom->GetLinksRecursive(links);
    return std::any_of(links.begin(), links.end(),
                       [APlace](const TqvLink* ALink) { return ALink->Place() == APlace; });
}

// The groups from the FROM clause down to the item itself.
QList<TqvDatasourceBase*> ChainOf(TqvDatasourceBase* AItem) {
    // Prepending while walking up through Group() puts the outermost group first and AItem last.
    // For a datasource A in group G of the FROM clause F the result is F, G, A, which lets
    // AddLinksFromExpression strip the shared front of two chains.
    QList<TqvDatasourceBase*> chain;
    for (TqvDatasourceBase* item = AItem; item; item = item->Group())
        chain.prepend(item);
    return chain;
}

} // namespace

void TqvUnionSubQuery::CreateAndUpdateLinkControl(TqvLink* ALink) {
    // Null is accepted because the AddLink methods hand over the result of AddLinkAST without
    // testing it.
    if (!ALink)
        return;
    // A control is made only when both this part and the link's owner have theirs and the link has
    // none yet. The refresh below is separate, so a link that already had its control is brought
    // up to date as well.
    if (ControlsCreated() && ALink->IsOwnerControlsCreated() && !ALink->LinkControl())
        ALink->CreateControl();
    if (IqvLinkControl* line = ALink->ILinkControl())
        line->UpdateFromOwner(ALink);
}

// ---- field links ----

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource,
                                   const TSQLQualifiedName* ALeftField,
                                   TqvDatasource* ARightDatasource,
                                   const TSQLQualifiedName* ARightField) {
    // Without an explicit place, UseANSIJoins decides for each new link anew, so links that are
    // already in the query influence where the next one is written.
    return AddLink(ALeftDatasource, ALeftField, ARightDatasource, ARightField,
                   UseANSIJoins() ? lpFrom : lpWhere);
}

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource,
                                   const TSQLQualifiedName* ALeftField,
                                   TqvDatasource* ARightDatasource,
                                   const TSQLQualifiedName* ARightField,
                                   TqvQueryBuilderLinkPlace APlace) {
    // The field overloads all end here. The condition is always an equality with the left
    // datasource's column as left operand; the operator node is created with that operand and gets
    // the right one afterwards. The finished expression is moved into the FROM group, so it must
    // not be used after AddLinkAST.
    QV_ASSERT(ALeftDatasource != nullptr && ARightDatasource != nullptr);
    QV_ASSERT(ALeftField != nullptr && ARightField != nullptr);
    std::unique_ptr<TSQLExpressionOperatorBinary> expression = TSQLExpressionOperatorBinary::Create(
        SQLContext(), BoundColumn(ALeftDatasource, ALeftField), QStringLiteral("="));
    expression->SetRExpression(BoundColumn(ARightDatasource, ARightField));
    TqvLink* link = fFrom->AddLinkAST(nullptr, std::move(expression), APlace, true);
    CreateAndUpdateLinkControl(link);
    return link;
}

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource, const QString& ALeftField,
                                   TqvDatasource* ARightDatasource, const QString& ARightField) {
    return AddLink(ALeftDatasource, ALeftField, ARightDatasource, ARightField,
                   UseANSIJoins() ? lpFrom : lpWhere);
}

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource, const QString& ALeftField,
                                   TqvDatasource* ARightDatasource, const QString& ARightField,
                                   TqvQueryBuilderLinkPlace APlace) {
    // Turns field text into a qualified name, or throws with the text in the message. Both names
    // are parsed before the link is made, so a bad right name leaves the query unchanged.
    auto parse = [this](const QString& AName) {
        std::unique_ptr<TSQLQualifiedName> name =
            SQLContext()->ParseQualifiedNameQuoteIfNeed(AName);
        if (!name)
            throw EqvException(qvAstMessage(kqvQBBadFieldName, {AName}));
        return name;
    };
    std::unique_ptr<TSQLQualifiedName> left = parse(ALeftField);
    std::unique_ptr<TSQLQualifiedName> right = parse(ARightField);
    // The parsed names stay owned by this method and are only lent to the overload, which is why
    // they are passed as raw pointers and live until it returns.
    return AddLink(ALeftDatasource, left.get(), ARightDatasource, right.get(), APlace);
}

// ---- condition links ----

std::unique_ptr<TSQLExpressionItem> TqvUnionSubQuery::ParseLinkExpression(const QString& AText) {
    // Gives a parsed condition or throws, so callers needn't test the result for null.
    std::unique_ptr<TSQLExpressionItem> expression =
        SQLContext()->ParseLogicalExpression(AText, true, false);
    if (!expression)
        throw EqvException(qvAstMessage(kqvQBBadExpression, {AText}));
    return expression;
}

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource, TqvDatasource* ARightDatasource,
                                   const QString& AExpression) {
    return AddLink(ALeftDatasource, ARightDatasource, AExpression,
                   UseANSIJoins() ? lpFrom : lpWhere);
}

TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource* ALeftDatasource, TqvDatasource* ARightDatasource,
                                   const QString& AExpression, TqvQueryBuilderLinkPlace APlace) {
    return AddLink(ALeftDatasource, ARightDatasource, ParseLinkExpression(AExpression), APlace);
}

// The two datasources are left unnamed because they play no part here: the columns inside the
// condition tell what it links. Prefixes are restored and names resolved against this whole union
// part before the expression is handed over, so the caller gives up ownership and must pass a
// non-null tree.
TqvLink* TqvUnionSubQuery::AddLink(TqvDatasource*, TqvDatasource*,
                                   std::unique_ptr<TSQLExpressionItem> AParsedExpression,
                                   TqvQueryBuilderLinkPlace APlace) {
    QV_ASSERT(AParsedExpression != nullptr);
    qvRestoreColumnPrefixRecursive(AParsedExpression.get(), true);
    qvPrepareAndFixupAt(this, AParsedExpression.get(), true);
    TqvLink* link = fFrom->AddLinkAST(nullptr, std::move(AParsedExpression), APlace, true);
    CreateAndUpdateLinkControl(link);
    return link;
}

TqvLinksList TqvUnionSubQuery::AddLinksFromExpression(TqvDatasource* ALeftDatasource,
                                                      TqvDatasource* ARightDatasource,
                                                      const QString& AExpression) {
    // Unlike the AddLink overload for conditions, names are resolved from the place of the right
    // datasource, not from the union part as a whole. The left datasource is checked by the
    // overload that receives the parsed tree.
    QV_ASSERT(!AExpression.isEmpty());
    QV_ASSERT(ARightDatasource != nullptr);
    std::unique_ptr<TSQLExpressionItem> expression = ParseLinkExpression(AExpression);
    qvRestoreColumnPrefixRecursive(expression.get(), true);
    qvPrepareAndFixupAt(ARightDatasource, expression.get(), true);
    return AddLinksFromExpression(ALeftDatasource, ARightDatasource, std::move(expression));
}

TqvLinksList
TqvUnionSubQuery::AddLinksFromExpression(TqvDatasource* ALeftDatasource,
                                         TqvDatasource* ARightDatasource,
                                         std::unique_ptr<TSQLExpressionItem> AParsedExpression) {
    // Finds the item that should receive the condition. Both datasources must be different and
    // stand under the same FROM clause, otherwise the chains share no group or one of them runs
    // empty, and the assertion below fails.
    QV_ASSERT(ALeftDatasource != nullptr && ARightDatasource != nullptr);
    QV_ASSERT(ALeftDatasource != ARightDatasource);
    QV_ASSERT(AParsedExpression != nullptr);
    QList<TqvDatasourceBase*> left = ChainOf(ALeftDatasource);
    QList<TqvDatasourceBase*> right = ChainOf(ARightDatasource);
    TqvDatasourceGroup* common = nullptr;
    // Strips the shared groups from the front and remembers the last one, the innermost group
    // holding both. The cast holds because two different datasources can share only groups. With
    // chains F, G, A and F, B the loop stops after F, leaving G, A and B.
    while (!left.isEmpty() && !right.isEmpty() && left.first() == right.first()) {
        common = static_cast<TqvDatasourceGroup*>(left.takeFirst());
        right.removeFirst();
    }
    QV_ASSERT(common != nullptr && !left.isEmpty() && !right.isEmpty());
    // Of the two branches under the common group, the one standing later receives the condition,
    // because by then both sides of the join have been named. With G at index 0 and B at index 1
    // the receiver is B, whichever of them was passed as left.
    TqvDatasourceBase* receiver = common->IndexOf(right.first()) > common->IndexOf(left.first())
                                      ? right.first()
                                      : left.first();
    return receiver->AddLinksFromExpression(std::move(AParsedExpression));
}

// ---- drawing a link field to field ----

TqvLink* TqvUnionSubQuery::CreateFieldLink(TqvDatasource* ADataSource, TqvMetadataField* AField) {
    // Second half of drawing a link: SetStartFieldLink must have stored the starting datasource
    // and field before. They become the left side, and the pair is cleared only after AddLink has
    // read it, so the next link needs a new start.
    QV_ASSERT(fStartDataSource != nullptr && fStartField != nullptr);
    QV_ASSERT(ADataSource != nullptr && AField != nullptr);
    TqvLink* link = AddLink(fStartDataSource, fStartField->Name(), ADataSource, AField->Name());
    SetStartFieldLink(nullptr, nullptr);
    return link;
}

// ---- where new links go ----

bool TqvUnionSubQuery::UseANSIJoins() {
    // The tests run from strongest to weakest. A missing provider means FROM and a dialect without
    // ANSI joins means WHERE, whatever the options say; after that the links already in the query
    // count, and the option decides last.
    TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider)
        return true;
    if (!provider->IsSupportANSIJoins())
        return false;
    // Checked before the WHERE links, so a query with links in both places keeps getting new ones
    // in FROM, even when CreateWhereJoinsByDefault is set.
    if (HaveAnsiJoins())
        return true;
    const bool whereByDefault =
        qvEditingServices(QueryBuilder()).LinkOptions().CreateWhereJoinsByDefault;
    // Only for dialects with Oracle or Transact-SQL joins do existing WHERE links pull new ones
    // into WHERE. In another dialect that supports ANSI joins, a query with WHERE links and the
    // option off still gets its next link in FROM.
    if ((provider->IsSupportOracleJoins() || provider->IsSupportTransactSQLJoins()) &&
        HaveWhereJoins())
        return false;
    return !whereByDefault;
}

bool TqvUnionSubQuery::HaveAnsiJoins() const {
    return HasLinkAt(fFrom, lpFrom);
}

bool TqvUnionSubQuery::HaveWhereJoins() const {
    return HasLinkAt(fFrom, lpWhere);
}

TqvLink* TqvUnionSubQuery::FindLink(const TqvDatasource* ALeft, const TSQLQualifiedName* ALeftField,
                                    const TqvDatasource* ARight,
                                    const TSQLQualifiedName* ARightField) const {
    return fFrom->FindLink(ALeft, ALeftField, ARight, ARightField);
}

void TqvUnionSubQuery::FindTablesByDBName(const TSQLQualifiedName* AName,
                                          QList<TqvDataSourceObject*>& ATables) {
    fFrom->FindTablesByDBName(AName, ATables);
}

// ---- automatic links ----

namespace {

QList<TqvDataSourceObject*> OtherObjectDatasources(TqvDatasourceGroup* AFrom,
                                                   const TqvDatasource* AExcept) {
    // The list is a snapshot taken before any link is added. Derived tables drop out through the
    // cast, since just object datasources can have relations or synonyms to compare.
    TqvDatasourcesList datasources;
    AFrom->GetDatasources(datasources);
    QList<TqvDataSourceObject*> objects;
    for (TqvDatasource* datasource : std::as_const(datasources))
        if (auto* object = dynamic_cast<TqvDataSourceObject*>(datasource);
            object && object != AExcept)
            objects.append(object);
    return objects;
}

// Looks the object up by the name written in the statement. Null means there is no container, no
// name or no such object, and AddRelationLinks handles each of these the same way.
TqvMetadataObject* ObjectOf(TqvDataSourceObject* ADatasource) {
    TqvMetadataContainer* container = ADatasource->SQLContext()->MetadataContainer();
    if (!container || !ADatasource->DatabaseObject())
        return nullptr;
    return container->FindObjectByFullName(ADatasource->DatabaseObject());
}

TqvMetadataField* FieldOf(TqvDatasource* ADatasource, const TSQLQualifiedName* AName) {
    // A missing field list and an unknown name both end as index -1 and so as null.
    // AddRelationLinks passes that null on to DoLinkCreating, so a handler may get a pair without
    // metadata fields.
    TqvMetadataFieldsList* fields = ADatasource->Fields();
    const int index = fields ? fields->FindFieldByName(AName) : -1;
    return index >= 0 ? fields->GetItems(index) : nullptr;
}

} // namespace

// Follows the relations stored with AKey's object to AChild, one direction only;
// AddFKLinksForObject calls it again with the roles swapped. Zero means no relation matched.
int TqvUnionSubQuery::AddRelationLinks(TqvDataSourceObject* AKey, TqvDataSourceObject* AChild) {
    TqvMetadataObject* keyObject = ObjectOf(AKey);
    if (!keyObject || !keyObject->Relations())
        return 0;
    TqvBaseSQLContext* context = SQLContext();
    TqvMetadataObject* childObject = ObjectOf(AChild);
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    int count = 0;
    TqvMetadataRelationsList* relations = keyObject->Relations();
    for (int r = 0; r < relations->Count(); ++r) {
        auto* relation = static_cast<TqvMetadataRelation*>(relations->GetItems(r));
        // The child table is compared twice: by the full name of the object found in the metadata,
        // and by the name as the statement writes it. The second test still works when the child's
        // object isn't in the container.
        const bool matches =
            (childObject &&
             context->IsQualifiedNamesEqual(childObject->FullName(), relation->ChildTable())) ||
            context->IsQualifiedNamesEqual(AChild->DatabaseObject(), relation->ChildTable());
        if (!matches)
            continue;
        // A matching relation counts by itself, besides each link made from it. One relation with
        // two accepted pairs gives 3, and one whose pairs were all refused gives 1, so the result
        // tells whether the pair was handled and isn't the number of links.
        ++count;
        QList<const TSQLQualifiedName*> keyFields;
        for (int i = 0; i < relation->KeyFields()->Count(); ++i)
            keyFields.append(relation->KeyFields()->GetItems(i));
        // A relation that names no key fields is taken to point at the primary key, whose fields
        // are collected in the order of the field list.
        if (keyFields.isEmpty() && keyObject->Fields())
            for (int i = 0; i < keyObject->Fields()->Count(); ++i)
                if (keyObject->Fields()->GetItems(i)->PrimaryKey())
                    keyFields.append(keyObject->Fields()->GetItems(i)->Name());
        // Fields are paired by position and the shorter list sets the limit: two key fields and
        // one child field give one link. Each pair becomes a link of its own, not one combined
        // condition.
        const int pairs = std::min(int(keyFields.size()), relation->ChildFields()->Count());
        for (int i = 0; i < pairs; ++i) {
            const TSQLQualifiedName* keyField = keyFields[i];
            const TSQLQualifiedName* childField = relation->ChildFields()->GetItems(i);
            // Pairs from a relation are allowed unless the handler clears the flag. Refusing one
            // pair skips just that pair.
            bool allow = true;
            services.DoLinkCreating(this, AKey, FieldOf(AKey, keyField), AChild,
                                    FieldOf(AChild, childField), relation, allow);
            if (!allow)
                continue;
            TqvLink* link = AddLink(AKey, keyField, AChild, childField);
            ++count;
            services.DoLinkCreated(link);
        }
    }
    return count;
}

int TqvUnionSubQuery::AddFKLinksForObject(TqvDataSourceObject* ADatasource) {
    QV_ASSERT(ADatasource != nullptr);
    if (!QueryBuilder())
        return 0;
    TqvModelUpdateScope update(ADatasource, QStringLiteral("AddFKLinksForObject"));
    QList<TqvDataSourceObject*> others = OtherObjectDatasources(fFrom, ADatasource);
    int result = 0;
    // Relations from the new datasource first; a datasource linked so is done.
    for (qsizetype i = 0; i < others.size();) {
        const int count = AddRelationLinks(ADatasource, others[i]);
        result += count;
        if (count != 0)
            others.removeAt(i);
        else
            ++i;
    }
    for (TqvDataSourceObject* other : std::as_const(others))
        result += AddRelationLinks(other, ADatasource);
    return result;
}

namespace {

TqvMetadataObject* ResolveSynonyms(TqvMetadataObject* AObject) {
    // Follows a synonym to the object it finally refers to. The limit of 20 steps ends the loop
    // when synonyms refer to each other in a circle. Null input comes back as null, because the
    // cast of null fails at once.
    for (int i = 0; i < 20; ++i) {
        auto* synonym = dynamic_cast<TqvMetadataSynonym*>(AObject);
        if (!synonym || !synonym->ReferencedObject())
            break;
        AObject = synonym->ReferencedObject();
    }
    return AObject;
}

} // namespace

int TqvUnionSubQuery::AddIdenticalFieldsLinksForObject(TqvDataSourceObject* ADatasource) {
    QV_ASSERT(ADatasource != nullptr);
    if (!QueryBuilder())
        return 0;
    TqvMetadataObject* object = ResolveSynonyms(ADatasource->MetadataObject());
    TqvModelUpdateScope update(ADatasource, QStringLiteral("AddIdenticalFieldsLinksForObject"));
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    TqvMetadataFieldsList* ownFields = ADatasource->Fields();
    int result = 0;
    for (TqvDataSourceObject* other : OtherObjectDatasources(fFrom, ADatasource)) {
        // Two uses of the same table, directly or through synonyms, share all their field names,
        // so name matches between them say nothing and the pair is skipped. When the new
        // datasource has no metadata object the test can't be made and the names are compared.
        if (object && ResolveSynonyms(other->MetadataObject()) == object)
            continue;
        TqvMetadataFieldsList* fields = other->Fields();
        if (!fields || !ownFields)
            continue;
        for (int i = 0; i < fields->Count(); ++i) {
            TqvMetadataField* field = fields->GetItems(i);
            const int own = ownFields->FindFieldByName(field->Name());
            if (own < 0)
                continue;
            TqvMetadataField* ownField = ownFields->GetItems(own);
            // An existing link may have been drawn from either side, so both directions are tried.
            // This keeps a pair that is already linked, for instance by AddFKLinksForObject, from
            // getting a second link.
            if (FindLink(other, field->Name(), ADatasource, ownField->Name()) ||
                FindLink(ADatasource, ownField->Name(), other, field->Name()))
                continue;
            // Equal names alone are weak evidence, so the pair is proposed only if one side is a
            // primary key. A City field in both tables starts as refused, a CustomerID that is the
            // key of one starts as allowed, and the handler can change either answer.
            bool allow = field->PrimaryKey() || ownField->PrimaryKey();
            services.DoLinkCreating(this, other, field, ADatasource, ownField, nullptr, allow);
            if (!allow)
                continue;
            TqvLink* link = AddLink(other, field->Name(), ADatasource, ownField->Name());
            ++result;
            services.DoLinkCreated(link);
        }
    }
    return result;
}

// ---- a datasource goes ----

bool TqvUnionSubQuery::RemoveDatasourceRefs(TqvDatasource* ADatasource) {
    // A half-drawn link must not keep pointing at a datasource that goes away, so its start is
    // dropped before the references in the select are removed.
    if (fStartDataSource == ADatasource)
        SetStartFieldLink(nullptr, nullptr);
    if (TSQLSubQuerySelectExpression* node = UnionSubQueryAST(); node && ADatasource->FromSource())
        node->RemoveReferencesToDatasource(ADatasource->FromSource());
    return false;
}
