/*
 * Turns the rows of a catalog result set into table, view, procedure and synonym objects of a
 * metadata container. LoadMetadata settles the default database and schema names, then Walk drives
 * the virtual steps from BeginFetch to EndFetch and hands every row to LoadRow. LoadRow asks for
 * the class, the system flag and the names, builds the object, puts it through the filter and adds
 * it; for a synonym it also reads the target. The later classes answer these steps from type,
 * system and user values, from dataset columns, and from a query whose filter markers are replaced
 * first. The working names in TqvWalk are shared by all rows, so they are cleared before each
 * read.
 */
#include "core/metadata/metadata_fetchers_objects.h"

#include "core/foundation/helpers.h"
#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"

namespace {

// Prefix of the log lines, so that they can be traced back to the load.
const QString kLoadPlace = QStringLiteral("TqvBaseMetadataObjectsFetcher.LoadMetadata");

// Used for log text alone. A null pointer fails every cast and gives "object".
QString KindText(const TqvMetadataObject* AObject) {
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        return QStringLiteral("table");
    if (dynamic_cast<const TqvMetadataView*>(AObject))
        return QStringLiteral("view");
    if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        return QStringLiteral("procedure");
    if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        return QStringLiteral("synonym");
    return QStringLiteral("object");
}

// A null name and a name without parts both mean that no database was given.
bool IsEmptyName(const TSQLQualifiedName* AName) {
    return AName == nullptr || AName->Count() == 0;
}

// The case flag is reset along with the text, because a reader may have changed it for the
// previous row.
void ClearIdentifier(TastTokenIdentifier* AIdentifier, bool ACaseSensitive) {
    AIdentifier->SetToken(QString());
    AIdentifier->SetCaseSensitive(ACaseSensitive);
}

} // namespace

// ---- TqvBaseMetadataObjectsFetcher ----

// The state of one LoadMetadata: the working names, reused row after row.
struct TqvBaseMetadataObjectsFetcher::TqvWalk {
    // Not owned: either the caller's ADatabase or the container's default database name, so it
    // must outlive the walk.
    const TSQLQualifiedName* Database = nullptr;
    std::unique_ptr<TastTokenIdentifier> Schema;
    std::unique_ptr<TastTokenIdentifier> Name;
    // The name the provider uses for "no schema". It can be null, so it is tested before each
    // comparison.
    std::unique_ptr<TastTokenIdentifier> EmptySchema;
    TqvBaseSyntaxProvider* Provider = nullptr;
    // Taken from the syntax provider once per load and given to the identifiers at creation and at
    // every clearing.
    bool CaseSensitive = false;
};

// The collection of system schemas exists from the start and starts without names set here, so
// IsSystemSchema can use it without a null test.
TqvBaseMetadataObjectsFetcher::TqvBaseMetadataObjectsFetcher(TqvBaseSQLContext* ASQLContext,
                                                             QObject* AConnection)
    : TqvBaseMetadataFetcher(ASQLContext, AConnection)
    , fSystemSchemaNames(TSQLIdentifiersCollection::Create(ASQLContext)) {}

// Defined here because the header only forward-declares TSQLIdentifiersCollection, and unique_ptr
// needs the complete type to delete it.
TqvBaseMetadataObjectsFetcher::~TqvBaseMetadataObjectsFetcher() = default;

void TqvBaseMetadataObjectsFetcher::SetSystemSchemaNames(const TSQLIdentifiersCollection* AValue) {
    // Passing the fetcher's own collection back must change nothing; without this test Clear would
    // empty the source before it is copied.
    if (AValue == fSystemSchemaNames.get())
        return;
    // Clearing comes first, so a null AValue leaves an empty list and no schema counts as system.
    fSystemSchemaNames->Clear();
    if (AValue != nullptr)
        fSystemSchemaNames->Assign(AValue);
}

// With no source to read from, both names come back empty, and LoadRow skips a row without a name.
void TqvBaseMetadataObjectsFetcher::ReadObjectName(TastTokenIdentifier* ASchema,
                                                   TastTokenIdentifier* AName) {
    ASchema->SetToken(QString());
    AName->SetToken(QString());
}

