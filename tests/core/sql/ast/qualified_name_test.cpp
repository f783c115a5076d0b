/*
 * Exercises qualified names as single objects, as database objects and inside lists: building,
 * writing, comparing, copying and XML. Parts are stored in reverse of the written order, so index
 * 0 is the rightmost part and higher indexes hold the prefixes to its left. Names start from the
 * fixture's context, which also supplies the dialect used when a name is written or looked up.
 * Tests that put a local dialect or metadata container into that context must take it out again
 * before the local object dies.
 */
#include "ast_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "platform/runtime/exceptions.h"

#include <pugixml.hpp>

namespace {

// A dialect with its own separators, with or without schemas.
class TSeparatorsProvider : public TIdentifierProvider {
public:
    // Read on each call of IsSupportSchemas, so a test can switch schemas off while the provider
    // stays installed in the context.
    bool Schemas = true;
    QString GetDatabaseNameSeparator() const override { return ":"; }
    QString GetObjectNameSeparator() const override { return "/"; }
    bool IsSupportSchemas() const override { return Schemas; }
};

} // namespace

// Adds a builder of names to AstTest. The template argument selects the class, so the same part
// list can make a plain name or a TSQLDatabaseObject and the two can be compared.
class QualifiedNameTest : public AstTest {
protected:
    // A name from its written parts, leftmost first.
    template <class T = TSQLQualifiedName>
    std::unique_ptr<T> Name(const QStringList& AParts, TqvBaseSQLContext* AContext = nullptr) {
        std::unique_ptr<T> name = T::Create(AContext ? AContext : Context());
        // Each AddName puts its part at the right end, so the last string ends at index 0: {"a",
        // "b"} writes as "a.b" and GetItems(0) is "b". An empty list leaves a name with no parts.
        for (const QString& part : AParts)
            name->AddName(part, false);
        return name;
    }
};

TEST_F(QualifiedNameTest, NamesAndPrefixesGrowOnTheirOwnSides) {
    auto name = TSQLQualifiedName::Create(Context());
    name->AddName("c", false);
    name->AddPrefix("b", false);
    // A prefix goes in front of everything already there, so prefixes are added from the inside
    // out: "b" first, then "a", gives "a.b.c".
    name->AddPrefix("a", false);
    EXPECT_EQ(name->QualifiedName(), "a.b.c");
    EXPECT_EQ(name->GetItems(0)->Token(), "c");
    name->RemoveFirstPrefix();
    EXPECT_EQ(name->QualifiedName(), "b.c");
    name->RemoveLastName();
    EXPECT_EQ(name->QualifiedName(), "b");
    // Takes away the last remaining part, which sets up the checks below: removing from an empty
    // name throws at either end instead of doing nothing, and so does adding a null token.
    name->RemoveLastName();
    EXPECT_THROW(name->RemoveLastName(), EqvAssertionFailed);
    EXPECT_THROW(name->RemoveFirstPrefix(), EqvAssertionFailed);
    EXPECT_THROW(name->AddName(std::unique_ptr<TastToken>()), EqvAssertionFailed);

    auto pqr = Name({"p", "q", "r"});
    auto asName = Name({"x"});
    // Passing a whole name adds all its parts in written order. The source keeps its own parts,
    // which is why pqr can serve again as a prefix and still be taken apart at the end.
    asName->AddName(pqr.get());
    EXPECT_EQ(asName->QualifiedName(), "x.p.q.r");
    auto asPrefix = Name({"x"});
    asPrefix->AddPrefix(pqr.get());
    EXPECT_EQ(asPrefix->QualifiedName(), "p.q.r.x");
    // Here the source is also the target and grows during the call. Only the four parts present at
    // the start may be added, giving eight; a loop that followed the growing count would not stop
    // there.
    asPrefix->AddPrefix(asPrefix.get());
    EXPECT_EQ(asPrefix->QualifiedName(), "p.q.r.x.p.q.r.x");

    // ExtractPrefix takes the leftmost part and ExtractName the rightmost, so "p.q.r" is left with
    // "q" alone.
    auto extracted = pqr->ExtractPrefix();
    EXPECT_EQ(extracted->Token(), "p");
    EXPECT_EQ(pqr->ExtractName()->Token(), "r");
    EXPECT_EQ(pqr->QualifiedName(), "q");
}

