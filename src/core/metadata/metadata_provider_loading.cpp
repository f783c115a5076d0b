// What the metadata-provider base does when it is asked for schema content: the schema
// lists and loading defaults, fields read from the driver, and the query-fields cache.

#include "core/metadata/metadata_provider.h"

#include "core/foundation/dictionaries.h"
#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <QMutexLocker>

namespace {

// Answers schema questions as far as the base can without a library: it empties the lists it
// should fill, refuses to load whole databases, and reads fields by having the driver describe the
// columns of a query that is never opened. The object loaders open update brackets and go through
// an overridable loader per kind of object to one shared merge, which updates known fields and
// adds new ones; a query per field is the fallback. Fields of a free query text replace the list's
// content instead, and can pass through a cache that threads share under the lock.
const QString kDriverFieldsPlace =
    QStringLiteral("TqvBaseMetadataProvider.LoadFieldsForObjectFromDriver");

// Copies what the driver says about a column into a field. The driver decides the type
// and fills sizes the field does not know yet; for an existing field it can only make
// it stricter (not nullable, read-only).
void CopyDriverField(TqvMetadataField* AField, const TqvFieldDef& ADef, bool ANew) {
    // The type is overwritten even for a known field, unlike the properties below.
    AField->SetFieldType(ADef.DataType);
    // Zero counts as unknown: a known size of 50 survives a driver size of 20, while a size of 0
    // becomes 20. Precision follows the same rule.
    if (AField->Size() == 0)
        AField->SetSize(ADef.Size);
    if (AField->Precision() == 0)
        AField->SetPrecision(ADef.Precision);
    // A known field that is already not nullable stays so even when the driver reports Required as
    // false; a nullable one becomes not nullable when Required is true. A new field takes the
    // driver's word, whatever default it started with.
    if (ANew || AField->Nullable())
        AField->SetNullable(!ADef.Required);
    // The mirror case: a known field that is read-only is never made writable here.
    if (ANew || !AField->ReadOnly())
        AField->SetReadOnly(ADef.ReadOnly);
}

// A field of the list for a column description, its read-only flag included.
void AddQueryField(TqvMetadataFieldsList* AFieldsList, const TqvFieldDef& ADef) {
    // Shared by the direct load and the cache hit, so that both build a field from a description
    // in the same way.
    AFieldsList->AddField(ADef)->SetReadOnly(ADef.ReadOnly);
}

// The loaders named by such pointers are virtual, so a call through one still reaches a
// descendant's override.
template <class TObject>
using TDriverLoader = void (TqvBaseMetadataProvider::*)(TqvBaseSQLContext*, QObject*, TObject*);

// The object's driver loader when the provider can run SQL. The driver loaders expect
// the fields list in an update bracket, which is opened here, so that the provider's
// loading of one object can also be called on its own.
template <class TObject>
void LoadFromDriver(TqvBaseMetadataProvider& AProvider, TqvBaseSQLContext* ASQLContext,
                    QObject* AConnection, TObject* AObject, TDriverLoader<TObject> ALoader) {
    QV_ASSERT(ASQLContext != nullptr && AObject != nullptr);
    // Without SQL the object stays as it was: no bracket is opened, and neither its fields nor
    // their Loaded flag change.
    if (AProvider.CanExecSQL())
        qvInUpdateBracket(*AObject->GetFields(),
                          [&] { (AProvider.*ALoader)(ASQLContext, AConnection, AObject); });
}

} // namespace

// ---- schema lists and defaults ----

void TqvBaseMetadataProvider::GetServersList(TqvBaseSQLContext* /*ASQLContext*/,
                                             QObject* /*AConnection*/,
                                             TSQLQualifiedNamesList* AServersList) {
    QV_ASSERT(AServersList != nullptr);
    // Clearing matters although the base knows no servers: a list reused from an earlier call must
    // not keep its old names.
    AServersList->Clear();
}

void TqvBaseMetadataProvider::GetDatabasesList(TqvBaseSQLContext* /*ASQLContext*/,
                                               QObject* /*AConnection*/,
                                               TSQLQualifiedNamesList* ADatabasesList,
                                               const TSQLQualifiedName* /*AServer*/) {
    QV_ASSERT(ADatabasesList != nullptr);
    ADatabasesList->Clear();
}