// Empty results mean an unknown target; ReadSynonymTarget may still fill in the database of the
// walk.
void TqvBaseMetadataObjectsFetcher::ReadReferencedObjectName(TSQLQualifiedName* ADatabase,
                                                             TastTokenIdentifier* ASchema,
                                                             TastTokenIdentifier* AName) {
    ADatabase->Clear();
    ASchema->SetToken(QString());
    AName->SetToken(QString());
}

void TqvBaseMetadataObjectsFetcher::LogFilter(TqvMetadataFilter* AMetadataFilter) {
    TqvBaseMetadataProvider* provider = MetadataProvider();
    // Tests the log before any text is built, so an inactive log costs nothing more.
    if (provider == nullptr || !provider->Log().IsActive())
        return;
    TqvLogHelper& log = provider->Log();
    log.Debug(kLoadPlace + QStringLiteral(": begin loading objects"));
    if (AMetadataFilter == nullptr) {
        log.Debug(kLoadPlace + QStringLiteral(": filter is nil"));
        return;
    }
    if (AMetadataFilter->Count() == 0) {
        log.Debug(kLoadPlace + QStringLiteral(": filter is empty"));
        return;
    }
    log.Debug(kLoadPlace + QStringLiteral(": used filter:"));
    for (int i = 0; i < AMetadataFilter->Count(); ++i) {
        const TqvMetadataFilterItem* item = AMetadataFilter->GetItem(i);
        // The sign tells excluding from including items, and the masks follow without a separator:
        // an including item 0 with masks "A" and "B" gives "item 0: +AB".
        log.Debug(kLoadPlace + QStringLiteral(": item %d: %s%s%s"),
                  {i, item->Exclude() ? QStringLiteral("-") : QStringLiteral("+"),
                   item->SchemaMask(), item->ObjectMask()});
    }
}

// Prepares the defaults, walks the rows and, for an offline container, loads the fields too. The
// filter and container pointers stay set after the load, so they must not be used through this
// fetcher once their owners have destroyed them.
void TqvBaseMetadataObjectsFetcher::LoadMetadata(TqvMetadataContainer* AMetadataContainer,
                                                 TqvMetadataFilter* AMetadataFilter,
                                                 const TSQLQualifiedName* ADatabase) {
    QV_ASSERT(AMetadataContainer != nullptr);
    LogFilter(AMetadataFilter);
    // Stored before the walk, because LoadRow and the steps of descendants read the filter and
    // container from these fields.
    fMetadataFilter = AMetadataFilter;
    fMetadataContainer = AMetadataContainer;
    TqvBaseSQLContext* context = SQLContext();
    try {
        qvInUpdateBracket(*AMetadataContainer, [&] {
            TqvWalk walk;
            walk.Provider = context->SyntaxProvider();
            QV_ASSERT_MSG(walk.Provider != nullptr,
                          "qvAST: the SQL context has no syntax provider");
            walk.CaseSensitive = walk.Provider->IsIdentifiersCaseSensitive();
            walk.Database = ADatabase;
            // A missing database matters only where the dialect has databases. The provider is
            // asked just when the container has no default yet, so a default set earlier is kept.
            if (walk.Provider->IsSupportDatabases() && IsEmptyName(ADatabase)) {
                if (AMetadataContainer->DefaultDatabaseName()->Count() == 0) {
                    const std::unique_ptr<TSQLQualifiedName> name =
                        walk.Provider->GetDefaultDatabaseName(context, Connection());
                    AMetadataContainer->SetDefaultDatabaseName(name.get());
                }
                // Points at the container's name and not at the local one, which is destroyed at
                // the end of the inner block.
                walk.Database = AMetadataContainer->DefaultDatabaseName();
            }
            // Fills the container's list in place, and only while it is empty. This happens before
            // the walk so that the defaults are there when LoadRow asks about the visibility of
            // objects.
            if (walk.Provider->IsSupportSchemas() &&
                AMetadataContainer->DefaultSchemaNames()->Count() == 0)
                walk.Provider->GetDefaultSchemaNames(context, Connection(),
                                                     AMetadataContainer->DefaultSchemaNames());
            Walk(walk);
            // Runs after the walk, when the objects exist, and still inside the update bracket.
            if (AMetadataContainer->WorkOffline()) {
                try {
                    AMetadataContainer->LoadFields(Connection());
                } catch (const std::exception& E) {
                    // A failure to load fields is logged and not raised again, so the objects
                    // already loaded still count as a successful load.
                    ContextLog().Exception(
                        kLoadPlace + QStringLiteral(": AMetadataContainer.LoadFields"), E);
                }
            }
        });
        ContextLog().Debug(kLoadPlace + QStringLiteral(": end loading objects"));
    } catch (const std::exception& E) {
        ContextLog().Exception(kLoadPlace, E);
        throw;
    }
}

