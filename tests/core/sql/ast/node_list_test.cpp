/*
 * Builds list and collection nodes in the fixture's context and checks what they hold, what they
 * own and what they write. Most checks turn a list into strings through Items, so that class, text
 * and order are compared in one step. Ownership is followed through the context's count of live
 * nodes, which falls when an item is freed but not when it is handed out. Plain lists take
 * ready-made items and may have null entries, whereas collections create their items themselves
 * from an item class. Written SQL is read back from the context's expression builder, whose result
 * is taken after the build has ended.
 */
#include "ast_test_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/layout_nodes.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/select_format.h"
#include "platform/runtime/exceptions.h"

#include <pugixml.hpp>

#include <QStringList>

class NodeListTest : public AstTest {
protected:
    // "Class(text)" per item, "null" for an empty entry.
    static QStringList Items(const TastNodeWithList* AList) {
        // Tokens show their text and spaces their NewLineIndex. Whatever is neither shows its bare
        // class name, which is how new lines and indents appear in the expected lists.
        QStringList items;
        for (int i = 0; i < AList->Count(); ++i) {
            const TastNode* item = AList->GetItems(i);
            if (!item)
                items << "null";
            else if (const auto* token = qvAstCast<TastToken>(item))
                items << token->ClassInfo()->Name() + "(" + token->Token() + ")";
            else if (const auto* space = qvAstCast<TastNodeSpace>(item))
                items << QString("Space(%1)").arg(space->NewLineIndex);
            else
                items << item->ClassInfo()->Name();
        }
        return items;
    }
};

TEST_F(NodeListTest, AddHelpersPutTheSpaceBeforeTheToken) {
    auto list = TastNodeWithList::Create(Context());
    // With true as the second argument one call adds two items, a space carrying the given number
    // and then the token.
    list->AddKeyword("Select", true, 2);
    EXPECT_EQ(Items(list.get()), QStringList({"Space(2)", "TastTokenKeyword(Select)"}));
    // Both new items go in front: the space lands at index 0 and the keyword at 1, which pushes
    // the earlier pair to 2 and 3.
    list->InsertKeyword(0, "Distinct", true, 4);
    EXPECT_EQ(Items(list.get()), QStringList({"Space(4)", "TastTokenKeyword(Distinct)", "Space(2)",
                                              "TastTokenKeyword(Select)"}));

    auto chained = TastNodeWithList::Create(Context());
    TastNodeWithList& result = chained->Keyword("Count").Symbol("(");
    // Chained calls return the list itself, not a copy, and put no space before their tokens.
    EXPECT_EQ(&result, chained.get());
    EXPECT_EQ(Items(chained.get()), QStringList({"TastTokenKeyword(Count)", "TastTokenSymbol(()"}));

    auto grammar = TastNodeWithList::Create(Context());
    grammar->AB("Max", false);
    grammar->ASy("(");
    grammar->AN("1");
    grammar->ASy(")");
    grammar->ASp(1);
    grammar->ASt("'x'", true, 0);
    grammar->ANL();
    EXPECT_EQ(Items(grammar.get()),
              QStringList({"TastTokenBuiltin(Max)", "TastTokenSymbol(()", "TastTokenNumber(1)",
                           "TastTokenSymbol())", "Space(1)", "Space(0)", "TastTokenString('x')",
                           "TastNodeNewLine"}));
    // The adjacent Space(1) and Space(0) come out as a single blank, and the closing new line
    // leaves nothing in the text.
    EXPECT_EQ(grammar->SimpleSQL(Context()->SQLBuilderExpression()), "Max(1) 'x'");
}