void TqvBaseMetadataProvider::GetSchemasList(TqvBaseSQLContext* /*ASQLContext*/,
                                             QObject* /*AConnection*/,
                                             TSQLIdentifiersCollection* ASchemasList,
                                             const TSQLQualifiedName* /*AFromDatabase*/) {
    QV_ASSERT(ASchemasList != nullptr);
    ASchemasList->Clear();
}

std::unique_ptr<TSQLQualifiedName>
TqvBaseMetadataProvider::GetDefaultDatabaseName(TqvBaseSQLContext* /*ASQLContext*/,
                                                QObject* /*AConnection*/) {
    // Null stands for "no default database", so a caller has to test the pointer before using it.
    return nullptr;
}

void TqvBaseMetadataProvider::GetDefaultSchemaNames(
    TqvBaseSQLContext* /*ASQLContext*/, QObject* /*AConnection*/,
    TSQLIdentifiersCollection* ADefaultSchemaNames) {
    QV_ASSERT(ADefaultSchemaNames != nullptr);
    ADefaultSchemaNames->Clear();
}

// ---- loading defaults ----

void TqvBaseMetadataProvider::LoadMetadataObjects(TqvBaseSQLContext* /*ASQLContext*/,
                                                  QObject* /*AConnection*/,
                                                  TqvMetadataContainer* /*AMetadataContainer*/,
                                                  TqvMetadataFilter* /*AMetadataFilter*/,
                                                  const TSQLQualifiedName* ADatabase) {
    // metaObject() is virtual, so the message names the descendant in use rather than this base,
    // as long as that class declares Q_OBJECT.
    const QString className = QString::fromLatin1(metaObject()->className());
    // A null name and a name without parts both mean the current database, so both get the shorter
    // message below, which names only the provider.
    if (ADatabase != nullptr && ADatabase->Count() > 0)
        throw EqvException(qvFormat(QStringLiteral("Automatic loading of metadata is not "
                                                   "supported for database %s by metadata "
                                                   "provider %s"),
                                    {ADatabase->QualifiedName(), className}));
    throw EqvException(qvFormat(
        QStringLiteral("Automatic loading of metadata is not supported by metadata provider %s"),
        {className}));
}

// Does nothing where LoadMetadataObjects raises, so a descendant that overrides only the loading
// of objects is not stopped for lack of foreign keys.
void TqvBaseMetadataProvider::LoadMetadataRelations(TqvBaseSQLContext* /*ASQLContext*/,
                                                    QObject* /*AConnection*/,
                                                    TqvMetadataContainer* /*AMetadataContainer*/,
                                                    TqvMetadataFilter* /*AMetadataFilter*/,
                                                    const TSQLQualifiedName* /*ADatabase*/) {}

void TqvBaseMetadataProvider::LoadMetadataForTable(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataTable* AMetadataTable) {
    LoadFromDriver(*this, ASQLContext, AConnection, AMetadataTable,
                   &TqvBaseMetadataProvider::LoadFieldsForTableFromDriver);
}

void TqvBaseMetadataProvider::LoadMetadataForView(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataView* AMetadataView) {
    LoadFromDriver(*this, ASQLContext, AConnection, AMetadataView,
                   &TqvBaseMetadataProvider::LoadFieldsForViewFromDriver);
}

void TqvBaseMetadataProvider::LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext,
                                                       QObject* AConnection,
                                                       TqvMetadataProcedure* AMetadataProcedure) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataProcedure != nullptr);
    if (!CanExecSQL())
        return;
    // Two brackets are needed: the outer one covers the procedure while its parameters load, the
    // inner one its fields list, which LoadFieldsForObjectFromDriver checks for. LoadFromDriver
    // brackets only the fields and so does not fit here.
    qvInUpdateBracket(*AMetadataProcedure, [&] {
        // Parameters come first, so whatever reads them while the fields load finds them filled.
        LoadParamsForProcedureFromDriver(ASQLContext, AConnection, AMetadataProcedure);
        qvInUpdateBracket(*AMetadataProcedure->GetFields(), [&] {
            LoadFieldsForProcedureFromDriver(ASQLContext, AConnection, AMetadataProcedure);
        });
    });
}

void TqvBaseMetadataProvider::LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext,
                                                     QObject* AConnection,
                                                     TqvMetadataSynonym* AMetadataSynonym) {
    LoadFromDriver(*this, ASQLContext, AConnection, AMetadataSynonym,
                   &TqvBaseMetadataProvider::LoadFieldsForSynonymFromDriver);
}