// Runs the fetch steps in their fixed order. EndFetch follows a successful BeginFetch whether the
// rows are read to the end, the loading is aborted or a step throws.
void TqvBaseMetadataObjectsFetcher::Walk(TqvWalk& AWalk) {
    // Stands outside the try: if BeginFetch itself throws, EndFetch is not called, so an override
    // must clean up after its own failure.
    BeginFetch();
    try {
        First();
        TqvBaseSQLContext* context = SQLContext();
        // Created once here and reused, which spares two allocations per row.
        AWalk.Schema = TastTokenIdentifier::Create(context, QString(), AWalk.CaseSensitive);
        AWalk.Name = TastTokenIdentifier::Create(context, QString(), AWalk.CaseSensitive);
        AWalk.EmptySchema = AWalk.Provider->GetEmptySchemaName(context);
        // The abort flag is looked at between rows, so a row that has been started is finished.
        while (!Eof() && !fMetadataContainer->MetadataLoadingAborted()) {
            LoadRow(AWalk);
            Next();
        }
    } catch (...) {
        EndFetch();
        throw;
    }
    // Outside the try as well, so an exception from this call does not lead to a second EndFetch.
    EndFetch();
}

// An empty schema is never a system schema, and neither is any schema in a dialect without schemas
// or with an empty list.
bool TqvBaseMetadataObjectsFetcher::IsSystemSchema(const TastTokenIdentifier* ASchema) const {
    return !ASchema->IsEmpty() && fSystemSchemaNames->Count() > 0 &&
           SQLContext()->SyntaxProvider()->IsSupportSchemas() &&
           fSystemSchemaNames->ContainsSameId(ASchema);
}

// Makes one object from the current row. The row is dropped without an object when it has no class
// or no name; an object the filter refuses is destroyed on return.
void TqvBaseMetadataObjectsFetcher::LoadRow(TqvWalk& AWalk) {
    const TqvMetadataObjectClass objectClass = GetObjectClass();
    if (objectClass == nullptr)
        return;
    // The row's own flag comes first; the schema and prefix tests below can turn it on but never
    // off.
    bool system = IsSystemObject();
    ClearIdentifier(AWalk.Schema.get(), AWalk.CaseSensitive);
    ClearIdentifier(AWalk.Name.get(), AWalk.CaseSensitive);
    ReadObjectName(AWalk.Schema.get(), AWalk.Name.get());
    if (AWalk.Name->IsEmpty())
        return;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TqvMetadataObject> object = objectClass(fMetadataContainer, context);
    // Must come before the empty-schema replacement below, since that wipes the schema text this
    // test compares.
    if (!system)
        system = IsSystemSchema(AWalk.Schema.get());
    const QString& name = AWalk.Name->Token();
    // With the prefix "sys_", the name "SYS_LOG" is marked system and "SY" is not. An empty prefix
    // is left out because every name starts with it.
    if (!system && !fSystemObjectPrefix.isEmpty() && name.size() >= fSystemObjectPrefix.size())
        system = name.startsWith(fSystemObjectPrefix, Qt::CaseInsensitive);
    if (AWalk.EmptySchema && !AWalk.Schema->IsEmpty() &&
        context->IsIdentifiersEqual(AWalk.Schema.get(), AWalk.EmptySchema.get()))
        AWalk.Schema->SetToken(QString());
    object->SetDatabase(AWalk.Database);
    object->SetSchema(AWalk.Schema.get());
    object->SetName(AWalk.Name.get());
    object->SetSystem(system);
    object->SetShortDescription(GetShortDescription());
    object->SetLongDescription(GetLongDescription());
    TqvLogHelper& log = ContextLog();
    // Returns before the database name is turned into SQL text, which would be wasted work with an
    // inactive log.
    auto logObject = [&](TqvMetadataObject* AObject, const QString& AVerb) {
        if (!log.IsActive())
            return;
        const QString database =
            AObject->Database()->SimpleSQL(context->SQLBuilderExpressionForServerWithoutQuotes());
        log.Debug(kLoadPlace + QStringLiteral(": %s ") + AVerb +
                      QStringLiteral(": name: %s schema: %s database: %s"),
                  {KindText(AObject), name, AWalk.Schema->Token(), database});
    };
    // Asked after the names, system flag and descriptions are set, so that the filter can judge
    // them. A synonym's target is not read yet at this point.
    if (fMetadataFilter != nullptr && !fMetadataFilter->FilterMetadataObject(object.get())) {
        logObject(object.get(), QStringLiteral("excluded by filter"));
        return;
    }
    // Kept because the move below empties the unique_ptr, while the steps after it still work on
    // the object.
    TqvMetadataObject* added = object.get();
    fMetadataContainer->Add(std::move(object));
    logObject(added, QStringLiteral("loaded"));
    // Comes after the filter, so no target is read for an excluded synonym.
    if (auto* synonym = dynamic_cast<TqvMetadataSynonym*>(added))
        ReadSynonymTarget(AWalk, synonym);
    try {
        // Done last, when the object is in the container and a synonym has its target. A failure
        // is logged and the object stays, so one bad row does not end the walk.
        added->SetVisible(fMetadataContainer->IsMetadataObjectVisible(added));
    } catch (const std::exception& E) {
        log.Exception(kLoadPlace + QStringLiteral(": MetadataContainer.IsMetadataObjectVisible"),
                      E);
    }
}

