// The registry through which the component finds a dialect's properties dialogs.

#include "core/sql/provider/syntax_provider.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialects/properties_dialogs.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_site.h"

#include <gtest/gtest.h>

#include <memory>

// A host's own dialect built on the universal one.
class TDerivedUniversalSyntaxProvider : public TqvUniversalSyntaxProvider {
    Q_OBJECT

public:
    // Q_INVOKABLE puts the constructor into the meta-object. Without it Qt could not create an
    // instance from the class's staticMetaObject, which is all the automatic provider is given in
    // a test below.
    Q_INVOKABLE explicit TDerivedUniversalSyntaxProvider(QObject* AOwner = nullptr)
        : TqvUniversalSyntaxProvider(AOwner) {}
};

namespace {

// What the dialogs made by the factories below were asked, program-wide.
struct TDialogLog {
    int Made = 0;
    int Edits = 0;
    TqvQueryBuilderControlOwner* Edited = nullptr;
    // Starts at a value other than the poScreenCenter passed in the last test, so a match there
    // proves that SetPosition was called.
    TqvFormPosition Position = poDesigned;
};
// Has to be global: the factories are registered as plain function addresses, and a dialog is gone
// before the test can ask it what happened.
TDialogLog gDialogs;

class TRecordingDialog : public IqvPropertiesDialog {
public:
    void SetPosition(TqvFormPosition APosition) override { gDialogs.Position = APosition; }
    bool Edit(TqvQueryBuilderControlOwner* AObject, TqvBaseSQLContext*) override {
        ++gDialogs.Edits;
        gDialogs.Edited = AObject;
        return false;
    }
};

// Made counts factory calls, not dialogs still alive, so a dialog that is destroyed at once is
// still counted.
std::unique_ptr<IqvPropertiesDialog> RecordingDialog(TqvQueryBuilderControlOwner*) {
    ++gDialogs.Made;
    return std::make_unique<TRecordingDialog>();
}

std::unique_ptr<IqvPropertiesDialog> NoDialog(TqvQueryBuilderControlOwner*) {
    return nullptr;
}

class PropertiesDialogsTest : public ::testing::Test {
protected:
    // gDialogs outlives a test, so it is cleared before each one; otherwise the expected counts
    // would depend on the order of the tests.
    PropertiesDialogsTest() { gDialogs = {}; }
    TqvPropertiesDialogs fDialogs;
};

// The search climbs from the provider's class to its base classes. The derived provider therefore
// finds the universal factory, while the base provider stands above the registered class and finds
// nothing. A null provider gives a null dialog, and Made ends at 2 because the two misses never
// reach the factory.
TEST_F(PropertiesDialogsTest, ADialectsFactoryServesItsProviderAndEveryProviderBuiltOnIt) {
    fDialogs.Register(&TqvUniversalSyntaxProvider::staticMetaObject, &RecordingDialog);
    TqvUniversalSyntaxProvider universal;
    TDerivedUniversalSyntaxProvider derived;
    TqvBaseSyntaxProvider base;
    EXPECT_NE(fDialogs.CreateDialog(&universal, nullptr), nullptr);
    EXPECT_NE(fDialogs.CreateDialog(&derived, nullptr), nullptr);
    EXPECT_EQ(fDialogs.CreateDialog(&base, nullptr), nullptr);
    EXPECT_EQ(fDialogs.CreateDialog(nullptr, nullptr), nullptr);
    EXPECT_EQ(gDialogs.Made, 2);
}

TEST_F(PropertiesDialogsTest, TheNearestRegisteredClassDecidesEvenWhenItHasNoDialog) {
    fDialogs.Register(&TqvUniversalSyntaxProvider::staticMetaObject, &RecordingDialog);
    fDialogs.Register(&TDerivedUniversalSyntaxProvider::staticMetaObject, &NoDialog);
    TDerivedUniversalSyntaxProvider derived;
    EXPECT_EQ(fDialogs.FindFactory(&TDerivedUniversalSyntaxProvider::staticMetaObject), &NoDialog);
    EXPECT_EQ(fDialogs.CreateDialog(&derived, nullptr), nullptr);
    // The null from the nearer factory is final: the search does not go on to the universal
    // factory, which would have raised Made.
    EXPECT_EQ(gDialogs.Made, 0);
}

TEST_F(PropertiesDialogsTest, TheAutomaticProviderAsksForTheDialogsOfTheProviderItForwardsTo) {
    fDialogs.Register(&TqvUniversalSyntaxProvider::staticMetaObject, &RecordingDialog);
    TqvAutoSyntaxProvider automatic;
    // Until an internal class is set, the automatic provider forwards to the shared universal one.
    EXPECT_EQ(automatic.EditPropsProvider(), GlobalUniversalSyntaxProvider());
    EXPECT_NE(fDialogs.CreateDialog(&automatic, nullptr), nullptr);
    automatic.SetSyntaxProviderInternalClass(&TDerivedUniversalSyntaxProvider::staticMetaObject);
    // Compared by class, since the test holds no pointer to the instance the automatic provider
    // now forwards to.
    EXPECT_EQ(automatic.EditPropsProvider()->metaObject(),
              &TDerivedUniversalSyntaxProvider::staticMetaObject);
    EXPECT_NE(fDialogs.CreateDialog(&automatic, nullptr), nullptr);
    EXPECT_EQ(gDialogs.Made, 2);
}

TEST_F(PropertiesDialogsTest, AClassHasOneFactoryUntilItIsUnregistered) {
    const QMetaObject* universal = &TqvUniversalSyntaxProvider::staticMetaObject;
    fDialogs.Register(universal, &RecordingDialog);
    // A second registration throws instead of replacing, and the next check shows that the first
    // factory is still in place.
    EXPECT_THROW(fDialogs.Register(universal, &NoDialog), EqvAssertionFailed);
    EXPECT_EQ(fDialogs.FindFactory(universal), &RecordingDialog);
    fDialogs.Unregister(universal);
    EXPECT_EQ(fDialogs.FindFactory(universal), nullptr);
    fDialogs.Register(universal, &NoDialog);
    EXPECT_EQ(fDialogs.FindFactory(universal), &NoDialog);
}

// The component asks the registry of the widgets' start-up, by the provider of the
// edited object's context, and the model runs the dialog it gets.
TEST_F(PropertiesDialogsTest, TheComponentOpensTheDialogOfItsProvidersDialect) {
    // Declared before the builder and so destroyed after it, because the builder keeps referring
    // to its provider.
    TDerivedUniversalSyntaxProvider provider;
    TqvQueryBuilder builder;
    builder.SetSyntaxProvider(&provider);
    builder.SetSyncSql(QStringLiteral("Select a From t"));
    TqvUnionSubQuery* part = builder.Query()->FirstSelect();
    ASSERT_NE(part, nullptr);
    const QMetaObject* derived = &TDerivedUniversalSyntaxProvider::staticMetaObject;
    // This registry is shared by the whole program. The entry is removed again below, since a
    // leftover would make the next Register for the same class throw.
    GlobalPropertiesDialogs()->Register(derived, &NoDialog);
    EXPECT_EQ(builder.Site()->CreatePropertiesDialog(part), nullptr);
    GlobalPropertiesDialogs()->Unregister(derived);

    GlobalPropertiesDialogs()->Register(derived, &RecordingDialog);
    part->EditProps(poScreenCenter);
    GlobalPropertiesDialogs()->Unregister(derived);
    EXPECT_EQ(gDialogs.Edits, 1);
    EXPECT_EQ(gDialogs.Edited, part);
    EXPECT_EQ(gDialogs.Position, poScreenCenter);
}

} // namespace

#include "properties_dialogs_test.moc"
