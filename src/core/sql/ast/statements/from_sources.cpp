/*
 * Writes the sources of a FROM clause as SQL text and keeps what each source knows about its
 * fields and its metadata object. A source writes its expression, its alias and its column names
 * in that order, and subclasses replace single steps. A group writes its items with the join
 * operators between them and the conditions after them, nested groups in brackets. The same
 * sources supply the text around a column name, through BuildColumnPrefix and BuildColumnSuffix. A
 * field list can be shared between sources, and is replaced by an own list before this source
 * changes it.
 */
#include "core/sql/ast/statements/from_sources.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/node_walk.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/output_fields.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLFromSource, TastNode)
QV_AST_CLASS_IMPL(TSQLFromGroup, TSQLFromSource)
QV_AST_CLASS_IMPL(TSQLFromClause, TSQLFromGroup)
QV_AST_CLASS_IMPL(TSQLFromObject, TSQLFromSource)
QV_AST_CLASS_IMPL(TSQLFromQuery, TSQLFromSource)
QV_AST_CLASS_IMPL(TSQLFromFunction, TSQLFromSource)
QV_AST_CLASS_IMPL(TSQLFromBuiltInFunction, TSQLFromFunction)
QV_AST_CLASS_IMPL(TSQLFromNodesList, TSQLFromSource)

namespace {

// A name written with an empty part first, as ".t" (the default schema).
bool StartsWithEmptyPart(const TSQLDatabaseObject* AName) {
    // Parts are stored from the last written to the first, so the first written part has the
    // highest index. For ".t" the count is 2, item 0 is t and item 1 is empty. A name of one part
    // does not qualify, even when that part is empty.
    return AName->Count() > 1 && AName->GetItems(AName->Count() - 1)->Token().isEmpty();
}

// The alternative name of the bound object when the builder uses such names.
TastTokenIdentifier* UsedAltName(TqvMetadataObject* AObject, const TSQLBuilder* ABuilder) {
    // Null means that the caller should write the ordinary name. An unbound source gets the same
    // answer as an object with no alternative name.
    if (!AObject || !ABuilder->UseAltNames() || AObject->AltName().isEmpty())
        return nullptr;
    return AObject->AltNameId();
}

} // namespace

// ---- TSQLFromSource ----

TSQLFromSource::TSQLFromSource(TqvBaseSQLContext* ASQLContext)
    : TastNode(ASQLContext) {}

TSQLFromSource::~TSQLFromSource() {
    fMetadataObject = nullptr;
}

// The source does not own the object. Callers have to expect null even after a successful binding,
// because the object may have left the container since, or the context may have no container.
TqvMetadataObject* TSQLFromSource::MetadataObject() const {
    const TqvMetadataContainer* container = SQLContext()->MetadataContainer();
    if (!fMetadataObject || !container)
        return nullptr;
    // Compared by address only: the object may have been freed since it was bound.
    return container->HoldsAddress(fMetadataObject) ? fMetadataObject : nullptr;
}

// The caller may change the returned list, so a shared one is first replaced by a full copy. Code
// that only reads should use ReadFieldsList and save that copy.
TqvMetadataFieldsList* TSQLFromSource::FieldsList() const {
    return OwnFieldsList(TFieldsKept::All);
}

// Does not detach the list, so the result may be in use by other sources as well and must be
// treated as read-only.
const TqvMetadataFieldsList* TSQLFromSource::ReadFieldsList() const {
    return qvAstOutputFields(fFieldsList, SQLContext());
}

void TSQLFromSource::SetFieldsList(const TqvMetadataFieldsList* AValue) {
    // Assigning the list to itself is skipped. With a shared list, making an own one first would
    // drop this source's hold on the very list AValue points to. For other values the old fields
    // are not copied, since Assign replaces the contents anyway.
    if (AValue != fFieldsList.get())
        OwnFieldsList(TFieldsKept::NoFields)->Assign(AValue);
}