// A separate virtual step per kind of object lets a descendant change how tables load without
// touching views, procedures or synonyms.
void TqvBaseMetadataProvider::LoadFieldsForTableFromDriver(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataTable* AMetadataTable) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataTable != nullptr);
    LoadFieldsForObjectFromDriver(ASQLContext, AConnection, AMetadataTable);
}

void TqvBaseMetadataProvider::LoadFieldsForViewFromDriver(TqvBaseSQLContext* ASQLContext,
                                                          QObject* AConnection,
                                                          TqvMetadataView* AMetadataView) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataView != nullptr);
    LoadFieldsForObjectFromDriver(ASQLContext, AConnection, AMetadataView);
}

void TqvBaseMetadataProvider::LoadParamsForProcedureFromDriver(
    TqvBaseSQLContext* /*ASQLContext*/, QObject* /*AConnection*/,
    TqvMetadataProcedure* /*AMetadataProcedure*/) {}

void TqvBaseMetadataProvider::LoadFieldsForProcedureFromDriver(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection,
    TqvMetadataProcedure* AMetadataProcedure) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataProcedure != nullptr);
    LoadFieldsForObjectFromDriver(ASQLContext, AConnection, AMetadataProcedure);
}

void TqvBaseMetadataProvider::LoadFieldsForSynonymFromDriver(TqvBaseSQLContext* ASQLContext,
                                                             QObject* AConnection,
                                                             TqvMetadataSynonym* AMetadataSynonym) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataSynonym != nullptr);
    LoadFieldsForObjectFromDriver(ASQLContext, AConnection, AMetadataSynonym);
}

// ---- fields from the driver ----

std::unique_ptr<TqvDataset> TqvBaseMetadataProvider::PrepareFieldsDataset(QObject* AConnection,
                                                                          const QString& AQuery) {
    // A null dataset is passed on instead of raising, and each caller decides what it means:
    // MergeDriverFields takes it as done, while the others skip the query.
    std::unique_ptr<TqvDataset> dataset = CreateSQLDataset(AConnection, true, true);
    if (dataset)
        SetSQLDatasetCommand(dataset.get(), AQuery);
    return dataset;
}

void TqvBaseMetadataProvider::LoadFieldsForObjectFromDriver(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection,
                                                            TqvMetadataObject* AMetadataObject) {
    QV_ASSERT(ASQLContext != nullptr && AMetadataObject != nullptr);
    // LoadFromDriver and LoadMetadataForProcedure test this before they get here; a direct caller
    // has to do the same.
    QV_ASSERT(CanExecSQL());
    TqvMetadataFieldsList* fields = AMetadataObject->GetFields();
    QV_ASSERT_MSG(fields->IsUpdating(), "qvAST: the fields list must be in an update bracket");
    // The empty argument asks for one query covering the whole object; the fallback passes a
    // field's name to the same method.
    const QString query = AMetadataObject->GetQueryToLoadFields(QString());
    const bool loaded =
        !query.isEmpty() && MergeDriverFields(ASQLContext, AConnection, AMetadataObject, query);
    // The fallback can only refine fields that are already known, so it needs a loaded list that
    // is not empty. An object with 3 loaded fields whose common query fails gets up to 3 single
    // queries; one whose list was never loaded ends here, still not loaded.
    if (!loaded && fields->Loaded() && fields->Count() > 0)
        MergeDriverFieldsSeparately(ASQLContext, AConnection, AMetadataObject);
}

