// The SQL context's registry of live nodes: slots and their reuse when nodes are
// freed one by one, in freeing batches, inside registry holds and on several threads.

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/node_registry_hold.h"
#include "core/sql/context/nodes_freeing_batch.h"
#include "core/sql/context/spin_lock.h"
#include "core/sql/context/sql_context.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

class NodeRegistryTest : public ::testing::Test {
protected:
    // A list holding a keyword and a Unicode string with an escape (a declared field):
    // freed, they leave the registry keyword, escape, string, then the list.
    std::unique_ptr<TastNodeWithList> Tree(TqvBaseSQLContext* AContext) {
        std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(AContext);
        list->AddKeyword(QStringLiteral("select"));
        std::unique_ptr<TastTokenUnicodeString> text =
            TastTokenUnicodeString::Create(AContext, QStringLiteral("U&'x'"));
        text->SetUEscape(TastTokenString::Create(AContext, QStringLiteral("'!'")));
        list->Add(std::move(text));
        return list;
    }

    // The registration indexes of the tree's nodes in the order they leave the registry.
    static std::vector<int> FreeingOrder(const TastNodeWithList& AList) {
        const auto* text = static_cast<const TastTokenUnicodeString*>(AList.GetItems(1));
        return {AList.GetItems(0)->NodeRegistrationIndex(),
                text->UEscape()->NodeRegistrationIndex(), text->NodeRegistrationIndex(),
                AList.NodeRegistrationIndex()};
    }

    // The indexes that n new nodes get, kept alive until the test ends.
    std::vector<int> NextIndexes(TqvBaseSQLContext* AContext, int n) {
        std::vector<int> indexes;
        for (int i = 0; i < n; ++i) {
            fKept.push_back(TastTokenKeyword::Create(AContext, QStringLiteral("k")));
            indexes.push_back(fKept.back()->NodeRegistrationIndex());
        }
        return indexes;
    }

    static std::vector<int> Reversed(std::vector<int> AIndexes) {
        return {AIndexes.rbegin(), AIndexes.rend()};
    }

    TqvBaseSQLContext context;
    TqvBaseSQLContext otherContext;
    std::vector<std::unique_ptr<TastNode>> fKept;
};

} // namespace

