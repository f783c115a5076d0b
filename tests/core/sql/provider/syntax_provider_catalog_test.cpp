/*
 * Checks who answers a catalog request made to a syntax provider, and in what order. A request
 * first runs the provider's hook, then the routine in its server profile, and goes on to the
 * metadata driver on the context when that routine is null or declines. Fakes for all three write
 * to one global journal, so a test compares the whole sequence of calls with the expected one. The
 * journal and the flag that steers the routines outlive a test, so each test sets those it depends
 * on before asking.
 */
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using TJournal = std::vector<std::string>;

// What the hook, the profile's routines and the driver did, in order.
TJournal gJournal;
// Whether the fake routines handle the requests they get.
bool gRoutinesHandle = true;
// Holds no value until the hook runs. The table test resets it before each request, so a request
// left over from the previous case cannot pass for the current one.
std::optional<TqvCatalogRequest> gLastHookRequest;

// Shared body of the fake routines. It writes its entry before it returns the flag, so a routine
// that declines still shows up in the journal ahead of the driver.
bool RecordRoutine() {
    gJournal.push_back("routine");
    return gRoutinesHandle;
}

// This routine has no bool to return, so scsDontKnow plays the part of "not handled".
TqvSyntaxSupportConectedServer FakeProbe(TqvBaseMetadataProvider*, QObject*) {
    return RecordRoutine() ? scsSupport : scsDontKnow;
}

// A null name means that the routine did not handle the request, and the driver is then asked.
std::unique_ptr<TSQLQualifiedName> FakeDefaultDatabase(TqvBaseSQLContext* ASQLContext, QObject*) {
    if (!RecordRoutine())
        return nullptr;
    // The driver's own answer is null, so a returned "shop" can only have come from this routine.
    std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(ASQLContext);
    name->AddName(QStringLiteral("shop"), false);
    return name;
}

// Leaves the collection untouched even when it reports success: the result alone, not what was
// filled in, decides whether the driver is asked.
bool FakeDefaultSchemas(TqvBaseSQLContext*, QObject*, TSQLIdentifiersCollection*) {
    return RecordRoutine();
}

bool FakeListDatabases(TqvBaseSQLContext*, QObject*, TSQLQualifiedNamesList*) {
    return RecordRoutine();
}

bool FakeListSchemas(TqvBaseSQLContext*, QObject*, TSQLIdentifiersCollection*,
                     const TSQLQualifiedName*) {
    return RecordRoutine();
}

// Serves both LoadObjects and LoadRelations, which share a signature. The journal entry is the
// same for the two; the request recorded by the hook tells them apart.
bool FakeLoad(TqvBaseSQLContext*, QObject*, TqvMetadataContainer*, TqvMetadataFilter*,
              const TSQLQualifiedName*) {
    return RecordRoutine();
}

TqvServerProfile MakeFakeProfile() {
    TqvServerProfile profile;
    profile.Catalog.Probe = FakeProbe;
    profile.Catalog.DefaultDatabase = FakeDefaultDatabase;
    profile.Catalog.DefaultSchemas = FakeDefaultSchemas;
    profile.Catalog.ListDatabases = FakeListDatabases;
    profile.Catalog.ListSchemas = FakeListSchemas;
    profile.Catalog.LoadObjects = FakeLoad;
    profile.Catalog.LoadRelations = FakeLoad;
    return profile;
}

// Built once at namespace scope, so the pointers to it in kRoutines stay valid for every test.
const TqvServerProfile kFakeProfile = MakeFakeProfile();
// Every routine null.
const TqvServerProfile kEmptyProfile{};

class TCatalogProvider : public TqvBaseSyntaxProvider {
public:
    // The profile is set in the constructor, so it is in place before the first request can reach
    // the hook or a routine.
    explicit TCatalogProvider(const TqvServerProfile& AProfile) { SetServerProfile(AProfile); }

protected:
    void BeforeCatalogRequest(TqvCatalogRequest ARequest, TqvBaseSQLContext* /*ASQLContext*/,
                              QObject* /*AConnection*/) override {
        gJournal.push_back("hook");
        gLastHookRequest = ARequest;
    }
};

// Detects its version on first use, as dialects do before their catalog routines.
class TDetectingCatalogProvider : public TqvBaseSyntaxProvider {
public:
    TDetectingCatalogProvider() { SetServerProfile(kFakeProfile); }

