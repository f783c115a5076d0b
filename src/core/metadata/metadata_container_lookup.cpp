// Lookups of the metadata container: by full name with the default database and
// schemas filled in, by exact name parts, and by alternative name, all through the
// container's name hash.

#include "core/metadata/metadata_container.h"

#include "core/metadata/metadata_hash.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {

// A null token also gives false, because dynamic_cast of a null pointer yields null.
bool IsIdentifier(const TastToken* AToken) {
    return dynamic_cast<const TastTokenIdentifier*>(AToken) != nullptr;
}

// A copy of APrefix (with its link) followed by ASchema and AName.
std::unique_ptr<TSQLQualifiedName> Candidate(const TSQLQualifiedName* APrefix,
                                             const TastToken* ASchema, const TastToken* AName) {
    // Everything is cloned into the prefix's own context, so the caller can reuse the same prefix,
    // schema and name tokens for the next candidate.
    TqvBaseSQLContext* context = APrefix->SQLContext();
    std::unique_ptr<TSQLQualifiedName> name = APrefix->Clone(context);
    // A null schema adds no part at all, while an empty identifier is non-null and adds an empty
    // part. With prefix db and name items, the first gives db.items and the second db..items.
    if (ASchema)
        name->AddName(ASchema->Clone(context));
    name->AddName(AName->Clone(context));
    return name;
}

} // namespace

// The candidates, in this order: the name as given; then, with W the name's database
// part (or the default database when it names none): W.name without schema support;
// W.schema.name for every default schema and W..name when no schema is given; or
// W.schema.name for the given schema.
TqvMetadataObject*
TqvMetadataContainer::FindByFullNameOfKind(const TSQLQualifiedName* AName,
                                           bool (*AKind)(const TqvMetadataObject*)) const {
    // Callers must pass a non-empty name. The string overload of FindByFullNameAs returns null for
    // empty text before it gets here.
    QV_ASSERT(AName != nullptr && !qvIsQualifiedNameEmpty(AName));
    TqvBaseSQLContext* context = SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    if (!provider)
        throw EqvException(qvNoSyntaxProviderMessage());
    // The name is taken apart on a copy, because AName itself is still needed whole for the first
    // lookup.
    std::unique_ptr<TSQLQualifiedName> rest = AName->Clone(context);
    // Item 0 is treated as the part that ExtractName takes next, which is the object name at this
    // point. If it is not an identifier the search ends without asking the hash.
    if (rest->Count() == 0 || !IsIdentifier(rest->GetItems(0)))
        return nullptr;
    const std::unique_ptr<TastToken> name = rest->ExtractName();
    std::unique_ptr<TastToken> schema;
    // With schema support db.sales.items splits into name items, schema sales and rest db. Without
    // it nothing is taken as a schema, so db.items leaves db in rest.
    if (provider->IsSupportSchemas() && rest->Count() > 0 && IsIdentifier(rest->GetItems(0)))
        schema = rest->ExtractName();
    // A single empty part left over, as in .sales.items, is dropped. It then counts as no
    // database, and the default one can take its place.
    if (rest->Count() == 1 && rest->GetItems(0)->Token().isEmpty())
        rest->ExtractName();
    // The default database fills in only when the name has no prefix left and the provider
    // supports databases. If no default is set, rest stays empty and the candidates carry no
    // database part.
    if (qvIsQualifiedNameEmpty(rest.get()) && provider->IsSupportDatabases() &&
        !qvIsQualifiedNameEmpty(fDefaultDatabaseName.get()))
        rest = fDefaultDatabaseName->Clone(context);

    // The name as given goes first, so an object that matches it directly wins over one reached
    // through the default database or schemas.
    if (TqvMetadataObject* found = fNamesHash->FindByFullNameAndClass(AName, AKind))
        return found;
    // The lambda reads rest and name by reference, so it must be used only after rest has its
    // final value. AKind is applied to each candidate separately: if dbo.items is a view and
    // sales.items a table, a table search passes over the first and can still find the second.
    auto tryCandidate = [&](const TastToken* ASchema) {
        const auto candidate = Candidate(rest.get(), ASchema, name.get());
        return fNamesHash->FindByFullNameAndClass(candidate.get(), AKind);
    };
    if (!provider->IsSupportSchemas())
        return tryCandidate(nullptr);
    // A schema given by name is final and the default schemas are not tried after it. An empty
    // one, as in db..items, falls through to the defaults below.
    if (schema && !schema->Token().isEmpty())
        return tryCandidate(schema.get());
    // The list order is the priority, as the first hit is returned. With default schemas dbo and
    // sales, db..items is tried as db.dbo.items, then db.sales.items, and at last as db..items.
    for (int i = 0; i < fDefaultSchemaNames->Count(); ++i)
        if (TqvMetadataObject* found = tryCandidate(fDefaultSchemaNames->GetItems(i)))
            return found;
    // The empty identifier, rather than null, makes Candidate keep the schema position in the
    // name.
    const auto emptySchema = TastTokenIdentifier::Create(context, QString(), false);
    return tryCandidate(emptySchema.get());
}