// AObject must be a TqvMetadataSynonym, as the cast is unchecked; LoadRow makes sure of it with a
// dynamic_cast.
void TqvBaseMetadataObjectsFetcher::ReadSynonymTarget(TqvWalk& AWalk, TqvMetadataObject* AObject) {
    auto* synonym = static_cast<TqvMetadataSynonym*>(AObject);
    TqvBaseSQLContext* context = SQLContext();
    const std::unique_ptr<TSQLQualifiedName> database = TSQLQualifiedName::Create(context);
    const std::unique_ptr<TastTokenIdentifier> schema =
        TastTokenIdentifier::Create(context, QString(), AWalk.CaseSensitive);
    const std::unique_ptr<TastTokenIdentifier> name =
        TastTokenIdentifier::Create(context, QString(), AWalk.CaseSensitive);
    ReadReferencedObjectName(database.get(), schema.get(), name.get());
    // A target without a database is taken to lie in the database being loaded.
    if (database->Count() == 0 && !IsEmptyName(AWalk.Database))
        database->AddName(AWalk.Database);
    // The same replacement as in LoadRow, so that target schemas and object schemas can be
    // compared.
    if (AWalk.EmptySchema && !schema->IsEmpty() &&
        context->IsIdentifiersEqual(schema.get(), AWalk.EmptySchema.get()))
        schema->SetToken(QString());
    synonym->SetReferencedDatabase(database.get());
    synonym->SetReferencedSchema(schema.get());
    synonym->SetReferencedName(name.get());
    // A synonym for something in a system schema becomes a system object itself, even if its own
    // schema is not one. The flag is only ever raised here.
    if (!synonym->System() && IsSystemSchema(schema.get()))
        synonym->SetSystem(true);
}

// ---- TqvBaseMetadataObjectsFetcherVariants ----

