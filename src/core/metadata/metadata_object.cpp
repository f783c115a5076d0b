/*
 * Holds what is known about a schema object (name parts, alternative name, expression, fields,
 * relations) and derives its composed names, its neighbours through relations and the name text
 * used in SQL. A change to a name part runs through NamesChanged, which renews the names stamp,
 * rebuilds the composed names already asked for and then tells the container; NotifyUpdated
 * follows. Relations are read from the whole container, because the object at either end may be
 * the one that stores them. Procedures add a parameter list. Synonyms add a reference to another
 * object and pass field and relation access on to the end of the reference chain.
 */
#include "core/metadata/metadata_object.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_helpers.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

// Appends a copy of AToken as the new rightmost part.
void AddPart(TSQLQualifiedName* AResult, const TastToken* AToken) {
    // The result owns its parts, so it gets a clone made in its own context.
    AResult->AddName(AToken->Clone(AResult->SQLContext()));
}

// Database, schema (when not empty, or an empty one when AEmptySchema asks for it)
// and name, left to right, into AResult.
void BuildName(TSQLQualifiedName* AResult, const TSQLQualifiedName* ADatabase,
               const TastTokenIdentifier* ASchema, const TastTokenIdentifier* AName,
               bool AEmptySchema) {
    if (ADatabase)
        AResult->AddName(ADatabase);
    // With database db, an empty schema and name t, the result is db..t when AEmptySchema is set
    // and db.t when it is not.
    if (ASchema && !ASchema->IsEmpty())
        AddPart(AResult, ASchema);
    else if (AEmptySchema)
        AResult->AddName(QString(), false);
    AddPart(AResult, AName);
}

} // namespace

// ---- TqvMetadataObject ----

QV_METADATA_CLASS_IMPL(TqvMetadataObject, TqvMetadataContainer)

TqvMetadataObject::TqvMetadataObject(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataBase(AParent, ASQLContext)
    , fMetadataContainer(dynamic_cast<TqvMetadataContainer*>(AParent)) {
    // The parent is either absent or a container; an object cannot be created under another kind
    // of metadata item.
    QV_ASSERT(AParent == nullptr || fMetadataContainer != nullptr);
    // The name parts are created empty here and later changed in place; the setters and
    // comparisons rely on their not being null.
    fDBLink = TSQLQualifiedName::Create(ASQLContext);
    fDatabase = TSQLQualifiedName::Create(ASQLContext);
    fSchema = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fName = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fAltNameId = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fFields = TqvMetadataFieldsList::Create(this, ASQLContext);
    fRelations = TqvMetadataRelationsList::Create(this, ASQLContext);
}

// The lists go first, while the object they report to is still whole.
TqvMetadataObject::~TqvMetadataObject() {
    fRelations.reset();
    fFields.reset();
}

// As in the three setters below, null clears the part. NamesChanged has to run before
// NotifyUpdated, so that whoever reacts to the update reads composed names that already contain
// the new part.
void TqvMetadataObject::SetDBLink(const TSQLQualifiedName* AValue) {
    qvMetadataAssignOrClear(fDBLink.get(), AValue);
    NamesChanged();
    NotifyUpdated();
}

void TqvMetadataObject::SetDatabase(const TSQLQualifiedName* AValue) {
    qvMetadataAssignOrClear(fDatabase.get(), AValue);
    NamesChanged();
    NotifyUpdated();
}

void TqvMetadataObject::SetSchema(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fSchema.get(), AValue);
    NamesChanged();
    NotifyUpdated();
}

void TqvMetadataObject::SetName(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fName.get(), AValue);
    NamesChanged();
    NotifyUpdated();
}

// ACurrent is the present text of APart as the matching getter writes it; equal text changes
// nothing and reports nothing. Other text is parsed before APart is assigned, so text that is no
// name raises with the part still as it was.
void TqvMetadataObject::SetQualifiedPartStr(TSQLQualifiedName* APart, const QString& ACurrent,
                                            const QString& AValue) {
    if (AValue == ACurrent)
        return;
    if (AValue.isEmpty())
        APart->Clear();
    else
        APart->Assign(qvParseMetadataName(SQLContext(), AValue).get());
    NamesChanged();
    NotifyUpdated();
}

