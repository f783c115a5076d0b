/*
 * Checks how a metadata provider opens, closes, copies and lets go of its connection, and which
 * events it raises meanwhile. The fixture attaches a recorder before each test body, so the event
 * list starts empty and shows firing order. Tests act through the provider or directly on the
 * connection, then compare the connection's state with that list; ownership is checked through the
 * Live counter. The last test needs no connection and exercises the list of registered provider
 * classes.
 */
#include "provider_test_fixture.h"

#include "core/sql/provider/metadata_providers_list.h"
#include "platform/data/database_error.h"

namespace {

// Records the provider's connect, disconnect and connection-copy events in order.
class TEventRecorder : public TqvObject {
public:
    void Attach(TqvBaseMetadataProvider& AProvider) {
        AProvider.SetOnBeforeConnect({this, &TEventRecorder::BeforeConnect});
        AProvider.SetOnAfterConnect({this, &TEventRecorder::AfterConnect});
        AProvider.SetOnBeforeDisconnect({this, &TEventRecorder::BeforeDisconnect});
        AProvider.SetOnAfterDisconnect({this, &TEventRecorder::AfterDisconnect});
        AProvider.SetOnConnectionCopyConnected({this, &TEventRecorder::CopyConnected});
        AProvider.SetOnCustomizeConnectionCopy({this, &TEventRecorder::CustomizeCopy});
    }
    QStringList Events;
    // Set by both connection events and not owned. Compare it by address only, as the object may
    // be gone.
    QObject* LastConnection = nullptr;

private:
    void BeforeConnect(TqvObject*) { Events << QStringLiteral("BeforeConnect"); }
    void AfterConnect(TqvObject*) { Events << QStringLiteral("AfterConnect"); }
    void BeforeDisconnect(TqvObject*) { Events << QStringLiteral("BeforeDisconnect"); }
    void AfterDisconnect(TqvObject*) { Events << QStringLiteral("AfterDisconnect"); }
    void CopyConnected(TqvObject*, QObject* AConnection) {
        Events << QStringLiteral("CopyConnected");
        LastConnection = AConnection;
    }
    void CustomizeCopy(TqvObject*, QObject* AConnection) {
        Events << QStringLiteral("CustomizeCopy");
        LastConnection = AConnection;
    }
};

class ConnectionTest : public ProviderTest {
protected:
    ConnectionTest() { fEvents.Attach(Provider()); }
    TEventRecorder fEvents;
};

} // namespace

TEST_F(ConnectionTest, ConnectAndDisconnectFireTheirEventsAroundTheConnection) {
    Provider().SetConnected(true);
    EXPECT_TRUE(fConnection->Connected());
    EXPECT_TRUE(Provider().Connected());
    // CopyConnected is raised for the provider's own connection too, not just for copies, and
    // passes the connection that was opened.
    EXPECT_EQ(fEvents.LastConnection, fConnection.get());
    Provider().SetConnected(false);
    EXPECT_FALSE(fConnection->Connected());
    EXPECT_EQ(fEvents.Events, QStringList({"BeforeConnect", "CopyConnected", "AfterConnect",
                                           "BeforeDisconnect", "AfterDisconnect"}));
    EXPECT_EQ(Logger().Matching("OpenConnection: opening connection TFakeConnection").size(), 1);
}

// The connection was opened behind the provider's back. Both calls find it open and return before
// even BeforeConnect is raised.
TEST_F(ConnectionTest, ConnectOnAnOpenConnectionFiresNothing) {
    fConnection->Open();
    Provider().Connect();
    Provider().SetConnected(true);
    EXPECT_TRUE(fEvents.Events.isEmpty());
}

TEST_F(ConnectionTest, ConnectWithoutConnectionFailsAfterBeforeConnect) {
    Provider().SetConnection(nullptr);
    try {
        Provider().SetConnected(true);
        FAIL() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Connection object is not specified (property Connection is not "
                               "assigned)");
    }
    EXPECT_EQ(fEvents.Events, QStringList({"BeforeConnect"}));
    // The flag was stored before the check failed; Disconnect clears it, and then
    // reports the missing connection too.
    EXPECT_TRUE(Provider().Connected());
    // BeforeDisconnect still fires, but the exception keeps AfterDisconnect from following.
    EXPECT_THROW(Provider().Disconnect(), EqvException);
    EXPECT_FALSE(Provider().Connected());
    EXPECT_EQ(fEvents.Events, QStringList({"BeforeConnect", "BeforeDisconnect"}));
}

TEST_F(ConnectionTest, AFailedOpenLeavesTheConnectionClosedAndSkipsAfterConnect) {
    Server().RefuseConnect = true;
    EXPECT_THROW(Provider().Connect(), EqvDatabaseError);
    EXPECT_FALSE(fConnection->Connected());
    // The refusal comes out of the open itself, so CopyConnected is missing as well as
    // AfterConnect.
    EXPECT_EQ(fEvents.Events, QStringList({"BeforeConnect"}));
}

TEST_F(ConnectionTest, FreeingTheConnectionClearsItAndTheStoredFlagCountsAgain) {
    fConnection->Open();
    // The provider notices the destruction and clears its pointer, so it is not left dangling. The
    // connection was opened directly, so the provider's stored flag was never set and Connected
    // reads false.
    fConnection.reset();
    EXPECT_EQ(Provider().GetConnection(), nullptr);
    EXPECT_FALSE(Provider().Connected());
    EXPECT_THROW(Provider().ExecSQL(QStringLiteral("delete from t")), EqvException);
}