TqvMetadataFieldsList* TSQLFromSource::ClearFieldsList() {
    // Detaching first keeps the other holders of a shared list from losing their fields. Clear
    // still has work to do when the list was already this source's own.
    TqvMetadataFieldsList* own = OwnFieldsList(TFieldsKept::NoFields);
    own->Clear();
    return own;
}

void TSQLFromSource::ShareFieldsListOf(const TSQLFromSource* ASource) {
    // Two lists never made are both empty: nothing to share.
    if (!ASource->fFieldsList && !fFieldsList)
        return;
    (void)ASource->ReadFieldsList(); // made when the source has none yet
    // The read call above makes sure that the source's pointer is set, which ShareFieldsList
    // asserts.
    ShareFieldsList(ASource->fFieldsList);
}

void TSQLFromSource::ShareFieldsList(const std::shared_ptr<TqvMetadataFieldsList>& AList) {
    QV_ASSERT(AList != nullptr);
    // Sharing the pointer is possible only when this source has no list of its own and both sides
    // belong to the same context. A list from another context is copied, so this source never
    // holds a list tied to a foreign context.
    if ((fFieldsList && !fFieldsListShared) || AList->SQLContext() != SQLContext()) {
        // A list of its own may be observed: it takes the contents in place.
        SetFieldsList(AList.get());
        return;
    }
    // Replaces either no list or another shared one. The flag makes OwnFieldsList detach before
    // the first change made through this source.
    fFieldsList = AList;
    fFieldsListShared = true;
}

// Returns a list that this source may change. A list that is already its own is returned as it is,
// and a missing one is left to the helper at the end. AKept tells whether the fields are wanted or
// are about to be overwritten, in which case copying them would be wasted work.
TqvMetadataFieldsList* TSQLFromSource::OwnFieldsList(TFieldsKept AKept) const {
    if (fFieldsList && fFieldsListShared) {
        std::shared_ptr<TqvMetadataFieldsList> own =
            TqvMetadataFieldsList::Create(nullptr, SQLContext());
        if (AKept == TFieldsKept::All) {
            own->Assign(fFieldsList.get());
        } else {
            // What an emptied list keeps besides its fields.
            own->Data = fFieldsList->Data;
            own->SetLoaded(fFieldsList->Loaded());
        }
        // The old list is read up to this point, so it is let go only now. Other holders keep it
        // alive through their own shared pointers.
        fFieldsList = std::move(own);
        fFieldsListShared = false;
    }
    return qvAstOutputFields(fFieldsList, SQLContext());
}

// Writes what stands before the dot of a column. The result tells whether there was something to
// write: this version always has a prefix, but overrides return false for sources that have no
// name.
bool TSQLFromSource::BuildColumnPrefix(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    if (fAlias)
        fAlias->BuildAliasName(ABuilder, AFormat);
    else
        BuildExpression(ABuilder, AFormat);
    return true;
}

void TSQLFromSource::BuildColumnSuffix(TSQLBuilder*, const TSQLBuilderSelectFormat*) {}

void TSQLFromSource::BuildExpression(TSQLBuilder*, const TSQLBuilderSelectFormat*) {
    // Reached when a class has no BuildExpression of its own. The message names the actual class
    // of the node, not this base class.
    throw EqvException(
        QStringLiteral("Abstract error: %1.BuildExpression").arg(ClassInfo()->Name()));
}

// A separate step so that a subclass can put text around the expression and keep it out of
// BuildExpression, which is also used for prefixes and simple expressions.
void TSQLFromSource::BuildSourceText(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    BuildExpression(ABuilder, AFormat);
}

void TSQLFromSource::BuildAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (!fAlias)
        return;
    // The space is written only with an alias, so a source without one leaves no trailing blank.
    ABuilder->Space(kqvBreakInPart);
    fAlias->BuildSQL(ABuilder, AFormat);
}