// A parser reads the parts left to right; once the last is read they stand in the
// list's order, the name's own part first, one part alone as well.
TEST_F(QualifiedNameTest, PartsReadLeftToRightEndInTheListsOrder) {
    for (const QStringList& parts :
         {QStringList{"c"}, QStringList{"a", "b"}, QStringList{"s", "d", "o", "t", "c"}}) {
        auto name = TSQLQualifiedName::Create(Context());
        for (const QString& part : parts)
            name->AddPartRead(TastTokenIdentifier::Create(Context(), part, false));
        // Must follow the last AddPartRead. The cases have one, two and five parts, so the final
        // order is checked for a single part and for both an even and an odd count.
        name->EndPartsRead();
        EXPECT_EQ(name->QualifiedName(), parts.join('.'));
        EXPECT_EQ(name->GetItems(0)->Token(), parts.back());
    }
}

TEST_F(QualifiedNameTest, LinkIsWrittenAfterAnAtSignAndComparedFirst) {
    auto name = Name({"a", "b"});
    name->SetDBLink(Name({"l", "m"}));
    EXPECT_EQ(name->QualifiedName(), "a.b@l.m");
    // Leaves out the link but keeps the prefixes, unlike QualifiedName.
    EXPECT_EQ(name->NonQualifiedNameNames(), "a.b");
    std::vector<TastToken*> tokens;
    // The tokens come with the link's parts ahead of the name's own, each group leftmost first.
    // That is the written order within a group, not the index order of GetItems.
    name->GetTokensToCompare(tokens);
    QStringList texts;
    for (const TastToken* token : tokens)
        texts << token->Token();
    EXPECT_EQ(texts, QStringList({"l", "m", "a", "b"}));

    // Clear has to drop the link along with the parts.
    name->Clear();
    EXPECT_EQ(name->Count(), 0);
    EXPECT_EQ(name->DBLink(), nullptr);
    EXPECT_TRUE(qvIsQualifiedNameEmpty(name.get()));
}

// Both classes report the same two children but in opposite order: a plain name gives its part and
// then the link, a TSQLDatabaseObject the link and then its part. Code that picks children by
// index has to know which class it holds.
TEST_F(QualifiedNameTest, ChildrenOrderDependsOnWhichClassDeclaresTheLink) {
    auto plain = Name({"a"});
    plain->SetDBLink(Name({"l"}));
    TastNodeBaseList children;
    plain->GetMyChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], plain->GetItems(0));
    EXPECT_EQ(children[1], plain->DBLink());

    auto object = Name<TSQLDatabaseObject>({"a"});
    object->SetDBLink(Name({"l"}));
    children.clear();
    object->GetMyChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], object->DBLink());
    EXPECT_EQ(children[1], object->GetItems(0));
}

TEST_F(QualifiedNameTest, StartsWithComparesTheLeftmostParts) {
    auto full = Name({"db", "schema", "table"});
    auto prefix = Name({"db", "schema"});
    auto empty = TSQLQualifiedName::Create(Context());
    // Comparison starts at the leftmost part, that is, at the highest index. A longer name is no
    // prefix of a shorter one, and a name without parts is a prefix of any name, itself included.
    EXPECT_TRUE(full->StartsWith(prefix.get()));
    EXPECT_FALSE(prefix->StartsWith(full.get()));
    EXPECT_TRUE(full->StartsWith(empty.get()));
    EXPECT_TRUE(empty->StartsWith(empty.get()));
    EXPECT_FALSE(full->StartsWith(Name({"db", "other"}).get()));

    // The argument counts parts to drop, from the right here and from the left in
    // GetNameWithoutPrefixes. From "db.schema.table", dropping one on the right leaves "db.schema"
    // and dropping two on the left leaves "table".
    EXPECT_EQ(full->GetNameWithoutNames(1)->QualifiedName(), "db.schema");
    EXPECT_EQ(full->GetNameWithoutPrefixes(2)->QualifiedName(), "table");
    // Dropping as many parts as there are is allowed and gives an empty name; one more is an
    // assertion failure.
    EXPECT_EQ(full->GetNameWithoutNames(3)->Count(), 0);
    EXPECT_THROW(full->GetNameWithoutNames(4), EqvAssertionFailed);
}

