/*
 * Keeps the child side of a foreign key in two forms: separate database, schema and name parts,
 * and the joined name in fChildTable. Setters of a part change the part, rebuild the joined name
 * through ChildNamesChanged and then notify. SetChildTable works the other way, splitting a full
 * name and feeding the pieces to those setters. The relations list adds typed access to the base
 * collection, plus creation and search of relations by their parts. Lookup of the child object
 * climbs from the relation through its list to the key object and its container.
 */
#include "core/metadata/metadata_relation.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_helpers.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

// mrcUnknown becomes an empty string, which the reverse function reads back as mrcUnknown, so all
// three values survive a round trip.
QString qvMetadataRelationCardinalityToStr(TqvMetadataRelationCardinality AValue) {
    switch (AValue) {
    case mrcOne:
        return QStringLiteral("1");
    case mrcMany:
        return QStringLiteral("*");
    default:
        return QString();
    }
}

TqvMetadataRelationCardinality qvMetadataRelationCardinalityFromStr(const QString& AText) {
    const QString text = AText.trimmed().toUpper();
    if (text == QLatin1String("1"))
        return mrcOne;
    if (text == QLatin1String("*"))
        return mrcMany;
    return mrcUnknown;
}

// ---- TqvMetadataRelation ----

QV_METADATA_CLASS_IMPL(TqvMetadataRelation, TqvMetadataRelationsList)

TqvMetadataRelation::TqvMetadataRelation(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionItemBase(AParent, ASQLContext) {
    // Relations() downcasts its collection without a check and relies on this condition.
    QV_ASSERT(AParent == nullptr || dynamic_cast<TqvMetadataRelationsList*>(AParent) != nullptr);
    // Both field lists get the relation as their parent, while the name parts are created with the
    // context alone.
    fKeyFields = TqvMetadataQualifiedNamesList::Create(this, ASQLContext);
    fChildDatabase = TSQLQualifiedName::Create(ASQLContext);
    fChildSchema = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fChildName = TastTokenIdentifier::Create(ASQLContext, QString(), false);
    fChildTable = TSQLQualifiedName::Create(ASQLContext);
    fChildFields = TqvMetadataQualifiedNamesList::Create(this, ASQLContext);
}

// The field lists go first, while the relation they report to is still whole.
TqvMetadataRelation::~TqvMetadataRelation() {
    // Left to the reverse order of declaration, the child name parts would be destroyed between
    // the two lists, with fKeyFields going last.
    fChildFields.reset();
    fKeyFields.reset();
}

TqvMetadataRelationsList* TqvMetadataRelation::Relations() const {
    return static_cast<TqvMetadataRelationsList*>(Collection());
}

void TqvMetadataRelation::SetKeyFields(const TqvMetadataQualifiedNamesList* AValue) {
    if (AValue == fKeyFields.get())
        return;
    // The content of the existing list is changed, not the list object, so pointers obtained from
    // KeyFields() stay valid.
    qvMetadataAssignOrClear(fKeyFields.get(), AValue);
    NotifyUpdated();
}

void TqvMetadataRelation::SetChildFields(const TqvMetadataQualifiedNamesList* AValue) {
    if (AValue == fChildFields.get())
        return;
    qvMetadataAssignOrClear(fChildFields.get(), AValue);
    NotifyUpdated();
}

void TqvMetadataRelation::SetKeyCardinality(TqvMetadataRelationCardinality AValue) {
    qvSetAndNotify(*this, fKeyCardinality, AValue);
}

void TqvMetadataRelation::SetChildCardinality(TqvMetadataRelationCardinality AValue) {
    qvSetAndNotify(*this, fChildCardinality, AValue);
}

// Database parts, the schema when it is not empty, then the name; a relation
// without any child part has an empty child table.
void TqvMetadataRelation::ChildNamesChanged() {
    fChildTable->Clear();
    // Without this return the last AddName below would put an empty name into a table that is
    // meant to be empty.
    if (qvIsQualifiedNameEmpty(fChildDatabase.get()) && fChildSchema->IsEmpty() &&
        fChildName->IsEmpty())
        return;
    // Database db, schema dbo and name t give db.dbo.t; without the schema the result is db.t, in
    // which db can be mistaken for a schema. ChildMetadataObject deals with that case.
    fChildTable->AddName(fChildDatabase.get());
    if (!fChildSchema->IsEmpty())
        fChildTable->AddName(fChildSchema->Clone(SQLContext()));
    // A clone goes into the table, so fChildName itself stays with the relation. The name is added
    // even when empty, as long as another part is set.
    fChildTable->AddName(fChildName->Clone(SQLContext()));
}

void TqvMetadataRelation::SetChildDatabase(const TSQLQualifiedName* AValue) {
    qvMetadataAssignOrClear(fChildDatabase.get(), AValue);
    // The rebuild comes before the notification, so whoever reacts to it finds ChildTable in step
    // with the parts.
    ChildNamesChanged();
    NotifyUpdated();
}

void TqvMetadataRelation::SetChildSchema(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fChildSchema.get(), AValue);
    ChildNamesChanged();
    NotifyUpdated();
}