TqvMetadataObjectClass TqvBaseMetadataObjectsFetcherVariants::GetObjectClass() {
    // Without a type value the default class decides. Otherwise the kinds are tried in a fixed
    // order, so a value listed under both table and view makes a table.
    const QVariant type = GetTypeValue();
    if (!type.isValid())
        return TqvBaseMetadataObjectsFetcher::GetObjectClass();
    // User and system settings lead to the same class; the difference between them is made in
    // IsSystemObject.
    auto matches = [&](const QVariant& AUser, const QVariant& ASystem) {
        return VariantInArray(type, AUser) || VariantInArray(type, ASystem);
    };
    if (matches(fTableType, fSystemTableType))
        return &qvNewMetadataObject<TqvMetadataTable>;
    if (matches(fViewType, fSystemViewType))
        return &qvNewMetadataObject<TqvMetadataView>;
    if (matches(fProcedureType, fSystemProcedureType))
        return &qvNewMetadataObject<TqvMetadataProcedure>;
    if (matches(fSynonymType, fSystemSynonymType))
        return &qvNewMetadataObject<TqvMetadataSynonym>;
    return DefaultObjectClass();
}

// Takes the first source that has a value: user, then system, then type. The sources are not
// combined, so a later one is not consulted once an earlier one answers.
bool TqvBaseMetadataObjectsFetcherVariants::IsSystemObject() {
    const QVariant user = GetUserValue();
    // The test is negated: with a user setting of 1, a row holding 1 is a user object and a row
    // holding 0 is a system object.
    if (user.isValid())
        return !VariantInArray(user, fUserFieldValue);
    const QVariant system = GetSystemValue();
    if (system.isValid())
        return VariantInArray(system, fSystemFieldValue);
    const QVariant type = GetTypeValue();
    // Last resort: the row is system if its type is among the system types of any kind.
    if (type.isValid())
        return VariantInArray(type, fSystemTableType) || VariantInArray(type, fSystemViewType) ||
               VariantInArray(type, fSystemProcedureType) ||
               VariantInArray(type, fSystemSynonymType);
    return false;
}

// ---- TqvMetadataObjectFetcherFromDataset ----

void TqvMetadataObjectFetcherFromDataset::BeginFetch() {
    using namespace qvFetcherColumns;
    TqvDataset* dataset = Dataset();
    // Only the name column is bound as required; the others are bound as optional. Binding happens
    // at each BeginFetch, so changed column names take effect with the next load.
    fNameField = Bind(dataset, fNameFieldName, true);
    fSchemaField = Bind(dataset, fSchemaFieldName, false);
    fTypeField = Bind(dataset, fTypeFieldName, false);
    fSystemField = Bind(dataset, fSystemFieldName, false);
    fUserField = Bind(dataset, fUserFieldName, false);
    fShortDescriptionField = Bind(dataset, fShortDescriptionFieldName, false);
    fLongDescriptionField = Bind(dataset, fLongDescriptionFieldName, false);
    fReferencedObjectNameField = Bind(dataset, fReferencedObjectNameFieldName, false);
    fReferencedNameField = Bind(dataset, fReferencedNameFieldName, false);
    fReferencedSchemaField = Bind(dataset, fReferencedSchemaFieldName, false);
    fReferencedDatabaseField = Bind(dataset, fReferencedDatabaseFieldName, false);
}

// Sets text and case flag together, so the identifier follows the fetcher's setting and not the
// one left by ClearIdentifier.
void TqvMetadataObjectFetcherFromDataset::SetTrimmed(TastTokenIdentifier* AIdentifier,
                                                     const TqvField* AField) const {
    AIdentifier->SetToken(TrimName(qvFetcherColumns::Text(AField)));
    AIdentifier->SetCaseSensitive(IdentifiersCaseSensitive());
}

void TqvMetadataObjectFetcherFromDataset::ReadObjectName(TastTokenIdentifier* ASchema,
                                                         TastTokenIdentifier* AName) {
    // Leaves both identifiers as LoadRow cleared them, so the row is skipped for want of a name.
    if (fNameField == nullptr)
        return;
    SetTrimmed(AName, fNameField);
    // A row without schema text leaves ASchema untouched, that is, empty.
    if (!qvFetcherColumns::Text(fSchemaField).isEmpty())
        SetTrimmed(ASchema, fSchemaField);
}