void TSQLFromSource::BuildColumnNamesList(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    if (!fColumnNamesList)
        return;
    ABuilder->WriteSymbol(QStringLiteral("("));
    // The indent covers only the names between the brackets and is ended before the closing one.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    qvBuildCommaList(fColumnNamesList.get(), ABuilder, AFormat);
    ABuilder->EndIndent();
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLFromSource::BuildJoinOperator(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    // A source without a join kind is joined by a comma. BuildJoinOperatorAt tests the same
    // condition to choose the layout, so the two have to stay in step.
    if (fJoinKind)
        fJoinKind->BuildSQL(ABuilder, AFormat);
    else
        ABuilder->WriteSymbol(QStringLiteral(","));
}

// Gives the source without alias, column names or wrapper text. The lambda has to write to AUsed,
// the builder it is handed, and not to ABuilder.
QString TSQLFromSource::GetSimpleExpression(TSQLBuilder* ABuilder) {
    return qvBuildText(ABuilder,
                       [this](TSQLBuilder* AUsed, const TSQLBuilderSelectFormat* AFormat) {
                           BuildExpression(AUsed, AFormat);
                       });
}

void TSQLFromSource::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                       const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    const auto* source = qvAstCast<TSQLFromSource>(ASource);
    if (!source)
        return;
    // Within one context the copy can share the field list and keep the binding. MetadataObject is
    // asked instead of the raw pointer, so an object that is gone from the container is not passed
    // on.
    if (source->SQLContext() == SQLContext()) {
        ShareFieldsListOf(source);
        fMetadataObject = source->MetadataObject();
    } else {
        // An object of another context means nothing here, so the binding is dropped and the old
        // fields are emptied. A list that was never made stays unmade.
        if (fFieldsList)
            ClearFieldsList();
        fMetadataObject = nullptr;
    }
}

// ARestore decides only about this node. The children are visited either way with true, except the
// source's own name, which gets false because it names the source and is not a column.
void TSQLFromSource::RestoreColumnPrefixesExceptName(bool ARestore) {
    if (ARestore)
        RestoreColumnPrefix();
    qvForEachChild(this, [this](TastNodeBase* AChild) {
        AChild->RestoreColumnPrefixRecursive(AChild != SourceName());
    });
}

void TSQLFromObject::RestoreColumnPrefixRecursive(bool ARestore) {
    RestoreColumnPrefixesExceptName(ARestore);
}

void TSQLFromFunction::RestoreColumnPrefixRecursive(bool ARestore) {
    RestoreColumnPrefixesExceptName(ARestore);
}

// The order follows the SQL grammar: a function source with an alias and column names reads f(x)
// As t(a, b), if the keyword is written.
void TSQLFromSource::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSourceText(ABuilder, AFormat);
    BuildAlias(ABuilder, AFormat);
    BuildColumnNamesList(ABuilder, AFormat);
}

// ---- TSQLFromGroup ----

TSQLFromGroup::~TSQLFromGroup() {
    // Left to the vector, the items would be destroyed while still in the list. Clear takes each
    // one out first.
    Clear();
}

int TSQLFromGroup::Add(std::unique_ptr<TSQLFromSource> ASource) {
    QV_ASSERT(ASource != nullptr);
    fItems.push_back(std::move(ASource));
    return Count() - 1;
}

int TSQLFromGroup::IndexOf(const TSQLFromSource* ASource) const {
    return qvAstIndexOfItem(fItems, ASource);
}

void TSQLFromGroup::Delete(int AIndex) {
    // The item leaves the list before it is destroyed, so its destructor does not find it among
    // the items.
    Extract(AIndex).reset();
}

std::unique_ptr<TSQLFromSource> TSQLFromGroup::Extract(const TSQLFromSource* ASource) {
    const int index = IndexOf(ASource);
    // A source that is not in the group gives null, whereas the overload by index checks its
    // argument against the range.
    return index < 0 ? nullptr : Extract(index);
}

