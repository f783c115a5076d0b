/*
 * Exercises single datasources of a FROM clause: their type, caption, names and alias, the fields
 * they offer, the check marks derived from the select list, and the geometry of their boxes. The
 * tests set up the fake component or the schema, load a statement, change the model and then look
 * at both the SQL and the fake controls. Settings that influence loading are made before the load,
 * and controls exist after CreateControls has run. Where columns must be tied to their sources,
 * LoadBound is used in place of Load.
 */
#include "from_test_fixture.h"

#include "core/foundation/xml_helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/link.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

// Captions end with the Unicode left-to-right mark, so the expected texts in these tests have it
// appended.
const QString kLeftToRight = QString(QChar(0x200E));

// Gives access to the fake controls behind a datasource and a union part. The tests call
// CreateControls before they use what these lookups return.
class DatasourceTest : public FromTest {
protected:
    FakeDatasourceBox* Box(TqvDatasource* ADatasource) {
        return Component().ControlOf<FakeDatasourceBox>(ADatasource, 0);
    }
    FakeUnionPage* Page(TqvUnionSubQuery* APart) {
        return Component().ControlOf<FakeUnionPage>(APart, 0);
    }
};

TEST_F(DatasourceTest, TheFromNodeDecidesClassAndTypeOfTheDatasource) {
    // The component answers questions about names from these lists, so they are filled before the
    // load. The name w stands in the list of failing checks and is still expected as a table,
    // while other stands in no list and becomes dtOther.
    Component().TableNames = {"t"};
    Component().ViewNames = {"v"};
    Component().ProcedureNames = {"f"};
    Component().NameCheckFails = {"w"};
    Component().ImageIndexes = {1, 2, 3, 4};
    TqvUnionSubQuery* part =
        Load("SELECT * FROM t, v, w, other, (SELECT * FROM u) q, f(1) x, g(2) y");
    // The calls f(1) and g(2) have the same syntax. x becomes dtFunction because f is among the
    // procedure names, and y falls back to dtOther. Both show the first image, while the view
    // takes the second and the derived table the fourth.
    const struct {
        const char* Name;
        TqvDatasourceType Type;
        int Icon;
    } expected[] = {{"t", dtTable, 1},     {"v", dtView, 2},     {"w", dtTable, 1},
                    {"other", dtOther, 1}, {"q", dtSubQuery, 4}, {"x", dtFunction, 1},
                    {"y", dtOther, 1}};
    for (const auto& test : expected) {
        SCOPED_TRACE(test.Name);
        TqvDatasource* datasource = Datasource(part, test.Name);
        ASSERT_NE(datasource, nullptr);
        EXPECT_EQ(datasource->DatasourceType(), test.Type);
        EXPECT_EQ(datasource->IconIndex(), test.Icon);
    }
    EXPECT_TRUE(dynamic_cast<TqvDataSourceObject*>(Datasource(part, "other")));
    EXPECT_TRUE(dynamic_cast<TqvDatasourceQuery*>(Datasource(part, "q")));
    // A function call is neither a named object nor a derived table, so code that casts to either
    // class must expect null here.
    TqvDatasource* function = Datasource(part, "x");
    EXPECT_FALSE(dynamic_cast<TqvDataSourceObject*>(function));
    EXPECT_FALSE(dynamic_cast<TqvDatasourceQuery*>(function));

    Component().CreateControls();
    // Creating the box does not set its icon; it stays at -1 until UpdateControlIcon passes the
    // index on.
    EXPECT_EQ(Box(Datasource(part, "v"))->IconIndex, -1);
    Datasource(part, "v")->UpdateControlIcon();
    EXPECT_EQ(Box(Datasource(part, "v"))->IconIndex, 2);
}