// The static_cast has no check of its own: it relies on qvIsMetadataKind<T> accepting only objects
// that really are a T. A null result stays null through the cast.
template <class T>
T* TqvMetadataContainer::FindByFullNameAs(const TSQLQualifiedName* AName) const {
    return static_cast<T*>(FindByFullNameOfKind(AName, &qvIsMetadataKind<T>));
}

// Empty text, text that does not parse and a parsed name without content all give null. This keeps
// the assertion in FindByFullNameOfKind from being reached with such input.
template <class T>
T* TqvMetadataContainer::FindByFullNameAs(const QString& AName) const {
    if (AName.isEmpty())
        return nullptr;
    const std::unique_ptr<TSQLQualifiedName> name =
        SQLContext()->ParseQualifiedNameQuoteIfNeed(AName);
    if (!name || qvIsQualifiedNameEmpty(name.get()))
        return nullptr;
    return FindByFullNameAs<T>(name.get());
}

// Goes straight to the hash with the parts as passed. Unlike the full name search, it fills in no
// default database or schema and makes one lookup only.
template <class T>
T* TqvMetadataContainer::FindByNameAs(const TastTokenIdentifier* AName,
                                      const TastTokenIdentifier* ASchema,
                                      const TSQLQualifiedName* ADatabase) const {
    return static_cast<T*>(
        fNamesHash->FindByNameAndClass(AName, ASchema, ADatabase, &qvIsMetadataKind<T>));
}

template <class T>
T* TqvMetadataContainer::FindByNameAs(const QString& AName, const QString& ASchema,
                                      const QString& ADatabase) const {
    TqvBaseSQLContext* context = SQLContext();
    auto identifier = [context](const QString& AText) {
        // Empty text becomes an empty identifier without going through the parser, so an omitted
        // part reaches the hash as an empty token and not as null.
        return AText.isEmpty() ? TastTokenIdentifier::Create(context, QString(), false)
                               : context->ParseIdentifierQuoteIfNeed(AText);
    };
    const std::unique_ptr<TastTokenIdentifier> name = identifier(AName);
    const std::unique_ptr<TastTokenIdentifier> schema = identifier(ASchema);
    // The same rule holds for the database: empty text gives a name with no parts, other text is
    // parsed.
    const std::unique_ptr<TSQLQualifiedName> database =
        ADatabase.isEmpty() ? TSQLQualifiedName::Create(context)
                            : context->ParseQualifiedNameQuoteIfNeed(ADatabase);
    // One part that fails to parse ends the whole search with null, instead of being searched for
    // as if it were empty.
    if (!name || !schema || !database)
        return nullptr;
    return FindByNameAs<T>(name.get(), schema.get(), database.get());
}

// The text is put into the token as it stands, without the parsing used for the other string
// lookups, so quote characters in it are not interpreted here. ACaseSensitive travels inside the
// token.
template <class T>
T* TqvMetadataContainer::FindByAltNameAs(const QString& AAltName, bool ACaseSensitive) const {
    const auto altName = TastTokenIdentifier::Create(SQLContext(), AAltName, ACaseSensitive);
    return static_cast<T*>(
        fNamesHash->FindByAltNameAndClass(SQLContext(), altName.get(), &qvIsMetadataKind<T>));
}

// ---- by full name ----

TqvMetadataObject*
TqvMetadataContainer::FindObjectByFullName(const TSQLQualifiedName* AName) const {
    // The member templates are defined in this source file, so these plain methods are what
    // instantiates them for each kind. With TqvMetadataObject as the kind, the cast changes
    // nothing and qvIsMetadataKind alone decides what is accepted.
    return FindByFullNameAs<TqvMetadataObject>(AName);
}

TqvMetadataObject* TqvMetadataContainer::FindObjectByFullName(const QString& AName) const {
    return FindByFullNameAs<TqvMetadataObject>(AName);
}

// An object of another kind under the same name is not returned as a table, because the kind test
// is part of the hash lookup.
TqvMetadataTable* TqvMetadataContainer::FindTableByFullName(const TSQLQualifiedName* AName) const {
    return FindByFullNameAs<TqvMetadataTable>(AName);
}

TqvMetadataTable* TqvMetadataContainer::FindTableByFullName(const QString& AName) const {
    return FindByFullNameAs<TqvMetadataTable>(AName);
}

TqvMetadataView* TqvMetadataContainer::FindViewByFullName(const TSQLQualifiedName* AName) const {
    return FindByFullNameAs<TqvMetadataView>(AName);
}

TqvMetadataView* TqvMetadataContainer::FindViewByFullName(const QString& AName) const {
    return FindByFullNameAs<TqvMetadataView>(AName);
}

TqvMetadataProcedure*
TqvMetadataContainer::FindProcedureByFullName(const TSQLQualifiedName* AName) const {
    return FindByFullNameAs<TqvMetadataProcedure>(AName);
}

TqvMetadataProcedure* TqvMetadataContainer::FindProcedureByFullName(const QString& AName) const {
    return FindByFullNameAs<TqvMetadataProcedure>(AName);
}

