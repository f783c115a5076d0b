/*
 * Keeps an ordered array of owned syntax tree nodes and turns it into SQL text. The free functions
 * at the top do the array work on a bare TastNodeItems, and the list node forwards to them with
 * its own fItems. Above that sit the helpers that create a token in the list's context and append
 * or insert it, with a space node in front when asked. Writing goes through the items in index
 * order, with a separator between neighbours that the caller supplies or MakeSeparator builds. The
 * token and identifier lists add typed access and searches. A slot may be null, so code that walks
 * the items has to allow for it.
 */
#include "core/sql/ast/node_list.h"

#include "core/sql/ast/layout_nodes.h"
#include "core/sql/ast/separator_layout.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

QV_AST_CLASS_IMPL(TastNodeWithList, TastNode)
QV_AST_CLASS_IMPL(TastTokenList, TastNodeWithList)
QV_AST_CLASS_IMPL(TastIdentifiersList, TastTokenList)

// ---- TastNodeWithList: items ----

void qvAstInsertItemsAsChildren(const TastNodeItems& AItems, int AAt, TastNodeBaseList& AList) {
    // Room first, then the items in place: no list of their own on the way.
    const auto present = [](const std::unique_ptr<TastNode>& AItem) { return AItem != nullptr; };
    // Must count exactly the items the loop below writes. A lower count would let the loop write
    // past the gap, and a higher one would leave nulls among the children.
    const auto count = std::size_t(std::count_if(AItems.begin(), AItems.end(), present));
    // Uses the iterator insert returns, because the insertion may reallocate AList and invalidate
    // older ones. With items {a, null, b}, AAt 1 and AList [x, y], the gap is two wide and the
    // result is [x, a, b, y].
    auto place = AList.insert(AList.begin() + AAt, count, nullptr);
    for (const std::unique_ptr<TastNode>& item : AItems)
        if (item)
            *place++ = item.get();
}

// Compares addresses, not contents. A null AItem therefore matches the first empty slot, and the
// extract and remove functions built on this search would take that slot out.
int qvAstIndexOfItem(const TastNodeItems& AItems, const TastNode* AItem) {
    for (size_t i = 0; i < AItems.size(); ++i)
        if (AItems[i].get() == AItem)
            return int(i);
    return -1;
}

void qvAstFreeItems(TastNodeItems& AItems) {
    // An empty list returns before a batch is opened for nothing.
    if (AItems.empty())
        return;
    // Inside the batch of a tree being freed (most lists are), no batch of its own.
    if (tqvNodesFreeing.OpenBatches > 0) [[likely]] {
        AItems.clear();
        return;
    }
    // The batch has to be declared before the clear, so that it is open while the nodes are
    // destroyed and closes only when the function returns.
    const TqvNodesFreeingBatch batch;
    AItems.clear();
}

void qvAstSetItemsCount(TastNodeItems& AItems, int AValue) {
    QV_ASSERT(AValue >= 0);
    if (std::size_t(AValue) < AItems.size()) {
        // Take the surplus out first, then free it, so the list is consistent meanwhile.
        TastNodeItems surplus;
        // Moving leaves null pointers in the tail, so the resize that follows frees no node. With
        // 5 items and AValue 2, entries 2, 3 and 4 go to surplus and the list already has its
        // final size of 2 when the first destructor runs.
        std::move(AItems.begin() + AValue, AItems.end(), std::back_inserter(surplus));
        AItems.resize(size_t(AValue));
        const TqvNodesFreeingBatch batch;
        // Pops from the back, so the surplus is freed last to first: 4, 3, 2 in that example. This
        // is the opposite of the order in qvAstFreeItems.
        while (!surplus.empty())
            surplus.pop_back();
    } else {
        // Also reached when the count is unchanged, where the resize does nothing.
        AItems.resize(size_t(AValue));
    }
}

void qvAstSetItem(TastNodeItems& AItems, int AIndex, std::unique_ptr<TastNode> AValue) {
    qvAstCheckListIndex(AIndex, int(AItems.size()));
    // The new node is in its slot before the old one is destroyed on return, so the list never
    // holds a pointer to a freed node. A null AValue is accepted and leaves the slot empty.
    std::unique_ptr<TastNode> old = std::exchange(AItems[size_t(AIndex)], std::move(AValue));
}

