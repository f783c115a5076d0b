/*
 * Runs the editing commands for common table expressions (and the renaming of derived tables)
 * against a loaded statement. A test loads SQL, finds the sub-query by name, calls a model method
 * or a click handler, and reads the statement back as text. Expected text goes through Normalized,
 * so it is parsed and written like the result and spacing or keyword case cannot make a
 * difference. Handlers that ask the user read the scripted answers in Boxes(), which must be set
 * before the click and stay in force until changed.
 */
#include "edit_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class CTETest : public EditTest {
protected:
    // Runs after the EditTest constructor has set its own provider, so it replaces that one before
    // a Load has to parse a WITH clause.
    CTETest() { UseTestDialect(); }

    // The CTE of the main statement with that name.
    TqvSubQuery* CTE(const QString& AName) {
        // Takes the first match and ignores case. The test for a CTE stands first, so the CTE item
        // is asked for its name only on sub-queries that are CTEs.
        for (TqvSubQuery* subQuery : Root()->GetChildrenRecursive<TqvSubQuery>(true))
            if (subQuery->IsSubQueryCTE() &&
                subQuery->SubQueryCTEItemAST()->Name()->Token().compare(AName,
                                                                        Qt::CaseInsensitive) == 0)
                return subQuery;
        // Null means no CTE has the name; the deletion test relies on this to prove that one is
        // gone.
        return nullptr;
    }
    // The caller owns the identifier. Tests pass .get() of the temporary, which lives until the
    // end of the full expression and so outlasts the call.
    std::unique_ptr<TastTokenIdentifier> Name(const QString& AText) {
        return TastTokenIdentifier::Create(Context(), AText, false);
    }
};

TEST_F(CTETest, NewCTEsGetUniqueNamesAndTheirOwnSubQueries) {
    Load(QStringLiteral("WITH cte AS (SELECT 1 AS a), cte1 AS (SELECT 2 AS b) SELECT * FROM cte"));
    // Both cte and cte1 are taken, so the number goes up to 2; x is free and comes back without a
    // number.
    EXPECT_EQ(Root()->CreateUniqueCTEName(QStringLiteral("cte"))->Token(), QStringLiteral("cte2"));
    EXPECT_EQ(Root()->CreateUniqueCTEName(QStringLiteral("x"))->Token(), QStringLiteral("x"));
    ASSERT_NE(Root()->AddNewCTE(QStringLiteral("SELECT 3 AS c"), QStringLiteral("last")), nullptr);
    // Index 0 puts the CTE before the existing ones, and with null in place of a sub-query its
    // body becomes SELECT *, as the expected text below shows.
    ASSERT_NE(Root()->InsertNewCTE(0, nullptr, Name(QStringLiteral("first")).get()), nullptr);
    EXPECT_NE(CTE(QStringLiteral("last")), nullptr);
    EXPECT_NE(CTE(QStringLiteral("first")), nullptr);
    EXPECT_EQ(Sql(),
              Normalized(QStringLiteral(
                  "WITH first AS (SELECT *), cte AS (SELECT 1 AS a), cte1 AS (SELECT 2 AS b), "
                  "last AS (SELECT 3 AS c) SELECT * FROM cte")));
    // The unbalanced brackets cannot be parsed. The command must raise before it changes the
    // statement, or a half-made CTE named bad would stay in the WITH clause.
    const QString before = Sql();
    EXPECT_THROW(Root()->AddNewCTE(QStringLiteral("SELECT (("), QStringLiteral("bad")),
                 EqvException);
    EXPECT_EQ(Sql(), before);
}

TEST_F(CTETest, AStatementWithoutWithClauseGetsOne) {
    Load(QStringLiteral("SELECT * FROM t"));
    // There is no WITH clause to append to here, so the call has to create the clause together
    // with its first item.
    Root()->AddNewCTE(QStringLiteral("SELECT 1 AS a"), QStringLiteral("c"));
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("WITH c AS (SELECT 1 AS a) SELECT * FROM t")));
}