// In place, a name takes the spelling, case flag and positions of another as Assign would
// give them, keeping its own part nodes; a name it cannot take so stays as it was.
TEST_F(QualifiedNameTest, AssignInPlaceCopiesPlainNamesAndRefusesTheRest) {
    // Makes a fresh "my.count" on each call. The offset 7 on its last part is there to be
    // overwritten: the spelling's parts stand at offset 0, so a position that was not taken over
    // would show as "@7".
    const auto read = [&] {
        auto name = Name({"my", "count"});
        name->GetItems(0)->SetPosition(TqvPos{7, 8, 1});
        return name;
    };
    auto spelling = TSQLQualifiedName::Create(Context());
    spelling->AddName("Count", true);
    spelling->AddPrefix("My", false);

    // each part's text, case flag and offset, leftmost first
    const auto parts = [](const TSQLQualifiedName* AName) {
        QStringList texts;
        for (int i = AName->Count() - 1; i >= 0; --i) {
            const auto* part = qvAstCast<TastTokenIdentifier>(AName->GetItems(i));
            // A "!" marks a case-sensitive part and "?" a part that is no identifier, such as a
            // keyword. An expected text of "My@0 Count!@0" therefore checks spelling, flag and
            // offset at once.
            texts << (part ? part->Token() + (part->CaseSensitive() ? "!" : "") : "?") + "@" +
                         QString::number(AName->GetItems(i)->Position().pos);
        }
        return texts.join(' ');
    };
    auto inPlace = read();
    const TastToken* ownPart = inPlace->GetItems(0);
    ASSERT_TRUE(inPlace->AssignInPlace(spelling.get()));
    auto assigned = read();
    assigned->Assign(spelling.get());
    // The node must be the same one as before, so pointers to the part stay valid; only its
    // content changes.
    EXPECT_EQ(inPlace->GetItems(0), ownPart);
    EXPECT_EQ(parts(inPlace.get()), "My@0 Count!@0");
    // Assign serves as the reference, so the short way and the full way cannot drift apart.
    EXPECT_EQ(parts(assigned.get()), parts(inPlace.get()));

    auto linked = Name({"my", "count"});
    linked->SetDBLink(Name({"l"}));
    auto keyword = Name({"my"});
    keyword->AddName(TastTokenKeyword::Create(Context(), "count"));
    int data = 0;
    auto withData = read();
    withData->SetData(&data);
    auto object = Name<TSQLDatabaseObject>({"my", "count"});
    auto shorter = Name({"count"});
    // Each name has one feature that rules out copying in place: a link, a keyword as a part,
    // attached data, another class, and a different number of parts.
    TSQLQualifiedName* const refused[] = {linked.get(), keyword.get(), withData.get(), object.get(),
                                          shorter.get()};
    for (TSQLQualifiedName* name : refused) {
        // The parts text does not show a link, so the written name is added to reveal a change
        // there too.
        const QString before = parts(name) + name->QualifiedName();
        EXPECT_FALSE(name->AssignInPlace(spelling.get())) << before.toStdString();
        EXPECT_EQ(parts(name) + name->QualifiedName(), before);
        // The refusal works both ways, so the source is also tried as the target. The check after
        // the loop shows that the five refused calls left it untouched.
        EXPECT_FALSE(spelling->AssignInPlace(name)) << before.toStdString();
    }
    EXPECT_EQ(parts(spelling.get()), "My@0 Count!@0");
}

