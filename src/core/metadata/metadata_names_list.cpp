/*
 * Wraps an owned list of parsed names as a metadata item, so that changes to the names are
 * reported through NotifyUpdated. Names given by pointer to const or as text are copied into the
 * list's own SQL context, while names given by unique_ptr are handed over as they are. Lookups go
 * straight to the inner list.
 */
#include "core/metadata/metadata_names_list.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/node_base.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

QV_METADATA_CLASS_IMPL(TqvMetadataQualifiedNamesList, TqvMetadataBase)

TqvMetadataQualifiedNamesList::TqvMetadataQualifiedNamesList(TqvMetadataBase* AParent,
                                                             TqvBaseSQLContext* ASQLContext)
    : TqvMetadataBase(AParent, ASQLContext)
    , fItems(std::make_unique<TSQLQualifiedNamesList>(ASQLContext, true)) {}

TqvMetadataQualifiedNamesList::~TqvMetadataQualifiedNamesList() = default;

int TqvMetadataQualifiedNamesList::Count() const {
    return fItems->Count();
}

TSQLQualifiedName* TqvMetadataQualifiedNamesList::GetItems(int AIndex) const {
    return fItems->GetItems(AIndex);
}

void TqvMetadataQualifiedNamesList::SetItems(int AIndex,
                                             std::unique_ptr<TSQLQualifiedName> AValue) {
    QV_ASSERT(AValue != nullptr);
    // The inner list takes a raw pointer, so release hands over the ownership.
    fItems->SetItems(AIndex, AValue.release());
}

int TqvMetadataQualifiedNamesList::Add(const TSQLQualifiedName* AName) {
    QV_ASSERT(AName != nullptr);
    const int index = fItems->Add(AName->Clone(SQLContext()));
    NotifyUpdated();
    return index;
}

int TqvMetadataQualifiedNamesList::Add(const QString& AName) {
    QV_ASSERT_MSG(!AName.isEmpty(), "AName must be non-empty string");
    // Parsing finishes before the list is touched; the parsed name is a temporary that the other
    // Add copies.
    return Add(qvParseMetadataName(SQLContext(), AName).get());
}

int TqvMetadataQualifiedNamesList::Add(const TastTokenIdentifier* AName) {
    QV_ASSERT_MSG(AName != nullptr, "AName parameter cannot be nil");
    QV_ASSERT_MSG(!AName->IsEmpty(), "AName.Token must be non-empty string");
    // The token becomes a single part without being parsed, so a dot inside it separates nothing.
    auto name = TSQLQualifiedName::Create(SQLContext());
    name->AddName(AName->Clone(SQLContext()));
    const int index = fItems->Add(std::move(name));
    NotifyUpdated();
    return index;
}

void TqvMetadataQualifiedNamesList::Insert(int AIndex, std::unique_ptr<TSQLQualifiedName> AName) {
    QV_ASSERT(AName != nullptr);
    // The index may equal Count, which appends: a list of three names accepts 0 to 3. The check
    // runs while AName still owns the name, so a failure does not leak it.
    qvAstCheckListIndex(AIndex, Count() + 1);
    fItems->Insert(AIndex, AName.release());
    NotifyUpdated();
}

void TqvMetadataQualifiedNamesList::Delete(int AIndex) {
    fItems->Delete(AIndex);
    NotifyUpdated();
}

int TqvMetadataQualifiedNamesList::Remove(const TSQLQualifiedName* AName) {
    const int index = IndexOf(AName);
    // Delete reports the update; a name that is not found reports nothing.
    if (index >= 0)
        Delete(index);
    return index;
}

void TqvMetadataQualifiedNamesList::Clear() {
    fItems->Clear();
    NotifyUpdated();
}

void TqvMetadataQualifiedNamesList::Move(int ACurIndex, int ANewIndex) {
    // Both indexes are checked before the name is taken out, so a bad target cannot lose it.
    qvAstCheckListIndex(ACurIndex, Count());
    qvAstCheckListIndex(ANewIndex, Count());
    if (ACurIndex == ANewIndex)
        return;
    std::unique_ptr<TSQLQualifiedName> name = fItems->Extract(fItems->GetItems(ACurIndex));
    // ANewIndex counts positions after the extraction: moving 0 to 2 in A, B, C, D gives B, C, A,
    // D.
    fItems->Insert(ANewIndex, name.release());
    NotifyUpdated();
}

int TqvMetadataQualifiedNamesList::IndexOf(const TSQLQualifiedName* AName) const {
    return fItems->IndexOf(AName);
}

int TqvMetadataQualifiedNamesList::FindByName(const TSQLQualifiedName* AName) const {
    return fItems->FindByName(AName);
}

int TqvMetadataQualifiedNamesList::FindByName(const QString& AName) const {
    return fItems->FindByName(AName);
}

void TqvMetadataQualifiedNamesList::Assign(const TqvPersistent* ASource) {
    // The base data is copied from any source, the names only from another names list.
    TqvMetadataBase::Assign(ASource);
    const auto* source = dynamic_cast<const TqvMetadataQualifiedNamesList*>(ASource);
    if (!source || source == this)
        return;
    fItems->Assign(source->fItems.get());
    NotifyUpdated();
}