bool TqvBaseMetadataProvider::MergeDriverFields(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataObject* AMetadataObject,
                                                const QString& AQuery) {
    // Stands before the try block, so an error while setting the text reaches the caller, whereas
    // an error while describing the columns is logged and becomes False.
    const std::unique_ptr<TqvDataset> dataset = PrepareFieldsDataset(AConnection, AQuery);
    // Counts as handled because the fallback would need datasets as well; True keeps it from
    // running. Loaded keeps its earlier value.
    if (!dataset)
        return true;
    const TqvBaseSyntaxProvider* provider = ASQLContext->SyntaxProvider();
    TqvMetadataFieldsList* fields = AMetadataObject->GetFields();
    try {
        Log().Debug(QStringLiteral("TqvBaseMetadataProvider.LoadFieldsForObjectFromDriver: load "
                                   "FIELDS from DRIVER: %s: %s"),
                    {AMetadataObject->FullNameStr(), AQuery});
        const QList<TqvFieldDef> defs = dataset->FieldDefs();
        for (const TqvFieldDef& def : defs) {
            const QString name = TrimName(def.Name);
            // A column without a name cannot be matched or named.
            if (name.isEmpty())
                continue;
            // The same quoted text is used for the lookup and as the name of a new field, so the
            // two agree. With brackets as the quotes, a column Order Id is looked up as [Order
            // Id].
            const QString quoted =
                QuoteIdentifierText(name, provider->QuoteBegin(), provider->QuoteEnd());
            const int index = fields->FindFieldByName(quoted);
            if (index >= 0) {
                CopyDriverField(fields->GetItems(index), def, false);
                continue;
            }
            TqvMetadataField* field = fields->Add();
            try {
                field->SetNameStr(quoted);
            } catch (...) {
                // The field is already in the list when its name is set, so a failure would leave
                // a nameless entry behind unless it is removed before the exception goes on.
                fields->Delete(fields->IndexOf(field));
                throw;
            }
            CopyDriverField(field, def, true);
        }
        // Reached only after the whole column list was handled. When a column raises, the fields
        // merged before it stay, but Loaded keeps its earlier value.
        fields->SetLoaded(true);
        return true;
    } catch (const std::exception& E) {
        Log().Exception(kDriverFieldsPlace, E);
        return false;
    }
}

void TqvBaseMetadataProvider::MergeDriverFieldsSeparately(TqvBaseSQLContext* /*ASQLContext*/,
                                                          QObject* AConnection,
                                                          TqvMetadataObject* AMetadataObject) {
    Log().Debug(QStringLiteral("TqvBaseMetadataProvider.LoadFieldsForObjectFromDriver: load "
                               "FIELDS from DRIVER separately: %s"),
                {AMetadataObject->FullNameStr()});
    TqvMetadataFieldsList* fields = AMetadataObject->GetFields();
    // The loop adds and removes nothing, so the indexes stay valid, and the list's Loaded flag is
    // not touched.
    for (int i = 0; i < fields->Count(); ++i) {
        TqvMetadataField* field = fields->GetItems(i);
        const QString query =
            AMetadataObject->GetQueryToLoadFields(field->Name()->QualifiedNameForServer());
        if (query.isEmpty())
            continue;
        const std::unique_ptr<TqvDataset> dataset = PrepareFieldsDataset(AConnection, query);
        if (!dataset)
            continue;
        try {
            Log().Debug(QStringLiteral("TqvBaseMetadataProvider.LoadFieldsForObjectFromDriver: "
                                       "load FIELDS from DRIVER separately: %s: %s"),
                        {AMetadataObject->FullNameStr(), query});
            const QList<TqvFieldDef> defs = dataset->FieldDefs();
            // The query was made for this one field, so only the first description counts, and it
            // is applied whatever name the driver reports.
            if (!defs.isEmpty())
                CopyDriverField(field, defs.first(), false);
        } catch (const std::exception& E) {
            // Handled inside the loop, so one failure does not end it: if describing B fails among
            // A, B and C, B keeps what it had and C still gets its query.
            Log().Exception(kDriverFieldsPlace, E);
        }
    }
}

// ---- fields of a query ----

void TqvBaseMetadataProvider::LoadFieldsForQuery(TqvBaseSQLContext* /*ASQLContext*/,
                                                 QObject* AConnection, const QString& AQuery,
                                                 TqvMetadataFieldsList* AFieldsList) {
    QV_ASSERT(AFieldsList != nullptr);
    qvInUpdateBracket(*AFieldsList, [&] {
        // Clearing leaves Loaded as it was; an empty list of an earlier query is no result.
        AFieldsList->Clear();
        AFieldsList->SetLoaded(false);
        // Returns with an empty list that is not loaded, which the cache treats like a failed
        // load.
        if (!CanExecSQL() || AQuery.isEmpty())
            return;
        const std::unique_ptr<TqvDataset> dataset = PrepareFieldsDataset(AConnection, AQuery);
        if (!dataset)
            return;
        try {
            const QList<TqvFieldDef> defs = dataset->FieldDefs();
            for (const TqvFieldDef& def : defs)
                AddQueryField(AFieldsList, def);
            // Set only after the last column was added: if the third of five raises, two fields
            // remain and Loaded stays false.
            AFieldsList->SetLoaded(true);
        } catch (const std::exception&) {
            // The fields read so far stay, but the list does not count as loaded, so
            // that the partial result is never cached.
            AFieldsList->SetLoaded(false);
        }
    });
}