TEST_F(CTETest, RenamingChecksTheClauseAndTheSelectsUsingTheCTE) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x), b AS (SELECT 2 AS y) "
                        "SELECT * FROM a, t AS n"));
    TqvSubQuery* a = CTE(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    // Names are compared without case: B clashes with the other CTE b, and A is refused too,
    // although it differs from the CTE's own name in case alone.
    EXPECT_FALSE(a->CanRenameCTETo(Name(QStringLiteral("B")).get()));
    EXPECT_FALSE(a->CanRenameCTETo(Name(QStringLiteral("A")).get()));
    // A uses the CTE without alias and already has a datasource n.
    EXPECT_FALSE(a->CanRenameCTETo(Name(QStringLiteral("n")).get()));
    EXPECT_TRUE(a->CanRenameCTETo(Name(QStringLiteral("z")).get()));
    // The clause and the reference in FROM must change together, otherwise the main SELECT would
    // still name a, which no longer exists. The source t AS n is left alone.
    a->RenameCTE(Name(QStringLiteral("z")).get());
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("WITH z AS (SELECT 1 AS x), b AS (SELECT 2 AS y) "
                                               "SELECT * FROM z, t AS n")));
}

TEST_F(CTETest, TheRenameCommandRefusesEmptyConflictingAndInvalidNames) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x), b AS (SELECT 2 AS y) SELECT * FROM a"));
    TqvSubQuery* a = CTE(QStringLiteral("a"));
    const QString before = Sql();
    // A name taken by another CTE raises, while confirming the current name a is accepted quietly
    // and changes nothing. The text is compared after each input, so a refusal may not leave a
    // partial rename behind.
    const struct {
        const char* Input;
        bool Raises;
    } refused[] = {{"", true}, {"b", true}, {"a", false}};
    for (const auto& test : refused) {
        Boxes().Input = QString::fromLatin1(test.Input);
        if (test.Raises)
            EXPECT_THROW(a->RenameCTEClick(nullptr), EqvException) << test.Input;
        else
            EXPECT_NO_THROW(a->RenameCTEClick(nullptr));
        EXPECT_EQ(Sql(), before);
    }
    Boxes().Input = QStringLiteral("renamed");
    a->RenameCTEClick(nullptr);
    EXPECT_EQ(Sql(),
              Normalized(QStringLiteral(
                  "WITH renamed AS (SELECT 1 AS x), b AS (SELECT 2 AS y) SELECT * FROM renamed")));
    // The scripted box records the prompt followed by the initial value in brackets, so this shows
    // that the box was opened with the old name a filled in.
    EXPECT_TRUE(Boxes().Shown.last().endsWith(QStringLiteral("[a]")));
}

TEST_F(CTETest, DeletingTheActiveCTEActivatesTheMainQuery) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x) SELECT * FROM t"));
    TqvSubQuery* a = CTE(QStringLiteral("a"));
    // Makes the CTE the active sub-query, so that deleting it has to hand the active role over to
    // the main query instead of leaving it on a deleted node.
    Component().SetActiveSubQuery(a);
    Boxes().ConfirmAnswer = false;
    a->DeleteCTEClick(nullptr);
    // After a declined confirmation the very same object must still be there, hence the comparison
    // of pointers.
    EXPECT_EQ(CTE(QStringLiteral("a")), a);
    Boxes().ConfirmAnswer = true;
    a->DeleteCTEClick(nullptr);
    // The pointer a is not used again after the confirmed deletion; the lookup goes by name
    // instead.
    EXPECT_EQ(CTE(QStringLiteral("a")), nullptr);
    EXPECT_EQ(Component().ActiveSubQuery(), Root());
    // The WITH keyword goes along with its last CTE.
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT * FROM t")));
}