std::unique_ptr<TSQLFromSource> TSQLFromGroup::Extract(int AIndex) {
    qvAstCheckListIndex(AIndex, Count());
    // The item is moved out before erase, which would otherwise destroy it. The caller becomes the
    // owner.
    std::unique_ptr<TastNode> item = std::move(fItems[size_t(AIndex)]);
    fItems.erase(fItems.begin() + AIndex);
    // The cast needs no check because Add and ConditionalAssign put nothing but sources into the
    // list.
    return std::unique_ptr<TSQLFromSource>(static_cast<TSQLFromSource*>(item.release()));
}

void TSQLFromGroup::Clear() {
    // Items are freed last first, each after it left the list.
    while (!fItems.empty()) {
        std::unique_ptr<TastNode> item = std::move(fItems.back());
        fItems.pop_back();
    }
}

TSQLFromSource* TSQLFromGroup::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return static_cast<TSQLFromSource*>(fItems[size_t(AIndex)].get());
}

// Appends the sources from left to right and goes into nested groups, which are not listed
// themselves: a, (b, c), d gives a, b, c, d. AList is not emptied first.
void TSQLFromGroup::GetSourcesFlattened(TSQLFromSourcesList& AList) const {
    for (const std::unique_ptr<TastNode>& item : fItems)
        if (const auto* group = qvAstCast<TSQLFromGroup>(item.get()))
            group->GetSourcesFlattened(AList);
        else
            AList.push_back(static_cast<TSQLFromSource*>(item.get()));
}

void TSQLFromGroup::BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLDirect(ABuilder, AFormat);
}

// Writes the operator between two items together with the breaks around it. A comma may have its
// break before or after it, while a join keyword has one switch for each side. AStart is the saved
// position of the group's first item.
void TSQLFromGroup::BuildJoinOperatorAt(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat,
                                        TSQLFromSource* AItem, int AStart) {
    const TSQLBuilderFromClauseFormat* from = AFormat->FromClauseFormat();
    const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
    const bool comma = !AItem->JoinKind();
    if (!comma) {
        ABuilder->NewLineOrSpace(from->NewLineAfterDatasource(), kqvBreakBetweenParts);
    } else if (from->NewLineBeforeComma()) {
        // The comma and the space after it take two columns, so the line starts two columns to the
        // left. If the first source begins at column 5, the comma goes to column 3 and the next
        // source begins at column 5 again.
        if (dynamic)
            ABuilder->AddIndent(-2, AStart);
        ABuilder->NewLine();
    }
    AItem->BuildJoinOperator(ABuilder, AFormat);
    // The condition must match the one that added the indent above, or the builder's indents get
    // out of balance.
    if (comma && from->NewLineBeforeComma() && dynamic)
        ABuilder->EndIndent();
    // After a comma, either of the two switches asks for a break. If the break was already made
    // before the comma, a space is enough.
    if (!comma)
        ABuilder->NewLineOrSpace(from->NewLineAfterJoin(), kqvBreakBetweenParts);
    else if (!from->NewLineBeforeComma() &&
             (from->NewLineAfterJoin() || from->NewLineAfterDatasource()))
        ABuilder->NewLine();
    else
        ABuilder->Space(kqvBreakBetweenParts);
}

