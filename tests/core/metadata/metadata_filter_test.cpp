/*
 * Checks the two forms of a metadata filter against each other: a text condition meant for a
 * server query, and a client test applied to one object at a time. SetRules loads the shared
 * filter, Condition turns it into text and Passing runs the client test, so the rules have to be
 * in place before either is called. Fixed tables of cases pin down each form alone. The SQLite
 * test then runs the text on rows that mirror the client objects and expects the same names in the
 * same order.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_filter.h"
#include "platform/ado/ado_connection.h"
#include "platform/ado/ado_query.h"
#include "platform/data/field.h"
#include "platform/runtime/exceptions.h"

#include <QTemporaryDir>

namespace {

// One filter rule as a flat row, so that a case can be written as a braced list. Kinds comes last
// with a default, which lets a rule leave it out when it applies to all kinds.
struct TRule {
    const char* Schema;
    bool SchemaCase;
    const char* Object;
    bool ObjectCase;
    // Include rules are joined with "or", since matching one of them is enough. Exclude rules are
    // negated and joined with "and", since an object has to escape them all.
    bool Exclude;
    TqvMetadataFilterApplyForSet Kinds = kqvMetadataFilterApplyForAll;
};

class MetadataFilterTest : public MetadataTest {
protected:
    void SetRules(std::initializer_list<TRule> ARules) {
        // The table-driven tests call this repeatedly on one filter, so rules left from the
        // previous case would change the next result.
        fFilter.Clear();
        for (const TRule& rule : ARules) {
            TqvMetadataFilterItem* item = fFilter.Add();
            item->SetSchemaMask(QString::fromUtf8(rule.Schema));
            item->SetSchemaMaskCaseSensitive(rule.SchemaCase);
            item->SetObjectMask(QString::fromUtf8(rule.Object));
            item->SetObjectMaskCaseSensitive(rule.ObjectCase);
            item->SetExclude(rule.Exclude);
            item->SetApplyFor(rule.Kinds);
        }
    }
    // AMany and AOne are the wildcards of the target server and affect the output alone. The masks
    // in the rules are written with "%" and "_" whatever is passed here.
    QString Condition(TqvMetadataFilterApplyFor AKind = mfTables, const QString& AMany = "%",
                      const QString& AOne = "_") {
        return fFilter.CreatePrefilterCondition(Context(), "TABLE_SCHEMA", "TABLE_NAME", AKind,
                                                AMany, AOne);
    }
    // The names (schema.name) of the objects that pass the client test.
    QStringList Passing(const std::vector<TqvMetadataObject*>& AObjects) {
        // The result keeps the order of AObjects, and the tests compare whole lists, so that order
        // matters. An object without a schema appears with a leading dot, as in ".a_b".
        QStringList names;
        for (TqvMetadataObject* object : AObjects)
            if (fFilter.FilterMetadataObject(object))
                names << object->SchemaStrNotQuoted() + "." + object->NameStrNotQuoted();
        return names;
    }

    TqvMetadataFilter fFilter;
};

// The include rule gives a plain like for its case-sensitive schema and UPPER on both sides for
// its case-insensitive name. In the exclude rule the schema mask "%" restricts nothing and drops
// out, which leaves the negated name test.
TEST_F(MetadataFilterTest, WorkedExampleOfTheServerCondition) {
    SetRules({{"dbo", true, "Ord%", false, false}, {"%", true, "tmp%", true, true}});
    EXPECT_EQ(Condition(), "(((TABLE_SCHEMA like 'dbo') and (UPPER(TABLE_NAME) like "
                           "UPPER('Ord%'))))and((TABLE_NAME not like 'tmp%'))");
}

TEST_F(MetadataFilterTest, ConditionForms) {
    // An empty mask and "%" both mean no restriction, so a rule made of them adds no test. An
    // exclude rule with both masks becomes "schema differs or name differs". Its "is null" part is
    // needed because in SQL a NULL schema makes "not like" unknown, and the row would be lost
    // although the rule does not match it.
    const struct {
        std::initializer_list<TRule> Rules;
        QString Expected;
    } cases[] = {
        {{}, QString()},
        {{{"%", true, "%", true, false}}, QString()},
        {{{"", true, "a%", true, false}, {"s", false, "", true, false}},
         "(TABLE_NAME like 'a%')or(UPPER(TABLE_SCHEMA) like UPPER('s'))"},
        {{{"s", true, "a", true, true}, {"", true, "b", false, true}},
         "((TABLE_SCHEMA is null or TABLE_SCHEMA not like 's') or (TABLE_NAME not like "
         "'a'))and(UPPER(TABLE_NAME) not like UPPER('b'))"},
        // A rule for views only leaves tables alone.
        {{{"s", true, "a", true, false, mfViews}}, QString()},
        // An include rule of every name lets every object of its kinds pass.
        {{{"", true, "a%", true, false}, {"%", true, "", true, false}}, QString()},
        // Literal parts stay literal; quotes in names are doubled.
        {{{"", true, "[a_b]%", true, false}}, "(TABLE_NAME like 'a!_b%' escape '!')"},
        {{{"", true, "\"50%!\"_", true, false}}, "(TABLE_NAME like '50!%!!_' escape '!')"},
        {{{"", true, "O'B%", false, false}}, "(UPPER(TABLE_NAME) like UPPER('O''B%'))"},
        // A run of "%" and the "_" right after it stand for one run of characters.
        {{{"", true, "a%_%b_", true, false}}, "(TABLE_NAME like 'a%b_')"},
    };
    for (const auto& c : cases) {
        SetRules(c.Rules);
        EXPECT_EQ(Condition(), c.Expected) << c.Expected.toStdString();
    }
    // With "*" and "?" as wildcards an underscore is an ordinary character, so the bracketed a_b
    // needs no escape clause and the trailing "%" is written as "*".
    SetRules({{"", true, "[a_b]%", true, false}});
    EXPECT_EQ(Condition(mfTables, "*", "?"), "(TABLE_NAME like 'a_b*')");
}

TEST_F(MetadataFilterTest, ClientTest) {
    std::vector<TqvMetadataObject*> objects{
        AddObject<TqvMetadataTable>("", "dbo", "Orders"),
        AddObject<TqvMetadataTable>("", "dbo", "tmp_orders"),
        AddObject<TqvMetadataView>("", "sales", "v_orders"),
        AddObject<TqvMetadataTable>("", "", "a_b"),
        AddObject<TqvMetadataTable>("", "", "axb"),
    };
    // An object of the base class is none of the specific kinds. The filter still has no rules at
    // this point, and the object passes.
    AddObject<TqvMetadataObject>("", "", "plain");
    EXPECT_TRUE(fFilter.FilterMetadataObject(Container()->FindObjectByFullName("plain")));
    const QStringList all = {"dbo.Orders", "dbo.tmp_orders", "sales.v_orders", ".a_b", ".axb"};
    // The views-only rule shows how kinds work: no include rule applies to the tables, so they all
    // pass, while the view fails because its schema is sales. Brackets make the underscore
    // literal, so "[a_b]" finds a_b alone, whereas the bare mask a_b also finds axb.
    const struct {
        std::initializer_list<TRule> Rules;
        QStringList Expected;
    } cases[] = {
        {{}, all},
        {{{"%", true, "%", true, false}}, all},
        {{{"dbo", true, "ORD%", false, false}, {"%", true, "tmp%", true, true}}, {"dbo.Orders"}},
        {{{"%", true, "tmp%", true, true}}, {"dbo.Orders", "sales.v_orders", ".a_b", ".axb"}},
        {{{"DBO", true, "%", true, false}}, {}},
        {{{"DBO", false, "%", true, false, mfViews}},
         {"dbo.Orders", "dbo.tmp_orders", ".a_b", ".axb"}},
        {{{"", true, "[a_b]", true, false}}, {".a_b"}},
        {{{"", true, "a_b", true, false}}, {".a_b", ".axb"}},
        {{{"dbo", true, "", true, true}}, {"sales.v_orders", ".a_b", ".axb"}},
    };
    for (const auto& c : cases) {
        SetRules(c.Rules);
        EXPECT_EQ(Passing(objects), c.Expected);
    }
    // Builds a mask with 31 separate "%" wildcards, which is more than the client test accepts.
    QString tooMany;
    for (int i = 0; i < 31; ++i)
        tooMany += "%a";
    SetRules({{"", true, "x", true, false}});
    // Setting the mask has to succeed, as it stands outside the expectation. The exception comes
    // when the mask is applied to an object.
    fFilter.GetItem(0)->SetObjectMask(tooMany);
    EXPECT_THROW(fFilter.FilterMetadataObject(objects[0]), EqvException);
}

TEST_F(MetadataFilterTest, ItemsCopyAndDefaults) {
    TqvMetadataFilterItem* item = fFilter.Add();
    EXPECT_EQ(item->ApplyFor(), kqvMetadataFilterApplyForAll);
    EXPECT_EQ(item->SchemaMask(), "%");
    EXPECT_EQ(item->ObjectMask(), "%");
    EXPECT_TRUE(item->SchemaMaskCaseSensitive() && item->ObjectMaskCaseSensitive());
    EXPECT_FALSE(item->Exclude());
    EXPECT_EQ(item->Collection(), &fFilter);
    // The properties are set by name through Qt's property system, so these strings have to match
    // the declared property names. The set of kinds is passed as an int.
    item->setProperty("ApplyFor", int(mfViews | mfSynonyms));
    item->setProperty("ObjectMask", "x%");
    EXPECT_EQ(item->ApplyFor(), mfViews | mfSynonyms);

    TqvMetadataFilter copy;
    // Assign creates items that belong to the copy, as the Collection check below shows.
    copy.Assign(&fFilter);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.GetItem(0)->ObjectMask(), "x%");
    EXPECT_EQ(copy.GetItem(0)->Collection(), &copy);
    // The new item goes in front with default masks, which moves the "x%" item to index 1.
    copy.Insert(0)->SetExclude(true);
    // SetItem takes over the values of the given item, so the mask "x%" at index 0 gives way to
    // the default "%".
    fFilter.SetItem(0, copy.GetItem(0));
    EXPECT_TRUE(fFilter.GetItem(0)->Exclude());
    EXPECT_EQ(fFilter.GetItem(0)->ObjectMask(), "%");
}

// The server condition, run by SQLite on a catalog-like table, selects exactly the
// objects that the client test passes.
TEST_F(MetadataFilterTest, ServerAndClientSelectTheSameObjects) {
    // Declared before the connection and therefore destroyed after it, so the database file is no
    // longer held by the connection when the directory is removed.
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    TqvADOConnection connection;
    connection.SetConnectionString("Driver=SQLite3;Database=" + directory.filePath("c.db"));
    connection.Open();
    auto run = [&](const QString& ASQL) {
        TqvADOQuery query(&connection);
        // The statements carry their values as literals, so there are no parameters to look for.
        query.SetParamCheck(false);
        query.SetSQL(ASQL);
        query.ExecSQL();
    };
    run("PRAGMA case_sensitive_like = 1");
    run("CREATE TABLE catalog (TABLE_SCHEMA TEXT, TABLE_NAME TEXT)");
    // The rows cover what the two forms could treat differently: a NULL schema, a quote in a name,
    // the characters "%", "!" and "_" as plain text, and schemas that differ in case alone.
    const struct {
        const char* Schema;
        const char* Name;
    } rows[] = {{"dbo", "Orders"}, {"dbo", "tmp_x"},     {"sales", "orders"}, {nullptr, "a_b"},
                {nullptr, "axb"},  {nullptr, "O'Brien"}, {"x", "50%!"},       {"x", "50%!z"},
                {"dbo", "ab"},     {"DBO", "a"}};
    std::vector<TqvMetadataObject*> objects;
    for (const auto& row : rows) {
        const QString schema = row.Schema ? QString::fromLatin1(row.Schema) : QString();
        // The two-argument arg fills both markers in one pass, so a percent sign inside a value is
        // not taken for a marker.
        run(QString("INSERT INTO catalog VALUES (%1, '%2')")
                .arg(row.Schema ? "'" + schema + "'" : QString("NULL"),
                     QString::fromLatin1(row.Name).replace("'", "''")));
        // Objects are added in the order of the rows. The query sorts by rowid, so both lists can
        // be compared directly.
        objects.push_back(AddObject<TqvMetadataTable>("", schema, row.Name));
    }
    // The third filter excludes dbo in any case, which removes the dbo and DBO rows and has to
    // keep those with a NULL schema. In the fourth, the row named a tells whether both forms read
    // "a%_" alike. The last one yields no condition, because its second rule lets every table
    // pass.
    const std::initializer_list<TRule> filters[] = {
        {{"dbo", true, "Ord%", false, false}, {"%", true, "tmp%", true, true}},
        {{"", true, "[a_b]", true, false}, {"", true, "\"50%!\"%", true, false}},
        {{"dbo", false, "", true, true}},
        {{"x", true, "", true, true},
         {"", true, "o'%", false, false},
         {"", true, "a%_", true, false}},
        {{"", true, "a%", true, false}, {"%", true, "%", true, false, mfTables}},
    };
    for (const auto& rules : filters) {
        SetRules(rules);
        const QString condition = Condition();
        TqvADOQuery query(&connection);
        query.SetParamCheck(false);
        // A NULL schema would make the whole concatenation NULL, so coalesce turns it into the
        // empty text that Passing produces. An empty condition means no restriction, and WHERE has
        // to be left out with it.
        query.SetSQL("SELECT coalesce(TABLE_SCHEMA, '') || '.' || TABLE_NAME AS n FROM catalog" +
                     (condition.isEmpty() ? QString() : " WHERE " + condition) + " ORDER BY rowid");
        query.Open();
        QStringList server;
        for (; !query.Eof(); query.Next())
            server << query.FieldByName("n")->AsString();
        EXPECT_EQ(server, Passing(objects)) << condition.toStdString();
    }
}

} // namespace