// Makes no comparison with the current text: setting the same text again still renews the names
// stamp and reports an update.
void TqvMetadataObject::SetIdentifierPartStr(TastTokenIdentifier* APart, const QString& AValue) {
    APart->SetTokenStr(AValue);
    NamesChanged();
    NotifyUpdated();
}

void TqvMetadataObject::SetDatabaseStr(const QString& AValue) {
    SetQualifiedPartStr(fDatabase.get(), DatabaseStr(), AValue);
}

void TqvMetadataObject::SetDBLinkStr(const QString& AValue) {
    SetQualifiedPartStr(fDBLink.get(), DBLinkStr(), AValue);
}

void TqvMetadataObject::SetSchemaStr(const QString& AValue) {
    SetIdentifierPartStr(fSchema.get(), AValue);
}

void TqvMetadataObject::SetNameStr(const QString& AValue) {
    SetIdentifierPartStr(fName.get(), AValue);
}

// Without a syntax provider the answer is false, and no empty schema place is written into names.
bool TqvMetadataObject::IsSupportSchemasAndDatabases() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    return provider && provider->IsSupportSchemas() && provider->IsSupportDatabases();
}

void TqvMetadataObject::BuildSchemedName(TSQLQualifiedName* AResult) const {
    BuildName(AResult, nullptr, fSchema.get(), fName.get(), false);
}

void TqvMetadataObject::BuildFullName(TSQLQualifiedName* AResult) const {
    // An object with a database but no schema needs the empty place, db..t, on a server that has
    // both levels; as db.t the database would read as a schema.
    const bool emptySchema =
        !qvIsQualifiedNameEmpty(fDatabase.get()) && IsSupportSchemasAndDatabases();
    BuildName(AResult, fDatabase.get(), fSchema.get(), fName.get(), emptySchema);
    // The link is attached to the name separately and is not one of its dotted parts.
    if (!qvIsQualifiedNameEmpty(fDBLink.get()))
        AResult->SetDBLink(fDBLink->Clone(SQLContext()));
}

// Built at the first call and kept. The setters refresh the kept name in place, so the returned
// pointer survives them, but Assign frees it.
TSQLQualifiedName* TqvMetadataObject::SchemedName() const {
    if (!fSchemedName) {
        fSchemedName = TSQLQualifiedName::Create(SQLContext());
        BuildSchemedName(fSchemedName.get());
    }
    return fSchemedName.get();
}

TSQLQualifiedName* TqvMetadataObject::FullName() const {
    if (!fFullName) {
        fFullName = TSQLQualifiedName::Create(SQLContext());
        BuildFullName(fFullName.get());
    }
    return fFullName.get();
}

// Must follow every change to the link, database, schema or name. A composed name that nobody has
// asked for stays unbuilt.
void TqvMetadataObject::NamesChanged() {
    // The new stamp outdates the field list kept by KeepSourceFields.
    fNamesStamp = qvNextMetadataStamp();
    if (fSchemedName) {
        // Clearing and refilling the same object keeps pointers returned earlier by SchemedName
        // valid; the full name below is handled alike.
        fSchemedName->Clear();
        BuildSchemedName(fSchemedName.get());
    }
    if (fFullName) {
        fFullName->Clear();
        BuildFullName(fFullName.get());
    }
    // The container is told last, when FullName already gives the new name.
    if (fMetadataContainer)
        fMetadataContainer->ObjectNameChanged(this);
}

QString TqvMetadataObject::DBLinkStr() const {
    return fDBLink->QualifiedName();
}

QString TqvMetadataObject::DatabaseStr() const {
    return fDatabase->QualifiedName();
}

QString TqvMetadataObject::SchemaStr() const {
    return qvMetadataTokenText(fSchema.get(), SQLContext()->SQLBuilderExpression());
}