TEST_F(NodeListTest, RemovingFreesUnlessExtracted) {
    auto list = TastNodeWithList::Create(Context());
    list->Keyword("a").Keyword("b").Keyword("c");
    // The count is taken with the list and its three items alive, and the later expectations are
    // relative to it.
    const int live = Context()->AstNodesCount();
    std::unique_ptr<TastNode> b = list->Extract(1);
    // Extract passes ownership to the caller, so "b" leaves the list but stays alive, unlike the
    // item that Delete takes out below.
    EXPECT_EQ(Context()->AstNodesCount(), live);
    EXPECT_EQ(list->IndexOf(b.get()), -1);
    list->Delete(0);
    EXPECT_EQ(Context()->AstNodesCount(), live - 1);
    // Growing through SetCount appends null entries and creates no nodes.
    list->SetCount(3);
    EXPECT_EQ(Items(list.get()), QStringList({"TastTokenKeyword(c)", "null", "null"}));
    list->SetItems(1, std::move(b));
    // The list is now c, b, null. Remove returns the index the item had, frees it and closes the
    // gap, so "b" moves to index 0.
    EXPECT_EQ(list->Remove(list->GetItems(0)), 0);
    EXPECT_EQ(Items(list.get()), QStringList({"TastTokenKeyword(b)", "null"}));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    // The three nodes gone since the first count are "a" by Delete, "c" by Remove and "b" by
    // Clear.
    EXPECT_EQ(Context()->AstNodesCount(), live - 3);
    EXPECT_THROW(list->GetItems(0), EqvListError);
    // Insert refuses a null item, although SetCount may leave null entries in the list.
    EXPECT_THROW(list->Insert(0, nullptr), EqvAssertionFailed);
}

TEST_F(NodeListTest, InsertPutsTheItemAtItsIndexWhileTheListGrows) {
    // Lists of 0 to 5 items, each insert position: the first array and its doublings.
    for (int size = 0; size <= 5; ++size) {
        // The position equal to size is included, as it is the valid one for appending.
        for (int at = 0; at <= size; ++at) {
            auto list = TastNodeWithList::Create(Context());
            QStringList expected;
            for (int i = 0; i < size; ++i) {
                list->AddKeyword(QString::number(i), false, 0);
                expected << QString("TastTokenKeyword(%1)").arg(i);
            }
            list->InsertKeyword(at, "new", false, 0);
            expected.insert(at, "TastTokenKeyword(new)");
            EXPECT_EQ(Items(list.get()), expected) << size << " items, at " << at;
            // The list has size + 1 items by now, so size + 1 would still append, and size + 2 is
            // the first index out of range.
            EXPECT_THROW(list->InsertKeyword(size + 2, "past", false, 0), EqvListError);
        }
    }
}

TEST_F(NodeListTest, FilteredCopySkipsRejectedItemsAndMapsCopies) {
    auto list = TastTokenList::Create(Context());
    list->Keyword("a").Keyword("b").Keyword("c");
    int mapped = 0;
    auto copy = list->ConditionalClone(
        Context(),
        [](const TastNodeBase* ANode) {
            // Nodes that are not tokens pass the filter, so "b" is the one item turned away.
            const auto* token = qvAstCast<TastToken>(ANode);
            return !token || token->Token() != "b";
        },
        [&](const TastNodeBase*, TastNodeBase*) { ++mapped; });
    // The cast also proves that the copy has the class of its source, not that of a plain list.
    auto* copied = qvAstCast<TastTokenList>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Items(copied), QStringList({"TastTokenKeyword(a)", "TastTokenKeyword(c)"}));
    EXPECT_EQ(mapped, 3) << "two items and the list";
    EXPECT_EQ(Items(list->Clone(Context()).get()), Items(list.get()));
}

