#include "model_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <QSet>

#include <functional>

namespace {

class UnionGroupTest : public ModelTest {
protected:
    // A UNION (B UNION ALL C) [UNION D]: the second operand is a bracketed pair.
    void LoadBracketed(bool AWithTail = false) {
        auto statement = TSQLSelectStatement::Create(Context());
        statement->Add(Component().Block("select a from t"));
        auto group = TSQLSubQueryExpressions::Create(Context());
        group->Add(Component().Block("select b from u"));
        auto c = Component().Block("select c from v");
        c->All = true;
        group->Add(std::move(c));
        statement->Add(std::move(group));
        if (AWithTail)
            statement->Add(Component().Block("select d from w"));
        expected = Component().TextOf(statement.get());
        Component().LoadQueryFromAST(std::move(statement));
    }
    // Loads the statement of a shape such as "a (b c) d": each name a SELECT of that
    // column, brackets a nested group.
    void LoadShape(const QString& AShape) {
        QString spaced = AShape;
        const QStringList tokens =
            spaced.replace("(", " ( ").replace(")", " ) ").split(' ', Qt::SkipEmptyParts);
        auto statement = TSQLSelectStatement::Create(Context());
        qsizetype pos = 0;
        AddOperands(statement.get(), tokens, pos);
        ASSERT_EQ(pos, tokens.size()) << "unbalanced shape";
        Component().LoadQueryFromAST(std::move(statement));
    }
    void AddOperands(TSQLSubQueryExpressions* AList, const QStringList& ATokens, qsizetype& APos) {
        while (APos < ATokens.size() && ATokens[APos] != ")") {
            const QString token = ATokens[APos++];
            if (token != "(") {
                AList->Add(Component().Block("select " + token + " from t"));
                continue;
            }
            auto group = TSQLSubQueryExpressions::Create(Context());
            AddOperands(group.get(), ATokens, APos);
            ++APos; // past ")"
            AList->Add(std::move(group));
        }
    }
    TqvUnionGroup* Group(int i) { return dynamic_cast<TqvUnionGroup*>(Root()->Items(i)); }
    TqvUnionSubQuery* Part(int i) { return Root()->PlainUnionSubQueries().at(i); }
    // The structure as text: parts by their first column, groups in brackets.
    QString Shape(TqvUnionGroup* AGroup) {
        QStringList items;
        for (int i = 0; i < AGroup->Count(); ++i) {
            TqvQueryBase* item = AGroup->Items(i);
            if (auto* group = dynamic_cast<TqvUnionGroup*>(item))
                items.append("(" + Shape(group) + ")");
            else
                items.append(
                    static_cast<TqvUnionSubQuery*>(item)->GetResultSQL().section(' ', 1, 1));
        }
        return items.join(' ');
    }
    QString FlatShape() {
        QStringList names;
        for (TqvUnionSubQuery* part : Root()->PlainUnionSubQueries())
            names.append(NameOf(part));
        return names.join(' ');
    }
    static QString NameOf(TqvUnionSubQuery* APart) {
        return APart->GetResultSQL().section(' ', 1, 1);
    }
    TqvUnionSubQuery* PartNamed(const QString& AName) {
        for (TqvUnionSubQuery* part : Root()->PlainUnionSubQueries())
            if (NameOf(part) == AName)
                return part;
        ADD_FAILURE() << "no part " << AName.toStdString();
        return nullptr;
    }
    // Every item names the group whose list holds it, and no item stands in two lists
    // or twice in one: a part that stayed in a list after leaving it is found here, or
    // read after it is freed.
    void ExpectEachItemListedOnce() {
        QSet<const TqvQueryBase*> seen;
        CollectListed(Root(), seen);
    }
    void CollectListed(TqvUnionGroup* AGroup, QSet<const TqvQueryBase*>& ASeen) {
        for (int i = 0; i < AGroup->Count(); ++i) {
            TqvQueryBase* item = AGroup->Items(i);
            EXPECT_EQ(item->ParentQuery(), AGroup) << "item " << i;
            EXPECT_FALSE(ASeen.contains(item)) << "item " << i << " listed twice";
            ASeen.insert(item);
            if (auto* group = dynamic_cast<TqvUnionGroup*>(item))
                CollectListed(group, ASeen);
        }
    }
    // The model is emptied at the end of a case: a list entry left behind by a freed
    // part would be read here.
    void ExpectClearedCompletely() {
        Root()->Clear();
        EXPECT_EQ(Root()->Count(), 0);
        EXPECT_TRUE(Root()->PlainUnionSubQueries().isEmpty());
        EXPECT_EQ(Root()->ActiveUnionSubquery(), nullptr);
    }