void TSQLFromGroup::BuildJoinCondition(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat,
                                       TSQLFromSource* AItem, int AItemStart) {
    const TSQLBuilderFromClauseFormat* from = AFormat->FromClauseFormat();
    const bool beforeOn = from->NewLineBeforeJoinExpression();
    const bool afterSource = from->NewLineAfterDatasource();
    if (IsDynamicIndentsBuilder(ABuilder)) {
        // The amount is relative to where the joined item starts. Without a break before the
        // condition it is 2. With one it is 0, or -2 when a break follows the source but none
        // follows the join operator.
        double amount = beforeOn ? 0 : 2;
        if (beforeOn && afterSource && !from->NewLineAfterJoin())
            amount = -2;
        ABuilder->AddIndent(amount, AItemStart);
    } else {
        ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    }
    // At most one of the two breaks around On is made. With beforeOn set, afterSource puts it
    // before the word, and otherwise it comes after the word. Without beforeOn both places get a
    // space.
    ABuilder->NewLineOrSpace(beforeOn && afterSource, kqvBreakBetweenParts);
    ABuilder->WriteKeyword(QStringLiteral("On"));
    ABuilder->NewLineOrSpace(beforeOn && !afterSource, kqvBreakBetweenParts);
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Brackets are added only if the provider demands them and the condition is a logical
    // collection. Any other condition, such as a single comparison, is written without them.
    const bool brackets = provider && provider->IsBracketsInComplexJoinMandatory() &&
                          qvAstCast<TSQLExpressionLogicalCollection>(AItem->JoinOn());
    if (brackets)
        ABuilder->WriteSymbol(QStringLiteral("("));
    // A second indent, inside the one for On, holds the lines of the condition. Both are ended in
    // reverse order.
    ABuilder->AddIndent(AFormat->IndentInPart(), -1);
    AItem->JoinOn()->BuildSQLCosmetic(ABuilder, AFormat, from->JoinConditionFormat(), 0, false);
    ABuilder->EndIndent();
    if (brackets)
        ABuilder->WriteSymbol(QStringLiteral(")"));
    ABuilder->EndIndent();
}

void TSQLFromGroup::BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // Saved before anything is written, so all the commas of this group are lined up by its first
    // item.
    const int start = ABuilder->SavePosition();
    for (int i = 0; i < Count(); ++i) {
        TSQLFromSource* item = GetItems(i);
        if (i > 0)
            BuildJoinOperatorAt(ABuilder, AFormat, item, start);
        // Taken after the join operator but before the opening bracket, so the condition of a
        // nested group is placed relative to its bracket.
        const int itemStart = ABuilder->SavePosition();
        const bool group = qvAstCast<TSQLFromGroup>(item) != nullptr;
        // The outer group writes the brackets, so a group built on its own, such as the whole
        // clause, has none.
        if (group)
            ABuilder->WriteSymbol(QStringLiteral("("));
        item->BuildSQL(ABuilder, AFormat);
        if (group)
            ABuilder->WriteSymbol(QStringLiteral(")"));
        if (item->JoinOn())
            BuildJoinCondition(ABuilder, AFormat, item, itemStart);
    }
}

void TSQLFromGroup::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                      const TastCloneMapping& AMapping) {
    TSQLFromSource::ConditionalAssign(ASource, AFilter, AMapping);
    const auto* source = qvAstCast<TSQLFromGroup>(ASource);
    if (!source)
        return;
    // Copies are made before the old items go, so a source inside this group
    // stays valid.
    TastNodeItems copies;
    // Items the filter rejects are left out along with all they contain. Without a filter every
    // item is copied, in the same order.
    for (const std::unique_ptr<TastNode>& item : source->fItems)
        if (!AFilter || AFilter(item.get()))
            copies.push_back(qvAstDowncast<TSQLFromSource>(
                item->ConditionalClone(SQLContext(), AFilter, AMapping)));
    Clear();
    fItems = std::move(copies);
}

void TSQLFromGroup::GetMyChildren(TastNodeBaseList& AList) const {
    TSQLFromSource::GetMyChildren(AList);
    qvAstInsertItemsAsChildren(fItems, GetInheritedChildrenCount(), AList);
}

// ---- TSQLFromObject ----

bool TSQLFromObject::BuildColumnPrefix(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    QV_ASSERT(fFromObj);
    // The first name available is used: the alias, then the alternative name, then the object
    // name. BuildExpression makes the same choice of alternative name, so the prefix matches the
    // name written in FROM.
    if (Alias()) {
        Alias()->BuildAliasName(ABuilder, AFormat);
    } else if (TastTokenIdentifier* altName = UsedAltName(MetadataObject(), ABuilder)) {
        altName->BuildSQL(ABuilder, AFormat);
    } else {
        const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
        // Item 0 is the last written part, so for s.t the prefix is t. The count is checked
        // because a name with no parts has no item 0.
        if (provider && provider->GetUseObjectNamesAsDefaultAliases() && fFromObj->Count() > 0) {
            fFromObj->GetItems(0)->BuildSQL(ABuilder, AFormat);
        } else if (StartsWithEmptyPart(fFromObj.get())) {
            // The prefix a restored column gets: without the empty parts written first.
            std::unique_ptr<TSQLQualifiedName> prefix = TSQLQualifiedName::Create(SQLContext());
            AddPrefixTo(prefix.get());
            prefix->BuildQualifiedNameNames(ABuilder, AFormat);
        } else {
            fFromObj->BuildQualifiedNameNamesFull(ABuilder, AFormat);
        }
    }
    return true;
}

