/*
 * Checks the list of query parameters that is built on demand from a provider's statement. A
 * change of the statement fires the provider's event, which empties the list, and the next read
 * collects the parameters again from the tree. Most tests use a small provider that counts how
 * often its tree is asked for, while the last one attaches the list to the component itself.
 */
#include "derived_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/query_parameters.h"

namespace {

// A provider holding a parsed statement; Change replaces it and announces it.
class StatementProvider : public IqvQueryProvider {
public:
    explicit StatementProvider(TqvBaseSQLContext* AContext)
        : fContext(AContext) {}
    virtual ~StatementProvider() = default;
    TqvNotificationEvent& GetOnSQLUpdatedEvent() override { return fEvent; }
    // The provider keeps ownership, and the pointer is good only until the next Change. The
    // counter lets a test tell a cached answer from a new read.
    TSQLSubSelectStatement* GetResultAst() override {
        ++Reads;
        return fStatement.get();
    }
    void Change(const QString& ASQL) {
        // The old tree is freed here, before the event fires, so handlers must not touch nodes of
        // the previous statement.
        fStatement = fContext->ParseSelect(ASQL);
        fEvent.Fire(nullptr);
    }
    int Reads = 0;

private:
    TqvBaseSQLContext* fContext;
    std::unique_ptr<TSQLSelectStatement> fStatement;
    TqvNotificationEvent fEvent;
};

class ParametersTest : public DerivedTest {
protected:
    ParametersTest()
        : fProvider(Context()) {
        // Gives the provider a tree before a list can ask for it. Until then GetResultAst would
        // return null.
        fProvider.Change("select 1");
    }
    // "FullName @ parent" of every item.
    QStringList Describe(TqvParametersList& AList) {
        QStringList texts;
        for (int i = 0; i < AList.Count(); ++i) {
            TqvParameter* p = AList.GetItem(i);
            EXPECT_EQ(p->Order(), i);
            texts << p->FullName() + " @ " + p->GetParentExpression();
        }
        return texts;
    }
    StatementProvider fProvider;
};

TEST_F(ParametersTest, EveryOccurrenceIsListedWithTheExpressionPartAroundIt) {
    TqvParametersList list(&fProvider);
    fProvider.Change("select a + :s, b from t where a = :p and b > 1 and (c in (:x, :y + 1) "
                     "or d = :p) group by a, :g order by :o");
    // In the order of the tree's own children: the statement's ORDER BY comes first.
    EXPECT_EQ(Describe(list),
              QStringList({":o @ :o", ":s @ a + :s", ":p @ a = :p", ":x @ c In (:x, :y + 1)",
                           ":y @ :y + 1", ":p @ d = :p", ":g @ :g"}));
    TqvParameter* x = list.GetItem(3);
    EXPECT_EQ(x->GroupParent(), reinterpret_cast<TastNode*>(x->AstNode()));
    EXPECT_EQ(list.IndexOf(x), 3);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

TEST_F(ParametersTest, NamelessPlaceholdersHaveOnlyTheirSymbol) {
    TqvParametersList list(&fProvider);
    fProvider.Change("select * from t where a = ?");
    ASSERT_EQ(list.Count(), 1);
    // Name leaves out the leading symbol, so nothing remains for "?", while FullName keeps it.
    EXPECT_EQ(list.GetItem(0)->Name(), "");
    EXPECT_EQ(list.GetItem(0)->FullName(), "?");
}

TEST_F(ParametersTest, TheListEmptiesOnEveryChangeAndRebuildsOnTheNextRead) {
    TqvParametersList list(&fProvider);
    int updates = 0;
    int countInsideHandler = -1;
    struct Listener : TqvObject {
        TqvParametersList* List = nullptr;
        int* Updates = nullptr;
        int* Count = nullptr;
        void Updated(TqvObject*) {
            ++*Updates;
            // Reading the count rebuilds the list, which raises the event again inside this
            // handler. By then the list is valid, so the check ends the nesting. This gives the
            // two updates expected below.
            if (!List->ParametersValid())
                *Count = List->Count();
        }
    } listener;
    listener.List = &list;
    listener.Updates = &updates;
    listener.Count = &countInsideHandler;
    list.OnParametersUpdated().AddHandler(TNotifyEvent(&listener, &Listener::Updated));
    fProvider.Change("select :a, :a from t");
    // Invalidated, then rebuilt by the listener's read.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(countInsideHandler, 2);
    EXPECT_TRUE(list.ParametersValid());
    // The next count must come from the list already built, without asking the provider again.
    const int reads = fProvider.Reads;
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(fProvider.Reads, reads);
    // With the listener gone nobody reads the list during the event, so it stays invalid until
    // Count is called.
    list.OnParametersUpdated().RemoveHandler(TNotifyEvent(&listener, &Listener::Updated));
    fProvider.Change("select 1");
    EXPECT_FALSE(list.ParametersValid());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.GetItem(0), EqvListError);
}

TEST_F(ParametersTest, TheComponentIsAProvider) {
    TqvParametersList list(&Component());
    EXPECT_EQ(list.QueryBuilder(), &Component());
    Part("select Orders.Price from Orders where Orders.Price > :min");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Name(), "min");
    // Once detached, the list no longer hears of changes, so the following load leaves it valid.
    list.SetQueryProvider(nullptr);
    Part("select Orders.Price from Orders");
    EXPECT_TRUE(list.ParametersValid());
}

} // namespace