void TqvMetadataRelation::SetChildName(const TastTokenIdentifier* AValue) {
    qvMetadataAssignOrClear(fChildName.get(), AValue);
    ChildNamesChanged();
    NotifyUpdated();
}

void TqvMetadataRelation::SetChildTable(const TSQLQualifiedName* AValue) {
    // The relation's own table has to be turned away here: the first part setter clears and
    // rebuilds fChildTable, which would change AValue while it is in use.
    if (AValue == fChildTable.get())
        return;
    // Each of the three setters rebuilds the table and notifies, so the bracket encloses them all.
    // In between, the table mixes old and new parts: going from a.s.t to b.u.v, it holds b.s.t
    // after the first setter.
    qvInUpdateBracket(*this, [&] {
        if (qvIsQualifiedNameEmpty(AValue)) {
            SetChildDatabase(nullptr);
            SetChildSchema(nullptr);
            SetChildName(nullptr);
            return;
        }
        TqvBaseSQLContext* context = SQLContext();
        // All three pieces are extracted before the first setter runs. The local pointers own them
        // until the lambda ends, and the setters only copy from them.
        const std::unique_ptr<TSQLQualifiedName> database =
            context->ExtractDatabaseFromFullName(AValue);
        const std::unique_ptr<TastToken> schema = context->ExtractSchemaFromFullName(AValue);
        const std::unique_ptr<TastToken> name = context->ExtractNameFromFullName(AValue);
        SetChildDatabase(database.get());
        SetChildSchema(qvMetadataAsIdentifier(schema));
        SetChildName(qvMetadataAsIdentifier(name));
    });
}

QString TqvMetadataRelation::ChildDatabaseStr() const {
    return fChildDatabase->QualifiedName();
}

void TqvMetadataRelation::SetChildDatabaseStr(const QString& AValue) {
    // Text equal to the current one causes neither a rebuild nor a notification.
    if (AValue == ChildDatabaseStr())
        return;
    // Empty text clears the database without being parsed. Other text is parsed before Assign is
    // entered, so a parse error leaves the old database in place.
    if (AValue.isEmpty())
        fChildDatabase->Clear();
    else
        fChildDatabase->Assign(qvParseMetadataName(SQLContext(), AValue).get());
    ChildNamesChanged();
    NotifyUpdated();
}

QString TqvMetadataRelation::ChildSchemaStr() const {
    return qvMetadataTokenText(fChildSchema.get(), SQLContext()->SQLBuilderExpression());
}

// APart must be this relation's own fChildSchema or fChildName, since the rebuild reads those
// members. Unlike SetChildDatabaseStr, it notifies even when the text is unchanged.
void TqvMetadataRelation::SetChildPartStr(TastTokenIdentifier* APart, const QString& AValue) {
    APart->SetTokenStr(AValue);
    ChildNamesChanged();
    NotifyUpdated();
}

void TqvMetadataRelation::SetChildSchemaStr(const QString& AValue) {
    SetChildPartStr(fChildSchema.get(), AValue);
}

QString TqvMetadataRelation::ChildNameStr() const {
    return qvMetadataTokenText(fChildName.get(), SQLContext()->SQLBuilderExpression());
}

void TqvMetadataRelation::SetChildNameStr(const QString& AValue) {
    SetChildPartStr(fChildName.get(), AValue);
}

QString TqvMetadataRelation::ChildTableStr() const {
    return fChildTable->QualifiedName();
}