void TSQLFromObject::BuildColumnSuffix(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    // An alias or alternative name replaces the whole name with its link, so nothing follows the
    // column. Otherwise the link comes after the column and not after the prefix, which is why it
    // needs a step of its own.
    if (Alias() || UsedAltName(MetadataObject(), ABuilder))
        return;
    fFromObj->BuildQualifiedNameDBLink(ABuilder, AFormat);
}

// Returns the object only when its expression has to be written in place of its name.
// BuildExpression and BuildAlias both ask here, so the expanded text and the alias it needs go
// together.
TqvMetadataObject* TSQLFromObject::ExpandedVirtualObject(const TSQLBuilder* ABuilder) const {
    TqvMetadataObject* object = MetadataObject();
    return object && object->IsVirtualCalculatedObject() && ABuilder->ExpandVirtualObjects()
               ? object
               : nullptr;
}

void TSQLFromObject::BuildExpression(TSQLBuilder* ABuilder,
                                     const TSQLBuilderSelectFormat* AFormat) {
    QV_ASSERT(fFromObj);
    // Tested before the alternative name: for an expanded object that name is not the source text,
    // but serves as the alias in BuildAlias.
    if (TqvMetadataObject* virtualObject = ExpandedVirtualObject(ABuilder)) {
        virtualObject->ExpressionAST()->BuildExpression(ABuilder, AFormat);
        return;
    }
    if (TastTokenIdentifier* altName = UsedAltName(MetadataObject(), ABuilder)) {
        altName->BuildSQL(ABuilder, AFormat);
        return;
    }
    fFromObj->BuildQualifiedNameNamesFull(ABuilder, AFormat);
    fFromObj->BuildQualifiedNameDBLink(ABuilder, AFormat);
}

void TSQLFromObject::BuildAlias(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // An alias given by the user wins, so the expansion gets a made-up one only when there is
    // none.
    TqvMetadataObject* virtualObject = Alias() ? nullptr : ExpandedVirtualObject(ABuilder);
    if (!virtualObject) {
        TSQLFromSource::BuildAlias(ABuilder, AFormat);
        return;
    }
    // The expansion keeps the object's name as its alias.
    TastTokenIdentifier* name = UsedAltName(virtualObject, ABuilder);
    // A temporary alias node, so the As keyword follows the usual rules. Its flag stays false, and
    // the name is cloned because the metadata object keeps its own.
    std::unique_ptr<TSQLAliasObjectAlias> alias = TSQLAliasObjectAlias::Create(SQLContext());
    alias->SetAlias((name ? name : virtualObject->Name())->Clone(SQLContext()));
    ABuilder->Space(kqvBreakInPart);
    alias->BuildSQL(ABuilder, AFormat);
}

void TSQLFromObject::ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                                       const TastCloneMapping& AMapping) {
    TSQLFromSource::ConditionalAssign(ASource, AFilter, AMapping);
    // The binding to a common table expression is not taken over from the source. A name that
    // refers to a data source is pointed at this node, so it does not lead to another one.
    fCTEObject = nullptr;
    if (fFromObj && fFromObj->Datasource)
        fFromObj->Datasource = this;
}

// ---- TSQLFromQuery ----

bool TSQLFromQuery::BuildColumnPrefix(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    // A sub-query has no name of its own. Without an alias nothing is written, and false tells the
    // caller so.
    if (!Alias())
        return false;
    Alias()->BuildAliasName(ABuilder, AFormat);
    return true;
}

