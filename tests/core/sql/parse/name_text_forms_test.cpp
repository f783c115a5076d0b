/*
 * Checks how the name classes of the syntax tree take names given as text: quoted text becomes a
 * case-sensitive token, bare text does not, and unparsable text is refused. The objects are built
 * directly on the fixture's context, without a statement. A look at the token, count or written
 * name follows each refused change, because the object must stay as it was.
 */
#include "parse_test_fixture.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

namespace {

// Text that is no identifier of the test dialect, not even quoted.
const QString kBadText = QStringLiteral("line\nbreak");

QString Written(const TSQLQualifiedName* AName) {
    return AName->QualifiedName();
}

TEST_F(ParseTest, IdentifierFromTextUnderstandsQuotesAndRefusesBadText) {
    std::unique_ptr<TastTokenIdentifier> identifier =
        TastTokenIdentifier::Create(Context(), QStringLiteral("\"Mixed\""));
    EXPECT_EQ(identifier->Token(), QStringLiteral("Mixed"));
    EXPECT_TRUE(identifier->CaseSensitive());

    // The object held a quoted name before, so the flag has to be cleared along with the text.
    identifier->SetTokenStr(QStringLiteral("plain"));
    EXPECT_EQ(identifier->Token(), QStringLiteral("plain"));
    EXPECT_FALSE(identifier->CaseSensitive());

    EXPECT_THROW(identifier->SetTokenStr(kBadText), EqvException);
    EXPECT_EQ(identifier->Token(), QStringLiteral("plain"));

    identifier->SetTokenStr(QString());
    EXPECT_TRUE(identifier->IsEmpty());
}

TEST_F(ParseTest, ListAddsAndInsertsIdentifiersFromText) {
    std::unique_ptr<TastNodeWithList> list = TastNodeWithList::Create(Context());
    list->AddIdentifier(QStringLiteral("a"));
    list->AI(QStringLiteral("select"), true, 1);
    list->Identifier(QStringLiteral("\"C\""));
    TastTokenIdentifier* inserted = list->InsertIdentifier(0, QStringLiteral("first"), true);
    ASSERT_EQ(list->Count(), 6); // two of the items are spaces
    // Inserting at 0 with true takes two places, a space at 0 and the identifier at 1, so the
    // earlier items move up by two.
    EXPECT_EQ(list->GetItems(1), inserted);
    EXPECT_EQ(inserted->Token(), QStringLiteral("first"));
    auto* quoted = dynamic_cast<TastTokenIdentifier*>(list->GetItems(4));
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(quoted->Token(), QStringLiteral("select"));
    EXPECT_TRUE(quoted->CaseSensitive());

    // true asks for a space as well, so the unchanged count also shows that no lone space is left
    // behind.
    EXPECT_THROW(list->AddIdentifier(kBadText, true), EqvException);
    EXPECT_THROW(list->InsertIdentifier(0, kBadText, true), EqvException);
    EXPECT_EQ(list->Count(), 6);
}

TEST_F(ParseTest, QualifiedNameFromTextReplacesItsPartsOrStaysAsItWas) {
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(Context());
    name->AddName(QStringLiteral("orders"));
    name->AddPrefix(QStringLiteral("my schema"));
    name->AddName(QStringLiteral("\"Id\""));
    // The prefix goes in front of the part already there. my schema is written in quotes because
    // of its space, although it was given without them.
    EXPECT_EQ(Written(name.get()), QStringLiteral("\"my schema\".orders.\"Id\""));

    name->SetQualifiedName(QStringLiteral("db.\"Sales\".t"));
    EXPECT_EQ(Written(name.get()), QStringLiteral("db.\"Sales\".t"));
    // The first part is valid on its own, so this shows that the old name survives a failure
    // further on in the text.
    EXPECT_THROW(name->SetQualifiedName(QStringLiteral("a.\n.b")), EqvException);
    EXPECT_EQ(Written(name.get()), QStringLiteral("db.\"Sales\".t"));
    EXPECT_THROW(name->AddName(kBadText), EqvException);
    EXPECT_EQ(name->Count(), 3);

    name->SetQualifiedName(QString());
    EXPECT_EQ(name->Count(), 0);
}

TEST_F(ParseTest, NamesListAddsAndFindsNamesGivenAsText) {
    TSQLQualifiedNamesList list(Context());
    EXPECT_EQ(list.Add(QStringLiteral("db.orders")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("\"Orders\"")), 1);
    EXPECT_THROW(list.Add(QStringLiteral("a.\n.b")), EqvException);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_NE(dynamic_cast<TSQLDatabaseObject*>(list.GetItems(0)), nullptr);

    // Bare orders matches neither item: the first has a prefix and the second is case sensitive.
    // Text that Add refuses is simply not found here, giving -1 without an exception.
    const std::pair<const char*, int> cases[] = {
        {"DB.ORDERS", 0}, {"\"Orders\"", 1}, {"orders", -1}, {"\"orders\"", -1}, {"a.\n.b", -1},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(list.FindByName(QString::fromLatin1(text)), index) << text;
}

TEST_F(ParseTest, IdentifiersCollectionTakesTextAndComparesByTheDialectsRules) {
    std::unique_ptr<TSQLIdentifiersCollection> schemas =
        TSQLIdentifiersCollection::Create(Context());
    schemas->AddIdentifier(QStringLiteral("dbo"));
    schemas->InsertIdentifier(0, QStringLiteral("\"Sales\""));
    ASSERT_EQ(schemas->Count(), 2);
    EXPECT_EQ(schemas->GetItems(0)->Token(), QStringLiteral("Sales"));
    EXPECT_THROW(schemas->AddIdentifier(kBadText), EqvException);
    EXPECT_THROW(schemas->InsertIdentifier(1, kBadText), EqvException);
    EXPECT_EQ(schemas->Count(), 2);

    // Unquoted names fold to upper case; quoted ones keep their case.
    const std::pair<const char*, bool> cases[] = {
        {"DBO", true}, {"\"DBO\"", true}, {"\"dbo\"", false}, {"\"Sales\"", true}, {"sales", false},
    };
    for (const auto& [text, found] : cases)
        EXPECT_EQ(schemas->ContainsSameIdStr(QString::fromLatin1(text)), found) << text;
    // Bad text throws here, whereas FindByName of the names list returns -1 for it.
    EXPECT_THROW(schemas->ContainsSameIdStr(kBadText), EqvException);
}

} // namespace