TEST_F(NodeRegistryTest, AFreedTreesSlotsAreReusedLastFreedFirst) {
    fKept.push_back(TastTokenKeyword::Create(&context, QStringLiteral("before")));
    std::unique_ptr<TastNodeWithList> tree = Tree(&context);
    const std::vector<int> freed = FreeingOrder(*tree);
    EXPECT_EQ(context.AstNodesCount(), 5);
    tree.reset();
    EXPECT_EQ(context.AstNodesCount(), 1);
    // keyword 2, escape 4, string 3, list 1; then a new slot.
    EXPECT_EQ(freed, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(NextIndexes(&context, 5), (std::vector<int>{1, 3, 4, 2, 5}));
}

TEST_F(NodeRegistryTest, InsideABatchTheThreadSeesEachFreedNodeGoneAtOnce) {
    // What the thread can observe while its batch still holds nodes back: the count,
    // the reuse of their slots, and a provider change that walks the live nodes.
    TqvTestDialect dialect;
    for (int step = 0; step < 3; ++step) {
        std::unique_ptr<TastNodeWithList> tree = Tree(&context);
        const std::vector<int> freed = FreeingOrder(*tree);
        const int before = context.AstNodesCount();
        const TqvNodesFreeingBatch batch;
        tree.reset();
        switch (step) {
        case 0:
            EXPECT_EQ(context.AstNodesCount(), before - 4);
            break;
        case 1:
            EXPECT_EQ(NextIndexes(&context, 4), Reversed(freed));
            break;
        case 2:
            context.SetSyntaxProvider(&dialect);
            context.SetSyntaxProvider(nullptr);
            EXPECT_EQ(context.AstNodesCount(), before - 4);
            break;
        }
    }
}

TEST_F(NodeRegistryTest, ABatchFreesAnyNumberOfNodesOfSeveralContexts) {
    std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(&context);
    std::unique_ptr<TastNodeWithList> other = TastNodeWithList::Create(&otherContext);
    for (int i = 0; i < 1000; ++i) {
        list->AddKeyword(QStringLiteral("a"), i % 2 == 0);
        other->AddNumber(QString::number(i));
    }
    EXPECT_EQ(context.AstNodesCount(), 1501);
    std::vector<int> freed;
    for (int i = 0; i < list->Count(); ++i)
        freed.push_back(list->GetItems(i)->NodeRegistrationIndex());
    freed.push_back(list->NodeRegistrationIndex());
    {
        const TqvNodesFreeingBatch batch;
        // Nodes of both contexts, interleaved.
        for (int i = 0; i < 10; ++i)
            other->Delete(0);
        list.reset();
        other.reset();
    }
    EXPECT_EQ(context.AstNodesCount(), 0);
    EXPECT_EQ(otherContext.AstNodesCount(), 0);
    EXPECT_EQ(NextIndexes(&context, int(freed.size())), Reversed(freed));
}

TEST_F(NodeRegistryTest, ThreadsMakingAndFreeingNodesOfOneContextKeepItConsistent) {
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int round = 0; round < 200; ++round) {
                std::unique_ptr<TastNodeWithList> tree = Tree(&context);
                tree->AddSymbol(QStringLiteral(","));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(context.AstNodesCount(), 0);
    // At most 5 nodes per thread were ever live at once: new nodes up to that many
    // take free slots, each its own.
    std::vector<int> indexes = NextIndexes(&context, 5 * kThreads);
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(std::unique(indexes.begin(), indexes.end()), indexes.end());
    EXPECT_LT(indexes.back(), 5 * kThreads);
}

TEST_F(NodeRegistryTest, InsideAHoldTheRegistryWorksAsWithout) {
    // The same steps without a hold, inside one, and inside nested holds of this and
    // another context: the same slots, counts and reuse each time.
    std::vector<std::vector<int>> seen;
    for (int variant = 0; variant < 3; ++variant) {
        TqvBaseSQLContext fresh;
        std::optional<TqvNodeRegistryHold> outer;
        std::optional<TqvNodeRegistryHold> inner;
        if (variant == 1)
            outer.emplace(&fresh);
        if (variant == 2) {
            outer.emplace(&otherContext);
            inner.emplace(&fresh);
        }
        std::unique_ptr<TastNodeWithList> tree = Tree(&fresh);
        std::vector<int> steps = FreeingOrder(*tree);
        steps.push_back(fresh.AstNodesCount());
        tree->Delete(0);
        steps.push_back(fresh.AstNodesCount());
        {
            const TqvNodeRegistryHold nested(&fresh);
            tree.reset();
        }
        steps.push_back(fresh.AstNodesCount());
        for (int index : NextIndexes(&fresh, 5))
            steps.push_back(index);
        fKept.clear();
        seen.push_back(steps);
    }
    EXPECT_EQ(seen[0], (std::vector<int>{1, 3, 2, 0, 4, 3, 0, 0, 2, 3, 1, 4}));
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

TEST_F(NodeRegistryTest, AnotherThreadWaitsWhileAHoldOrABatchHoldsTheRegistry) {
    // 0: a registry hold; 1: a freeing batch whose first node freed is of the context.
    for (int variant = 0; variant < 2; ++variant) {
        std::unique_ptr<TastNode> fromThread;
        std::atomic<bool> done = false;
        std::thread thread;
        {
            std::optional<TqvNodeRegistryHold> hold;
            std::optional<TqvNodesFreeingBatch> batch;
            if (variant == 0)
                hold.emplace(&context);
            else
                batch.emplace();
            Tree(&context).reset();
            thread = std::thread([&] {
                fromThread = TastTokenKeyword::Create(&context, QStringLiteral("t"));
                done = true;
            });
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::yield();
            EXPECT_FALSE(done) << variant;
            // Meanwhile this thread's nodes of either context come and go as ever.
            Tree(&otherContext).reset();
            EXPECT_EQ(context.AstNodesCount(), 0);
            EXPECT_EQ(otherContext.AstNodesCount(), 0);
        }
        thread.join();
        EXPECT_EQ(fromThread->NodeRegistrationIndex(), 0) << variant; // the list's, freed last
        EXPECT_EQ(context.AstNodesCount(), 1);
    }
}

TEST_F(NodeRegistryTest, TwoThreadsHoldingEachOthersRegistryDoNotWaitForEachOther) {
    // Each thread holds one registry, then makes and frees nodes of the other context.
    std::atomic<int> holding = 0;
    auto work = [&holding](TqvBaseSQLContext* AHeld, TqvBaseSQLContext* AOther) {
        const TqvNodeRegistryHold hold(AHeld);
        ++holding;
        while (holding < 2)
            std::this_thread::yield();
        for (int i = 0; i < 100; ++i) {
            std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(AOther);
            list->AddKeyword(QStringLiteral("k"));
            std::unique_ptr<TastNode> own = TastTokenKeyword::Create(AHeld, QStringLiteral("k"));
        }
    };
    std::thread first(work, &context, &otherContext);
    std::thread second(work, &otherContext, &context);
    first.join();
    second.join();
    EXPECT_EQ(context.AstNodesCount(), 0);
    EXPECT_EQ(otherContext.AstNodesCount(), 0);
}

TEST_F(NodeRegistryTest, AContextThatGoesWhileABatchHoldsItsRegistryLetsItGo) {
    auto passing = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TastNodeWithList> tree = Tree(&context);
    {
        const TqvNodesFreeingBatch batch;
        Tree(passing.get()).reset();
        passing.reset();
        // The batch holds the next registry it meets.
        tree.reset();
        EXPECT_EQ(context.AstNodesCount(), 0);
    }
    std::thread([this] { EXPECT_EQ(NextIndexes(&context, 1), std::vector<int>{0}); }).join();
}

TEST(TqvSpinLockTest, GuardsAndCanBeTried) {
    TqvSpinLock lock;
    EXPECT_TRUE(lock.try_lock());
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                const std::lock_guard guard(lock);
                ++counter;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}
