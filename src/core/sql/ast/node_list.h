#pragma once

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/node_items.h"
#include "core/sql/builder/builder_types.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

class TastToken;
class TastTokenIdentifier;
class TSQLBuilderItemsListFormat;

// Inserts the non-null items at AAt: after the inherited fields among the children,
// before the fields of the node's own class.
void qvAstInsertItemsAsChildren(const TastNodeItems& AItems, int AAt, TastNodeBaseList& AList);
// Index of AItem in AItems, or -1.
int qvAstIndexOfItem(const TastNodeItems& AItems, const TastNode* AItem);
// Frees the items, first to last, in one freeing batch (TqvNodesFreeingBatch).
void qvAstFreeItems(TastNodeItems& AItems);
// For the destructor of a node owning AItems: inside the batch of a tree being freed (most
// nodes are), the array's own destructor frees the items, first to last, just as clearing
// it would; outside one, they are freed in a batch of their own.
inline void qvAstFreeItemsOfDyingNode(TastNodeItems& AItems) {
    if (tqvNodesFreeing.OpenBatches == 0) [[unlikely]]
        qvAstFreeItems(AItems);
}

// The operations of an ordered list of owned items, for every node that keeps one (a list
// node, or a node that holds its items itself). Indexes outside the list raise EqvListError.
// Grows with null entries, or frees the entries beyond AValue.
void qvAstSetItemsCount(TastNodeItems& AItems, int AValue);
// Frees the node replaced.
void qvAstSetItem(TastNodeItems& AItems, int AIndex, std::unique_ptr<TastNode> AValue);
// AIndex may be the count: then it appends.
void qvAstInsertItem(TastNodeItems& AItems, int AIndex, std::unique_ptr<TastNode> AItem);
// Takes the item out of the list (without freeing it); the items behind it move up.
std::unique_ptr<TastNode> qvAstExtractItem(TastNodeItems& AItems, int AIndex);
// The item if the list holds it (taken out), else null.
std::unique_ptr<TastNode> qvAstExtractItem(TastNodeItems& AItems, const TastNode* AItem);
// Removes and frees AItem when the list holds it; answers its former index, else -1.
int qvAstRemoveItem(TastNodeItems& AItems, const TastNode* AItem);
// Copies of the items of ASource that AFilter accepts, made in ASQLContext (null entries
// stay null), for ConditionalAssign.
TastNodeItems qvAstCloneItems(const TastNodeItems& ASource, TqvBaseSQLContext* ASQLContext,
                              const TastCloneFilter& AFilter, const TastCloneMapping& AMapping);

// An ordered list of owned child nodes (entries may be null after SetCount grows the
// list). Removing an entry frees it, except through Extract. The small add-token
// operations are what grammars call to assemble statements.
class TastNodeWithList : public TastNode {
    QV_AST_CLASS(TastNodeWithList)
    ~TastNodeWithList() override;

    int Count() const { return int(fItems.size()); }
    // Grows with null entries or frees the entries beyond AValue.
    void SetCount(int AValue);
    TastNode* GetItems(int AIndex) const {
        qvAstCheckListIndex(AIndex, Count());
        return fItems[std::size_t(AIndex)].get();
    }
    // Frees the node replaced.
    void SetItems(int AIndex, std::unique_ptr<TastNode> AValue);
    // The class the list is meant to hold; informational only. A class's own answer
    // rather than a member: every list node is 8 bytes smaller.
    virtual const TastClassInfo* MinNodeClass() const { return nullptr; }

    // Inline: grammars append most items of a parse through it.
    int Add(std::unique_ptr<TastNode> AItem) {
        fItems.push_back(std::move(AItem));
        return Count() - 1;
    }
    void Insert(int AIndex, std::unique_ptr<TastNode> AItem);
    void Delete(int AIndex);
    void Clear();
    int Remove(const TastNode* AItem);
    int IndexOf(const TastNode* AItem) const;
    std::unique_ptr<TastNode> Extract(const TastNode* AItem);
    std::unique_ptr<TastNode> Extract(int AIndex);

