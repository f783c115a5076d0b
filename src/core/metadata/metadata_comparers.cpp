/*
 * Three-way comparisons that put schema objects and fields in display order. Object comparisons
 * work through a chain of keys (database link, database, schema, kind, display name), and the
 * first key that differs decides; the two public object orders differ in where the kind stands.
 * Texts all end in one locale-aware comparison that ignores letter case, so 0 means equal for
 * sorting, not identical. The field comparisons take list items, which lets them be passed to a
 * metadata list's Sort.
 */
#include "core/metadata/metadata_comparers.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <QCollator>

#include <limits>
#include <typeinfo>

namespace {

// Locale-aware, ignoring letter case. One collator a thread: a collator is not
// thread-safe, and building one per comparison is slow.
int CompareTexts(const QString& A, const QString& B) {
    // Built at a thread's first comparison and kept for that thread, so its settings are fixed
    // from then on.
    thread_local const QCollator collator = [] {
        QCollator result;
        result.setCaseSensitivity(Qt::CaseInsensitive);
        return result;
    }();
    return collator.compare(A, B);
}

// The parts' comparison of two names, without their links.
int CompareParts(const TSQLQualifiedName* A, const TSQLQualifiedName* B) {
    // The number of parts decides before the texts do: a name of two parts comes before one of
    // three, whatever they contain. It also makes the shared index below valid for both names.
    if (A->Count() != B->Count())
        return A->Count() < B->Count() ? -1 : 1;
    // Runs from the highest index down, so with two parts each, part 1 decides and part 0 counts
    // only when those are equal.
    for (int i = A->Count() - 1; i >= 0; --i)
        if (const int result = CompareTokenTexts(A->GetItems(i), B->GetItems(i)))
            return result;
    return 0;
}

int CompareSchemas(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    return CompareTokenTexts(A->Schema(), B->Schema());
}

QString DisplayName(const TqvMetadataObject* AObject, bool AUseAltNames) {
    // An object without an alternative name falls back to its own name, so both sorts of names can
    // be mixed in one list.
    if (AUseAltNames && !AObject->AltName().isEmpty())
        return AObject->AltName();
    return AObject->NameStrNotQuoted();
}

// The display names, by the metadata builder of A's context.
int CompareDisplayNames(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    // A's setting is applied to both sides, so that an alternative name is not measured against a
    // plain one merely because the contexts differ.
    const bool useAltNames = A->SQLContext()->SQLBuilderMetadata()->UseAltNames();
    return CompareTexts(DisplayName(A, useAltNames), DisplayName(B, useAltNames));
}

// Database link, then database.
int CompareLocations(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    if (const int result = CompareQualifiedNameParts(A->DBLink(), B->DBLink()))
        return result;
    return CompareQualifiedNameParts(A->Database(), B->Database());
}

const TqvMetadataField* AsField(const TqvMetadataCollectionItemBase* AItem) {
    const auto* field = dynamic_cast<const TqvMetadataField*>(AItem);
    // The field comparisons are meant for lists of fields only; another item class or a null item
    // stops here.
    QV_ASSERT(field != nullptr);
    return field;
}

QString FieldDisplayName(const TqvMetadataField* AField) {
    // Unlike for objects, no builder setting is asked: a field's alternative name wins whenever it
    // has one.
    return AField->AltName().isEmpty() ? AField->NameStrNotQuoted() : AField->AltName();
}

} // namespace

int CompareTokenTexts(const TastToken* A, const TastToken* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    return CompareTexts(A->Token(), B->Token());
}

int CompareQualifiedNameParts(const TSQLQualifiedName* A, const TSQLQualifiedName* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    // An empty link is treated like a missing one, so the two forms do not sort apart.
    const TSQLQualifiedName* linkA = qvIsQualifiedNameEmpty(A->DBLink()) ? nullptr : A->DBLink();
    const TSQLQualifiedName* linkB = qvIsQualifiedNameEmpty(B->DBLink()) ? nullptr : B->DBLink();
    // Exactly one side has a link here; the name without it comes first.
    if (!linkA != !linkB)
        return linkA ? 1 : -1;
    // Past the check above, both links are set or both are null, so testing linkA is enough. The
    // recursion follows links of links until a name has none.
    if (linkA)
        if (const int result = CompareQualifiedNameParts(linkA, linkB))
            return result;
    return CompareParts(A, B);
}

int MetadataObjectKindOrder(const TqvMetadataObject* AObject) {
    // dynamic_cast accepts descendants too, so a class derived from one of these four shares its
    // rank. Other classes get the largest int and come after them.
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        return 0;
    if (dynamic_cast<const TqvMetadataView*>(AObject))
        return 1;
    if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        return 2;
    if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        return 3;
    return std::numeric_limits<int>::max();
}

int CompareObjectKinds(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    // Compares the exact classes of the objects, not their ranks. For different ones the rank
    // decides: a view (1) against a procedure (2) gives -1, the reverse gives 1.
    if (typeid(*A) == typeid(*B))
        return 0;
    return MetadataObjectKindOrder(A) < MetadataObjectKindOrder(B) ? -1 : 1;
}

int CompareObjectsByFullName(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    if (const int result = CompareLocations(A, B))
        return result;
    if (const int result = CompareSchemas(A, B))
        return result;
    return CompareDisplayNames(A, B);
}

int CompareObjectsByKindThenFullName(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    // Kind outranks location and schema: a table in schema b comes before a view in schema a.
    if (const int result = CompareObjectKinds(A, B))
        return result;
    return CompareObjectsByFullName(A, B);
}

int CompareObjectsByPathThenKind(const TqvMetadataObject* A, const TqvMetadataObject* B) {
    QV_ASSERT(A != nullptr && B != nullptr);
    // Here the kind only separates objects of the same link, database and schema: within one
    // database, a view in schema a comes before a table in schema b.
    if (const int result = CompareLocations(A, B))
        return result;
    if (const int result = CompareSchemas(A, B))
        return result;
    if (const int result = CompareObjectKinds(A, B))
        return result;
    return CompareDisplayNames(A, B);
}

int CompareFieldsByName(const TqvMetadataCollectionItemBase* A,
                        const TqvMetadataCollectionItemBase* B) {
    return CompareTexts(FieldDisplayName(AsField(A)), FieldDisplayName(AsField(B)));
}

namespace {

// ADescription of both fields, then their names.
int CompareFieldsByDescription(const TqvMetadataCollectionItemBase* A,
                               const TqvMetadataCollectionItemBase* B,
                               const QString& (TqvMetadataField::*ADescription)() const) {
    // ADescription is a pointer to a member function, so one body serves both descriptions. Fields
    // with equal descriptions, such as two empty ones, are ordered by name.
    if (const int result =
            CompareTexts((AsField(A)->*ADescription)(), (AsField(B)->*ADescription)()))
        return result;
    return CompareFieldsByName(A, B);
}

} // namespace

int CompareFieldsByShortDescription(const TqvMetadataCollectionItemBase* A,
                                    const TqvMetadataCollectionItemBase* B) {
    return CompareFieldsByDescription(A, B, &TqvMetadataField::ShortDescription);
}

int CompareFieldsByLongDescription(const TqvMetadataCollectionItemBase* A,
                                   const TqvMetadataCollectionItemBase* B) {
    return CompareFieldsByDescription(A, B, &TqvMetadataField::LongDescription);
}