TEST_F(DatasourceTest, TheCaptionNamesTheObjectAndItsPrefixes) {
    // The name used in the query comes first and the rest follows in parentheses. Without an alias
    // that rest is the prefix, as in Orders (dbo); with one it is the full object name, as in o
    // (dbo.Orders). A function shows its alias alone.
    const struct {
        const char* From;
        const char* Name;
        const char* Caption;
    } cases[] = {
        {"dbo.Orders", "dbo.Orders", "Orders (dbo)"},
        {"dbo.Orders o", "o", "o (dbo.Orders)"},
        {"Orders", "Orders", "Orders"},
        {"f(1) x", "x", "x"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.From);
        TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM %1").arg(test.From));
        TqvDatasource* datasource = Datasource(part, test.Name);
        ASSERT_NE(datasource, nullptr);
        EXPECT_EQ(datasource->Caption(), QString::fromLatin1(test.Caption) + kLeftToRight);
    }
    // The host's suffix goes before the left-to-right mark, and UpdateCaption has to bring the
    // same text to the box.
    Component().CaptionSuffix = "!";
    TqvUnionSubQuery* part = Load("SELECT * FROM dbo.Orders");
    Component().CreateControls();
    TqvDatasource* orders = Datasource(part, "dbo.Orders");
    orders->UpdateCaption();
    EXPECT_EQ(orders->Caption(), "Orders (dbo)!" + kLeftToRight);
    EXPECT_EQ(Box(orders)->Caption, orders->Caption());
}

TEST_F(DatasourceTest, TheSchemaNamesTheObjectWhenItKnowsIt) {
    // The tables are added before LoadBound, because binding looks the objects up while the
    // statement is being prepared.
    TqvMetadataTable* orders = AddTable("dbo.Orders", {"b", "a"});
    TqvMetadataTable* items = AddTable("Items", {"n"});
    // The schema does not know a. The first dbo.Orders sits in a bracketed join, so the searches
    // below must descend into nested groups, and o2 is a second reference to the same table.
    TqvUnionSubQuery* part =
        LoadBound("SELECT * FROM a, (dbo.Orders JOIN Items ON Orders.a = Items.n), dbo.Orders o2");
    TqvDatasource* first = Datasource(part, "dbo.Orders");
    EXPECT_EQ(first->MetadataObject(), orders);
    EXPECT_EQ(first->Caption(), "Orders (dbo)" + kLeftToRight);
    // An object without an alias is called by its full name in the query, one with an alias by the
    // alias.
    EXPECT_EQ(first->NameInQuery(), "dbo.Orders");
    EXPECT_EQ(Datasource(part, "o2")->NameInQuery(), "o2");
    EXPECT_EQ(first->Fields()->Count(), 2);
    TqvDatasourceGroup* from = part->FromClause();
    EXPECT_EQ(from->FindDatasourceByMetadataObject(items), Datasource(part, "Items"));
    EXPECT_EQ(from->FindDatasourcesByMetadataObject(orders),
              TqvDatasourcesList({first, Datasource(part, "o2")}));
    QList<TqvDataSourceObject*> found;
    from->FindTablesByDBName(orders->FullName(), found);
    EXPECT_EQ(found.size(), 2);
    found.clear();
    // A search by name also works without schema data: a has no metadata object and is found
    // through its parsed name.
    auto name = Context()->ParseQualifiedName("a");
    from->FindTablesByDBName(name.get(), found);
    EXPECT_EQ(found, QList<TqvDataSourceObject*>(
                         {static_cast<TqvDataSourceObject*>(Datasource(part, "a"))}));
}

TEST_F(DatasourceTest, AnAliasIsRenamedRemovedAndAdded) {
    TqvUnionSubQuery* part = Load("SELECT * FROM Orders o, Customers");
    TqvDatasource* orders = Datasource(part, "o");
    EXPECT_EQ(orders->NameInQuery(), "o");
    // Three cases of SetAlias: an existing alias is replaced, an empty text removes the alias node
    // altogether, and a source without an alias gets a new node.
    orders->SetAlias("ord");
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM Orders ord, Customers"));
    orders->SetAlias("");
    EXPECT_EQ(orders->AliasAST(), nullptr);
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM Orders, Customers"));
    TqvDatasource* customers = Datasource(part, "Customers");
    customers->SetAlias("c");
    EXPECT_EQ(customers->Alias(), "c");
    EXPECT_FALSE(customers->AliasAST()->Alias()->CaseSensitive());
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM Orders, Customers c"));
}

