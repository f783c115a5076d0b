/*
 * Turns the rows of a foreign-key result set into relations on the objects of a metadata
 * container. The base class drives the walk: LoadMetadata prepares the working names, Walk loads
 * or skips one key after another, and overridable hooks supply names and column pairs. The dataset
 * class fills in those hooks from columns, either with one row per column pair (row mode) or with
 * one row per key (list mode). The hooks depend on their order, because in row mode the loop over
 * the pairs also moves the dataset, and fCurrentOrdinal is a row's ordinal in one mode and a list
 * index in the other.
 */
#include "core/metadata/metadata_fetchers_relations.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"

#include <limits>
#include <utility>

namespace {

void ResetIdentifier(TastTokenIdentifier* AIdentifier, bool ACaseSensitive) {
    AIdentifier->SetToken(QString());
    AIdentifier->SetCaseSensitive(ACaseSensitive);
}

// A null source leaves the target as it is, so a default that was not given keeps the reset token
// and the dialect's case rule.
void CopyIdentifier(TastTokenIdentifier* ATarget, const TastTokenIdentifier* ASource) {
    if (ASource == nullptr)
        return;
    ATarget->SetToken(ASource->Token());
    ATarget->SetCaseSensitive(ASource->CaseSensitive());
}

void CopyName(TSQLQualifiedName* ATarget, const TSQLQualifiedName* ASource) {
    if (ASource == nullptr)
        return;
    ATarget->Clear();
    ATarget->AddName(ASource);
}

// A field list of the platform: split at semicolons, each item without blanks around
// it; empty items stay.
QStringList SplitFieldList(const QString& AText) {
    // Empty text still gives one empty item, and "A;;C" gives three with the second empty, so
    // positions in the key and child lists keep matching each other.
    QStringList items = AText.split(QLatin1Char(';'));
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

} // namespace

// ---- TqvBaseMetadataRelationsFetcher ----

struct TqvBaseMetadataRelationsFetcher::TqvDefaults {
    // Null stands for a default left blank; the copy helpers then change nothing.
    std::unique_ptr<TastTokenIdentifier> PrimaryName;
    std::unique_ptr<TastTokenIdentifier> PrimarySchema;
    std::unique_ptr<TSQLQualifiedName> PrimaryDatabase;
    std::unique_ptr<TastTokenIdentifier> ChildName;
    std::unique_ptr<TastTokenIdentifier> ChildSchema;
    std::unique_ptr<TSQLQualifiedName> ChildDatabase;
};

// The working names of one LoadMetadata.
struct TqvBaseMetadataRelationsFetcher::TqvWalk {
    explicit TqvWalk(TqvBaseSQLContext* AContext)
        : PrimaryDatabase(TSQLQualifiedName::Create(AContext))
        , PrimarySchema(TastTokenIdentifier::Create(AContext, QString(), false))
        , PrimaryName(TastTokenIdentifier::Create(AContext, QString(), false))
        , ChildDatabase(TSQLQualifiedName::Create(AContext))
        , ChildSchema(TastTokenIdentifier::Create(AContext, QString(), false))
        , ChildName(TastTokenIdentifier::Create(AContext, QString(), false)) {}