TEST_F(ConnectionTest, ConnectionCopiesAreDisconnectedAndCustomised) {
    fConnection->Open();
    std::unique_ptr<QObject> copy = Provider().CreateConnectionCopy();
    auto* connection = qobject_cast<TFakeConnection*>(copy.get());
    ASSERT_NE(connection, nullptr);
    EXPECT_NE(connection, fConnection.get());
    // The copy takes the server name but not the open state: its source is open here and the copy
    // is closed.
    EXPECT_EQ(connection->Server(), "shop");
    EXPECT_FALSE(connection->Connected());
    // Without a parent the smart pointer is the sole owner, so no parent can delete the copy a
    // second time.
    EXPECT_EQ(connection->parent(), nullptr);
    EXPECT_EQ(fEvents.Events, QStringList({"CustomizeCopy"}));
    EXPECT_EQ(fEvents.LastConnection, connection);
    // Taken while the copy exists, so freeing it must give exactly one less.
    const int live = TFakeConnection::Live;
    Provider().FreeConnection(std::move(copy));
    EXPECT_EQ(TFakeConnection::Live, live - 1);
}

TEST_F(ConnectionTest, NoCopyWithoutConnection) {
    Provider().SetConnection(nullptr);
    // Without a source the result is null and the customize event is skipped, so its handlers are
    // not called with a null copy.
    EXPECT_EQ(Provider().CreateConnectionCopy(), nullptr);
    EXPECT_TRUE(fEvents.Events.isEmpty());
}

TEST_F(ConnectionTest, OnlyConnectionComponentsCanBeOpened) {
    QObject other;
    // A plain object and a null pointer are both refused by assertion, which throws and can
    // therefore be tested.
    EXPECT_THROW(Provider().OpenConnection(&other), EqvAssertionFailed);
    EXPECT_THROW(Provider().IsConnectionConnected(nullptr), EqvAssertionFailed);
    EXPECT_THROW(Provider().CloseConnection(nullptr), EqvAssertionFailed);
}

TEST_F(ConnectionTest, InternalConnectionObjectsAreOwnedAndFreedOnRebind) {
    EXPECT_FALSE(Provider().CanCreateInternalConnection());
    EXPECT_FALSE(Provider().ConnectionObjectsCreated());
    auto internal = std::make_unique<TFakeConnection>();
    internal->SetServer(QStringLiteral("shop"));
    // Taken before the move, which empties the smart pointer. It stays usable while the provider
    // owns the object.
    TFakeConnection* connection = internal.get();
    Provider().AddInternalConnectionObject(std::move(internal));
    Provider().SetConnection(connection);
    EXPECT_TRUE(Provider().ConnectionObjectsCreated());
    const int live = TFakeConnection::Live;
    // This provider cannot create internal connections, so rebinding only frees the old one. The
    // live count falls by one and the provider is left without a connection.
    Provider().CreateAndBindInternalConnectionObj();
    EXPECT_FALSE(Provider().ConnectionObjectsCreated());
    EXPECT_EQ(TFakeConnection::Live, live - 1);
    EXPECT_EQ(Provider().GetConnection(), nullptr);
}

TEST_F(ConnectionTest, DestructionFiresOnDestroyEventAndTheContextForgetsTheProvider) {
    int fired = 0;
    struct TCounter : TqvObject {
        int* Count;
        void Destroyed(TqvObject*) { ++*Count; }
    } counter;
    counter.Count = &fired;
    // The counter is a local that outlives the reset below, so the handler's target still exists
    // when the event fires.
    Provider().OnDestroyEvent().AddHandler({&counter, &TCounter::Destroyed});
    EXPECT_EQ(Context()->MetadataProvider(), fProvider.get());
    fProvider.reset();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Context()->MetadataProvider(), nullptr);
}

TEST_F(ConnectionTest, ContextAssignTakesTheMetadataProvider) {
    TqvBaseSQLContext other;
    other.Assign(Context());
    EXPECT_EQ(other.MetadataProvider(), fProvider.get());
    EXPECT_EQ(other.MetadataContainer(), nullptr);
    // The second context follows the provider's lifetime as well, so its pointer is cleared and
    // does not dangle.
    fProvider.reset();
    EXPECT_EQ(other.MetadataProvider(), nullptr);
}

TEST_F(ConnectionTest, DescriptionLogContextAndFrame) {
    // With nothing overridden, the description is the class name, and the log context starts with
    // the same name.
    EXPECT_EQ(Provider().GetConnectionDescription(), "TFakeProvider");
    EXPECT_EQ(Provider().CreateConnectionEditFrame(), nullptr);
    EXPECT_TRUE(Provider().Log().Context().startsWith("TFakeProvider("));
    EXPECT_TRUE(Provider().TrimSpaces());
    EXPECT_TRUE(Provider().TrimQuotes());
}

TEST(MetadataProvidersListTest, RegistersProviderClassesOnly) {
    TqvMetadataProvidersList list;
    list.RegisterMetadataProvider(&TFakeProvider::staticMetaObject);
    // A repeated registration is kept as a second entry, which makes the count 2 and index 1
    // valid.
    list.RegisterMetadataProvider(&TFakeProvider::staticMetaObject);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItems(1), &TFakeProvider::staticMetaObject);
    // The lookup ignores letter case and returns null for a class that is not registered.
    EXPECT_EQ(list.FindClassByClassName(QStringLiteral("tfakeprovider")),
              &TFakeProvider::staticMetaObject);
    EXPECT_EQ(list.FindClassByClassName(QStringLiteral("TFakeConnection")), nullptr);
    EXPECT_THROW(list.RegisterMetadataProvider(&TFakeConnection::staticMetaObject),
                 EqvAssertionFailed);
    // The refused class was not added before the assertion threw, so the count is still 2.
    EXPECT_EQ(list.Count(), 2);
}