TEST_F(CTETest, TheMenuListsUsagesAndOffersWhatTheDialectSupports) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x), b AS (SELECT 2 AS y) "
                        "SELECT * FROM a UNION SELECT * FROM a"));
    // The two SELECTs of the union both read from a, which gives two usage entries, numbered from
    // 1.
    CTE(QStringLiteral("a"))->GetPopupMenu(nullptr);
    EXPECT_EQ(MenuCaptions(), QStringList({"Rename CTE...", "Usages...", "Main[1]", "Main[2]", "-",
                                           "Delete CTE", "Add to current subquery"}));
    // Nothing reads from b, so one disabled entry stands in for the usages. With recursive CTEs
    // switched off, the item that adds the CTE to the current sub-query is missing as well. The
    // switch stays off for the rest of the test.
    TestProvider().RecursiveCTE = false;
    CTE(QStringLiteral("b"))->GetPopupMenu(nullptr);
    EXPECT_EQ(MenuCaptions(),
              QStringList({"Rename CTE...", "No usages (disabled)", "-", "Delete CTE"}));
    // One validation for each of the two menus opened so far.
    EXPECT_EQ(Component().MenuValidated, 2);

    CTE(QStringLiteral("a"))->GetPopupMenu(nullptr);
    // Clicking a usage activates the SELECT it stands for: caption number 2 is index 1 in the list
    // of union parts.
    Component().MenuItem(QStringLiteral("Main[2]"))->Click();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), Root()->PlainUnionSubQueries().at(1));
}

TEST_F(CTETest, AddingACTEToTheCurrentSelectMakesItsAliasUnique) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x) SELECT * FROM t"));
    TqvSubQuery* a = CTE(QStringLiteral("a"));
    a->AddCTEToCurrentSubQueryClick(nullptr);
    // The first call adds the source under the name a; the second would repeat it and therefore
    // gets the alias a1.
    a->AddCTEToCurrentSubQueryClick(nullptr);
    EXPECT_EQ(DatasourceNames(Root()->FirstSelect()), QStringList({"t", "a", "a1"}));
}

TEST_F(CTETest, DerivedTablesAreRenamedThroughTheInputBox) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM (SELECT 1 AS x) q, t"));
    // Datasource answers the base type; the cast succeeds only if q was loaded as a derived table,
    // whose sub-query carries the rename command.
    auto* derived = dynamic_cast<TqvDatasourceQuery*>(Datasource(part, "q"));
    ASSERT_NE(derived, nullptr);
    TqvSubQuery* subQuery = derived->Query();
    subQuery->GetPopupMenu(nullptr);
    ASSERT_NE(Component().MenuItem(QStringLiteral("Rename")), nullptr);

    // T clashes with the table t regardless of case. Unlike the renaming of a CTE, which raises,
    // this handler shows the error in a message box and keeps the alias q.
    Boxes().Input = QStringLiteral("T");
    subQuery->RenameDerivedTableClick(nullptr);
    EXPECT_EQ(derived->Alias(), QStringLiteral("q"));
    EXPECT_EQ(Boxes().Shown.last(), QStringLiteral("Error: Alias \"T\" already exists"));

    Boxes().Input = QStringLiteral("renamed");
    subQuery->RenameDerivedTableClick(nullptr);
    EXPECT_EQ(derived->Alias(), QStringLiteral("renamed"));
    // An accepted box without text is not a cancelled one: the optional holds a value, so
    // InputQuery answers true and the alias is replaced by a generated one starting with Query.
    Boxes().Input = QString();
    subQuery->RenameDerivedTableClick(nullptr);
    EXPECT_TRUE(derived->Alias().startsWith(QStringLiteral("Query")))
        << derived->Alias().toStdString();
    // Without a value InputQuery answers false, as if cancelled, and the generated alias stays.
    Boxes().Input.reset();
    subQuery->RenameDerivedTableClick(nullptr);
    EXPECT_TRUE(derived->Alias().startsWith(QStringLiteral("Query")));
}

TEST_F(CTETest, ThePreviewOfACTECarriesNoClausesOfTheMainStatement) {
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x) SELECT * FROM a ORDER BY x"));
    // The preview selects from the CTE by its name but must drop the ORDER BY, which belongs to
    // the main SELECT. Both checks ignore case because the builder decides how keywords are
    // written.
    const QString preview = CTE(QStringLiteral("a"))->GetSqlForDataPreview();
    EXPECT_FALSE(preview.contains(QStringLiteral("Order"), Qt::CaseInsensitive))
        << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("FROM a"), Qt::CaseInsensitive))
        << preview.toStdString();
}

} // namespace
