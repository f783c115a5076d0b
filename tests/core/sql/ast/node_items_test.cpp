// The owned items of list nodes: the first two in the array itself, more in blocks of
// their own; items keep their order through growth, moves and swaps, and are freed
// first to last.

#include "ast_test_fixture.h"

#include "core/sql/ast/node_items.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/nodes_freeing_batch.h"

#include <QStringList>

#include <optional>

#include <utility>
#include <vector>

namespace {

class NodeItemsTest : public AstTest {
protected:
    std::unique_ptr<TastNode> Keyword(const QString& AText) {
        return TastTokenKeyword::Create(Context(), AText);
    }
    // Items "0" .. "ACount - 1".
    TastNodeItems Numbered(int ACount) {
        TastNodeItems items;
        for (int i = 0; i < ACount; ++i)
            items.push_back(Keyword(QString::number(i)));
        return items;
    }
    // The items' texts, "null" for an empty entry.
    static QStringList Texts(const TastNodeItems& AItems) {
        // The cast is not checked, so a list passed in here may hold nothing but tokens and null
        // entries. Keyword makes such tokens.
        QStringList texts;
        for (const std::unique_ptr<TastNode>& item : AItems)
            texts << (item ? static_cast<const TastToken*>(item.get())->Token() : "null");
        return texts;
    }
    static QStringList Expected(std::initializer_list<const char*> ATexts) {
        QStringList texts;
        for (const char* text : ATexts)
            texts << text;
        return texts;
    }
    // The registration indexes of the items, in list order.
    static std::vector<int> Indexes(const TastNodeItems& AItems) {
        // There is no null check, so this must not be called on a list that resize has filled up
        // with null entries.
        std::vector<int> indexes;
        for (const std::unique_ptr<TastNode>& item : AItems)
            indexes.push_back(item->NodeRegistrationIndex());
        return indexes;
    }
    // The slots that new nodes get: the last freed slot first.
    std::vector<int> NextIndexes(int ACount) {
        std::vector<int> indexes;
        for (int i = 0; i < ACount; ++i) {
            // Each new node is kept alive while the next one is made. If it were freed at once,
            // its slot would go straight back and the same index would be returned every time.
            fKept.push_back(Keyword("k"));
            indexes.push_back(fKept.back()->NodeRegistrationIndex());
        }
        return indexes;
    }

    // As a member of the derived class, this is destroyed before the members of AstTest.
    std::vector<std::unique_ptr<TastNode>> fKept;
};

} // namespace

TEST_F(NodeItemsTest, ItemsKeepTheirOrderAcrossGrowthInsertAndErase) {
    struct TCase {
        int Count;    // items "0" .. before the change
        int InsertAt; // where "x" goes, -1 for none
        int EraseAt;  // then the entry taken out, -1 for none
        QStringList Result;
    };
    // EraseAt counts in the list as it is after the insertion. For {3, 0, 3} the items 0 1 2
    // become x 0 1 2, and erasing entry 3 takes out "2", which leaves x 0 1.
    const TCase cases[] = {
        {0, 0, -1, Expected({"x"})},
        {1, 0, -1, Expected({"x", "0"})},
        {2, 1, -1, Expected({"0", "x", "1"})},
        {2, 2, -1, Expected({"0", "1", "x"})},
        {5, 0, -1, Expected({"x", "0", "1", "2", "3", "4"})},
        {2, -1, 0, Expected({"1"})},
        {3, -1, 1, Expected({"0", "2"})},
        {3, 0, 3, Expected({"x", "0", "1"})},
        {9, 4, 0, Expected({"1", "2", "3", "x", "4", "5", "6", "7", "8"})},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Count << " items, insert " << test.InsertAt
                                        << ", erase " << test.EraseAt);
        TastNodeItems items = Numbered(test.Count);
        if (test.InsertAt >= 0)
            items.insert(items.begin() + test.InsertAt, Keyword("x"));
        if (test.EraseAt >= 0)
            items.erase(items.begin() + test.EraseAt);
        EXPECT_EQ(Texts(items), test.Result);
        EXPECT_GE(items.capacity(), items.size());
    }
}

TEST_F(NodeItemsTest, MovesAndSwapsHandItemsOverWhetherHeldInlineOrNot) {
    // Counts up to 2 fit in the array itself, while 3 and 7 need a block, so both ways of handing
    // items over are run.
    for (const int count : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(count);
        TastNodeItems source = Numbered(count);
        const QStringList texts = Texts(source);

        TastNodeItems moved(std::move(source));
        EXPECT_TRUE(source.empty());
        EXPECT_EQ(Texts(moved), texts);
        source.push_back(Keyword("again")); // a moved-from array is usable
        EXPECT_EQ(Texts(source), Expected({"again"}));

        // The target already owns three items, hence a block, which the assignment has to replace
        // even when the incoming items are held inline.
        TastNodeItems assigned = Numbered(3);
        assigned = std::move(moved);
        EXPECT_EQ(Texts(assigned), texts);

        TastNodeItems other = Numbered(1);
        std::swap(assigned, other);
        EXPECT_EQ(Texts(other), texts);
        EXPECT_EQ(Texts(assigned), Expected({"0"}));
        // The unqualified call is resolved through the type of its arguments. Swapping a second
        // time puts both lists back as they were before std::swap.
        swap(assigned, other);
        EXPECT_EQ(Texts(assigned), texts);
        EXPECT_EQ(Texts(other), Expected({"0"}));
    }
}

TEST_F(NodeItemsTest, ResizeAppendsNullEntriesAndFreesTheSurplus) {
    TastNodeItems items = Numbered(1);
    items.resize(4);
    EXPECT_EQ(Texts(items), Expected({"0", "null", "null", "null"}));
    items[2] = Keyword("two");
    items.resize(2);
    EXPECT_EQ(Texts(items), Expected({"0", "null"}));
    // "two" sat at entry 2 and went with the surplus. A null entry is no node, so "0" alone is
    // counted.
    EXPECT_EQ(Context()->AstNodesCount(), 1);
    items.pop_back();
    items.clear();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(Context()->AstNodesCount(), 0);
}

TEST_F(NodeItemsTest, ItemsAreFreedFirstToLast) {
    for (const int count : {1, 2, 5}) {
        for (const bool byDestructor : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " items, destructor " << byDestructor);
            fKept.clear();
            // The optional lets the test run the destructor at a chosen point, inside the scope of
            // the batch.
            std::optional<TastNodeItems> items(Numbered(count));
            // The indexes must be read while the items live. If two items hold slots 4 and 5,
            // freeing them first to last leaves 5 as the last freed slot, so the next nodes get 5
            // and then 4, the list's order reversed.
            const std::vector<int> indexes = Indexes(*items);
            {
                // The batch covers just the freeing. Its scope closes before NextIndexes makes new
                // nodes.
                const TqvNodesFreeingBatch batch;
                if (byDestructor)
                    items.reset();
                else
                    items->clear();
            }
            // The last freed slot is reused first.
            EXPECT_EQ(NextIndexes(count), std::vector<int>(indexes.rbegin(), indexes.rend()));
        }
    }
}