    std::unique_ptr<TSQLQualifiedName> PrimaryDatabase;
    std::unique_ptr<TastTokenIdentifier> PrimarySchema;
    std::unique_ptr<TastTokenIdentifier> PrimaryName;
    std::unique_ptr<TSQLQualifiedName> ChildDatabase;
    std::unique_ptr<TastTokenIdentifier> ChildSchema;
    std::unique_ptr<TastTokenIdentifier> ChildName;
    // Database is the caller's and must outlive the walk; FallbackDatabase is a clone of the
    // container's default, set only when databases are supported and the caller named none.
    const TSQLQualifiedName* Database = nullptr;
    std::unique_ptr<TSQLQualifiedName> FallbackDatabase;
    bool SupportDatabases = false;
    bool CaseSensitive = false;
    // The relation created last, in this row or an earlier one.
    TqvMetadataRelation* Relation = nullptr;
};

TqvBaseMetadataRelationsFetcher::TqvBaseMetadataRelationsFetcher(TqvBaseSQLContext* ASQLContext,
                                                                 QObject* AConnection)
    : TqvBaseMetadataFetcher(ASQLContext, AConnection) {}

// Defined here, where TqvDefaults is complete: the unique_ptr member needs the full type to delete
// it.
TqvBaseMetadataRelationsFetcher::~TqvBaseMetadataRelationsFetcher() = default;

// Parses the six default names once per fetch rather than once per row. Blank text stays null
// instead of going to the parser, and the read methods take null as no default.
void TqvBaseMetadataRelationsFetcher::BeginFetch() {
    TqvBaseSQLContext* context = SQLContext();
    fDefaults = std::make_unique<TqvDefaults>();
    auto identifier = [&](const QString& AText) -> std::unique_ptr<TastTokenIdentifier> {
        const QString text = TrimName(AText);
        return text.isEmpty() ? nullptr : context->ParseIdentifierQuoteIfNeed(text);
    };
    auto name = [&](const QString& AText) -> std::unique_ptr<TSQLQualifiedName> {
        const QString text = TrimName(AText);
        return text.isEmpty() ? nullptr : context->ParseQualifiedNameQuoteIfNeed(text);
    };
    fDefaults->PrimaryName = identifier(fDefaultPrimaryObjectName);
    fDefaults->PrimarySchema = identifier(fDefaultPrimaryObjectSchema);
    fDefaults->PrimaryDatabase = name(fDefaultPrimaryObjectDatabase);
    fDefaults->ChildName = identifier(fDefaultChildObjectName);
    fDefaults->ChildSchema = identifier(fDefaultChildObjectSchema);
    fDefaults->ChildDatabase = name(fDefaultChildObjectDatabase);
}

void TqvBaseMetadataRelationsFetcher::EndFetch() {
    fDefaults.reset();
}

// Outside a fetch there are no parsed defaults and the arguments stay as they came. A derived
// class calls this first and then writes its own values over the defaults.
void TqvBaseMetadataRelationsFetcher::ReadPrimaryObjectName(TSQLQualifiedName* ADatabase,
                                                            TastTokenIdentifier* ASchema,
                                                            TastTokenIdentifier* AName) {
    if (!fDefaults)
        return;
    CopyIdentifier(AName, fDefaults->PrimaryName.get());
    CopyIdentifier(ASchema, fDefaults->PrimarySchema.get());
    CopyName(ADatabase, fDefaults->PrimaryDatabase.get());
}

void TqvBaseMetadataRelationsFetcher::ReadChildObjectName(TSQLQualifiedName* ADatabase,
                                                          TastTokenIdentifier* ASchema,
                                                          TastTokenIdentifier* AName) {
    if (!fDefaults)
        return;
    CopyIdentifier(AName, fDefaults->ChildName.get());
    CopyIdentifier(ASchema, fDefaults->ChildSchema.get());
    CopyName(ADatabase, fDefaults->ChildDatabase.get());
}

void TqvBaseMetadataRelationsFetcher::LoadMetadata(TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    QV_ASSERT(AMetadataContainer != nullptr);
    fMetadataFilter = AMetadataFilter;
    fMetadataContainer = AMetadataContainer;
    TqvBaseSQLContext* context = SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    QV_ASSERT_MSG(provider != nullptr, "qvAST: the SQL context has no syntax provider");
    qvInUpdateBracket(*AMetadataContainer, [&] {
        TqvWalk walk(context);
        walk.Database = ADatabase;
        walk.SupportDatabases = provider->IsSupportDatabases();
        walk.CaseSensitive = provider->IsIdentifiersCaseSensitive();
        if (walk.SupportDatabases && qvIsQualifiedNameEmpty(ADatabase))
            walk.FallbackDatabase = AMetadataContainer->DefaultDatabaseName()->Clone(context);
        Walk(walk);
    });
}

void TqvBaseMetadataRelationsFetcher::Walk(TqvWalk& AWalk) {
    BeginFetch();
    try {
        First();
        while (!Eof() && !fMetadataContainer->MetadataLoadingAborted()) {
            // A false result means that names were read but no row was moved, so SkipRelation
            // starts on the first row of the refused key.
            if (!LoadRelation(AWalk))
                SkipRelation();
            if (AWalk.Relation != nullptr)
                RemoveOlderDuplicate(AWalk.Relation);
            Next();
        }
    } catch (...) {
        EndFetch();
        throw;
    }
    EndFetch();
}

// The database from the row or the defaults comes first, then the one given to LoadMetadata, then
// the container's default. With none of them, or in a dialect without databases, the name stays as
// read.
void TqvBaseMetadataRelationsFetcher::ApplyDatabaseFallback(TSQLQualifiedName* ADatabase,
                                                            const TqvWalk& AWalk) const {
    if (!AWalk.SupportDatabases || ADatabase->Count() > 0)
        return;
    if (!qvIsQualifiedNameEmpty(AWalk.Database))
        ADatabase->AddName(AWalk.Database);
    else if (AWalk.FallbackDatabase)
        ADatabase->AddName(AWalk.FallbackDatabase.get());
}

// Reads the names of one key, finds the object that is to own the relation and fills the relation
// in. Each refusal comes before the relation is added, so a skipped key leaves no relation behind.
bool TqvBaseMetadataRelationsFetcher::LoadRelation(TqvWalk& AWalk) {
    // The read hooks may leave an argument untouched, for example when a column is not bound;
    // without the reset the name from the row before would be taken again.
    ResetIdentifier(AWalk.PrimaryName.get(), AWalk.CaseSensitive);
    ResetIdentifier(AWalk.PrimarySchema.get(), AWalk.CaseSensitive);
    AWalk.PrimaryDatabase->Clear();
    AWalk.ChildDatabase->Clear();
    ReadPrimaryObjectName(AWalk.PrimaryDatabase.get(), AWalk.PrimarySchema.get(),
                          AWalk.PrimaryName.get());
    if (AWalk.PrimaryName->IsEmpty())
        return false;
    ApplyDatabaseFallback(AWalk.PrimaryDatabase.get(), AWalk);
    ResetIdentifier(AWalk.ChildName.get(), AWalk.CaseSensitive);
    ResetIdentifier(AWalk.ChildSchema.get(), AWalk.CaseSensitive);
    ReadChildObjectName(AWalk.ChildDatabase.get(), AWalk.ChildSchema.get(), AWalk.ChildName.get());
    if (AWalk.ChildName->IsEmpty())
        return false;
    ApplyDatabaseFallback(AWalk.ChildDatabase.get(), AWalk);

    // Example: ORDERS references CUSTOMERS. Normally CUSTOMERS owns the relation and ORDERS is its
    // child; inverted, ORDERS owns it and CUSTOMERS is named as the child.
    const bool inverted = fMetadataContainer->LoadInvertedRelations();
    // Inverted: stored on the referencing object, naming the referenced one as child.
    TastTokenIdentifier* ownerName = inverted ? AWalk.ChildName.get() : AWalk.PrimaryName.get();
    TastTokenIdentifier* ownerSchema =
        inverted ? AWalk.ChildSchema.get() : AWalk.PrimarySchema.get();
    TSQLQualifiedName* ownerDatabase =
        inverted ? AWalk.ChildDatabase.get() : AWalk.PrimaryDatabase.get();
    TqvMetadataObject* object =
        fMetadataContainer->FindObjectByName(ownerName, ownerSchema, ownerDatabase);
    if (object == nullptr)
        return false;
    TqvMetadataRelation* relation = object->GetRelations()->Add();
    // Kept for RemoveOlderDuplicate, which can compare only after the field lists are filled.
    AWalk.Relation = relation;
    relation->SetChildSchema(inverted ? AWalk.PrimarySchema.get() : AWalk.ChildSchema.get());
    relation->SetChildName(inverted ? AWalk.PrimaryName.get() : AWalk.ChildName.get());
    relation->SetChildDatabase(inverted ? AWalk.PrimaryDatabase.get() : AWalk.ChildDatabase.get());
    relation->SetInverted(inverted);
    BeginRelation(object, relation);
    try {
        ReadFieldPairs(object, relation, inverted);
    } catch (...) {
        EndRelation(object, relation);
        throw;
    }
    EndRelation(object, relation);
    return true;
}

// Pairs are appended to both lists in step, so the item at one index of KeyFields belongs to the
// item at the same index of ChildFields, unless the keys are cleared as a whole at the end.
void TqvBaseMetadataRelationsFetcher::ReadFieldPairs(TqvMetadataObject* AObject,
                                                     TqvMetadataRelation* ARelation,
                                                     bool AInverted) {
    TqvMetadataQualifiedNamesList* keys = ARelation->KeyFields();
    TqvMetadataQualifiedNamesList* children = ARelation->ChildFields();
    FirstRelationField(AObject, ARelation);
    // One nameless key column empties the whole key list: key columns "A;;C" with child columns
    // "X;Y;Z" give three pairs, after which KeyFields ends empty and ChildFields keeps X, Y and Z.
    // Inverted relations are not checked for this.
    bool keyFieldMissing = false;
    try {
        while (!RelationFieldsEof(AObject, ARelation)) {
            // Read into names of the relation's own, which its lists then take over.
            auto keyField = TSQLQualifiedName::Create(ARelation->SQLContext());
            auto childField = TSQLQualifiedName::Create(ARelation->SQLContext());
            ReadRelationFieldNames(AObject, ARelation, keyField.get(), childField.get());
            // The hook delivers the primary object's column first. An inverted relation lives on
            // the referencing object, so the two change places and KeyFields again holds the
            // owner's columns.
            if (AInverted)
                std::swap(keyField, childField);
            else
                keyFieldMissing = keyFieldMissing || keyField->Count() == 0;
            keys->Insert(keys->Count(), std::move(keyField));
            children->Insert(children->Count(), std::move(childField));
            NextRelationField(AObject, ARelation);
        }
    } catch (...) {
        EndRelationFields(AObject, ARelation);
        throw;
    }
    EndRelationFields(AObject, ARelation);
    // Without the key's own columns the relation keeps only the child's.
    if (keyFieldMissing)
        keys->Clear();
}

void TqvBaseMetadataRelationsFetcher::SkipRelation() {
    // Null arguments tell the hooks that the key is being passed over. NextRelationField runs
    // before the first RelationFieldsEof, because in row mode that test compares the current row
    // with the row just left.
    FirstRelationField(nullptr, nullptr);
    do
        NextRelationField(nullptr, nullptr);
    while (!RelationFieldsEof(nullptr, nullptr));
    EndRelationFields(nullptr, nullptr);
}

// FindRelation may come upon the new relation itself. With the new one at index 4, a match at 1
// deletes item 1, while a match at 4 deletes nothing.
void TqvBaseMetadataRelationsFetcher::RemoveOlderDuplicate(TqvMetadataRelation* ARelation) {
    TqvMetadataRelationsList* list = ARelation->Relations();
    const int index = list->IndexOf(ARelation);
    const int older =
        list->FindRelation(ARelation->KeyFields(), ARelation->ChildSchema(), ARelation->ChildName(),
                           ARelation->ChildFields(), ARelation->ChildDatabase());
    if (index >= 0 && older >= 0 && older < index)
        list->Delete(older);
}

// ---- TqvMetadataRelationsFetcherFromDataset ----

void TqvMetadataRelationsFetcherFromDataset::BeginFetch() {
    using namespace qvFetcherColumns;
    // Columns are looked up anew for each fetch, since the pointers are tied to the dataset in
    // use. A pointer may be null, which the methods below test before reading.
    TqvBaseMetadataRelationsFetcher::BeginFetch();
    fPkDatabaseField = Bind(Dataset(), fPkDatabaseFieldName, false);
    fPkSchemaField = Bind(Dataset(), fPkSchemaFieldName, false);
    fPkNameField = Bind(Dataset(), fPkNameFieldName, true);
    fFkDatabaseField = Bind(Dataset(), fFkDatabaseFieldName, false);
    fFkSchemaField = Bind(Dataset(), fFkSchemaFieldName, false);
    fFkNameField = Bind(Dataset(), fFkNameFieldName, true);
    fPkField = Bind(Dataset(), fPkFieldName, true);
    fFkField = Bind(Dataset(), fFkFieldName, true);
    fOrdinalField = Bind(Dataset(), fOrdinalFieldName, false);
    fForeignKeyIdField = Bind(Dataset(), fForeignKeyIdFieldName, false);
}

void TqvMetadataRelationsFetcherFromDataset::First() {
    TqvFetcherOnDataset::First();
    fCurrentOrdinal = std::numeric_limits<qint32>::max();
}

// A bound column wins over the default even when it is blank: a blank name column leaves the name
// empty, and LoadRelation then skips the key. An unbound column leaves the default in place.
void TqvMetadataRelationsFetcherFromDataset::ReadObjectName(
    const TqvField* ADatabaseField, const TqvField* ASchemaField, const TqvField* ANameField,
    TSQLQualifiedName* ADatabase, TastTokenIdentifier* ASchema, TastTokenIdentifier* AName) const {
    using namespace qvFetcherColumns;
    const bool caseSensitive = IdentifiersCaseSensitive();
    if (ANameField != nullptr) {
        AName->SetToken(TrimName(Text(ANameField)));
        AName->SetCaseSensitive(caseSensitive);
    }
    if (ASchemaField != nullptr) {
        ASchema->SetToken(TrimName(Text(ASchemaField)));
        ASchema->SetCaseSensitive(caseSensitive);
    }
    if (ADatabaseField != nullptr) {
        // Cleared even for a blank catalog, which drops the default database too and lets
        // ApplyDatabaseFallback supply one.
        ADatabase->Clear();
        // An empty catalog is no database: a part without text would match no object.
        const QString database = TrimName(Text(ADatabaseField));
        if (!database.isEmpty())
            ADatabase->AddName(database, caseSensitive);
    }
}

void TqvMetadataRelationsFetcherFromDataset::ReadPrimaryObjectName(TSQLQualifiedName* ADatabase,
                                                                   TastTokenIdentifier* ASchema,
                                                                   TastTokenIdentifier* AName) {
    TqvBaseMetadataRelationsFetcher::ReadPrimaryObjectName(ADatabase, ASchema, AName);
    ReadObjectName(fPkDatabaseField, fPkSchemaField, fPkNameField, ADatabase, ASchema, AName);
}

void TqvMetadataRelationsFetcherFromDataset::ReadChildObjectName(TSQLQualifiedName* ADatabase,
                                                                 TastTokenIdentifier* ASchema,
                                                                 TastTokenIdentifier* AName) {
    TqvBaseMetadataRelationsFetcher::ReadChildObjectName(ADatabase, ASchema, AName);
    ReadObjectName(fFkDatabaseField, fFkSchemaField, fFkNameField, ADatabase, ASchema, AName);
}

void TqvMetadataRelationsFetcherFromDataset::BeginRelation(TqvMetadataObject* /*AObject*/,
                                                           TqvMetadataRelation* /*ARelation*/) {
    // Lower than the ordinals of ordinary rows, so the first row of the key is not taken for the
    // start of the next one. In list mode FirstRelationField then sets the counter to 0.
    fCurrentOrdinal = std::numeric_limits<qint32>::min() + 1;
    if (fForeignKeyIdField != nullptr)
        fCurrentForeignKeyId = qvFetcherColumns::Text(fForeignKeyIdField);
}

void TqvMetadataRelationsFetcherFromDataset::FirstRelationField(TqvMetadataObject* AObject,
                                                                TqvMetadataRelation* ARelation) {
    if (!ListMode())
        return;
    fCurrentOrdinal = 0;
    // Rows passed over, and rows without both lists, have no pairs: the lists of an
    // earlier key must not be walked again.
    if (AObject == nullptr || ARelation == nullptr || fPkField == nullptr || fFkField == nullptr) {
        fCurrentKeyFields.clear();
        fCurrentChildFields.clear();
        return;
    }
    fCurrentKeyFields = SplitFieldList(TrimName(qvFetcherColumns::Text(fPkField)));
    fCurrentChildFields = SplitFieldList(TrimName(qvFetcherColumns::Text(fFkField)));
}

void TqvMetadataRelationsFetcherFromDataset::AddFieldName(TSQLQualifiedName* AName,
                                                          const QString& AText) const {
    // Empty text adds no part, so the name's Count stays 0, which is how ReadFieldPairs notices a
    // missing key column.
    if (!AText.isEmpty())
        AName->AddName(AText, IdentifiersCaseSensitive());
}

void TqvMetadataRelationsFetcherFromDataset::ReadRelationFieldNames(
    TqvMetadataObject* /*AObject*/, TqvMetadataRelation* /*ARelation*/,
    TSQLQualifiedName* AKeyField, TSQLQualifiedName* AChildField) {
    using namespace qvFetcherColumns;
    if (ListMode()) {
        AddFieldName(AKeyField, fCurrentKeyFields.value(fCurrentOrdinal));
        AddFieldName(AChildField, fCurrentChildFields.value(fCurrentOrdinal));
        return;
    }
    if (fPkField != nullptr && fFkField != nullptr) {
        AddFieldName(AKeyField, TrimName(Text(fPkField)));
        AddFieldName(AChildField, TrimName(Text(fFkField)));
    }
    if (fOrdinalField != nullptr)
        fCurrentOrdinal = Integer(fOrdinalField);
}

bool TqvMetadataRelationsFetcherFromDataset::RelationFieldsEof(TqvMetadataObject* /*AObject*/,
                                                               TqvMetadataRelation* /*ARelation*/) {
    using namespace qvFetcherColumns;
    if (qvFetcherColumns::Eof(Dataset()))
        return true;
    // The shorter list sets the end: "A;B" with "X" gives the single pair A and X.
    if (ListMode())
        return fCurrentOrdinal >= fCurrentKeyFields.size() ||
               fCurrentOrdinal >= fCurrentChildFields.size();
    // An ordinal that does not rise starts a new key. For rows 1, 2, 1 the key ends at the third
    // row, as 2 >= 1; for 1, 1 it ends at the second, so two one-column keys in a row stay apart.
    if (fOrdinalField != nullptr && fCurrentOrdinal >= Integer(fOrdinalField))
        return true;
    // The id is compared with that of the previous row alone, so ids F1, F2, F1 make three keys;
    // the rows of one key have to be adjacent. Without an id or ordinal column only the end of the
    // dataset ends a key.
    if (fForeignKeyIdField != nullptr)
        return Text(fForeignKeyIdField) != fCurrentForeignKeyId;
    return false;
}

void TqvMetadataRelationsFetcherFromDataset::NextRelationField(TqvMetadataObject* /*AObject*/,
                                                               TqvMetadataRelation* /*ARelation*/) {
    using namespace qvFetcherColumns;
    if (ListMode()) {
        // Stopping at the end of the shorter list keeps the counter at 0 for the cleared lists of
        // a skipped key, so SkipRelation ends after one turn.
        if (fCurrentOrdinal < fCurrentKeyFields.size() &&
            fCurrentOrdinal < fCurrentChildFields.size())
            ++fCurrentOrdinal;
        return;
    }
    if (qvFetcherColumns::Eof(Dataset()))
        return;
    // The row left behind marks where its key ends, also while a key's rows are skipped
    // without being read.
    if (fOrdinalField != nullptr)
        fCurrentOrdinal = Integer(fOrdinalField);
    if (fForeignKeyIdField != nullptr)
        fCurrentForeignKeyId = Text(fForeignKeyIdField);
    // Moves only after the ordinal and the id have been saved, since RelationFieldsEof compares
    // them with the new row.
    Dataset()->Next();
}

// In row mode the field loop has already moved past the key's rows.
void TqvMetadataRelationsFetcherFromDataset::Next() {
    if (ListMode() && !qvFetcherColumns::Eof(Dataset()))
        TqvFetcherOnDataset::Next();
}