void TqvBaseMetadataProvider::LoadFieldsForQueryCache(TqvBaseSQLContext* ASQLContext,
                                                      QObject* AConnection, const QString& AQuery,
                                                      TqvMetadataFieldsList* AFieldsList) {
    QV_ASSERT(AFieldsList != nullptr);
    // LoadFieldsForQuery opens its own bracket on the same list, so brackets nest on a miss. The
    // outer one puts the hit under a bracket too.
    qvInUpdateBracket(*AFieldsList, [&] {
        AFieldsList->Clear();
        AFieldsList->SetLoaded(false);
        QList<TqvFieldDef> cached;
        // A hit rebuilds the fields from stored descriptions and never reaches the driver, so
        // AConnection is not used.
        if (FindCachedQueryFields(AQuery, cached)) {
            for (const TqvFieldDef& def : cached)
                AddQueryField(AFieldsList, def);
            AFieldsList->SetLoaded(true);
            return;
        }
        // The lock is not held while the driver answers, so a slow query does not block other
        // lookups. Two threads may therefore both miss on the same text and both run it; the first
        // to store its result wins.
        LoadFieldsForQuery(ASQLContext, AConnection, AQuery, AFieldsList);
        StoreCachedQueryFields(AQuery, AFieldsList);
    });
}

bool TqvBaseMetadataProvider::FindCachedQueryFields(const QString& AQuery,
                                                    QList<TqvFieldDef>& ADefs) {
    const QMutexLocker lock(&fLock);
    if (!fQueryFieldsCache)
        return false;
    const QList<TqvFieldDef>* defs = fQueryFieldsCache->TryGet(AQuery);
    // A null entry left by a failed load counts as a miss, which is why such a text goes to the
    // driver again.
    if (defs == nullptr)
        return false;
    // Copied while the lock is held, so the caller can go through the descriptions later without
    // touching the shared cache.
    ADefs = *defs;
    return true;
}

void TqvBaseMetadataProvider::StoreCachedQueryFields(const QString& AQuery,
                                                     const TqvMetadataFieldsList* AFieldsList) {
    std::unique_ptr<QList<TqvFieldDef>> defs;
    // A list that is not loaded leaves the pointer null, and that null is stored as the mark of a
    // failure; partly read fields are not kept. A loaded list without fields is stored as an empty
    // list, which is a valid hit.
    if (AFieldsList->Loaded()) {
        defs = std::make_unique<QList<TqvFieldDef>>();
        for (int i = 0; i < AFieldsList->Count(); ++i) {
            const TqvMetadataField* field = AFieldsList->GetItems(i);
            TqvFieldDef def;
            // Names are stored without quotes, and only the properties copied here survive into a
            // later hit; anything else set on a field is lost.
            def.Name = field->NameStrNotQuoted();
            def.DataType = field->FieldType();
            def.Size = field->Size();
            def.Precision = field->Precision();
            def.Scale = field->Scale();
            // The description holds the opposite of Nullable, so a nullable field is stored with
            // Required false, the inversion CopyDriverField makes the other way round.
            def.Required = !field->Nullable();
            def.ReadOnly = field->ReadOnly();
            defs->append(def);
        }
    }
    // Taken only now, since building the descriptions touches nothing shared. The dictionary is
    // created under it as well, so two threads cannot each make one.
    const QMutexLocker lock(&fLock);
    if (!fQueryFieldsCache)
        fQueryFieldsCache = std::make_unique<TqvWideStringDictionary<QList<TqvFieldDef>>>(true);
    // The first result stays: a text whose loading failed keeps its null entry.
    if (fQueryFieldsCache->ContainsKey(AQuery))
        return;
    fQueryFieldsCache->Add(AQuery, defs.get());
    // The dictionary owns the list from here on. Releasing after Add means that a list is still
    // freed here if Add raises, and also when the key already existed.
    defs.release();
}

// ---- names ----

QString TqvBaseMetadataProvider::TrimName(const QString& AName) const {
    // With both flags on, as they are by default, a name read as a blank, "Order" in double quotes
    // and another blank becomes Order. The blanks must go first so that the quotes stand at the
    // ends.
    return qvTrimCatalogName(AName, fTrimSpaces, fTrimQuotes);
}
