// The order in which the dialects' start-up registers the providers of the linked
// dialect libraries.

#include "core/sql/core_startup.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/dialect_registration.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QObject>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for provider classes: the ordering only compares places.
const QMetaObject* const kFirstClass = &TqvUniversalSyntaxProvider::staticMetaObject;
// A provider class is known here by the address of its static meta object, so no provider has to
// be created. Any distinct classes would do, even plain QObject below, which is no provider at
// all.
const QMetaObject* const kSecondClass = &TqvBaseSyntaxProvider::staticMetaObject;
const QMetaObject* const kThirdClass = &TqvAutoSyntaxProvider::staticMetaObject;
const QMetaObject* const kFourthClass = &QObject::staticMetaObject;

// Three dialects that arrive out of order, one of them with three providers of its own.
TqvDialectProviders LateDialect() {
    // Static, so that the table still exists after the return for a result that only refers to it;
    // the same holds for the tables below.
    static const TqvDialectProvider kProviders[] = {{TqvDialectPlace::MySQL, kFourthClass}};
    return kProviders;
}
TqvDialectProviders AnsiDialects() {
    // Listed as SQL89, SQL92, SQL2003 but expected back as SQL92, SQL2003, SQL89, so sorting has
    // to move entries within one dialect's table and not just move whole tables.
    static const TqvDialectProvider kProviders[] = {{TqvDialectPlace::SQL89, kThirdClass},
                                                    {TqvDialectPlace::SQL92, kFirstClass},
                                                    {TqvDialectPlace::SQL2003, kSecondClass}};
    return kProviders;
}
TqvDialectProviders FirstDialect() {
    static const TqvDialectProvider kProviders[] = {{TqvDialectPlace::Universal, kSecondClass}};
    return kProviders;
}
// Claims the place that AnsiDialects already gives to another class.
TqvDialectProviders ClashingDialect() {
    static const TqvDialectProvider kProviders[] = {{TqvDialectPlace::SQL92, kFourthClass}};
    return kProviders;
}

TEST(DialectRegistration, ProvidersAreOrderedByPlaceWhateverOrderTheDialectsCameIn) {
    const TqvDialectProvidersFunction dialects[] = {&LateDialect, &AnsiDialects, &FirstDialect};
    const std::vector<TqvDialectProvider> ordered = qvDialectProvidersInOrder(dialects);
    // kSecondClass stands at two places, Universal and SQL2003: a class may repeat, only a place
    // may not.
    const TqvDialectProvider expected[] = {{TqvDialectPlace::Universal, kSecondClass},
                                           {TqvDialectPlace::SQL92, kFirstClass},
                                           {TqvDialectPlace::SQL2003, kSecondClass},
                                           {TqvDialectPlace::SQL89, kThirdClass},
                                           {TqvDialectPlace::MySQL, kFourthClass}};
    // Fatal on a mismatch, because the loop indexes expected by the size of ordered.
    ASSERT_EQ(ordered.size(), std::size(expected));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_EQ(ordered[i].Place, expected[i].Place) << "at " << i;
        EXPECT_EQ(ordered[i].Class, expected[i].Class) << "at " << i;
    }
}

TEST(DialectRegistration, TwoProvidersCannotClaimOnePlace) {
    const TqvDialectProvidersFunction dialects[] = {&AnsiDialects, &ClashingDialect};
    EXPECT_THROW(qvDialectProvidersInOrder(dialects), EqvAssertionFailed);
}

TEST(DialectRegistration, StartUpRegistersTheLinkedDialectsByPlaceAndShutdownTakesThemBack) {
    qvCoreStartup(); // keeps the registry alive across the dialects' shutdown
    TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    // Other registrations may already be present, so all that follows is relative to this count:
    // with 2 entries before, the first linked dialect is looked up at index 2.
    const int before = registry->Count();
    qvDialectsStartup();
    // The expected list comes from the same ordering function, so this test shows that start-up
    // follows that order; the order itself is fixed by the test with the made-up dialects.
    const std::vector<TqvDialectProvider> linked = qvDialectProvidersInOrder(qvLinkedDialects());
    ASSERT_FALSE(linked.empty());
    EXPECT_EQ(linked.front().Class, &TqvUniversalSyntaxProvider::staticMetaObject);
    ASSERT_EQ(registry->Count(), before + int(linked.size()));
    for (std::size_t i = 0; i < linked.size(); ++i)
        EXPECT_EQ(registry->GetItems(before + int(i)), linked[i].Class) << "at " << i;
    // Dialects go before the core, the reverse of start-up, and the count is read in between,
    // while the core still keeps the registry alive.
    qvDialectsShutdown();
    EXPECT_EQ(registry->Count(), before);
    qvCoreShutdown();
}

} // namespace