TEST_F(NodeListTest, SearchesByTextAndByTheDialectsRules) {
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    auto list = TastIdentifiersList::Create(Context());
    list->Add(TastTokenIdentifier::Create(Context(), "ORDERS", false));
    list->Add(TastTokenIdentifier::Create(Context(), "Lines", true));
    // The search by text ignores case even for a case-sensitive entry: "lines" finds "Lines" here,
    // while the search by identifier token below does not find it.
    EXPECT_EQ(list->FindByString("orders"), 0);
    EXPECT_EQ(list->FindByString("lines"), 1);
    auto quotedUpper = TastTokenIdentifier::Create(Context(), "ORDERS", true);
    auto quotedLower = TastTokenIdentifier::Create(Context(), "lines", true);
    EXPECT_EQ(list->FindByIdToken(quotedUpper.get()), 0);
    EXPECT_EQ(list->FindByIdToken(quotedLower.get()), -1);
    EXPECT_EQ(list->FindByToken(quotedUpper.get()), 0);
    // The keyword can be added because the add helpers do not check the item class. The typed
    // GetItems does, and raises when the entry at index 2 is read.
    list->AddKeyword("Select");
    EXPECT_THROW(list->GetItems(2), EqvException) << "a keyword is no identifier";
}

TEST_F(NodeListTest, ItemsComeBetweenInheritedAndOwnFields) {
    // Registering for TastNode itself reaches the classes derived from it, so the list gets an
    // extender too, and the registration has to come before the list is created.
    Provider()->RegisterExtender(TastNode::StaticClassInfo(), TastExtender::StaticClassInfo());
    auto list = TastNodeWithList::Create(Context());
    list->Keyword("a").Keyword("b");
    TastNodeBaseList children;
    list->GetMyChildren(children);
    // One extender and two items. The extenders of the items are not listed, since just the list's
    // direct children are returned.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], list->Extender());
    EXPECT_EQ(children[1], list->GetItems(0));
    EXPECT_EQ(children[2], list->GetItems(1));
}

TEST_F(NodeListTest, ListsNameTheClassTheyAreMeantToHold) {
    // Each class's own answer, inherited by classes that give none.
    EXPECT_EQ(TastNodeWithList::Create(Context())->MinNodeClass(), nullptr);
    EXPECT_EQ(TastTokenList::Create(Context())->MinNodeClass(), TastNode::StaticClassInfo());
    EXPECT_EQ(TastIdentifiersList::Create(Context())->MinNodeClass(),
              TastTokenIdentifier::StaticClassInfo());
    EXPECT_EQ(TSQLExpressionsList::Create(Context())->MinNodeClass(),
              TSQLExpressionItem::StaticClassInfo());
}

TEST_F(NodeListTest, SeparatorsFollowTheListFormat) {
    auto list = TastNodeWithList::Create(Context());
    list->Keyword("a").Keyword("b").Keyword("c");
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    // Without a format the separator is the plain comma followed by a space.
    auto separator = list->MakeSeparator(builder, nullptr, nullptr);
    EXPECT_EQ(Items(separator.get()), QStringList({"TastTokenSymbol(,)", "Space(2)"}));

    TSQLBuilderItemsListFormat format(nullptr);
    // With a format that wants no new line after an item, a second space takes the place where the
    // new line would stand.
    format.SetNewLineAfterItem(false);
    separator = list->MakeSeparator(builder, &format, builder->MainQueryFormat());
    EXPECT_EQ(Items(separator.get()), QStringList({"TastTokenSymbol(,)", "Space(2)", "Space(2)"}));

    format.SetNewLineBeforeComma(true);
    format.SetNewLineAfterItem(true);
    separator = list->MakeSeparator(builder, &format, builder->MainQueryFormat());
    // The indent is opened before the new line and ended after the comma, so it covers just the
    // comma's line, and the next item is back at the former indent.
    EXPECT_EQ(Items(separator.get()),
              QStringList({"TastNodeAddIndent", "TastNodeNewLine", "TastTokenSymbol(,)", "Space(2)",
                           "TastNodeEndIndent", "TastNodeNewLine"}));
    EXPECT_EQ(qvAstCast<TastNodeAddIndent>(separator->GetItems(0))->Indent(), -2);

    // BuildList writes into a build that is already open, so the caller has to begin and end it.
    // The temporary separator lives until the call returns. Three items take two separators, with
    // none after the last.
    builder->BeginBuild();
    list->BuildList(builder, builder->MainQueryFormat(),
                    list->MakeSeparator(builder, nullptr, nullptr).get());
    builder->EndBuild();
    EXPECT_EQ(builder->Result(), "a, b, c");
}