void TSQLFromQuery::BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLSubQuery(qvFieldNode(fSubQuery), ABuilder, AFormat, ABuilder->FromSubQueryFormat());
}

// ---- TSQLFromFunction ----

bool TSQLFromFunction::BuildColumnPrefix(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    if (Alias()) {
        Alias()->BuildAliasName(ABuilder, AFormat);
        return true;
    }
    TqvMetadataObject* object = MetadataObject();
    // With neither an alias nor a bound object there is no prefix. The name in the call is not
    // used for it.
    if (!object)
        return false;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (provider && provider->GetUseObjectNamesAsDefaultAliases()) {
        BuildSQLChild(object->Name(), ABuilder, AFormat, false);
    } else {
        std::unique_ptr<TSQLQualifiedName> name =
            object->GetNameAsObject(true, true, true, ABuilder->ObjectPrefixSkipping());
        name->BuildSQL(ABuilder, AFormat);
    }
    return true;
}

void TSQLFromFunction::BuildFunctionName(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat) {
    QV_ASSERT(fName);
    if (TastTokenIdentifier* altName = UsedAltName(MetadataObject(), ABuilder)) {
        altName->BuildSQL(ABuilder, AFormat);
        return;
    }
    fName->BuildQualifiedNameNamesFull(ABuilder, AFormat);
    fName->BuildQualifiedNameDBLink(ABuilder, AFormat);
}

void TSQLFromFunction::BuildParams(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    // A missing list and an empty one are treated alike. With parameters the brackets are written
    // even if WithoutBrackets is set. Without parameters, () appears only if that flag is off and
    // the provider supports empty brackets.
    const bool empty = !fParams || fParams->Count() == 0;
    if (empty && WithoutBrackets)
        return;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (empty && !(provider && provider->IsSupportEmptyBracketsInStoredProcs()))
        return;
    ABuilder->WriteSymbol(QStringLiteral("("));
    if (!empty)
        qvBuildCommaList(fParams.get(), ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLFromFunction::BuildExpression(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    BuildFunctionName(ABuilder, AFormat);
    BuildParams(ABuilder, AFormat);
}

void TSQLFromFunction::BuildSourceText(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* AFormat) {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // The wrapper encloses the name and the parameters but not the alias, which BuildSQLDirect
    // writes later. The begin and end calls have to stay paired around the expression.
    if (provider)
        provider->BeginBuildWrapperForStoredProc(ABuilder, AFormat);
    BuildExpression(ABuilder, AFormat);
    if (provider)
        provider->EndBuildWrapperForStoredProc(ABuilder, AFormat);
}

QString TSQLFromFunction::GetFunctionNameExpression(TSQLBuilder* ABuilder) {
    return qvBuildText(ABuilder,
                       [this](TSQLBuilder* AUsed, const TSQLBuilderSelectFormat* AFormat) {
                           BuildFunctionName(AUsed, AFormat);
                       });
}

void TSQLFromFunction::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    TSQLFromSource::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLFromFunction>(ASource))
        WithoutBrackets = source->WithoutBrackets;
    // Unlike the name of an object source, this one is pointed at the node whether or not it had a
    // data source before.
    if (fName)
        fName->Datasource = this;
}

// ---- TSQLFromNodesList ----

void TSQLFromNodesList::BuildExpression(TSQLBuilder* ABuilder,
                                        const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fItems.get(), ABuilder, AFormat, false);
}

// Writes all columns of one source. If the name is tied to a source, the prefix comes from there,
// so an alias replaces the name: for an object aliased as t the text is t.*. Otherwise the name
// itself is written.
void qvBuildAllColumnsOf(TSQLDatabaseObject* AName, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) {
    TSQLFromSource* source = AName->Datasource;
    if (source)
        source->BuildColumnPrefix(ABuilder, AFormat);
    else
        AName->BuildSQL(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral(".*"));
    // The suffix follows the star just as it would follow a column name.
    if (source)
        source->BuildColumnSuffix(ABuilder, AFormat);
}