    bool CanDetectServerVersion() const override { return true; }
    // The base implementation switches the detection setting off. Without that call the setting
    // would stay on, and the next request would detect again.
    void DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                               QObject* AConnection) override {
        gJournal.push_back("detect");
        TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    }

protected:
    // Writes no "hook" entry, unlike TCatalogProvider, so a journal made with this provider starts
    // with "detect".
    void BeforeCatalogRequest(TqvCatalogRequest /*ARequest*/, TqvBaseSQLContext* ASQLContext,
                              QObject* AConnection) override {
        DetectServerVersionIfAsked(ASQLContext, AConnection);
    }
};

// The driver: records every request it gets and answers nothing.
class TRecordingDriver : public TqvBaseMetadataProvider {
public:
    void GetDatabasesList(TqvBaseSQLContext*, QObject*, TSQLQualifiedNamesList*,
                          const TSQLQualifiedName*) override {
        Record();
    }
    void GetSchemasList(TqvBaseSQLContext*, QObject*, TSQLIdentifiersCollection*,
                        const TSQLQualifiedName*) override {
        Record();
    }
    // Returns null even though it was asked, so a provider that falls back to the driver ends up
    // without a default database here.
    std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TqvBaseSQLContext*,
                                                              QObject*) override {
        Record();
        return nullptr;
    }
    void GetDefaultSchemaNames(TqvBaseSQLContext*, QObject*, TSQLIdentifiersCollection*) override {
        Record();
    }
    void LoadMetadataObjects(TqvBaseSQLContext*, QObject*, TqvMetadataContainer*,
                             TqvMetadataFilter*, const TSQLQualifiedName*) override {
        Record();
    }
    void LoadMetadataRelations(TqvBaseSQLContext*, QObject*, TqvMetadataContainer*,
                               TqvMetadataFilter*, const TSQLQualifiedName*) override {
        Record();
    }

protected:
    std::unique_ptr<TqvDataset> CreateSQLDatasetInternal(QObject*,
                                                         const TqvDatasetCreationParams&) override {
        return nullptr;
    }

private:
    static void Record() { gJournal.push_back("driver"); }
};

// A context on the recording driver, with the lists the requests fill.
struct TCatalogScene {
    // Member order matters. The lists and names below are built from the address of Context, so
    // Context must come before them; destruction runs in reverse, so they go before Context, and
    // Context before the Driver it points to.
    TRecordingDriver Driver;
    TqvBaseSQLContext Context;
    TSQLQualifiedNamesList Names{&Context};
    std::unique_ptr<TSQLIdentifiersCollection> Schemas =
        TSQLIdentifiersCollection::Create(&Context);
    TqvMetadataContainer Container{&Context};
    std::unique_ptr<TSQLQualifiedName> OtherServer = TSQLQualifiedName::Create(&Context);

    TCatalogScene() {
        // The requests pass no driver of their own, so the provider can reach it only through the
        // context.
        Context.SetMetadataProvider(&Driver);
        OtherServer->AddName(QStringLiteral("linked"), false);
    }
};

using TAsk = std::function<void(TqvBaseSyntaxProvider&, TCatalogScene&)>;

// One catalog request as a table row: Ask makes the call, and Request is the value the hook must
// be given for it.
struct RequestCase {
    const char* Name;
    TqvCatalogRequest Request;
    TAsk Ask;
};

const RequestCase kRequests[] = {
    {"DefaultDatabase", TqvCatalogRequest::DefaultDatabase,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         AProvider.GetDefaultDatabaseName(&AScene.Context, nullptr);
     }},
    {"DefaultSchemas", TqvCatalogRequest::DefaultSchemas,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         AProvider.GetDefaultSchemaNames(&AScene.Context, nullptr, AScene.Schemas.get());
     }},
    {"ListDatabases", TqvCatalogRequest::ListDatabases,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         // The null last argument means that no other server is named. With a name there the
         // profile's routine would be passed over.
         AProvider.GetDatabasesList(&AScene.Context, nullptr, &AScene.Names, nullptr);
     }},
    {"ListSchemas", TqvCatalogRequest::ListSchemas,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         AProvider.GetSchemasList(&AScene.Context, nullptr, AScene.Schemas.get(), nullptr);
     }},
    {"LoadObjects", TqvCatalogRequest::LoadObjects,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         AProvider.LoadMetadataObjects(&AScene.Context, nullptr, &AScene.Container, nullptr,
                                       nullptr);
     }},
    {"LoadRelations", TqvCatalogRequest::LoadRelations,
     [](TqvBaseSyntaxProvider& AProvider, TCatalogScene& AScene) {
         AProvider.LoadMetadataRelations(&AScene.Context, nullptr, &AScene.Container, nullptr,
                                         nullptr);
     }},
};