TEST_F(NodeListTest, CollectionsCreateTheirItemsOfTheirItemClass) {
    auto collection =
        TastNodeWithCollection::Create(Context(), TastTokenKeyword::StaticClassInfo());
    // Add and Insert return the new item, which the collection owns. Insert(0) puts "b" before
    // "a", the order that the checks below rely on.
    qvAstCast<TastToken>(collection->Add())->SetToken("a");
    qvAstCast<TastToken>(collection->Insert(0))->SetToken("b");
    ASSERT_EQ(collection->Count(), 2);
    EXPECT_EQ(collection->GetItems(0)->ClassInfo(), TastTokenKeyword::StaticClassInfo());

    // Changing the item class also converts the items already present and keeps their text. Fetch
    // items again after this call instead of using earlier pointers.
    collection->SetItemClass(TastTokenSymbol::StaticClassInfo());
    EXPECT_EQ(collection->GetItems(0)->ClassInfo(), TastTokenSymbol::StaticClassInfo());
    EXPECT_EQ(qvAstCast<TastToken>(collection->GetItems(0))->Token(), "b");

    auto identifiers = TSQLIdentifiersCollection::Create(Context());
    // The target's own item class decides: the symbols of the source arrive as identifiers, with
    // text and order kept.
    identifiers->Assign(collection.get());
    ASSERT_EQ(identifiers->Count(), 2);
    EXPECT_EQ(identifiers->GetItems(1)->ClassInfo(), TastTokenIdentifier::StaticClassInfo());
    EXPECT_EQ(identifiers->GetItems(1)->Token(), "a");
    // Unlike a plain list, a collection fills the added places with newly created items, not with
    // null entries.
    identifiers->SetCount(3);
    EXPECT_NE(identifiers->GetItems(2), nullptr);
    identifiers->SetCount(1);
    EXPECT_EQ(identifiers->Count(), 1);
    EXPECT_THROW(TastNodeWithCollection::Create(Context(), nullptr), EqvAssertionFailed);
}

TEST_F(NodeListTest, IdentifiersCollectionComparesAndRoundTripsThroughXML) {
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    schemas->Add()->SetToken("dbo");
    TastTokenIdentifier* quoted = schemas->Add();
    quoted->SetToken("Sales");
    quoted->SetCaseSensitive(true);
    // Under this case rule a name that is not case-sensitive counts as upper case. So dbo equals
    // the exact "DBO", while sales stands for SALES and does not match the exact "Sales".
    EXPECT_TRUE(schemas->ContainsSameId(TastTokenIdentifier::Create(Context(), "DBO", true).get()));
    EXPECT_FALSE(
        schemas->ContainsSameId(TastTokenIdentifier::Create(Context(), "sales", false).get()));

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    pugi::xml_node saved = schemas->SaveToXMLElement(root, "schemas", "schema");
    // An element of another name is put first to show that loading picks out the children called
    // "schema" and skips the rest.
    saved.insert_child_before("other", saved.first_child()).append_attribute("name").set_value("x");
    auto loaded = TSQLIdentifiersCollection::Create(Context());
    // Loading replaces the content: with this entry kept the count would be 3, and with the
    // foreign element read as well it would be 4.
    loaded->Add()->SetToken("dropped");
    loaded->LoadFromXMLElement(saved, "schema");
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ(loaded->GetItems(0)->Token(), "dbo");
    EXPECT_EQ(loaded->GetItems(1)->Token(), "Sales");
    EXPECT_TRUE(loaded->GetItems(1)->CaseSensitive());
}
