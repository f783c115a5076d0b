/*
 * Checks that core start-up and shutdown work as a counted pair. The first qvCoreStartup makes the
 * localizer, the language manager and the two provider lists, a nested call only raises the count,
 * and the shutdown that brings the count back to 0 frees them. All of these are process-wide, so
 * each test must leave nothing started, or the next one would begin from a wrong count.
 */
#include "core/foundation/language_manager.h"
#include "core/foundation/localizers.h"
#include "core/sql/core_startup.h"
#include "core/sql/provider/metadata_providers_list.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

namespace {

// Every global object of the core start-up is absent.
void ExpectNothingStarted() {
    EXPECT_EQ(qvCoreStartupCount(), 0);
    EXPECT_EQ(GlobalLocalizer(), nullptr);
    // The localizer's getter reports absence with null, while the other three getters raise, so
    // the two kinds need different checks.
    EXPECT_THROW(GlobalLanguageManager(), EqvAssertionFailed);
    EXPECT_THROW(GlobalSyntaxProvidersList(), EqvAssertionFailed);
    EXPECT_THROW(GlobalMetadataProvidersList(), EqvAssertionFailed);
}

} // namespace

TEST(CoreStartup, CreatesTheGlobalsOnceAndFreesThemWhenBalanced) {
    ExpectNothingStarted();
    qvCoreStartup();
    ASSERT_NE(GlobalLocalizer(), nullptr);
    EXPECT_EQ(GlobalLocalizer()->SectionName(), QStringLiteral("Quorvane"));
    EXPECT_EQ(GlobalLanguageManager()->LanguagesCount(), 17);
    TqvSyntaxProvidersList* syntaxProviders = GlobalSyntaxProvidersList();
    TqvMetadataProvidersList* metadataProviders = GlobalMetadataProvidersList();
    EXPECT_EQ(syntaxProviders->Count(), 0);
    EXPECT_EQ(metadataProviders->Count(), 0);

    // A second start-up creates nothing; its shutdown frees nothing.
    const TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    qvCoreStartup();
    EXPECT_EQ(qvCoreStartupCount(), 2);
    EXPECT_EQ(GlobalLocalizer(), localizer);
    EXPECT_EQ(GlobalSyntaxProvidersList(), syntaxProviders);
    qvCoreShutdown();
    EXPECT_EQ(GlobalLocalizer(), localizer);
    EXPECT_EQ(GlobalMetadataProvidersList(), metadataProviders);

    qvCoreShutdown();
    ExpectNothingStarted();
    qvCoreShutdown(); // unbalanced: nothing happens
    ExpectNothingStarted();
}

TEST(CoreStartup, AFailedStepUndoesTheStepsBeforeIt) {
    CreateGlobalSyntaxProvidersList(); // makes the registry step fail
    EXPECT_THROW(qvCoreStartup(), EqvAssertionFailed);
    // The failed call leaves the count at 0, so no qvCoreShutdown is owed for it; the list made by
    // hand is freed by the test itself.
    EXPECT_EQ(qvCoreStartupCount(), 0);
    EXPECT_EQ(GlobalLocalizer(), nullptr);
    EXPECT_THROW(GlobalLanguageManager(), EqvAssertionFailed);
    FreeGlobalSyntaxProvidersList();
    ExpectNothingStarted();

    qvCoreStartup(); // and a later start-up works
    EXPECT_NE(GlobalLocalizer(), nullptr);
    qvCoreShutdown();
}