    // Append a token made in the list's context, after a space of ANewLineIndex when
    // ASpaceBefore is set; answer the new token.
    TastToken* AddKeyword(const QString& AText, bool ASpaceBefore = false,
                          int ANewLineIndex = kqvBreakInList);
    TastToken* AddSymbol(const QString& AText, bool ASpaceBefore = false,
                         int ANewLineIndex = kqvBreakInList);
    TastToken* AddBuiltin(const QString& AText, bool ASpaceBefore = false,
                          int ANewLineIndex = kqvBreakInList);
    TastToken* AddNumber(const QString& AText, bool ASpaceBefore = false,
                         int ANewLineIndex = kqvBreakInList);
    TastToken* AddString(const QString& AText, bool ASpaceBefore = false,
                         int ANewLineIndex = kqvBreakInList);
    // The identifier as written (TastTokenIdentifier::SetTokenStr); bad text raises
    // before the list changes.
    TastTokenIdentifier* AddIdentifier(const QString& AText, bool ASpaceBefore = false,
                                       int ANewLineIndex = kqvBreakInList);
    TastNode* AddNode(std::unique_ptr<TastNode> ANode, bool ASpaceBefore = false,
                      int ANewLineIndex = kqvBreakInList);
    void AddSpace(int ANewLineIndex);
    void AddNewLine();
    void AddIndent(double AIndent, int APosition);
    void AddEndIndent();

    // Short names used by generated grammar code.
    TastToken* AK(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddKeyword(T, S, N);
    }
    TastToken* ASy(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddSymbol(T, S, N);
    }
    TastToken* AB(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddBuiltin(T, S, N);
    }
    TastToken* AN(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddNumber(T, S, N);
    }
    TastToken* ASt(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddString(T, S, N);
    }
    TastTokenIdentifier* AI(const QString& T, bool S = false, int N = kqvBreakInList) {
        return AddIdentifier(T, S, N);
    }
    void ASp(int N) { AddSpace(N); }
    void ANL() { AddNewLine(); }

    // Chaining forms: no space before, answer the list itself.
    TastNodeWithList& Keyword(const QString& AText);
    TastNodeWithList& Symbol(const QString& AText);
    TastNodeWithList& Builtin(const QString& AText);
    TastNodeWithList& Number(const QString& AText);
    TastNodeWithList& String_(const QString& AText);
    TastNodeWithList& Identifier(const QString& AText);
    TastNodeWithList& Node(std::unique_ptr<TastNode> ANode);
    TastNodeWithList& Space(int ANewLineIndex);
    TastNodeWithList& NewLine();

    // Insert the new token at AIndex, with its space (when asked) in front of it.
    TastToken* InsertKeyword(int AIndex, const QString& AText, bool ASpaceBefore = false,
                             int ANewLineIndex = kqvBreakInList);
    TastToken* InsertSymbol(int AIndex, const QString& AText, bool ASpaceBefore = false,
                            int ANewLineIndex = kqvBreakInList);
    TastToken* InsertNumber(int AIndex, const QString& AText, bool ASpaceBefore = false,
                            int ANewLineIndex = kqvBreakInList);
    TastToken* InsertString(int AIndex, const QString& AText, bool ASpaceBefore = false,
                            int ANewLineIndex = kqvBreakInList);
    TastTokenIdentifier* InsertIdentifier(int AIndex, const QString& AText,
                                          bool ASpaceBefore = false,
                                          int ANewLineIndex = kqvBreakInList);
    TastNode* InsertNode(int AIndex, std::unique_ptr<TastNode> ANode, bool ASpaceBefore = false,
                         int ANewLineIndex = kqvBreakInList);
    void InsertSpace(int AIndex, int ANewLineIndex);
    void InsertNewLine(int AIndex);

    // Every item through its BuildSQL, nothing between them.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    // Every item, with ASeparator (when given) between two items.
    void BuildList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                   TastNode* ASeparator);
    // Every item, laid out between two items by AListFormat around ASeparator.
    void BuildSQLList(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                      const TSQLBuilderItemsListFormat* AListFormat, TastNode* ASeparator);
    // A new list holding the comma and the spacing that AListFormat asks for.
    std::unique_ptr<TastNodeWithList> MakeSeparator(TSQLBuilder* ABuilder,
                                                    const TSQLBuilderItemsListFormat* AListFormat,
                                                    const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void GetMyChildren(TastNodeBaseList& AList) const override;
    // The declared fields, then every item that is a sub-select, in place.
    void MoveSubQueryInProxy(TqvObject* AParam, const TastClassInfo* AProxyClass) override;

protected:
    using TastNode::TastNode;

    // Insert(0, AItem) of an item known to be a node, inline: names grow at the front.
    void InsertFirst(std::unique_ptr<TastNode> AItem) {
        fItems.insert(fItems.begin(), std::move(AItem));
    }
    // The items in the opposite order, none moved in memory.
    void ReverseItems() { std::reverse(fItems.begin(), fItems.end()); }
    // The item at AIndex as a T; an item of another class is an error.
    template <class T>
    T* ItemAs(int AIndex) const;

private:
    template <class T>
    T* AddToken(const QString& AText, bool ASpaceBefore, int ANewLineIndex);
    template <class T>
    T* InsertToken(int AIndex, const QString& AText, bool ASpaceBefore, int ANewLineIndex);
    TastNodeItems fItems;
};