TEST_F(QualifiedNameTest, DatabaseObjectUsesTheDialectsSeparators) {
    TSeparatorsProvider dialect;
    Context()->SetSyntaxProvider(&dialect);
    EXPECT_EQ(Name<TSQLDatabaseObject>({"db", "sch", "obj"})->QualifiedName(), "db:sch/obj");
    // The separators are chosen from the right: "/" before the object, ":" before the schema, and
    // a plain dot for anything further left.
    EXPECT_EQ(Name<TSQLDatabaseObject>({"srv", "db", "sch", "obj"})->QualifiedName(),
              "srv.db:sch/obj");
    EXPECT_EQ(Name<TSQLDatabaseObject>({"sch", "obj"})->QualifiedName(), "sch/obj");
    EXPECT_EQ(Name<TSQLDatabaseObject>({"obj"})->QualifiedName(), "obj");
    EXPECT_EQ(Name<TSQLDatabaseObject>({"", "sch", "obj"})->QualifiedName(), ":sch/obj")
        << "a database left out is written as left out, so the name reads back the same";
    // Without schemas the part before the object is a database, and it is still joined with the
    // object separator.
    dialect.Schemas = false;
    EXPECT_EQ(Name<TSQLDatabaseObject>({"db", "obj"})->QualifiedName(), "db/obj");

    auto linked = Name<TSQLDatabaseObject>({"sch", "obj"});
    linked->SetDBLink(Name({"remote"}));
    EXPECT_EQ(linked->QualifiedName(), "sch/obj@remote");

    // The provider is looked up when the name is written, not kept from its creation, so a name
    // that was written a moment ago now throws.
    Context()->SetSyntaxProvider(nullptr);
    EXPECT_THROW(linked->QualifiedName(), EqvAssertionFailed);
    Context()->SetSyntaxProvider(Provider());
}

TEST_F(QualifiedNameTest, XMLRoundTripKeepsPartsCaseAndLink) {
    auto name = Name({"db", "tab"});
    name->GetItems(0)->SetToken("Tab");
    qvAstCast<TastTokenIdentifier>(name->GetItems(0))->SetCaseSensitive(true);
    name->SetDBLink(Name({"link"}));

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    // Adds an element "name" under root, with a "part" child for each identifier. The link is
    // saved as the first child, ahead of the parts.
    pugi::xml_node saved = name->SaveToXMLElement(root, "name", "part");
    EXPECT_STREQ(saved.first_child().name(), "dblink");
    // Loading picks children by element name, so this foreign one must not turn into a part.
    saved.append_child("comment").append_attribute("name").set_value("ignored");
    saved.append_child("part"); // no attributes: dropped

    auto loaded = TSQLQualifiedName::Create(Context());
    loaded->LoadFromXMLElement(saved, "part");
    EXPECT_EQ(loaded->QualifiedNameWithoutQuotes(), "db.Tab@link");
    EXPECT_TRUE(qvAstCast<TastTokenIdentifier>(loaded->GetItems(0))->CaseSensitive());

    // The XML form holds identifiers only. A part of another kind makes saving throw, so it cannot
    // get lost unnoticed in a round trip.
    name->AddName(TastTokenBuiltin::Create(Context(), "Now"));
    EXPECT_THROW(name->SaveToXMLElement(root, "name", "part"), EqvAssertionFailed);
}