TEST_F(DatasourceTest, ADerivedTableStandsForItsSubQuery) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a, (SELECT * FROM t JOIN u ON t.x = u.y) q");
    auto* derived = dynamic_cast<TqvDatasourceQuery*>(Datasource(part, "q"));
    ASSERT_NE(derived, nullptr);
    TqvSubQuery* query = derived->Query();
    ASSERT_NE(query, nullptr);
    // Ownership runs from the derived table to its sub-query, and the sub-query leads back to the
    // same object.
    EXPECT_EQ(query->Owner(), derived);
    EXPECT_TRUE(query->IsSubQueryDerivedTable());
    EXPECT_EQ(query->SubQueryDerivedTable(), derived);
    EXPECT_TRUE(derived->IsFieldsListDerived());
    derived->SwitchToSubqueryTab();
    EXPECT_EQ(Component().ActiveSubQuery(), query);

    // Inside the derived table the outer sources are visible, the derived table is not.
    TqvUnionSubQuery* inner = query->FirstSelect();
    TqvDatasource* u = Datasource(inner, "u");
    // The inner sources come first and the outer a last. q is missing because a derived table
    // cannot refer to itself from inside. Both calls expect u before t although the text names t
    // first.
    EXPECT_EQ(u->GetVisibleDatasources(),
              TqvDatasourcesList({u, Datasource(inner, "t"), Datasource(part, "a")}));
    EXPECT_EQ(inner->GetVisibleDatasources(),
              TqvDatasourcesList({u, Datasource(inner, "t"), Datasource(part, "a")}));

    // An edit inside reaches the outer statement.
    Datasource(inner, "u")->SetAlias("uu");
    // The source alone is renamed in the expected text. The condition keeps the prefix u; this
    // statement was loaded without the step that ties columns to their sources.
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM a, (SELECT * FROM t JOIN u uu ON t.x = u.y) q"));
}

TEST_F(DatasourceTest, DerivedTableColumnsFollowTheSubQueryAndItsColumnNames) {
    TqvUnionSubQuery* part = Load("SELECT * FROM (SELECT * FROM t) q");
    auto* derived = static_cast<TqvDatasourceQuery*>(Datasource(part, "q"));
    // The column name list holds one name for a sub-query that will have three columns, so the
    // rest must be filled in from the sub-query.
    auto names = TastAliasExpressionsList::Create(Context());
    auto name = TSQLAliasExpression::Create(Context());
    name->SetAlias(TastTokenIdentifier::Create(Context(), "col1", false));
    names->Add(std::move(name));
    derived->FromSource()->SetColumnNamesList(std::move(names));

    auto output = TqvMetadataFieldsList::Create(nullptr, Context());
    for (const char* field : {"c1", "c2", "c3"})
        output->AddField(QString::fromLatin1(field));
    // The list built here plays the part of the sub-query's output columns. After the refresh the
    // first field is called col1 and the others keep their own names, and the column name list has
    // grown from one entry to three.
    derived->Query()->RefreshFields(output.get());
    TqvMetadataFieldsList* fields = derived->Fields();
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_EQ(fields->GetItems(0)->NameStr(), "col1");
    EXPECT_EQ(fields->GetItems(2)->NameStr(), "c3");
    EXPECT_EQ(derived->FromSource()->ColumnNamesList()->Count(), 3);

    // Index 2 is c3. The pointer taken above is used again, so a refresh must update the existing
    // field list and not replace it. The column names shrink with it, to col1 and c2.
    output->Delete(2);
    derived->Query()->RefreshFields(output.get());
    EXPECT_EQ(fields->Count(), 2);
    EXPECT_EQ(derived->FromSource()->ColumnNamesList()->Count(), 2);
    EXPECT_EQ(Component().TextOf(derived->FromSource()->ColumnNamesList()), "col1, c2");
}