void TqvMetadataRelation::SetChildTableStr(const QString& AValue) {
    // Empty text takes the null route of SetChildTable, which clears all three parts. A parsed
    // name is a temporary that lives until the call returns, long enough for its parts to be
    // copied.
    if (AValue.isEmpty())
        SetChildTable(nullptr);
    else
        SetChildTable(qvParseMetadataName(SQLContext(), AValue).get());
}

QString TqvMetadataRelation::ChildDatabaseStrNotQuoted() const {
    return fChildDatabase->QualifiedNameWithoutQuotes();
}

QString TqvMetadataRelation::ChildSchemaStrNotQuoted() const {
    // Returns the token's own text, whereas ChildSchemaStr has the expression builder write it.
    return fChildSchema->Token();
}

QString TqvMetadataRelation::ChildNameStrNotQuoted() const {
    return fChildName->Token();
}

QString TqvMetadataRelation::ChildTableStrNotQuoted() const {
    return fChildTable->QualifiedNameWithoutQuotes();
}

TqvMetadataObject* TqvMetadataRelation::KeyMetadataObject() const {
    const TqvMetadataRelationsList* list = Relations();
    // The relation's parent is the list, and the list's parent is the key object. The checked cast
    // gives null when the list hangs under something else.
    return list ? dynamic_cast<TqvMetadataObject*>(list->Parent()) : nullptr;
}

TqvMetadataObject* TqvMetadataRelation::ChildMetadataObject() const {
    const TqvMetadataObject* key = KeyMetadataObject();
    TqvMetadataContainer* container = key ? key->MetadataContainer() : nullptr;
    // A database or schema alone does not identify an object, so a child without a name is not
    // looked up.
    if (!container || fChildName->IsEmpty())
        return nullptr;
    // A child in a database but in no schema is named db..name by the objects of a
    // dialect with schemas and databases; look it up in that form, so that the
    // database is not taken for a schema.
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // All conditions must hold for the special form; without a syntax provider, or with a dialect
    // lacking schemas or databases, the joined table name is used as it is.
    if (fChildSchema->IsEmpty() && !qvIsQualifiedNameEmpty(fChildDatabase.get()) && provider &&
        provider->IsSupportSchemas() && provider->IsSupportDatabases()) {
        auto name = TSQLQualifiedName::Create(SQLContext());
        name->AddName(fChildDatabase.get());
        // The empty middle part stands for the missing schema: database db and name t are looked
        // up as db..t, although fChildTable holds db.t.
        name->AddName(QString(), false);
        name->AddName(fChildName->Clone(SQLContext()));
        return container->FindObjectByFullName(name.get());
    }
    return container->FindObjectByFullName(fChildTable.get());
}

void TqvMetadataRelation::Assign(const TqvPersistent* ASource) {
    qvInUpdateBracket(*this, [&] {
        TqvMetadataCollectionItemBase::Assign(ASource);
        const auto* source = dynamic_cast<const TqvMetadataRelation*>(ASource);
        // A source of another type, or the relation itself, gets no further than the base class's
        // Assign.
        if (!source || source == this)
            return;
        fInverted = source->fInverted;
        fKeyFields->Assign(source->fKeyFields.get());
        fKeyCardinality = source->fKeyCardinality;
        // The parts are written directly, not through their setters, so the table is rebuilt once,
        // after all three are in place. fChildTable is derived from them and is therefore not
        // copied.
        fChildSchema->Assign(source->fChildSchema.get());
        fChildName->Assign(source->fChildName.get());
        fChildDatabase->Assign(source->fChildDatabase.get());
        ChildNamesChanged();
        fChildFields->Assign(source->fChildFields.get());
        fChildCardinality = source->fChildCardinality;
        NotifyUpdated();
    });
}

// ---- TqvMetadataRelationsList ----

namespace {

// Handed to the base collection as its item factory. The unchecked casts in GetItems, Add and
// Insert rely on items being relations, as the ones made here are.
std::unique_ptr<TqvMetadataCollectionItemBase> NewRelation(TqvMetadataCollectionBase* AParent,
                                                           TqvBaseSQLContext* ASQLContext) {
    return TqvMetadataRelation::Create(static_cast<TqvMetadataRelationsList*>(AParent),
                                       ASQLContext);
}

// Both lists hold equal names at every position.
bool SameNames(TqvBaseSQLContext* AContext, const TqvMetadataQualifiedNamesList* A,
               const TqvMetadataQualifiedNamesList* B) {
    // Only the count of A bounds the loop, so the caller must first make sure that both lists are
    // equally long. Two empty lists count as equal.
    for (int i = 0; i < A->Count(); ++i)
        if (!AContext->IsQualifiedNamesEqual(A->GetItems(i), B->GetItems(i)))
            return false;
    return true;
}

} // namespace

