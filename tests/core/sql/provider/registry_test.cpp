/*
 * Checks the two lists in which provider classes are registered as Qt meta-objects. An entry goes
 * in through a register call that refuses classes of the wrong kind, and comes out by index or by
 * class name, ready to create a provider from. Each test builds its own list object, so nothing
 * registered here reaches the global lists or another test.
 */
#include "core/sql/provider/metadata_providers_list.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "platform/runtime/exceptions.h"
#include "provider_test_classes.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(SyntaxProvidersList, ListsClassesInRegistrationOrderWithoutDuplicateCheck) {
    TqvSyntaxProvidersList list;
    EXPECT_EQ(list.Count(), 0);
    list.RegisterSyntaxProvider(&TqvTestSyntaxProvider::staticMetaObject);
    list.RegisterSyntaxProvider(&TqvDetectingSyntaxProvider::staticMetaObject);
    list.RegisterSyntaxProvider(&TqvTestSyntaxProvider::staticMetaObject);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItems(0), &TqvTestSyntaxProvider::staticMetaObject);
    EXPECT_EQ(list.GetItems(1), &TqvDetectingSyntaxProvider::staticMetaObject);
    EXPECT_EQ(list.GetItems(2), &TqvTestSyntaxProvider::staticMetaObject);
    // Three entries give the valid indexes 0 to 2; an index past the end or below zero raises and
    // does not return null.
    EXPECT_THROW(list.GetItems(3), EqvListError);
    EXPECT_THROW(list.GetItems(-1), EqvListError);
}

TEST(SyntaxProvidersList, FindsClassesByNameIgnoringAsciiCase) {
    TqvSyntaxProvidersList list;
    list.RegisterSyntaxProvider(&TqvTestSyntaxProvider::staticMetaObject);
    list.RegisterSyntaxProvider(&TqvDetectingSyntaxProvider::staticMetaObject);
    EXPECT_EQ(list.FindClassByClassName(QStringLiteral("TQVDETECTINGSYNTAXPROVIDER")),
              &TqvDetectingSyntaxProvider::staticMetaObject);
    EXPECT_EQ(list.FindClassByClassName(QStringLiteral("tqvtestsyntaxprovider")),
              &TqvTestSyntaxProvider::staticMetaObject);
    // A name that was never registered and a null string both give nullptr, so a failed lookup by
    // name is an answer and not an error.
    EXPECT_EQ(list.FindClassByClassName(QStringLiteral("TqvMSSQLSyntaxProvider")), nullptr);
    EXPECT_EQ(list.FindClassByClassName(QString()), nullptr);

    // A registered class is a class reference: the provider is created through it.
    std::unique_ptr<QObject> created(list.GetItems(1)->newInstance(Q_ARG(QObject*, nullptr)));
    // newInstance returns a plain QObject, hence the cast. A true answer shows that entry 1 made
    // the detecting class, since the other registered class does not override this method.
    auto* provider = qobject_cast<TqvBaseSyntaxProvider*>(created.get());
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(provider->CanDetectServerVersion());
}

TEST(SyntaxProvidersList, RefusesAClassThatIsNoSyntaxProvider) {
    TqvSyntaxProvidersList list;
    EXPECT_THROW(list.RegisterSyntaxProvider(&QTimer::staticMetaObject), EqvAssertionFailed);
    EXPECT_THROW(list.RegisterSyntaxProvider(nullptr), EqvAssertionFailed);
    EXPECT_EQ(list.Count(), 0);
}

TEST(MetadataProvidersList, RefusesClassesThatAreNoMetadataProviders) {
    TqvMetadataProvidersList list;
    EXPECT_THROW(list.RegisterMetadataProvider(&QTimer::staticMetaObject), EqvAssertionFailed);
    EXPECT_EQ(list.Count(), 0);
}