TEST_F(DatasourceTest, AReferenceToACommonTableExpressionTakesItsColumnsAndGoesWithIt) {
    // The universal dialect has no WITH clause; the parse-test dialect has.
    Context()->SetSyntaxProvider(Component().Provider());
    std::unique_ptr<TSQLSelectStatement> statement =
        Context()->ParseSelect("with c as (select a from t) select x from c, u");
    TSQLWithClauseItem* item = statement->WithClause()->GetItems(0);
    auto* select = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
    // The reference c is tied to its WITH item by hand, while the test still owns the statement.
    // Loading afterwards moves the ownership, but the nodes stay where they are, so item can still
    // be compared below.
    static_cast<TSQLFromObject*>(select->From()->GetItems(0))->SetCTEObject(item);
    TqvUnionSubQuery* part = LoadStatement(std::move(statement));

    auto* reference = dynamic_cast<TqvDataSourceObject*>(Datasource(part, "c"));
    ASSERT_NE(reference, nullptr);
    TqvSubQuery* cte = reference->SubQueryCTE();
    ASSERT_NE(cte, nullptr);
    EXPECT_EQ(cte->SubQueryCTEItemAST(), item);
    EXPECT_TRUE(reference->IsFieldsListDerived());
    EXPECT_EQ(reference->NameInQuery(), "c");

    auto output = TqvMetadataFieldsList::Create(nullptr, Context());
    output->AddField(QStringLiteral("a"));
    output->AddField(QStringLiteral("b"));
    // The refresh is done on the common table expression, and the reference in FROM must show the
    // new fields: two of them, although the text selects a alone.
    cte->RefreshFields(output.get());
    EXPECT_EQ(reference->Fields()->Count(), 2);

    // Dropping the common table expression drops the datasource that names it.
    Root()->SubQueryAST()->WithClause()->Remove(item);
    EXPECT_EQ(DatasourceNames(part), QStringList({"u"}));
    EXPECT_EQ(Sql(), Normalized("select x from u"));
}

// ---- check marks and the select list ----