    QString expected;
};

} // namespace

TEST_F(UnionGroupTest, BracketedOperandBecomesANestedGroup) {
    LoadBracketed();
    EXPECT_EQ(Shape(Root()), "a (b c)");
    EXPECT_EQ(FlatShape(), "a b c");
    TqvUnionGroup* group = Group(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ParentQuery(), Root());
    EXPECT_EQ(group->RootQuery(), Root());
    EXPECT_EQ(group->Owner(), Root());
    EXPECT_EQ(group->Items(0)->Owner(), Root());
    EXPECT_EQ(group->Items(0)->UpdateParent(), group);
    // The group keeps no operands; its result has them again, as fresh copies.
    EXPECT_EQ(group->UnionGroupAST()->Count(), 0);
    EXPECT_EQ(Root()->SQL(), expected);
    EXPECT_EQ(group->GetUnionSubQueriesList().size(), 2);
    EXPECT_TRUE(Root()->IsQueryWithUnions());
}

TEST_F(UnionGroupTest, DialectDecidesOnFurtherUnionParts) {
    Component().Provider()->Unions = false;
    // The first part of an empty query is always allowed.
    Root()->Clear();
    ASSERT_NE(Root()->Add(), nullptr);
    try {
        Root()->Add();
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "The server doesn't support unions.");
    }
    EXPECT_EQ(Root()->Count(), 1);

    Component().Provider()->Unions = true;
    Component().LoadQuery("with c as (select a from t) select x from c");
    TqvSubQuery* cte = Component().SubQueries.at(1);
    Component().Provider()->SubQueryUnions = false;
    EXPECT_THROW(cte->Add(), EqvException);
    EXPECT_EQ(cte->Count(), 1);
    EXPECT_NE(Root()->Add(), nullptr);
}

TEST_F(UnionGroupTest, BracketsAreAskedForTheRootQueryAndForNestedGroups) {
    Component().Provider()->Brackets = false;
    try {
        Root()->AddGroup();
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "The server doesn't support brackets in unions.");
    }
    Component().Provider()->Brackets = true;
    Component().Provider()->SubQueryBrackets = false;
    TqvUnionGroup* group = Root()->AddGroup();
    ASSERT_NE(group, nullptr);
    try {
        group->AddGroup();
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "The server doesn't support brackets in unions in sub-queries.");
    }
    EXPECT_EQ(group->Count(), 0);
}

