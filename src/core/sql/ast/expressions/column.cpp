/*
 * Compares, counts, re-points, clones and writes column names that may be bound to a FROM source.
 * fDatasource is the state they turn on: while it is set the source supplies the prefix, and when
 * it is null the name stands for itself. Writing takes one of three paths: the expression of a
 * virtual field, a bound name with the source's prefix and suffix, or the plain qualified name.
 * Columns inside a virtual field's expression come back through the same code, so a per-thread
 * stack records the fields being expanded. An expression column passes its writing on to the
 * column it holds.
 */
#include "core/sql/ast/expressions/column.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <utility>
#include <vector>

QV_AST_CLASS_IMPL(TSQLObjectColumn, TSQLQualifiedName)
QV_AST_CLASS_IMPL(TSQLExpressionColumn, TSQLExpressionItem)

namespace {

// The bound fields whose expansion is being written on this thread, by source and
// name: a virtual field whose expression names itself is written as a plain column
// the second time instead of being expanded for ever.
thread_local std::vector<std::pair<const TSQLFromSource*, QString>> tExpandingFields;

// Keeps a field on the thread's stack for the lifetime of the object. The destructor pops the last
// entry, whichever it is, so objects must end in reverse order of creation, as nested locals do,
// also when an exception unwinds them.
class TExpandingField {
public:
    TExpandingField(const TSQLFromSource* ASource, const QString& AName) {
        tExpandingFields.emplace_back(ASource, AName);
    }
    ~TExpandingField() { tExpandingFields.pop_back(); }
    TExpandingField(const TExpandingField&) = delete;
    TExpandingField& operator=(const TExpandingField&) = delete;

    static bool IsExpanding(const TSQLFromSource* ASource, const QString& AName) {
        // Both source address and name must match, so a field of the same name in another source
        // can still be expanded.
        return std::find(tExpandingFields.begin(), tExpandingFields.end(),
                         std::make_pair(ASource, AName)) != tExpandingFields.end();
    }
};

// Detaches the source's alias for the lifetime of the object and puts it back.
class TDetachedAlias {
public:
    explicit TDetachedAlias(TSQLFromSource* ASource)
        : fSource(ASource)
        , fAlias(ASource->ExtractAlias()) {}
    // Runs during unwinding as well, so a fix-up that throws does not leave the source without its
    // alias.
    ~TDetachedAlias() { fSource->SetAlias(std::move(fAlias)); }
    TDetachedAlias(const TDetachedAlias&) = delete;
    TDetachedAlias& operator=(const TDetachedAlias&) = delete;

private:
    // Not owned; the source must outlive this object.
    TSQLFromSource* fSource;
    std::unique_ptr<TSQLAliasObjectAlias> fAlias;
};

} // namespace

// ---- TSQLObjectColumn ----

// The field copy, the last member, goes first, as before the name's parts.
TSQLObjectColumn::~TSQLObjectColumn() = default;

void TSQLObjectColumn::SetMetadataField(const TqvMetadataField* AValue) {
    // Covers setting the copy already held, which needs no new copy, and null on a column without
    // a field.
    if (AValue == fMetadataField.get())
        return;
    if (!AValue) {
        fMetadataField.reset();
        return;
    }
    fMetadataField = AValue->SharedCopy(SQLContext());
}

bool TSQLObjectColumn::ReplaceReferencesToDatasource(TSQLFromSource* AFromSource,
                                                     TSQLFromSource* AToSource,
                                                     const TqvFieldRenames* AFieldRenames) {
    if (fDatasource != AFromSource)
        return false;
    fDatasource = AToSource;
    // Only a single-part name can be renamed; a longer one is re-pointed and keeps its parts.
    if (Count() != 1 || !AFieldRenames)
        return true;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    QV_ASSERT(provider != nullptr);
    // The map is searched by the token's text. If it maps id to new_id, the column id becomes
    // new_id; a name it lacks stays unchanged.
    if (const TqvNewFieldName* renamed =
            AFieldRenames->TryGet(provider->TokenToString(GetItems(0))))
        SetItems(0, TastTokenIdentifier::Create(SQLContext(), renamed->NewFieldName(),
                                                provider->IsIdentifiersCaseSensitive()));
    return true;
}

void TSQLObjectColumn::RestoreColumnPrefix() {
    if (!fDatasource)
        return;
    // The prefix has to be added while the source is still known. Afterwards the name carries it
    // itself, and a second call does nothing.
    fDatasource->AddPrefixTo(this);
    fDatasource = nullptr;
}

void TSQLObjectColumn::GetAllTokensToCompare(std::vector<TastToken*>& AList) const {
    // The source's prefix tokens go in before the column's own, keeping the order of a written-out
    // name.
    if (fDatasource)
        fDatasource->GetPrefixTokensToCompare(AList);
    TSQLQualifiedName::GetAllTokensToCompare(AList);
}