// The result is the synonym object itself; nothing here follows it to the object it stands for.
TqvMetadataSynonym*
TqvMetadataContainer::FindSynonymByFullName(const TSQLQualifiedName* AName) const {
    return FindByFullNameAs<TqvMetadataSynonym>(AName);
}

TqvMetadataSynonym* TqvMetadataContainer::FindSynonymByFullName(const QString& AName) const {
    return FindByFullNameAs<TqvMetadataSynonym>(AName);
}

// ---- by name parts ----

TqvMetadataObject*
TqvMetadataContainer::FindObjectByName(const TastTokenIdentifier* AName,
                                       const TastTokenIdentifier* ASchema,
                                       const TSQLQualifiedName* ADatabase) const {
    return FindByNameAs<TqvMetadataObject>(AName, ASchema, ADatabase);
}

TqvMetadataObject* TqvMetadataContainer::FindObjectByName(const QString& AName,
                                                          const QString& ASchema,
                                                          const QString& ADatabase) const {
    return FindByNameAs<TqvMetadataObject>(AName, ASchema, ADatabase);
}

TqvMetadataTable* TqvMetadataContainer::FindTableByName(const TastTokenIdentifier* AName,
                                                        const TastTokenIdentifier* ASchema,
                                                        const TSQLQualifiedName* ADatabase) const {
    return FindByNameAs<TqvMetadataTable>(AName, ASchema, ADatabase);
}

// FindTableByName("items", "", "") searches with an empty schema and an empty database, whereas
// FindTableByFullName("items") would also go through the default schemas.
TqvMetadataTable* TqvMetadataContainer::FindTableByName(const QString& AName,
                                                        const QString& ASchema,
                                                        const QString& ADatabase) const {
    return FindByNameAs<TqvMetadataTable>(AName, ASchema, ADatabase);
}

TqvMetadataView* TqvMetadataContainer::FindViewByName(const TastTokenIdentifier* AName,
                                                      const TastTokenIdentifier* ASchema,
                                                      const TSQLQualifiedName* ADatabase) const {
    return FindByNameAs<TqvMetadataView>(AName, ASchema, ADatabase);
}

TqvMetadataView* TqvMetadataContainer::FindViewByName(const QString& AName, const QString& ASchema,
                                                      const QString& ADatabase) const {
    return FindByNameAs<TqvMetadataView>(AName, ASchema, ADatabase);
}

TqvMetadataProcedure*
TqvMetadataContainer::FindProcedureByName(const TastTokenIdentifier* AName,
                                          const TastTokenIdentifier* ASchema,
                                          const TSQLQualifiedName* ADatabase) const {
    return FindByNameAs<TqvMetadataProcedure>(AName, ASchema, ADatabase);
}

TqvMetadataProcedure* TqvMetadataContainer::FindProcedureByName(const QString& AName,
                                                                const QString& ASchema,
                                                                const QString& ADatabase) const {
    return FindByNameAs<TqvMetadataProcedure>(AName, ASchema, ADatabase);
}

TqvMetadataSynonym* TqvMetadataContainer::FindSynonymByName(const QString& AName,
                                                            const QString& ASchema,
                                                            const QString& ADatabase) const {
    return FindByNameAs<TqvMetadataSynonym>(AName, ASchema, ADatabase);
}

// ---- by alternative name ----

TqvMetadataObject*
TqvMetadataContainer::FindObjectByAltName(const TastTokenIdentifier* AAltName) const {
    // This overload applies no kind test and takes the token as the caller built it, including its
    // case sensitivity.
    return fNamesHash->FindByAltName(SQLContext(), AAltName);
}

// Unlike the token overload, this one goes through the lookup with a kind test, and the caller
// chooses the case sensitivity for each call.
TqvMetadataObject* TqvMetadataContainer::FindObjectByAltName(const QString& AAltName,
                                                             bool ACaseSensitive) const {
    return FindByAltNameAs<TqvMetadataObject>(AAltName, ACaseSensitive);
}

TqvMetadataTable* TqvMetadataContainer::FindTableByAltName(const QString& AAltName,
                                                           bool ACaseSensitive) const {
    return FindByAltNameAs<TqvMetadataTable>(AAltName, ACaseSensitive);
}

TqvMetadataView* TqvMetadataContainer::FindViewByAltName(const QString& AAltName,
                                                         bool ACaseSensitive) const {
    return FindByAltNameAs<TqvMetadataView>(AAltName, ACaseSensitive);
}

TqvMetadataProcedure* TqvMetadataContainer::FindProcedureByAltName(const QString& AAltName,
                                                                   bool ACaseSensitive) const {
    return FindByAltNameAs<TqvMetadataProcedure>(AAltName, ACaseSensitive);
}

TqvMetadataSynonym* TqvMetadataContainer::FindSynonymByAltName(const QString& AAltName,
                                                               bool ACaseSensitive) const {
    return FindByAltNameAs<TqvMetadataSynonym>(AAltName, ACaseSensitive);
}