void TqvMetadataObjectFetcherFromDataset::ReadReferencedObjectName(TSQLQualifiedName* ADatabase,
                                                                   TastTokenIdentifier* ASchema,
                                                                   TastTokenIdentifier* AName) {
    using namespace qvFetcherColumns;
    // Separate columns take precedence: once the name column is bound, the single qualified-name
    // column is not read, even if this row's name is empty.
    if (fReferencedNameField != nullptr) {
        SetTrimmed(AName, fReferencedNameField);
        if (!Text(fReferencedSchemaField).isEmpty())
            SetTrimmed(ASchema, fReferencedSchemaField);
        if (!Text(fReferencedDatabaseField).isEmpty())
            ADatabase->AddName(TrimName(Text(fReferencedDatabaseField)),
                               IdentifiersCaseSensitive());
        return;
    }
    if (fReferencedObjectNameField == nullptr)
        return;
    // The whole text is parsed into parts, and an unparsable or empty result leaves the target
    // unset.
    const std::unique_ptr<TSQLQualifiedName> name =
        SQLContext()->ParseQualifiedNameQuoteIfNeed(TrimName(Text(fReferencedObjectNameField)));
    if (!name || name->Count() == 0)
        return;
    // Parts are kept innermost first: name, schema, then the database.
    int part = 0;
    // Each call uses up one part, even when that part is not an identifier and the target stays as
    // it was.
    auto nextIdentifier = [&](TastTokenIdentifier* ATarget) {
        const auto* token = dynamic_cast<const TastTokenIdentifier*>(name->GetItems(part++));
        if (token != nullptr) {
            ATarget->SetToken(token->Token());
            ATarget->SetCaseSensitive(token->CaseSensitive());
        }
    };
    nextIdentifier(AName);
    // Where schemas exist, "db.sch.obj" gives the name obj, the schema sch and the database db.
    // Where they do not, this step is skipped and "db.obj" gives the database db.
    if (SQLContext()->SyntaxProvider()->IsSupportSchemas() && part < name->Count())
        nextIdentifier(ASchema);
    // Whatever lies outside the parts already used becomes the database, which may itself have
    // several parts.
    if (part < name->Count())
        ADatabase->AddName(name->GetNameWithoutNames(part).get());
}

QString TqvMetadataObjectFetcherFromDataset::GetShortDescription() {
    return qvFetcherColumns::Text(fShortDescriptionField);
}

QString TqvMetadataObjectFetcherFromDataset::GetLongDescription() {
    return qvFetcherColumns::Text(fLongDescriptionField);
}

// Serves GetObjectClass for the kind and IsSystemObject as its last source.
QVariant TqvMetadataObjectFetcherFromDataset::GetTypeValue() {
    return qvFetcherColumns::Value(fTypeField);
}

// Consulted only for rows without a valid user value.
QVariant TqvMetadataObjectFetcherFromDataset::GetSystemValue() {
    return qvFetcherColumns::Value(fSystemField);
}

// A valid value here settles the row's own system flag and outranks the system and type columns.
QVariant TqvMetadataObjectFetcherFromDataset::GetUserValue() {
    return qvFetcherColumns::Value(fUserField);
}

// ---- TqvMetadataObjectFetcherFromQuery ----

QString TqvMetadataObjectFetcherFromQuery::PrepareQuery() const {
    // Pairs each marker with the kind of object its condition is made for, so one query can
    // restrict tables and views differently.
    static const std::pair<const char*, TqvMetadataFilterApplyFor> markers[] = {
        {kqvFilterMarkerTables, mfTables},
        {kqvFilterMarkerViews, mfViews},
        {kqvFilterMarkerProcedures, mfProcedures},
        {kqvFilterMarkerSynonyms, mfSynonyms},
    };
    QString text = Query();
    for (const auto& [marker, kind] : markers) {
        const QString markerText = QString::fromLatin1(marker);
        // Spares building a condition for a marker the query does not hold.
        if (!text.contains(markerText))
            continue;
        QString condition;
        if (MetadataFilter() != nullptr)
            condition = MetadataFilter()->CreatePrefilterCondition(
                SQLContext(), SchemaFieldName(), NameFieldName(), kind, QStringLiteral("%"),
                QStringLiteral("_"));
        // Every occurrence of the marker is replaced. With no filter or an empty condition, "where
        // {marker}" becomes "where (0=0)", which is true for every row and keeps the SQL valid;
        // LoadRow still applies the filter to each object.
        text.replace(markerText, condition.isEmpty() ? QStringLiteral("(0=0)") : condition);
    }
    return text;
}