TEST_F(DatasourceTest, TheChecksComeFromTheOutputRows) {
    // With this option the caption starts with a count: (2) for two single fields, (*) for all
    // columns, and (*1) for all columns plus one single row. A column inside a calculation, as in
    // Price * 2, counts as no check.
    Component().ChecksCountInCaption = true;
    AddTable("dbo.Orders", {"Customer", "Placed", "Price"});
    const struct {
        const char* Select;
        const char* Caption;
    } cases[] = {
        {"Orders.Customer, Orders.Placed", "(2)Orders (dbo)"},
        {"Orders.*", "(*)Orders (dbo)"},
        {"Orders.*, Orders.Price", "(*1)Orders (dbo)"},
        {"Orders.Price * 2", "Orders (dbo)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Select);
        // The select list names the table as Orders while FROM says dbo.Orders. Binding matches
        // them by the last part of the object name, and without it the rows would have no
        // datasource to check.
        TqvUnionSubQuery* part =
            LoadBound(QStringLiteral("SELECT %1 FROM dbo.Orders").arg(test.Select));
        EXPECT_EQ(Datasource(part, "dbo.Orders")->Caption(),
                  QString::fromLatin1(test.Caption) + kLeftToRight);
    }

    // A row whose output is switched off checks nothing.
    TqvUnionSubQuery* part = LoadBound("SELECT Orders.Customer, Orders.Placed FROM dbo.Orders");
    TqvDatasource* orders = Datasource(part, "dbo.Orders");
    // The controls are created before the row is switched off, so that the change has to reach an
    // existing box. Of the two checks Placed remains, in the model, in the box and in the count of
    // the caption.
    Component().CreateControls();
    part->SelectList()->GetItems(0)->SetSelect(false);
    EXPECT_FALSE(orders->IsFieldSelected(orders->Fields()->GetItems(0)));
    EXPECT_TRUE(orders->IsFieldSelected(orders->Fields()->GetItems(1)));
    EXPECT_EQ(Box(orders)->Checked, QList<TqvMetadataField*>({orders->Fields()->GetItems(1)}));
    EXPECT_EQ(orders->Caption(), "(1)Orders (dbo)" + kLeftToRight);
}

TEST_F(DatasourceTest, CheckingAllFieldsAddsTheMissingRowsOnly) {
    // b and d are already selected. CheckAllFields must keep those rows, including the very object
    // of the first one, and append a, c and e in table order.
    AddTable("t", {"a", "b", "c", "d", "e"});
    TqvUnionSubQuery* part = LoadBound("SELECT t.b, t.d FROM t");
    TqvDatasource* t = Datasource(part, "t");
    TqvSelectList* list = part->SelectList();
    TqvSelectItem* b = list->GetItems(0);
    t->CheckAllFields();
    EXPECT_EQ(list->GetItems(0), b);
    EXPECT_EQ(t->CheckedFields().size(), 5);
    EXPECT_EQ(part->SelectListString(), "t.b, t.d, t.a, t.c, t.e");
    // With its last row gone, the select list reads as a star and not as an empty text.
    t->UncheckAllFields();
    EXPECT_TRUE(t->CheckedFields().isEmpty());
    EXPECT_EQ(part->SelectListString(), "*");
}

TEST_F(DatasourceTest, RowsThatUsedAVanishedColumnOfADerivedTableGo) {
    // One condition uses c1 and c2, the other c3 alone, so the loss of c2 must take the first
    // condition as a whole and leave the second.
    TqvUnionSubQuery* part =
        LoadBound("SELECT q.c1, q.c2 FROM (SELECT * FROM t) q WHERE q.c1 > q.c2 AND q.c3 = 1");
    auto* derived = static_cast<TqvDatasourceQuery*>(Datasource(part, "q"));
    auto output = TqvMetadataFieldsList::Create(nullptr, Context());
    for (const char* field : {"c1", "c2", "c3"})
        output->AddField(QString::fromLatin1(field));
    // The first refresh makes all three columns known. Nothing may vanish yet, since each column
    // the statement uses is present.
    derived->Query()->RefreshFields(output.get());
    EXPECT_EQ(part->SelectListString(), "q.c1, q.c2");

    // Index 1 is c2. Its row in the select list goes, and so does q.c1 > q.c2, although c1 still
    // exists.
    output->Delete(1);
    derived->Query()->RefreshFields(output.get());
    EXPECT_EQ(part->SelectListString(), "q.c1");
    EXPECT_EQ(part->WhereClauseString(), "q.c3 = 1");
}

TEST_F(DatasourceTest, TheBoxGeometryIsKeptInContentCoordinates) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a");
    TqvDatasource* a = Datasource(part, "a");
    // There is no box yet, so the values are kept in the datasource itself and come back
    // unchanged.
    a->SetLeft(30);
    a->SetTop(40);
    a->SetWidth(100);
    a->SetHeight(80);
    EXPECT_EQ(QRect(a->Left(), a->Top(), a->Width(), a->Height()), QRect(30, 40, 100, 80));
    EXPECT_EQ(a->StoredGeometry(), QRect(30, 40, 100, 80));

    Component().CreateControls();
    FakeDatasourceBox* box = Box(a);
    ASSERT_NE(box, nullptr);
    // The page is scrolled by 10 and 5, and box bounds are relative to the visible area. A box at
    // 20, 35 is therefore at 30, 40 in the content. The other way round, SetLeft(50) must place
    // the box at 50 - 10 = 40.
    Page(part)->Scroll = QPoint(10, 5);
    box->Bounds = QRect(20, 35, 100, 80);
    EXPECT_EQ(a->Left(), 30);
    EXPECT_EQ(a->Top(), 40);
    a->SetLeft(50);
    EXPECT_EQ(box->Bounds.left(), 40);
    EXPECT_EQ(a->Left(), 50);

    // A field-list change without a box lets a later box take its natural height.
    Component().Query()->DestroyControl();
    // Without its box the datasource still reports the last height of 80. The new field then
    // resets the height to 0, which leaves it open for the next box.
    EXPECT_EQ(a->Height(), 80);
    qvInUpdateBracket(*a->Fields(), [&] { a->Fields()->AddField(QStringLiteral("n")); });
    EXPECT_EQ(a->Height(), 0);
}