QString TqvMetadataObject::NameStr() const {
    return qvMetadataTokenText(fName.get(), SQLContext()->SQLBuilderExpression());
}

QString TqvMetadataObject::SchemedNameStr() const {
    return SchemedName()->QualifiedName();
}

QString TqvMetadataObject::FullNameStr() const {
    return FullName()->QualifiedName();
}

QString TqvMetadataObject::DatabaseStrNotQuoted() const {
    return fDatabase->QualifiedNameWithoutQuotes();
}

// The bare token text; SchemaStr gives it as the expression builder writes it, with quotes where
// that builder uses them.
QString TqvMetadataObject::SchemaStrNotQuoted() const {
    return fSchema->Token();
}

QString TqvMetadataObject::NameStrNotQuoted() const {
    return fName->Token();
}

QString TqvMetadataObject::SchemedNameStrNotQuoted() const {
    return SchemedName()->QualifiedNameWithoutQuotes();
}

QString TqvMetadataObject::FullNameStrNotQuoted() const {
    return FullName()->QualifiedNameWithoutQuotes();
}

QString TqvMetadataObject::AltName() const {
    return fAltNameId->Token();
}

bool TqvMetadataObject::AltNameCaseSensitive() const {
    return fAltNameId->CaseSensitive();
}

// The alternative name is no part of the composed names, so neither these nor the names stamp
// change.
void TqvMetadataObject::AltNameChanged() {
    if (fMetadataContainer)
        fMetadataContainer->ObjectAltNameChanged(this);
    NotifyUpdated();
}

void TqvMetadataObject::SetAltName(const QString& AValue) {
    if (AValue == AltName())
        return;
    fAltNameId->SetToken(AValue);
    AltNameChanged();
}

void TqvMetadataObject::SetAltNameCaseSensitive(bool AValue) {
    if (AValue == AltNameCaseSensitive())
        return;
    fAltNameId->SetCaseSensitive(AValue);
    AltNameChanged();
}

// Created at the first call, even though the method is const. Assign reads the field directly to
// tell a list never asked for from an existing one.
TastIdentifiersList* TqvMetadataObject::RecomendedAliases() const {
    if (!fRecomendedAliases)
        fRecomendedAliases = TastIdentifiersList::Create(SQLContext());
    return fRecomendedAliases.get();
}

void TqvMetadataObject::SetRecomendedAliases(const TastIdentifiersList* AValue) {
    TastIdentifiersList* own = RecomendedAliases();
    if (AValue != own)
        own->Assign(AValue);
}

void TqvMetadataObject::SetExpression(const QString& AValue) {
    if (AValue == fExpression)
        return;
    // The text is parsed into a local tree first. If parsing raises, the old expression and its
    // tree both stay, so the two keep matching. An empty text leaves no tree.
    std::unique_ptr<TSQLFromSource> tree;
    if (!AValue.isEmpty())
        tree = SQLContext()->ParseDatasource(AValue);
    fExpression = AValue;
    fExpressionAST = std::move(tree);
}

// The object's own list here; a synonym answers with the list of the object it finally refers to.
TqvMetadataFieldsList* TqvMetadataObject::GetFields() const {
    return fFields.get();
}

void TqvMetadataObject::SetFields(const TqvMetadataFieldsList* AValue) {
    if (AValue != fFields.get())
        fFields->Assign(AValue);
}

// Answers the kept list only while both stamps are those of the moment it was stored. If it was
// kept at names stamp 7 and SetName then draws stamp 9, the answer is null, and the same holds
// when the field list's stamp has moved on.
std::shared_ptr<TqvMetadataFieldsList> TqvMetadataObject::KeptSourceFields() const {
    const TKeptSourceFields& kept = fKeptSourceFields;
    if (kept.NamesStamp != fNamesStamp || kept.FieldsStamp != GetFields()->ChangeStamp())
        return nullptr;
    return kept.List;
}