int TSQLObjectColumn::CalcStatistics() {
    int added = TSQLQualifiedName::CalcStatistics();
    if (!fDatasource)
        return added;
    TqvStatsObjects* objects = UsedDatabaseObjects();
    TqvStatsColumns* columns = UsedDatabaseObjectColumns();
    added += fDatasource->AddUsedObjectTo(objects);
    const TqvMetadataFieldsList* fields = fDatasource->ReadFieldsList();
    const int index = fields->FindFieldByName(static_cast<const TSQLQualifiedName*>(this));
    // A field the source knows contributes the objects and columns recorded for it, and the
    // column's own name is not added separately.
    if (index >= 0) {
        const TqvMetadataField* field = fields->GetItems(index);
        added += objects->AddObjects(field->UsedDatabaseObjects());
        return added + columns->AddColumns(field->UsedDatabaseObjectColumns());
    }
    // For an unknown field the column is recorded by names alone. The source name stays empty when
    // the source has none.
    std::unique_ptr<TSQLQualifiedName> sourceName = TSQLQualifiedName::Create(SQLContext());
    if (const TSQLDatabaseObject* name = fDatasource->SourceName())
        sourceName->AddName(name);
    std::unique_ptr<TSQLQualifiedName> ownName = TSQLQualifiedName::Create(SQLContext());
    ownName->AddName(this);
    return added + columns->AddColumnIfNotExists(nullptr, sourceName.get(), nullptr, ownName.get());
}

void TSQLObjectColumn::GetReferencedDatasources(TSQLFromSourcesList& AList) {
    TSQLQualifiedName::GetReferencedDatasources(AList);
    if (fDatasource && std::find(AList.begin(), AList.end(), fDatasource) == AList.end())
        AList.push_back(fDatasource);
}

void TSQLObjectColumn::GetReferencedColumns(TSQLObjectColumnsList& AList) {
    TSQLQualifiedName::GetReferencedColumns(AList);
    // The search compares addresses, so two separate columns with the same name both enter the
    // list.
    if (std::find(AList.begin(), AList.end(), this) == AList.end())
        AList.push_back(this);
}

void TSQLObjectColumn::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    TSQLQualifiedName::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLObjectColumn>(ASource)) {
        // The clone stays bound to the same source as the original; ReplaceReferencesToDatasource
        // can move it to another one.
        fDatasource = source->fDatasource;
        fOuterJoin = source->fOuterJoin;
        // The source's copy is frozen: a column in the same context shares it.
        fMetadataField = qvFieldCopyIn(source->fMetadataField, SQLContext());
    }
}

void TSQLObjectColumn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    // The virtual field is tested first because BuildBound would take it too and write just its
    // name.
    if (fDatasource && IsExpandedVirtualField(ABuilder))
        BuildVirtualField(ABuilder, AFormat);
    else if (fDatasource)
        BuildBound(ABuilder, AFormat);
    else
        TSQLQualifiedName::BuildSQLDirect(ABuilder, AFormat);
    // The mark follows whichever form was written, so after an expanded virtual field it stands
    // behind the whole expression.
    if (fOuterJoin)
        ABuilder->WriteSymbol(QStringLiteral("(+)"));
}

bool TSQLObjectColumn::IsExpandedVirtualField(const TSQLBuilder* ABuilder) const {
    return fMetadataField && ABuilder->ExpandVirtualFields() &&
           fMetadataField->IsVirtualCalculatedField() &&
           !TExpandingField::IsExpanding(fDatasource, fMetadataField->NameStr());
}

void TSQLObjectColumn::BuildVirtualField(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    // The fix-up binds the names in the tree it is given, so it works on a clone and the field's
    // own expression stays as it is.
    std::unique_ptr<TSQLExpressionItem> expression =
        fMetadataField->ExpressionAST()->Clone(SQLContext());
    {
        // Bound as if the source had no alias; written with the alias it has.
        TDetachedAlias detached(fDatasource);
        expression->PrepareAndFixupRecursive(TSQLWithClauseItemsList(), {fDatasource}, nullptr);
    }
    // Must stay alive through BuildSQL. If field total of source t is defined as total + 1, the
    // inner total finds its pair on the stack and is written by name, for example as t.total + 1.
    TExpandingField expanding(fDatasource, fMetadataField->NameStr());
    expression->BuildSQL(ABuilder, AFormat);
}

void TSQLObjectColumn::BuildBound(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // The dot depends on the answer: a source that reports no prefix leaves the bare column name.
    if (fDatasource->BuildColumnPrefix(ABuilder, AFormat))
        ABuilder->WriteSymbol(QStringLiteral("."));
    BuildQualifiedNameNames(ABuilder, AFormat);
    fDatasource->BuildColumnSuffix(ABuilder, AFormat);
}

void TSQLObjectColumn::BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    const bool altName = fDatasource && Count() > 0 && fMetadataField && ABuilder->UseAltNames() &&
                         !fMetadataField->AltName().isEmpty() && fMetadataField->AltNameId();
    // The alternative name replaces all parts of the name. Otherwise BuildColumnWithDatabase gets
    // the first try, and the plain names are written only when it returns false.
    if (altName)
        fMetadataField->AltNameId()->BuildSQL(ABuilder, AFormat);
    else if (!BuildColumnWithDatabase(ABuilder, AFormat))
        TSQLQualifiedName::BuildQualifiedNameNames(ABuilder, AFormat);
}

// ---- TSQLExpressionColumn ----

std::unique_ptr<TSQLExpressionColumn>
TSQLExpressionColumn::Create(TqvBaseSQLContext* ASQLContext,
                             std::unique_ptr<TSQLObjectColumn> AColumn) {
    // Ownership of AColumn moves through the factory into the new node's constructor.
    return TastNodeFactory::New<TSQLExpressionColumn>(ASQLContext, std::move(AColumn));
}

void TSQLExpressionColumn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fColumn.get(), ABuilder, AFormat, false);
}