TEST_F(QualifiedNameTest, ListFindsByTheDialectsRules) {
    // Under this rule an unquoted name is compared in upper case and a quoted one as it stands:
    // "orders" meets "ORDERS", while unquoted "ORDERS" does not meet the quoted "Orders".
    Provider()->SetIdentCaseSens(icsSensitiveUpperCase);
    TSQLQualifiedNamesList list(Context());
    list.AddIdentifier("Orders", true);
    list.Add(Name({"sales", "ORDERS"}));
    EXPECT_EQ(list.FindByName(Name({"sales", "orders"}).get()), 1);
    EXPECT_EQ(list.FindByName(Name({"ORDERS"}).get()), -1)
        << "the pre-check ignores case, the dialect's comparison does not";
    auto quoted = TSQLQualifiedName::Create(Context());
    quoted->AddName("Orders", true);
    EXPECT_EQ(list.FindByName(quoted.get()), 0);

    // A name made in another context is refused, and the count checked afterwards shows that the
    // list did not change.
    auto foreign = Name({"x"}, OtherContext());
    EXPECT_THROW(list.Add(foreign.get()), EqvAssertionFailed);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(QualifiedNameTest, ListSortsAssignsAndRoundTripsThroughXML) {
    TSQLQualifiedNamesList list(Context());
    list.AddIdentifier("b", false);
    list.Add(Name({"s", "a"}));
    list.AddBuiltin("Now");
    // The order becomes "b", "Now", "s.a". The later steps rely on it: index 1 is the built-in
    // deleted before saving, and index 2 is the two-part name.
    list.SortByNames();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.First()->QualifiedName(), "b") << "fewer parts sort first";
    EXPECT_EQ(list.Last()->QualifiedName(), "s.a");

    TSQLQualifiedNamesList copy(OtherContext());
    copy.AddIdentifier("dropped", false);
    // Replaces the former content, so "dropped" disappears. The copies belong to the receiving
    // list's context, not to that of the source.
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItems(2)->SQLContext(), OtherContext());
    EXPECT_EQ(copy.GetItems(2)->QualifiedName(), "s.a");

    list.Delete(1); // the built-in part is no identifier for the XML form
    const QString xml = list.GetXML("names", "name");
    TSQLQualifiedNamesList loaded(Context());
    loaded.SetXML("name", xml);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetItems(1)->QualifiedName(), "s.a");

    // The unclosed elements must be noticed before the old names are cleared, as the list has to
    // survive a failed load.
    EXPECT_THROW(loaded.SetXML("name", "<names><name>"), EqvException);
    EXPECT_EQ(loaded.Count(), 2) << "bad XML changes nothing";

    // Extract passes ownership to the caller: the list shrinks but the name lives on.
    std::unique_ptr<TSQLQualifiedName> taken = loaded.Extract(loaded.GetItems(0));
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(taken->QualifiedName(), "b");
}