void TqvMetadataObject::KeepSourceFields(std::shared_ptr<TqvMetadataFieldsList> AList) const {
    // Both stamps are read at the time of storing, so the list counts as matching the names and
    // fields as they are now.
    fKeptSourceFields = {GetFields()->ChangeStamp(), fNamesStamp, std::move(AList)};
}

TqvMetadataRelationsList* TqvMetadataObject::GetRelations() const {
    return fRelations.get();
}

void TqvMetadataObject::SetRelations(const TqvMetadataRelationsList* AValue) {
    if (AValue != fRelations.get())
        fRelations->Assign(AValue);
}

QString TqvMetadataObject::GetXMLElementName() const {
    return QStringLiteral("object");
}

namespace {

// One relation of the container seen from an object: its key object K (whose list
// holds it) and its child C, when the container knows the child.
struct TRelationEnds {
    const TqvMetadataObject* Key;
    // Null when the container does not know the child; the collectors below skip such a relation.
    const TqvMetadataObject* Child;
    // Gives the direction of the reference: when false Child refers to Key, when true Key refers
    // to Child.
    bool Inverted;
};

// Every relation of AObject's container with its two ends, in the container's order.
template <typename Visit>
void ForEachRelation(const TqvMetadataObject* AObject, Visit&& AVisit) {
    TqvMetadataBase::CheckIsAlive(AObject);
    const TqvMetadataContainer* container = AObject->MetadataContainer();
    TqvMetadataBase::CheckIsAlive(container);
    // The walk covers the whole container and not just AObject's own list, since a relation that
    // concerns AObject may be stored on the other object.
    for (TqvMetadataRelation* relation : container->GetRelations()) {
        const TRelationEnds ends{relation->KeyMetadataObject(), relation->ChildMetadataObject(),
                                 relation->Inverted()};
        AVisit(relation, ends);
    }
}

// The relations by which AObject refers to another object, each with that object.
// A plain relation is stored on the referenced object and names the referencing one
// as its child; an inverted one is stored on the referencing object.
template <typename Add>
void CollectReferenced(const TqvMetadataObject* AObject, Add&& AAdd) {
    // Say orders refers to customers. A plain relation is stored on customers with orders as its
    // child; an inverted one is stored on orders with customers as its child. Both give customers
    // when AObject is orders. In the plain case the match with AObject already shows that the
    // child is known.
    ForEachRelation(AObject, [&](TqvMetadataRelation* R, const TRelationEnds& E) {
        if (E.Inverted && E.Key == AObject && E.Child)
            AAdd(R, E.Child);
        else if (!E.Inverted && E.Child == AObject)
            AAdd(R, E.Key);
    });
}

// The relations by which another object refers to AObject, each with that object.
template <typename Add>
void CollectReferencing(const TqvMetadataObject* AObject, Add&& AAdd) {
    // The mirror of CollectReferenced: with the same two objects, customers gets orders from
    // either form. A relation of an object to itself is reported by both collectors.
    ForEachRelation(AObject, [&](TqvMetadataRelation* R, const TRelationEnds& E) {
        if (E.Inverted && E.Child == AObject)
            AAdd(R, E.Key);
        else if (!E.Inverted && E.Key == AObject && E.Child)
            AAdd(R, E.Child);
    });
}

} // namespace

// The result follows the container's relation order. The vector holds plain pointers and does not
// own the relations.
std::vector<TqvMetadataRelation*> TqvMetadataObject::GetReferencedRelations() const {
    std::vector<TqvMetadataRelation*> result;
    CollectReferenced(
        this, [&](TqvMetadataRelation* R, const TqvMetadataObject*) { result.push_back(R); });
    return result;
}

std::vector<TqvMetadataRelation*> TqvMetadataObject::GetReferencingRelations() const {
    std::vector<TqvMetadataRelation*> result;
    CollectReferencing(
        this, [&](TqvMetadataRelation* R, const TqvMetadataObject*) { result.push_back(R); });
    return result;
}