QV_METADATA_CLASS_IMPL(TqvMetadataRelationsList, TqvMetadataBase)

TqvMetadataRelationsList::TqvMetadataRelationsList(TqvMetadataBase* AParent,
                                                   TqvBaseSQLContext* ASQLContext)
    : TqvMetadataCollectionBase(AParent, ASQLContext, NewRelation) {}

TqvMetadataRelation* TqvMetadataRelationsList::GetItems(int AIndex) const {
    return static_cast<TqvMetadataRelation*>(TqvMetadataCollectionBase::GetItems(AIndex));
}

TqvMetadataRelation* TqvMetadataRelationsList::Add() {
    return static_cast<TqvMetadataRelation*>(TqvMetadataCollectionBase::Add());
}

TqvMetadataRelation* TqvMetadataRelationsList::Insert(int AIndex) {
    return static_cast<TqvMetadataRelation*>(TqvMetadataCollectionBase::Insert(AIndex));
}

int TqvMetadataRelationsList::IndexOf(const TqvMetadataRelation* ARelation) const {
    return TqvMetadataCollectionBase::IndexOf(ARelation);
}

int TqvMetadataRelationsList::Remove(const TqvMetadataRelation* ARelation) {
    return TqvMetadataCollectionBase::Remove(ARelation);
}

// Does not look for an equal relation first, so repeated calls add duplicates; FindRelation can
// tell beforehand. Null for a part or a field list leaves it empty.
TqvMetadataRelation* TqvMetadataRelationsList::AddRelation(
    const TqvMetadataQualifiedNamesList* AKeyFields, const TastTokenIdentifier* AChildSchema,
    const TastTokenIdentifier* AChildName, const TqvMetadataQualifiedNamesList* AChildFields,
    const TSQLQualifiedName* AChildDatabase) {
    TqvMetadataRelation* relation = nullptr;
    qvInUpdateBracket(*this, [&] {
        relation = Add();
        relation->SetKeyFields(AKeyFields);
        relation->SetChildDatabase(AChildDatabase);
        relation->SetChildSchema(AChildSchema);
        relation->SetChildName(AChildName);
        relation->SetChildFields(AChildFields);
    });
    return relation;
}

int TqvMetadataRelationsList::FindRelation(const TqvMetadataQualifiedNamesList* AKeyFields,
                                           const TastTokenIdentifier* AChildSchema,
                                           const TastTokenIdentifier* AChildName,
                                           const TqvMetadataQualifiedNamesList* AChildFields,
                                           const TSQLQualifiedName* AChildDatabase) const {
    TqvBaseSQLContext* context = SQLContext();
    QV_ASSERT(context->SyntaxProvider() != nullptr);
    QV_ASSERT(AKeyFields != nullptr && AChildName != nullptr && AChildFields != nullptr);
    std::unique_ptr<TastTokenIdentifier> emptySchema;
    if (!AChildSchema) {
        emptySchema = TastTokenIdentifier::Create(context, QString(), false);
        AChildSchema = emptySchema.get();
    }
    for (int i = 0; i < Count(); ++i) {
        const TqvMetadataRelation* relation = GetItems(i);
        // This check must come before the SameNames calls, which index both lists by the count of
        // the first.
        if (relation->KeyFields()->Count() != AKeyFields->Count() ||
            relation->ChildFields()->Count() != AChildFields->Count())
            continue;
        if (!context->IsIdentifiersEqual(relation->ChildName(), AChildName) ||
            !context->IsIdentifiersEqual(relation->ChildSchema(), AChildSchema) ||
            !context->IsQualifiedNamesEqual(relation->ChildDatabase(), AChildDatabase))
            continue;
        // Fields are compared by position: key (a, b) with child (x, y) does not match key (b, a)
        // with child (y, x), although both pair the same fields.
        if (SameNames(context, relation->KeyFields(), AKeyFields) &&
            SameNames(context, relation->ChildFields(), AChildFields))
            return i;
    }
    return -1;
}

QString TqvMetadataRelationsList::GetXMLItemName() const {
    return QStringLiteral("relation");
}