TEST_F(QualifiedNameTest, DatabaseObjectLeavesOutTheDefaultDatabaseAndSchema) {
    TSeparatorsProvider dialect;
    Context()->SetSyntaxProvider(&dialect);
    TqvMetadataContainer container(Context());
    // With these defaults "db" and "dbo" can be left out. The schema goes only if the database is
    // absent or goes too: "db2", "dbo", "obj" keeps its default schema, while "db", "sales", "obj"
    // loses just the database and becomes "sales/obj".
    container.DefaultDatabaseName()->AddName("db", false);
    container.DefaultSchemaNames()->Add()->SetToken("dbo");
    Context()->SetMetadataContainer(&container);
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    struct Case {
        TqvObjectPrefixSkipping skipping;
        QStringList name;
        const char* written;
        const char* link = nullptr;
    } cases[] = {
        {opsSkipAll, {"db", "dbo", "obj"}, "obj"},
        {opsSkipAll, {"DB", "DBO", "obj"}, "obj"},
        {opsSkipAll, {"db2", "dbo", "obj"}, "db2:dbo/obj"},
        {opsSkipAll, {"db", "sales", "obj"}, "sales/obj"},
        {opsSkipDatabase, {"db", "dbo", "obj"}, "dbo/obj"},
        {opsSkipNone, {"db", "dbo", "obj"}, "db:dbo/obj"},
        // The database prefix is compared with the default database together with the
        // link, so a linked name keeps its database; the link is written last.
        {opsSkipAll, {"db", "dbo", "obj"}, "db:dbo/obj@remote", "remote"},
        {opsSkipAll, {"dbo", "obj"}, "obj@remote", "remote"},
        {opsSkipAll, {"sales", "obj"}, "sales/obj@remote", "remote"},
        {opsSkipAll, {"obj"}, "obj@remote", "remote"},
        {opsSkipNone, {"srv", "db", "dbo", "obj"}, "srv.db:dbo/obj@remote", "remote"},
    };
    for (const Case& c : cases) {
        // The builder belongs to the context and keeps its settings from case to case, so the
        // skipping is set anew each time.
        builder->SetObjectPrefixSkipping(c.skipping);
        auto name = Name<TSQLDatabaseObject>(c.name);
        if (c.link)
            name->SetDBLink(Name({c.link}));
        EXPECT_EQ(name->SimpleSQL(builder), c.written) << c.name.join('.').toStdString();
        // A plain qualified name is written as it stands.
        EXPECT_EQ(Name(c.name)->SimpleSQL(builder), c.name.join('.'));
    }
    // The container and the dialect are locals; the context must let go of both before they are
    // destroyed.
    Context()->SetMetadataContainer(nullptr);
    Context()->SetSyntaxProvider(Provider());
}

// Names of other lengths or with another link are passed over; a name of the list is
// found by itself.
TEST_F(QualifiedNameTest, ListFindsNamesByPartsAndLink) {
    // The list is addressed by index below: 0 "a", 1 "s.a", 2 "a@l", 3 the built-in "Now", 4 a
    // name without parts, 5 the built-in "Straße", 6 "ünit".
    TSQLQualifiedNamesList list(Context());
    list.AddIdentifier("a", false);
    list.Add(Name({"s", "a"}));
    list.Add(Name({"a"}));
    list.Last()->SetDBLink(Name({"l"}));
    list.AddBuiltin("Now");
    list.Add(TSQLQualifiedName::Create(Context()));
    list.AddBuiltin("Straße");
    list.AddIdentifier("ünit", false);
    struct Case {
        std::unique_ptr<TSQLQualifiedName> name;
        int found;
    } cases[] = {
        {Name({"A"}), 0},
        {Name({"s", "a"}), 1},
        {Name({"t", "a"}), -1},
        {Name({"s"}), -1},
        {Name({"x"}), -1},
        {Name({"r", "s", "a"}), -1},
        {Name({"now"}), 3},
        {Name({}), 4},
        // Texts beyond ASCII: the own names must be equal but for case (one letter for
        // one), then the upper-cased texts decide.
        {Name({"STRAßE"}), 5},
        {Name({"strAße"}), 5},
        {Name({"STRASSE"}), -1},
        {Name({"Strasse"}), -1},
        {Name({"Ünit"}), 6}, // identifiers by their comparison forms
        {Name({"üNIT"}), 6},
        {Name({"uNIT"}), -1},
        {Name({"nOx"}), -1},
    };
    // "STRASSE" shows why two tests are needed: "Straße" in upper case has the same text, but its
    // six letters cannot pair one for one with seven, so the result is -1.
    for (const Case& c : cases)
        EXPECT_EQ(list.FindByName(c.name.get()), c.found) << c.name->QualifiedName().toStdString();
    auto linked = Name({"a"});
    linked->SetDBLink(Name({"L"}));
    // The unlinked "a" at index 0 has equal parts and is still passed over, because the link has
    // to match as well; "L" meets "l" as case is ignored.
    EXPECT_EQ(list.FindByName(linked.get()), 2);
    linked->SetDBLink(Name({"m"}));
    EXPECT_EQ(list.FindByName(linked.get()), -1);
    EXPECT_EQ(list.FindByName(list.GetItems(3)), 3);
}