TEST_F(DatasourceTest, TheLayoutElementFindsTheBoxBackByItsSQL) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a JOIN b ON a.x = b.y");
    Component().CreateControls();
    TqvDatasource* b = Datasource(part, "b");
    Box(b)->Bounds = QRect(7, 8, 90, 60);
    // A collapsed box is saved with height 0, while its position and width are written as they
    // are.
    Box(b)->Collapsed = true;
    IqvXMLDOMDocument document;
    IqvXMLDOMElement root = AddChildElement(document, document, "Layout");
    b->SaveLayoutXML(document, root, Context()->SQLBuilderExpression());
    IqvXMLDOMElement element = root.first_child();
    EXPECT_STREQ(element.name(), "DataSource");
    // The SQL text is the key of the element. Saving and loading use the same builder so that the
    // texts agree.
    EXPECT_STREQ(element.attribute("SQL").value(), "b");
    EXPECT_EQ(element.attribute("X").as_int(), 7);
    EXPECT_EQ(element.attribute("Width").as_int(), 90);
    EXPECT_EQ(element.attribute("Height").as_int(), 0);

    // The box is changed first, so that the load has to restore each value. The height comes back
    // as the saved 0, together with the collapsed state.
    Box(b)->Bounds = QRect();
    Box(b)->Collapsed = false;
    b->LoadLayoutXML(root, Context()->SQLBuilderExpression());
    EXPECT_EQ(Box(b)->Bounds, QRect(7, 8, 90, 0));
    EXPECT_TRUE(Box(b)->Collapsed);
    // Another datasource finds no element of its own and stays where it is.
    Box(Datasource(part, "a"))->Bounds = QRect(1, 1, 1, 1);
    Datasource(part, "a")->LoadLayoutXML(root, Context()->SQLBuilderExpression());
    EXPECT_EQ(Box(Datasource(part, "a"))->Bounds, QRect(1, 1, 1, 1));
}

TEST_F(DatasourceTest, TheHostIsAskedOnceWhetherADatasourceMayGo) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a, b");
    TqvDatasource* b = Datasource(part, "b");
    // A refusal is not remembered, so two calls ask twice. A consent is: the third call asks and
    // brings the count to 3, and the fourth is answered without asking.
    Component().AllowDelete = false;
    EXPECT_FALSE(b->DoBeforeDelete());
    EXPECT_FALSE(b->DoBeforeDelete());
    EXPECT_EQ(Component().DeleteAsked, 2);
    Component().AllowDelete = true;
    EXPECT_TRUE(b->DoBeforeDelete());
    EXPECT_TRUE(b->DoBeforeDelete());
    EXPECT_EQ(Component().DeleteAsked, 3);
}

TEST_F(DatasourceTest, ADatasourceTakesItsLinksAndTheLinkBeingDrawnAlong) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a JOIN b ON a.x = b.y");
    TqvDatasource* a = Datasource(part, "a");
    // The part now points to a as the start of a link being drawn. Removing a from its group
    // destroys it, so this pointer has to be cleared along with the link to b.
    part->SetStartFieldLink(a, nullptr);
    // In a group of two, the link goes with either item.
    part->FromClause()->Remove(a);
    EXPECT_EQ(part->FromClause()->LinksCount(), 0);
    EXPECT_EQ(part->StartFieldLinkDataSource(), nullptr);
    EXPECT_EQ(Sql(), Normalized("SELECT * FROM b"));
}

TEST_F(DatasourceTest, FieldsAreOrderedByTheComponentsOptions) {
    auto fields = TqvMetadataFieldsList::Create(nullptr, Context());
    // The names are chosen so that the orders differ: b, C, a as inserted, and C made the primary
    // key.
    for (const char* name : {"b", "C", "a"})
        fields->AddField(QString::fromLatin1(name));
    fields->GetItems(1)->SetPrimaryKey(true);
    auto namesOf = [&] {
        QStringList names;
        for (int i = 0; i < fields->Count(); ++i)
            names.append(fields->GetItems(i)->NameStr());
        return names;
    };
    TqvFieldsListSortOptions options;
    // Default options leave the insertion order alone, even though there is a key field.
    TqvDatasource::SortFields(nullptr, fields.get(), options);
    EXPECT_EQ(namesOf(), QStringList({"b", "C", "a"}));
    options.SortType = flsName;
    TqvDatasource::SortFields(nullptr, fields.get(), options);
    // Sorting by name ignores case; a comparison by character code would put C first.
    EXPECT_EQ(namesOf(), QStringList({"a", "b", "C"}));
    options.KeyFieldsFirst = true;
    TqvDatasource::SortFields(nullptr, fields.get(), options);
    // Key fields come first, and the name order applies to the rest.
    EXPECT_EQ(namesOf(), QStringList({"C", "a", "b"}));

    // Loading orders the field list and hands it to the host.
    const int customized = Component().FieldsCustomized;
    Load("SELECT * FROM a");
    EXPECT_GT(Component().FieldsCustomized, customized);
}

} // namespace