void qvAstInsertItem(TastNodeItems& AItems, int AIndex, std::unique_ptr<TastNode> AItem) {
    QV_ASSERT(AItem != nullptr);
    // The limit is one more than the size because the end is a valid place: with 3 items, 0 to 3
    // are accepted. If the check raises, AItem still owns the node and frees it.
    qvAstCheckListIndex(AIndex, int(AItems.size()) + 1);
    AItems.insert(AItems.begin() + AIndex, std::move(AItem));
}

std::unique_ptr<TastNode> qvAstExtractItem(TastNodeItems& AItems, int AIndex) {
    qvAstCheckListIndex(AIndex, int(AItems.size()));
    // Ownership must leave the slot before the erase, which would otherwise destroy the node.
    std::unique_ptr<TastNode> item = std::move(AItems[size_t(AIndex)]);
    AItems.erase(AItems.begin() + AIndex);
    return item;
}

std::unique_ptr<TastNode> qvAstExtractItem(TastNodeItems& AItems, const TastNode* AItem) {
    const int index = qvAstIndexOfItem(AItems, AItem);
    // Null normally means the item was not in the list, but it is also the result when AItem is
    // null and an empty slot was removed.
    return index >= 0 ? qvAstExtractItem(AItems, index) : nullptr;
}

int qvAstRemoveItem(TastNodeItems& AItems, const TastNode* AItem) {
    const int index = qvAstIndexOfItem(AItems, AItem);
    // The node is out of the list before it is freed, and the index was taken before the items
    // behind it moved up.
    if (index >= 0)
        qvAstExtractItem(AItems, index).reset();
    return index;
}

TastNodeItems qvAstCloneItems(const TastNodeItems& ASource, TqvBaseSQLContext* ASQLContext,
                              const TastCloneFilter& AFilter, const TastCloneMapping& AMapping) {
    TastNodeItems items;
    for (const std::unique_ptr<TastNode>& item : ASource) {
        // The filter is asked about empty slots too, so it must cope with a null node. An unset
        // filter accepts everything. Rejected items leave no gap: if b is refused in {a, b, c},
        // the copy of c is at index 1.
        if (AFilter && !AFilter(item.get()))
            continue;
        items.push_back(
            item ? qvAstDowncast<TastNode>(item->ConditionalClone(ASQLContext, AFilter, AMapping))
                 : nullptr);
    }
    return items;
}

TastNodeWithList::~TastNodeWithList() {
    qvAstFreeItemsOfDyingNode(fItems);
}

void TastNodeWithList::SetCount(int AValue) {
    qvAstSetItemsCount(fItems, AValue);
}

void TastNodeWithList::SetItems(int AIndex, std::unique_ptr<TastNode> AValue) {
    qvAstSetItem(fItems, AIndex, std::move(AValue));
}

void TastNodeWithList::Insert(int AIndex, std::unique_ptr<TastNode> AItem) {
    qvAstInsertItem(fItems, AIndex, std::move(AItem));
}

void TastNodeWithList::Delete(int AIndex) {
    Extract(AIndex).reset();
}

// Frees last to first through the shrinking path of SetCount, while the destructor frees first to
// last.
void TastNodeWithList::Clear() {
    SetCount(0);
}

int TastNodeWithList::IndexOf(const TastNode* AItem) const {
    return qvAstIndexOfItem(fItems, AItem);
}

int TastNodeWithList::Remove(const TastNode* AItem) {
    return qvAstRemoveItem(fItems, AItem);
}

std::unique_ptr<TastNode> TastNodeWithList::Extract(int AIndex) {
    return qvAstExtractItem(fItems, AIndex);
}

std::unique_ptr<TastNode> TastNodeWithList::Extract(const TastNode* AItem) {
    return qvAstExtractItem(fItems, AItem);
}

// ---- TastNodeWithList: add and insert helpers ----