TEST_F(UnionGroupTest, InsertTakesIndexesUpToCount) {
    Component().LoadQuery("select a from t union select b from u");
    TqvUnionSubQuery* last = Root()->Insert(2);
    EXPECT_EQ(Root()->Items(2), last);
    TqvUnionSubQuery* first = Root()->Insert(0);
    EXPECT_EQ(Root()->Items(0), first);
    EXPECT_EQ(Root()->PlainUnionSubQueries().first(), first);
    try {
        Root()->Insert(Root()->Count() + 1);
        ADD_FAILURE() << "no error";
    } catch (const EqvListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(Root()->InsertGroup(-1), EqvListError);
    TqvUnionGroup* group = Root()->InsertGroup(1);
    EXPECT_EQ(Root()->Items(1), group);
    EXPECT_EQ(Root()->Count(), 5);
}

TEST_F(UnionGroupTest, BracketMovesKeepTheFlatListInTreeOrder) {
    LoadBracketed(true); // a (b c) d
    TqvUnionGroup* group = Group(1);
    group->MoveLeftBracketBefore(Root()->Items(0));
    EXPECT_EQ(Shape(Root()), "(a b c) d");
    group->MoveRightBracketAfter(Root()->Items(1));
    EXPECT_EQ(Shape(Root()), "(a b c d)");
    group->MoveLeftBracketAfter(group->Items(1));
    EXPECT_EQ(Shape(Root()), "a b (c d)");
    group->MoveRightBracketBefore(group->Items(1));
    EXPECT_EQ(Shape(Root()), "a b (c) d");
    EXPECT_EQ(FlatShape(), "a b c d");
    group->MoveRightBracketBefore(group->Items(0));
    EXPECT_EQ(Shape(Root()), "a b () c d");
    EXPECT_EQ(FlatShape(), "a b c d");
    EXPECT_THROW(group->MoveLeftBracketBefore(Root()->Items(3)), EqvAssertionFailed);
}

TEST_F(UnionGroupTest, RemovingBracketsPutsTheItemsInPlaceOfTheGroup) {
    LoadBracketed(true); // a UNION (b UNION ALL c) UNION d
    TqvUnionGroup* group = Group(1);
    group->SetUnionOperatorFull("Union All");
    group->RemoveBrackets();
    EXPECT_EQ(Shape(Root()), "a b c d");
    EXPECT_EQ(Root()->SQL(), Normalized("select a from t union all select b from u union all "
                                        "select c from v union select d from w"));

    TqvUnionGroup* empty = Root()->AddGroup();
    empty->RemoveBrackets();
    EXPECT_EQ(Root()->Count(), 4);
}

TEST_F(UnionGroupTest, BracketMenusOfferTheMovesThatFit) {
    LoadBracketed(); // a (b c)
    TqvUnionGroup* group = Group(1);
    QObject* forControl = nullptr;

    EXPECT_EQ(group->LeftBracketPopupMenu(forControl), Component().PopupMenu());
    EXPECT_TRUE(Component().MenuItem("Move Left")->Enabled);
    EXPECT_TRUE(Component().MenuItem("Move Right")->Enabled);
    EXPECT_NE(Component().MenuItem("-"), nullptr);
    EXPECT_NE(Component().MenuItem("Remove Brackets"), nullptr);
    group->RightBracketPopupMenu(forControl);
    EXPECT_FALSE(Component().MenuItem("Move Right")->Enabled); // the group is last
    EXPECT_EQ(Component().MenuItems.size(), 4u);
    EXPECT_EQ(Component().MenuValidated, 2);

    // Moving the right bracket left twice empties the group, which then goes.
    Component().MenuItem("Move Left")->Click();
    EXPECT_EQ(Shape(Root()), "a (b) c");
    group->RightBracketPopupMenu(forControl);
    Component().MenuItem("Move Left")->Click();
    EXPECT_EQ(Shape(Root()), "a b c");
    EXPECT_EQ(Root()->SQL(), Normalized("select a from t union select b from u union all "
                                        "select c from v"));

    TqvUnionGroup* second = Root()->AddGroup();
    second->GetPopupMenu(forControl);
    ASSERT_EQ(Component().MenuItems.size(), 1u);
    Component().MenuItem("Remove Brackets")->Click();
    EXPECT_EQ(Root()->Count(), 3);
}

TEST_F(UnionGroupTest, ClearingPausesTheNavigationBar) {
    LoadBracketed();
    Component().CreateControls();
    auto* page = Component().ControlOf<FakeQueryPage>(Root(), 0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(Group(1)->LeftBracket(), nullptr);
    ASSERT_NE(Group(1)->ILeftBracket(), nullptr);
    EXPECT_FALSE(page->Visible);

    const int realigns = page->Bar.Realigns;
    Root()->AddGroup();
    EXPECT_GT(page->Bar.Realigns, realigns);

    const qsizetype scheduled = Component().Scheduled.size();
    Root()->Clear();
    EXPECT_EQ(Root()->Count(), 0);
    EXPECT_EQ(page->Bar.Disabled, 0);
    // Three parts with three controls, a select-list grid and a box for their table
    // each, two groups with three controls each.
    EXPECT_EQ(Component().Scheduled.size(), scheduled + 21);
    EXPECT_TRUE(Root()->PlainUnionSubQueries().isEmpty());
    EXPECT_EQ(Root()->ActiveUnionSubquery(), nullptr);
}

// After edits the parts that did not change give their kept trees to the rebuilt
// result: the statement writes what a fresh load of its own text writes.
TEST_F(UnionGroupTest, EditedPartsWriteWhatAFreshLoadWrites) {
    Component().SetSyncSql(
        "select a from t union select b from u union all select c from v union select d from w");
    (void)Root()->SQL();
    Part(1)->SetSQL("select b from u where b = 1");
    (void)Root()->SQL();
    Part(1)->SetSQL("select b from u where b = 2");
    Part(3)->SetSQL("select d from w, x where d > 3");
    const QString edited = Root()->SQL();
    EXPECT_TRUE(edited.contains("b = 2")) << edited.toStdString();
    EXPECT_TRUE(edited.contains("d > 3")) << edited.toStdString();
    EXPECT_FALSE(edited.contains("b = 1")) << edited.toStdString();
    EXPECT_EQ(Component().GetSyncSql(), edited);
    Component().SetSyncSql(edited);
    EXPECT_EQ(Root()->SQL(), edited);
    EXPECT_EQ(Component().GetSyncSql(), edited);
}

// Remove and Delete take a part out of its group's list without freeing it; the part is
// then in no list until it is placed again, and freeing it touches no other entry.
TEST_F(UnionGroupTest, RemovedPartsStandInNoListUntilPlacedAgain) {
    LoadShape("a (b c) d e");
    ASSERT_EQ(Shape(Root()), "a (b c) d e");
    TqvUnionGroup* group = Group(1);
    TqvUnionSubQuery* b = PartNamed("b");
    TqvUnionSubQuery* d = PartNamed("d");
    TqvUnionSubQuery* e = PartNamed("e");

    EXPECT_EQ(Root()->Remove(b), -1); // it stands in the nested group
    EXPECT_EQ(Root()->Remove(nullptr), -1);
    EXPECT_EQ(Root()->Remove(d), 2);
    EXPECT_EQ(Root()->Remove(d), -1);
    EXPECT_EQ(Shape(Root()), "a (b c) e");

    d->SetParentQuery(group);
    EXPECT_EQ(Shape(Root()), "a (b c d) e");
    group->Delete(0);
    EXPECT_EQ(Shape(Root()), "a (c d) e");
    b->SetParentQuery(Root());
    EXPECT_EQ(Shape(Root()), "a (c d) e b");
    ExpectEachItemListedOnce();

    // A removed part that is freed leaves the others where they are.
    EXPECT_EQ(Root()->Remove(e), 2);
    e->Free();
    EXPECT_EQ(Shape(Root()), "a (c d) b");
    EXPECT_THROW(group->Delete(2), EqvListError);
    ExpectEachItemListedOnce();
    ExpectClearedCompletely();
}

// Moving brackets, removing them and the part commands move parts between the lists of
// groups; afterwards each part stands in exactly the list of its own group.
TEST_F(UnionGroupTest, RegroupingKeepsEachPartInItsOwnGroupsListOnly) {
    struct TCase {
        const char* Name;
        const char* Start;
        std::function<void()> Step;
        QString Shape;
    };
    const char* const bracketed = "a (b c) d";
    const std::vector<TCase> cases = {
        {"left bracket before", bracketed,
         [this] { Group(1)->MoveLeftBracketBefore(Root()->Items(0)); }, "(a b c) d"},
        {"right bracket after", bracketed,
         [this] { Group(1)->MoveRightBracketAfter(Root()->Items(2)); }, "a (b c d)"},
        {"left bracket after", bracketed,
         [this] { Group(1)->MoveLeftBracketAfter(Group(1)->Items(0)); }, "a b (c) d"},
        {"right bracket before", bracketed,
         [this] { Group(1)->MoveRightBracketBefore(Group(1)->Items(1)); }, "a (b) c d"},
        {"brackets removed", bracketed, [this] { Group(1)->RemoveBrackets(); }, "a b c d"},
        {"part enclosed in brackets", bracketed,
         [this] { PartNamed("d")->EncloseInBracketsClick(nullptr); }, "a (b c) (d)"},
        {"part moved right into a group", bracketed,
         [this] { PartNamed("a")->MoveRightClick(nullptr); }, "(a b c) d"},
        {"part moved left out of a group", bracketed,
         [this] { PartNamed("b")->MoveLeftClick(nullptr); }, "a b (c) d"},
        {"part of a group freed", bracketed, [this] { PartNamed("c")->Free(); }, "a (b) d"},
        {"last part of a group removed with it", "a (b) c",
         [this] { PartNamed("b")->RemoveClick(nullptr); }, "a c"},
        {"group dropped into a group", "(a) (b c)",
         [this] {
             Group(0)->SetParentQuery(Group(1));
             Group(0)->Move(2, 0);
         },
         "((a) b c)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadShape(c.Start);
        c.Step();
        EXPECT_EQ(Shape(Root()), c.Shape);
        QString flat = c.Shape;
        EXPECT_EQ(FlatShape(), flat.remove('(').remove(')'));
        ExpectEachItemListedOnce();
        ExpectClearedCompletely();
    }
}

// Freeing the parts of a long chain one by one, in any order, leaves every other part
// in its list, and a cleared model holds nothing more.
TEST_F(UnionGroupTest, FreeingAChainInAnyOrderLeavesTheOthersListed) {
    constexpr int kParts = 40;
    constexpr int kGroupStart = 25; // parts 25 to 29 stand in brackets
    constexpr int kGroupEnd = 30;
    QStringList names;
    for (int i = 0; i < kParts; ++i)
        names.append(QStringLiteral("c%1").arg(i));
    names[kGroupStart].prepend('(');
    names[kGroupEnd - 1].append(')');
    const QString shape = names.join(' ');
    struct TOrder {
        const char* Name;
        std::function<int(int)> Index; // the position, among the parts left, of the next
    };
    const std::vector<TOrder> orders = {
        {"last first", [](int ALeft) { return ALeft - 1; }},
        {"first first", [](int) { return 0; }},
        {"from the middle", [](int ALeft) { return ALeft / 2; }},
        {"one before the last", [](int ALeft) { return ALeft > 1 ? ALeft - 2 : 0; }},
    };
    for (const TOrder& order : orders) {
        SCOPED_TRACE(order.Name);
        LoadShape(shape);
        ASSERT_EQ(Shape(Root()), shape);
        for (int left = kParts; left > 0; --left) {
            TqvUnionSubQuery* part = Part(order.Index(left));
            const QString name = NameOf(part);
            part->Free();
            ASSERT_EQ(Root()->PlainUnionSubQueries().size(), left - 1);
            EXPECT_FALSE(FlatShape().split(' ').contains(name));
            ExpectEachItemListedOnce();
        }
        // The bracketed group stays, empty.
        EXPECT_EQ(Shape(Root()), "()");
        ExpectClearedCompletely();
    }
}