template <class T>
T* TastNodeWithList::ItemAs(int AIndex) const {
    TastNode* item = GetItems(AIndex);
    if (item && !qvAstIsA<T>(item))
        qvAstRaiseWrongClass(T::StaticClassInfo(), item->ClassInfo());
    return static_cast<T*>(item);
}

// A list of tokens.
class TastTokenList : public TastNodeWithList {
    QV_AST_CLASS(TastTokenList)
    const TastClassInfo* MinNodeClass() const override { return TastNode::StaticClassInfo(); }

    TastToken* GetItems(int AIndex) const;
    // Index of the first token whose text equals AText ignoring case, else -1.
    int FindByString(const QString& AText) const;
    // Index of the first token equal to AToken by the context's CompareTokens, else -1.
    int FindByToken(const TastToken* AToken) const;

protected:
    // Inline: a name's parts are one of these.
    explicit TastTokenList(TqvBaseSQLContext* ASQLContext)
        : TastNodeWithList(ASQLContext) {}
};

// A list of identifiers.
class TastIdentifiersList : public TastTokenList {
    QV_AST_CLASS(TastIdentifiersList)
    const TastClassInfo* MinNodeClass() const override;

    TastTokenIdentifier* GetItems(int AIndex) const;
    // Index of the first identifier equal to AToken by the context's CompareIdentifiers.
    int FindByIdToken(const TastTokenIdentifier* AToken) const;

protected:
    explicit TastIdentifiersList(TqvBaseSQLContext* ASQLContext);
};

// A list whose items the node creates itself, always of its item class.
class TastNodeWithCollection : public TastNode {
    QV_AST_CLASS(TastNodeWithCollection)
    ~TastNodeWithCollection() override;
    static std::unique_ptr<TastNodeWithCollection> Create(TqvBaseSQLContext* ASQLContext,
                                                          const TastClassInfo* AItemClass);

    const TastClassInfo* ItemClass() const { return fItemClass; }
    // Replaces every item in place by a new one of the new class assigned from it.
    void SetItemClass(const TastClassInfo* AValue);

    int Count() const { return int(fItems.size()); }
    // Creates new items up to AValue, or frees those beyond it.
    void SetCount(int AValue);
    TastNode* GetItems(int AIndex) const;
    TastNode* Add();
    TastNode* Insert(int AIndex);
    void Delete(int AIndex);
    void Clear();
    int IndexOf(const TastNode* AItem) const;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void GetMyChildren(TastNodeBaseList& AList) const override;
    // The declared fields, then, when the item class is a sub-select, every item.
    void MoveSubQueryInProxy(TqvObject* AParam, const TastClassInfo* AProxyClass) override;

protected:
    using TastNode::TastNode;

private:
    std::unique_ptr<TastNode> NewItem() const;

    const TastClassInfo* fItemClass = nullptr;
    TastNodeItems fItems;
};

// A collection of identifiers, such as the default schema names of a container.
class TSQLIdentifiersCollection : public TastNodeWithCollection {
    QV_AST_CLASS(TSQLIdentifiersCollection)

    TastTokenIdentifier* GetItems(int AIndex) const;
    TastTokenIdentifier* Add();
    TastTokenIdentifier* Insert(int AIndex);
    int IndexOf(const TastTokenIdentifier* AItem) const;

    // A new item holding the identifier as written (TastTokenIdentifier::SetTokenStr);
    // bad text raises before the collection changes.
    TastTokenIdentifier* AddIdentifier(const QString& AText);
    TastTokenIdentifier* InsertIdentifier(int AIndex, const QString& AText);

    // True when an item equals AIdentifier by the context's IsIdentifiersEqual.
    bool ContainsSameId(const TastTokenIdentifier* AIdentifier) const;
    // The same for an identifier as written; bad text raises "Invalid object name".
    bool ContainsSameIdStr(const QString& AText) const;

    // Appends AElementName to AParent with one AItemName child per identifier.
    IqvXMLDOMElement SaveToXMLElement(IqvXMLDOMNode AParent, const QString& AElementName,
                                      const QString& AItemName) const;
    // Clears, then reads every child element named exactly AItemName, in order.
    void LoadFromXMLElement(IqvXMLDOMElement AElement, const QString& AItemName);

protected:
    explicit TSQLIdentifiersCollection(TqvBaseSQLContext* ASQLContext);
};