// One entry per relation, not per object: two relations to the same object list it twice.
std::vector<TqvMetadataObject*> TqvMetadataObject::GetReferencedObjects() const {
    std::vector<TqvMetadataObject*> result;
    CollectReferenced(this, [&](TqvMetadataRelation*, const TqvMetadataObject* AOther) {
        // The walk hands out const ends; the cast restores the mutable pointer that the result
        // type needs.
        result.push_back(const_cast<TqvMetadataObject*>(AOther));
    });
    return result;
}

std::vector<TqvMetadataObject*> TqvMetadataObject::GetReferencingObjects() const {
    std::vector<TqvMetadataObject*> result;
    CollectReferencing(this, [&](TqvMetadataRelation*, const TqvMetadataObject* AOther) {
        result.push_back(const_cast<TqvMetadataObject*>(AOther));
    });
    return result;
}

// Writes the database unless it may be left out. ADatabaseOmitted is set to false only when the
// database is really written, and AddSchemaToName depends on that answer.
void TqvMetadataObject::AddDatabaseToName(TSQLQualifiedName* AResult,
                                          TqvObjectPrefixSkipping APrefixSkipping,
                                          bool& ADatabaseOmitted) const {
    if (qvIsQualifiedNameEmpty(fDatabase.get()))
        return;
    // Without a container there is no default to compare with, so the database is written.
    const bool isDefault =
        fMetadataContainer && SQLContext()->IsQualifiedNamesEqual(
                                  fDatabase.get(), fMetadataContainer->DefaultDatabaseName());
    // A name with a database link keeps its full prefix, whatever skipping is asked for.
    const bool skippable = qvIsQualifiedNameEmpty(fDBLink.get()) &&
                           (APrefixSkipping == opsSkipAll || APrefixSkipping == opsSkipDatabase);
    if (skippable && isDefault)
        return;
    ADatabaseOmitted = false;
    AResult->AddName(fDatabase.get());
}

void TqvMetadataObject::AddSchemaToName(TSQLQualifiedName* AResult,
                                        TqvObjectPrefixSkipping APrefixSkipping,
                                        bool ADatabaseOmitted) const {
    if (fSchema->IsEmpty()) {
        // The empty place is needed only behind a database part; a name with nothing in front
        // stays a plain t.
        if (IsSupportSchemasAndDatabases() && AResult->Count() > 0)
            AResult->AddName(QString(), false);
        return;
    }
    const bool isDefault = fMetadataContainer &&
                           fMetadataContainer->DefaultSchemaNames()->ContainsSameId(fSchema.get());
    // The schema may go only when the database is not written either. Otherwise dropping dbo from
    // arch.dbo.t would leave arch.t, where arch takes the schema's place.
    const bool skippable =
        qvIsQualifiedNameEmpty(fDBLink.get()) && APrefixSkipping == opsSkipAll && ADatabaseOmitted;
    if (!(skippable && isDefault))
        AddPart(AResult, fSchema.get());
}

// Composes the requested parts, leaving out default prefixes as APrefixSkipping allows. For
// sales.dbo.t, with sales the default database, dbo a default schema and no link, opsSkipAll gives
// t and opsSkipDatabase gives dbo.t. If sales is not the default, both give sales.dbo.t.
std::unique_ptr<TSQLQualifiedName>
TqvMetadataObject::GetNameAsObject(bool ADatabase, bool ASchema, bool AName,
                                   TqvObjectPrefixSkipping APrefixSkipping) const {
    QV_ASSERT(ADatabase || ASchema || AName);
    auto result = TSQLQualifiedName::Create(SQLContext());
    // Starts as true because a database that is not requested, or is empty, counts as omitted and
    // lets the schema be skipped.
    bool databaseOmitted = true;
    if (ADatabase)
        AddDatabaseToName(result.get(), APrefixSkipping, databaseOmitted);
    if (ASchema)
        AddSchemaToName(result.get(), APrefixSkipping, databaseOmitted);
    if (AName)
        AddPart(result.get(), fName.get());
    // The link goes with the database: a name requested without its database carries no link.
    if (ADatabase && !qvIsQualifiedNameEmpty(fDBLink.get()))
        result->SetDBLink(fDBLink->Clone(SQLContext()));
    return result;
}