// One state of the profile and the journal it must lead to, whichever of the requests in kRequests
// is made.
struct RoutineCase {
    const char* Name;
    const TqvServerProfile* Profile;
    bool Handles;
    TJournal Expected;
};

// In the last row Handles is true but has no effect: the empty profile has no routine to read the
// flag, so the driver follows the hook directly.
const RoutineCase kRoutines[] = {
    {"handled", &kFakeProfile, true, {"hook", "routine"}},
    {"not handled", &kFakeProfile, false, {"hook", "routine", "driver"}},
    {"null routine", &kEmptyProfile, true, {"hook", "driver"}},
};

} // namespace

TEST(SyntaxProviderCatalog, TheProfilesRoutineAnswersAfterTheHookAndTheDriverWhereItDoesNot) {
    for (const RoutineCase& routine : kRoutines) {
        for (const RequestCase& request : kRequests) {
            // A new scene and provider for each pair keep one request's state out of the next. The
            // globals are not renewed with them and have to be reset by hand below.
            TCatalogScene scene;
            TCatalogProvider provider(*routine.Profile);
            gJournal.clear();
            gLastHookRequest.reset();
            gRoutinesHandle = routine.Handles;
            request.Ask(provider, scene);
            EXPECT_EQ(gJournal, routine.Expected) << request.Name << ", " << routine.Name;
            EXPECT_EQ(gLastHookRequest, request.Request) << request.Name;
        }
    }
}

// The routine would handle the request, as the flag is true, yet it must not be asked: the name
// "linked" sends the request from the hook straight to the driver.
TEST(SyntaxProviderCatalog, TheDatabasesOfAnotherServerAreTheDrivers) {
    TCatalogScene scene;
    TCatalogProvider provider(kFakeProfile);
    gJournal.clear();
    gRoutinesHandle = true;
    provider.GetDatabasesList(&scene.Context, nullptr, &scene.Names, scene.OtherServer.get());
    EXPECT_EQ(gJournal, TJournal({"hook", "driver"}));
}

TEST(SyntaxProviderCatalog, AHandledDefaultDatabaseIsTheRoutinesName) {
    TCatalogScene scene;
    TCatalogProvider provider(kFakeProfile);
    // The journal is neither cleared nor checked here; only the returned name counts.
    gRoutinesHandle = true;
    const std::unique_ptr<TSQLQualifiedName> name =
        provider.GetDefaultDatabaseName(&scene.Context, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->QualifiedNameWithoutQuotes(), "shop");
}

TEST(SyntaxProviderCatalog, TheProbeIsTheProfilesAndUnknownWithoutOne) {
    const struct {
        const TqvServerProfile* Profile;
        bool Handles;
        TqvSyntaxSupportConectedServer Expected;
    } cases[] = {
        {&kFakeProfile, true, scsSupport},
        {&kFakeProfile, false, scsDontKnow},
        {&kEmptyProfile, true, scsDontKnow},
    };
    for (const auto& test : cases) {
        TCatalogProvider provider(*test.Profile);
        gRoutinesHandle = test.Handles;
        EXPECT_EQ(provider.IsSupportConnectedServer(nullptr, nullptr), test.Expected);
    }
}

// The first request enters the hook with detection on, so "detect" is written and the setting goes
// off before the routine runs. The second request finds it off and goes straight to its routine,
// which gives one "detect" and two "routine" entries.
TEST(SyntaxProviderCatalog, DetectionOnFirstUseRunsOnceBeforeTheRoutine) {
    TCatalogScene scene;
    TDetectingCatalogProvider provider;
    gJournal.clear();
    gRoutinesHandle = true;
    provider.GetSchemasList(&scene.Context, nullptr, scene.Schemas.get(), nullptr);
    provider.LoadMetadataObjects(&scene.Context, nullptr, &scene.Container, nullptr, nullptr);
    EXPECT_EQ(gJournal, TJournal({"detect", "routine", "routine"}));
    EXPECT_FALSE(provider.DetectServerVersion());
}