template <class T>
T* TastNodeWithList::AddToken(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    std::unique_ptr<T> token = T::Create(SQLContext(), AText);
    // The plain pointer is taken before the move, which empties the unique_ptr. The list owns the
    // token, so the result is valid only while the token lives.
    T* result = token.get();
    AddNode(std::move(token), ASpaceBefore, ANewLineIndex);
    return result;
}

template <class T>
T* TastNodeWithList::InsertToken(int AIndex, const QString& AText, bool ASpaceBefore,
                                 int ANewLineIndex) {
    std::unique_ptr<T> token = T::Create(SQLContext(), AText);
    T* result = token.get();
    InsertNode(AIndex, std::move(token), ASpaceBefore, ANewLineIndex);
    return result;
}

TastToken* TastNodeWithList::AddKeyword(const QString& AText, bool ASpaceBefore,
                                        int ANewLineIndex) {
    return AddToken<TastTokenKeyword>(AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::AddSymbol(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    return AddToken<TastTokenSymbol>(AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::AddBuiltin(const QString& AText, bool ASpaceBefore,
                                        int ANewLineIndex) {
    return AddToken<TastTokenBuiltin>(AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::AddNumber(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    return AddToken<TastTokenNumber>(AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::AddString(const QString& AText, bool ASpaceBefore, int ANewLineIndex) {
    return AddToken<TastTokenString>(AText, ASpaceBefore, ANewLineIndex);
}

TastTokenIdentifier* TastNodeWithList::AddIdentifier(const QString& AText, bool ASpaceBefore,
                                                     int ANewLineIndex) {
    return AddToken<TastTokenIdentifier>(AText, ASpaceBefore, ANewLineIndex);
}

TastNode* TastNodeWithList::AddNode(std::unique_ptr<TastNode> ANode, bool ASpaceBefore,
                                    int ANewLineIndex) {
    // The space is an entry of its own, so the count grows by two. On a list of 3 the space gets
    // index 3 and the node index 4.
    if (ASpaceBefore)
        AddSpace(ANewLineIndex);
    TastNode* result = ANode.get();
    Add(std::move(ANode));
    return result;
}

void TastNodeWithList::AddSpace(int ANewLineIndex) {
    Add(TastNodeSpace::Create(SQLContext(), ANewLineIndex));
}

void TastNodeWithList::AddNewLine() {
    Add(TastNodeNewLine::Create(SQLContext()));
}

// Adds only the opening node; the indent is closed by a separate AddEndIndent call.
void TastNodeWithList::AddIndent(double AIndent, int APosition) {
    Add(TastNodeAddIndent::Create(SQLContext(), AIndent, APosition));
}

void TastNodeWithList::AddEndIndent() {
    Add(TastNodeEndIndent::Create(SQLContext()));
}

// The chaining forms drop the pointer to the new token. Call the Add form when the token is needed
// afterwards.
TastNodeWithList& TastNodeWithList::Keyword(const QString& AText) {
    AddKeyword(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::Symbol(const QString& AText) {
    AddSymbol(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::Builtin(const QString& AText) {
    AddBuiltin(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::Number(const QString& AText) {
    AddNumber(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::Identifier(const QString& AText) {
    AddIdentifier(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::String_(const QString& AText) {
    AddString(AText);
    return *this;
}

TastNodeWithList& TastNodeWithList::Node(std::unique_ptr<TastNode> ANode) {
    AddNode(std::move(ANode));
    return *this;
}

TastNodeWithList& TastNodeWithList::Space(int ANewLineIndex) {
    AddSpace(ANewLineIndex);
    return *this;
}

TastNodeWithList& TastNodeWithList::NewLine() {
    AddNewLine();
    return *this;
}

TastToken* TastNodeWithList::InsertKeyword(int AIndex, const QString& AText, bool ASpaceBefore,
                                           int ANewLineIndex) {
    return InsertToken<TastTokenKeyword>(AIndex, AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::InsertSymbol(int AIndex, const QString& AText, bool ASpaceBefore,
                                          int ANewLineIndex) {
    return InsertToken<TastTokenSymbol>(AIndex, AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::InsertNumber(int AIndex, const QString& AText, bool ASpaceBefore,
                                          int ANewLineIndex) {
    return InsertToken<TastTokenNumber>(AIndex, AText, ASpaceBefore, ANewLineIndex);
}

TastToken* TastNodeWithList::InsertString(int AIndex, const QString& AText, bool ASpaceBefore,
                                          int ANewLineIndex) {
    return InsertToken<TastTokenString>(AIndex, AText, ASpaceBefore, ANewLineIndex);
}

TastTokenIdentifier* TastNodeWithList::InsertIdentifier(int AIndex, const QString& AText,
                                                        bool ASpaceBefore, int ANewLineIndex) {
    return InsertToken<TastTokenIdentifier>(AIndex, AText, ASpaceBefore, ANewLineIndex);
}

TastNode* TastNodeWithList::InsertNode(int AIndex, std::unique_ptr<TastNode> ANode,
                                       bool ASpaceBefore, int ANewLineIndex) {
    TastNode* result = ANode.get();
    // The node goes in first and the space then takes the same index, pushing the node to AIndex +
    // 1: [a, b] with AIndex 1 becomes [a, space, node, b]. A bad index raises here, before a space
    // has been added.
    Insert(AIndex, std::move(ANode));
    if (ASpaceBefore)
        InsertSpace(AIndex, ANewLineIndex);
    return result;
}

void TastNodeWithList::InsertSpace(int AIndex, int ANewLineIndex) {
    Insert(AIndex, TastNodeSpace::Create(SQLContext(), ANewLineIndex));
}

void TastNodeWithList::InsertNewLine(int AIndex) {
    Insert(AIndex, TastNodeNewLine::Create(SQLContext()));
}

// ---- TastNodeWithList: SQL ----

void TastNodeWithList::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    BuildList(ABuilder, AFormat, nullptr);
}

// The same separator node is written again for each gap, so 3 items use it twice. It stays the
// caller's. Gaps are counted by slots, so a null entry still gets its separator.
void TastNodeWithList::BuildList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                                 TastNode* ASeparator) {
    for (int i = 0; i < Count(); ++i) {
        BuildSQLChild(fItems[size_t(i)].get(), ABuilder, AFormat, false);
        if (ASeparator && i < Count() - 1)
            ASeparator->BuildSQL(ABuilder, AFormat);
    }
}

void TastNodeWithList::BuildSQLList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                                    const TSQLBuilderItemsListFormat* AListFormat,
                                    TastNode* ASeparator) {
    // The order in each gap is item, optional line break, separator, then line break or space.
    // AListFormat must not be null once there are two items; with a single item the loop ends
    // before using it.
    for (int i = 0; i < Count(); ++i) {
        BuildSQLChild(fItems[size_t(i)].get(), ABuilder, AFormat, false);
        if (i == Count() - 1)
            break;
        if (AListFormat->NewLineBeforeComma())
            ABuilder->NewLine();
        if (ASeparator)
            ASeparator->BuildSQL(ABuilder, AFormat);
        ABuilder->NewLineOrSpace(AListFormat->NewLineAfterItem(), kqvBreakBetweenParts);
    }
}

TqvSeparatorLayout TqvSeparatorLayout::For(TSQLBuilder* ABuilder,
                                           const TSQLBuilderItemsListFormat* AListFormat,
                                           const TSQLBuilderSelectFormat* AFormat) {
    TqvSeparatorLayout layout;
    // Without a list format the layout keeps its default values and the builder is not touched.
    if (!AListFormat)
        return layout;
    layout.Formatted = true;
    layout.NewLineAfter = AListFormat->NewLineAfterItem();
    layout.BeforeComma = AListFormat->NewLineBeforeComma();
    if (layout.BeforeComma) {
        const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
        // The position is saved only for a builder with dynamic indents and only when the break
        // comes before the comma. It is the position at the time of this call, so it matters when
        // the layout is made.
        layout.Position = dynamic ? ABuilder->SavePosition() : -1;
        const bool afterKeywords = AFormat && AFormat->NewLineAfterPartKeywords();
        // The condition groups as (!afterKeywords && dynamic). A dynamic builder without
        // NewLineAfterPartKeywords gives -1; the same builder with it gives -2, and so does any
        // builder that is not dynamic. A null AFormat counts as not having the option.
        layout.Indent = !afterKeywords && dynamic ? -1 : -2;
    }
    return layout;
}

std::unique_ptr<TastNodeWithList>
TastNodeWithList::MakeSeparator(TSQLBuilder* ABuilder,
                                const TSQLBuilderItemsListFormat* AListFormat,
                                const TSQLBuilderSelectFormat* AFormat) {
    std::unique_ptr<TastNodeWithList> separator = TastNodeWithList::Create(SQLContext());
    // Adapter that lets WriteTo append nodes to the separator list. Its method names and
    // parameters must match the calls WriteTo makes. It holds only a reference, so the list must
    // outlive it.
    struct TNodes {
        TastNodeWithList& List;
        void Indent(double AIndent, int APosition) { List.AddIndent(AIndent, APosition); }
        void NewLine() { List.AddNewLine(); }
        void Comma() { List.AddSymbol(QStringLiteral(",")); }
        void Space() { List.AddSpace(kqvBreakInList); }
        void EndIndent() { List.AddEndIndent(); }
    } nodes{*separator};
    TqvSeparatorLayout::For(ABuilder, AListFormat, AFormat).WriteTo(nodes);
    return separator;
}

// ---- TastNodeWithList: copy and children ----

void TastNodeWithList::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    TastNode::ConditionalAssign(ASource, AFilter, AMapping);
    // A source that is not a list node leaves the present items as they are.
    if (const auto* source = qvAstCast<TastNodeWithList>(ASource)) {
        // The copies are complete before the swap, so if cloning raises, this list keeps its old
        // items. After the swap the local variable holds the old ones and frees them on leaving
        // the block.
        TastNodeItems items = qvAstCloneItems(source->fItems, SQLContext(), AFilter, AMapping);
        std::swap(fItems, items);
    }
}

void TastNodeWithList::GetMyChildren(TastNodeBaseList& AList) const {
    // Must run first, since the index passed below counts positions in the children it has put
    // into AList.
    TastNode::GetMyChildren(AList);
    qvAstInsertItemsAsChildren(fItems, GetInheritedChildrenCount(), AList);
}

// ---- TastTokenList and TastIdentifiersList ----

TastToken* TastTokenList::GetItems(int AIndex) const {
    // Hides the base method rather than overriding it, so a call through TastNodeWithList gives a
    // plain TastNode without the class check. An empty slot gives null.
    return ItemAs<TastToken>(AIndex);
}

// Null entries are skipped but still count in the index. An item that is not a token raises in
// GetItems instead of being passed over, if it comes before a match.
int TastTokenList::FindByString(const QString& AText) const {
    for (int i = 0; i < Count(); ++i)
        if (const TastToken* token = GetItems(i))
            if (token->Token().compare(AText, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

int TastTokenList::FindByToken(const TastToken* AToken) const {
    for (int i = 0; i < Count(); ++i)
        if (const TastToken* token = GetItems(i))
            if (SQLContext()->CompareTokens(AToken, token) == 0)
                return i;
    return -1;
}

TastIdentifiersList::TastIdentifiersList(TqvBaseSQLContext* ASQLContext)
    : TastTokenList(ASQLContext) {}

const TastClassInfo* TastIdentifiersList::MinNodeClass() const {
    return TastTokenIdentifier::StaticClassInfo();
}

TastTokenIdentifier* TastIdentifiersList::GetItems(int AIndex) const {
    return ItemAs<TastTokenIdentifier>(AIndex);
}

// Differs from FindByToken in using the context's identifier comparison, and in raising for any
// item met before a match that is not an identifier. Gives -1 when nothing matches.
int TastIdentifiersList::FindByIdToken(const TastTokenIdentifier* AToken) const {
    for (int i = 0; i < Count(); ++i)
        if (const TastTokenIdentifier* token = GetItems(i))
            if (SQLContext()->CompareIdentifiers(AToken, token) == 0)
                return i;
    return -1;
}