QString TqvMetadataObject::GetNameAsString(bool ADatabase, bool ASchema, bool AName,
                                           TSQLBuilder* ABuilder) const {
    QV_ASSERT(ABuilder != nullptr);
    // The builder decides twice: its prefix setting selects the parts, and then it writes them as
    // text.
    auto name = GetNameAsObject(ADatabase, ASchema, AName, ABuilder->ObjectPrefixSkipping());
    return name->SimpleSQL(ABuilder);
}

bool TqvMetadataObject::IsNameEqual(const TastTokenIdentifier* AName,
                                    const TastTokenIdentifier* ASchema,
                                    const TSQLQualifiedName* ADatabase) const {
    QV_ASSERT(AName != nullptr);
    TqvBaseSQLContext* context = SQLContext();
    if (!context->IsIdentifiersEqual(fName.get(), AName))
        return false;
    std::unique_ptr<TastTokenIdentifier> emptySchema;
    // A missing schema is compared as an empty identifier instead of being ignored, so the
    // object's own schema still counts.
    if (!ASchema) {
        emptySchema = TastTokenIdentifier::Create(context, QString(), false);
        ASchema = emptySchema.get();
    }
    return context->IsIdentifiersEqual(fSchema.get(), ASchema) &&
           context->IsQualifiedNamesEqual(fDatabase.get(), ADatabase);
}

// Uses the kept full name, which the first comparison builds.
bool TqvMetadataObject::IsFullNameEqual(const TSQLQualifiedName* AName) const {
    return SQLContext()->IsQualifiedNamesEqual(AName, FullName());
}

// The bracket groups the updates raised by the single steps. A source that is not a metadata
// object supplies the base data only.
void TqvMetadataObject::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvMetadataBase::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataObject*>(ASource);
        if (!source)
            return;
        fDBLink->Assign(source->fDBLink.get());
        fDatabase->Assign(source->fDatabase.get());
        fSchema->Assign(source->fSchema.get());
        fName->Assign(source->fName.get());
        // The composed names are dropped, not refilled, and the next call builds them from the new
        // parts. Pointers obtained earlier from SchemedName or FullName must not be used after
        // this.
        fSchemedName.reset();
        fFullName.reset();
        NamesChanged();
        fExpression = source->fExpression;
        fExpressionAST.reset();
        // The tree is cloned into this object's context, so the two objects share no nodes and the
        // text needs no second parse.
        if (source->fExpressionAST)
            fExpressionAST = source->fExpressionAST->Clone(SQLContext());
        fSystem = source->fSystem;
        fVisible = source->fVisible;
        fAltNameId->Assign(source->fAltNameId.get());
        // When the source never created an alias list, this object goes back to having none as
        // well.
        if (source->fRecomendedAliases)
            SetRecomendedAliases(source->fRecomendedAliases.get());
        else
            fRecomendedAliases.reset();
        fLongDescription = source->fLongDescription;
        fShortDescription = source->fShortDescription;
        // Own lists into own lists: a synonym being assigned must not write the
        // source's lists into the object it refers to.
        TqvMetadataObject::SetFields(source->Fields());
        TqvMetadataObject::SetRelations(source->Relations());
        NotifyUpdated();
    });
}

// ---- kinds ----

QV_METADATA_CLASS_IMPL(TqvMetadataTable, TqvMetadataContainer)
QV_METADATA_CLASS_IMPL(TqvMetadataView, TqvMetadataContainer)
QV_METADATA_CLASS_IMPL(TqvMetadataProcedure, TqvMetadataContainer)

TqvMetadataProcedure::TqvMetadataProcedure(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataObject(AParent, ASQLContext) {
    fParameters = TqvMetadataParametersList::Create(this, ASQLContext);
}

TqvMetadataProcedure::~TqvMetadataProcedure() {
    // Frees the parameters before the base destructor runs, while the procedure they were created
    // under is still whole.
    fParameters.reset();
}

void TqvMetadataProcedure::SetParameters(const TqvMetadataParametersList* AValue) {
    if (AValue != fParameters.get())
        fParameters->Assign(AValue);
}

// The base call opens a bracket of its own inside this one. A source of another kind, such as a
// table, leaves the present parameters untouched.
void TqvMetadataProcedure::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvMetadataObject::Assign(ASource);
        if (const auto* source = dynamic_cast<const TqvMetadataProcedure*>(ASource))
            SetParameters(source->fParameters.get());
    });
}

QString TqvMetadataTable::GetXMLElementName() const {
    return QStringLiteral("table");
}

QString TqvMetadataView::GetXMLElementName() const {
    return QStringLiteral("view");
}

QString TqvMetadataProcedure::GetXMLElementName() const {
    return QStringLiteral("procedure");
}

// ---- TqvMetadataSynonym ----

QV_METADATA_CLASS_IMPL(TqvMetadataSynonym, TqvMetadataContainer)

TqvMetadataSynonym::TqvMetadataSynonym(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataObject(AParent, ASQLContext) {
    // Unlike the lazily built names of the object itself, the two composed reference names exist
    // from the start and are refilled in place.
    fReferencedDatabase = TSQLQualifiedName::Create(ASQLContext);
    fReferencedSchema = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fReferencedName = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fReferencedSchemedName = TSQLQualifiedName::Create(ASQLContext);
    fReferencedFullName = TSQLQualifiedName::Create(ASQLContext);
}

TqvMetadataSynonym::~TqvMetadataSynonym() = default;

QString TqvMetadataSynonym::GetXMLElementName() const {
    return QStringLiteral("synonym");
}

// Has to run after every change to the three reference parts, since nothing else brings the
// composed names up to date. The object's own names and its names stamp are not affected.
void TqvMetadataSynonym::ReferencedNamesChanged() {
    fReferencedSchemedName->Clear();
    BuildName(fReferencedSchemedName.get(), nullptr, fReferencedSchema.get(), fReferencedName.get(),
              false);
    fReferencedFullName->Clear();
    BuildName(fReferencedFullName.get(), fReferencedDatabase.get(), fReferencedSchema.get(),
              fReferencedName.get(), false);
}

// Null clears the part. As with the object's own names, the composed names are rebuilt before the
// update is reported.
void TqvMetadataSynonym::SetReferencedDatabase(const TSQLQualifiedName* AValue) {
    qvMetadataAssignOrClear(fReferencedDatabase.get(), AValue);
    ReferencedNamesChanged();
    NotifyUpdated();
}

void TqvMetadataSynonym::SetReferencedSchema(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fReferencedSchema.get(), AValue);
    ReferencedNamesChanged();
    NotifyUpdated();
}

void TqvMetadataSynonym::SetReferencedName(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fReferencedName.get(), AValue);
    ReferencedNamesChanged();
    NotifyUpdated();
}

void TqvMetadataSynonym::SetReferencedFullName(const TSQLQualifiedName* AValue) {
    // Passing the synonym's own full name changes nothing; going on would clear and rebuild the
    // very name that was passed in.
    if (AValue == fReferencedFullName.get())
        return;
    qvInUpdateBracket(*this, [&] {
        if (qvIsQualifiedNameEmpty(AValue)) {
            fReferencedDatabase->Clear();
            fReferencedSchema->Clear();
            fReferencedName->Clear();
        } else {
            TqvBaseSQLContext* context = SQLContext();
            // All three parts are extracted as separate owned copies before the first one is
            // assigned, so the assignments cannot disturb the name being split.
            const std::unique_ptr<TastToken> name = context->ExtractNameFromFullName(AValue);
            const std::unique_ptr<TastToken> schema = context->ExtractSchemaFromFullName(AValue);
            const std::unique_ptr<TSQLQualifiedName> database =
                context->ExtractDatabaseFromFullName(AValue);
            // A part that AValue lacks comes as null and clears the old one, so no schema or
            // database of the previous reference remains.
            qvMetadataAssignOrClear<TastTokenIdentifier>(fReferencedName.get(),
                                                         qvMetadataAsIdentifier(name));
            qvMetadataAssignOrClear<TastTokenIdentifier>(fReferencedSchema.get(),
                                                         qvMetadataAsIdentifier(schema));
            qvMetadataAssignOrClear<TSQLQualifiedName>(fReferencedDatabase.get(), database.get());
        }
        // One rebuild after all three parts are set, so the composed names never mix old and new
        // parts.
        ReferencedNamesChanged();
        NotifyUpdated();
    });
}

// Follows a single step, looked up in the container at each call, so the answer follows later
// changes there. The object found may itself be a synonym. Null without a referenced name or a
// container.
TqvMetadataObject* TqvMetadataSynonym::ReferencedObject() const {
    if (fReferencedName->IsEmpty() || !MetadataContainer())
        return nullptr;
    return MetadataContainer()->FindObjectByName(fReferencedName.get(), fReferencedSchema.get(),
                                                 fReferencedDatabase.get());
}

// For s1 to s2 to table t, s1 and s2 are visited and t is the answer. For s1 to s2 and back to s1,
// the second step meets a visited object and the answer is null, as it is for a reference that
// finds nothing.
TqvMetadataObject* TqvMetadataSynonym::FinalReferencedObject() const {
    // Synonyms may refer to each other in a circle; each is visited once.
    std::vector<const TqvMetadataObject*> visited{this};
    const TqvMetadataSynonym* current = this;
    for (;;) {
        TqvMetadataObject* next = current->ReferencedObject();
        if (!next || std::find(visited.begin(), visited.end(), next) != visited.end())
            return nullptr;
        // The cast fails for the first object that is not a synonym, and that object ends the
        // chain.
        current = dynamic_cast<const TqvMetadataSynonym*>(next);
        if (!current)
            return next;
        visited.push_back(next);
    }
}

// The target is never a synonym, so its GetFields answers with its own list. A synonym whose chain
// leads nowhere uses the list it holds itself.
TqvMetadataFieldsList* TqvMetadataSynonym::GetFields() const {
    TqvMetadataObject* target = FinalReferencedObject();
    return target ? target->GetFields() : Fields();
}

// With a resolved target this overwrites the target's fields, which every other synonym of that
// object then shows too.
void TqvMetadataSynonym::SetFields(const TqvMetadataFieldsList* AValue) {
    TqvMetadataObject* target = FinalReferencedObject();
    if (target)
        target->SetFields(AValue);
    else
        TqvMetadataObject::SetFields(AValue);
}

// Resolved like the fields: the target's relations, or the synonym's own when there is no target.
TqvMetadataRelationsList* TqvMetadataSynonym::GetRelations() const {
    TqvMetadataObject* target = FinalReferencedObject();
    return target ? target->GetRelations() : Relations();
}

void TqvMetadataSynonym::SetRelations(const TqvMetadataRelationsList* AValue) {
    // The chain is resolved before writing, so the relations land on the object from which
    // GetRelations reads them.
    TqvMetadataObject* target = FinalReferencedObject();
    if (target)
        target->SetRelations(AValue);
    else
        TqvMetadataObject::SetRelations(AValue);
}

void TqvMetadataSynonym::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        // Copies the settings common to all objects first, with the source's own lists going into
        // this synonym's own lists. A source that is no synonym leaves the present reference as it
        // is.
        TqvMetadataObject::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataSynonym*>(ASource);
        if (!source)
            return;
        fReferencedDatabase->Assign(source->fReferencedDatabase.get());
        fReferencedSchema->Assign(source->fReferencedSchema.get());
        fReferencedName->Assign(source->fReferencedName.get());
        // The parts were assigned directly, without the setters, so the composed reference names
        // have to be rebuilt here.
        ReferencedNamesChanged();
        NotifyUpdated();
    });
}
