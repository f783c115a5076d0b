/*
 * Carries an open from the query to the server, which counts it, may hold it and may fail it,
 * before the query copies the scripted rows. Connections that name the same server share one
 * object, so a test and its worker threads meet there under one mutex. A held open rechecks its
 * condition when it is notified, so release, cancel and disconnect first change their flag and
 * then notify. Static counters follow the living connections and queries for leak checks.
 */
#include "fake_database.h"

#include "platform/data/database_error.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <map>
#include <ostream>

namespace {

// Generous: only a broken test ever waits this long.
constexpr auto kWaitLimit = std::chrono::seconds(30);

// The text followed by its parameters as " [name=value, ...]" when it has any.
QString WithParams(const QString& ASQL, const TqvParams& AParams) {
    QStringList values;
    for (int i = 0; i < AParams.Count(); ++i)
        values << AParams.Items(i)->Name() + QLatin1Char('=') +
                      AParams.Items(i)->Value().toString();
    return ASQL + (values.isEmpty() ? QString()
                                    : QStringLiteral(" [") + values.join(QStringLiteral(", ")) +
                                          QLatin1Char(']'));
}

} // namespace

TqvFieldDef FakeColumn(const QString& AName, TFieldType AType, bool ARequired, bool AReadOnly,
                       int ASize) {
    TqvFieldDef def;
    def.Name = AName;
    def.DataType = AType;
    def.Required = ARequired;
    def.ReadOnly = AReadOnly;
    def.Size = ASize;
    return def;
}

TFakeResult FakeTextRows(const QStringList& AColumns, const std::vector<QVariantList>& ARows) {
    TFakeResult result;
    for (const QString& column : AColumns)
        result.Defs.append(FakeColumn(column, ftWideString));
    result.Rows = ARows;
    return result;
}

// ---- TFakeServer ----

TFakeServer& TFakeServer::Get(const QString& AName) {
    // This lock guards only the map. Entries are never removed and each server sits behind its own
    // pointer, so a returned reference stays valid while other names are added.
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<TFakeServer>> servers;
    const std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<TFakeServer>& server = servers[AName];
    if (!server)
        server = std::make_unique<TFakeServer>();
    return *server;
}

// Call it with no open waiting: it zeroes fHeld, which a waiting open still lowers when it leaves,
// and it notifies nobody.
void TFakeServer::Reset() {
    const std::lock_guard<std::mutex> guard(fLock);
    fResults.clear();
    fFragmentResults.clear();
    fDescribeCounts.clear();
    fOpenCounts.clear();
    fStatements.clear();
    fOpens.clear();
    fHold = false;
    fHeld = 0;
    fDropLink = false;
    RefuseConnect = false;
}

void TFakeServer::SetResult(const QString& ASQL, TFakeResult AResult) {
    const std::lock_guard<std::mutex> guard(fLock);
    // Replaces an earlier result of the same text, so a test can override what its fixture set.
    fResults.insert(ASQL, std::move(AResult));
}

void TFakeServer::SetError(const QString& ASQL, const QString& AMessage) {
    TFakeResult result;
    result.Error = AMessage;
    // Called without holding fLock, because SetResult takes it and the mutex is not recursive.
    SetResult(ASQL, result);
}

void TFakeServer::SetResultOfTextsWith(const QString& AFragment, TFakeResult AResult) {
    const std::lock_guard<std::mutex> guard(fLock);
    fFragmentResults.emplace_back(AFragment, std::move(AResult));
}

// Returns a copy, which callers can use after the lock is gone even if the test changes the
// script. A failure is returned in Error rather than thrown, which lets Execute treat an unknown
// text differently from a query.
TFakeResult TFakeServer::Result(const QString& ASQL) const {
    const std::lock_guard<std::mutex> guard(fLock);
    const auto it = fResults.constFind(ASQL);
    if (it != fResults.cend())
        return *it;
    for (const auto& [fragment, result] : fFragmentResults) {
        if (ASQL.contains(fragment))
            return result;
    }
    TFakeResult unknown;
    unknown.Error = QStringLiteral("no such object: ") + ASQL;
    return unknown;
}

int TFakeServer::DescribeCount(const QString& ASQL) const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fDescribeCounts.value(ASQL);
}

int TFakeServer::OpenCount(const QString& ASQL) const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fOpenCounts.value(ASQL);
}

QStringList TFakeServer::Statements() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fStatements;
}

QStringList TFakeServer::Opens() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fOpens;
}

void TFakeServer::SetHoldOpens(bool AValue) {
    const std::lock_guard<std::mutex> guard(fLock);
    fHold = AValue;
}

// Returns at once when an open is already held, since the condition is tested before sleeping.
// False means that none arrived within the limit.
bool TFakeServer::WaitForHeldOpen() {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, kWaitLimit, [this] { return fHeld > 0; });
}

void TFakeServer::ReleaseHeld() {
    {
        const std::lock_guard<std::mutex> guard(fLock);
        fHold = false;
    }
    fChanged.notify_all();
}

// The cancel and connection flags change outside fLock. Taking the lock once, even for an empty
// block, keeps the notification from falling between a waiter's check and its sleep, where it
// would be lost.
void TFakeServer::Wake() {
    { const std::lock_guard<std::mutex> guard(fLock); }
    fChanged.notify_all();
}

// The count is raised in its own block because Result takes the same lock. A description that
// fails is therefore counted as well.
void TFakeServer::Describe(const QString& ASQL) {
    {
        const std::lock_guard<std::mutex> guard(fLock);
        ++fDescribeCounts[ASQL];
    }
    const TFakeResult result = Result(ASQL);
    if (!result.Error.isEmpty())
        throw EqvDatabaseError(result.Error, QStringLiteral("42000"));
}

// Counts and records the open before anything can fail. It handles only the hold, cancel and link
// failures; the scripted error is left to InternalOpen.
void TFakeServer::Open(TFakeQuery& AQuery) {
    TFakeConnection* connection = AQuery.Connection();
    {
        std::unique_lock<std::mutex> lock(fLock);
        ++fOpenCounts[AQuery.SQL()];
        fOpens << WithParams(AQuery.SQL(), *AQuery.PSGetParams());
        if (fHold) {
            ++fHeld;
            // Wakes WaitForHeldOpen. The lock is given up only inside the wait below, so a test
            // that sees fHeld above zero knows this open is really waiting.
            fChanged.notify_all();
            fChanged.wait(lock,
                          [&] { return !fHold || AQuery.Canceled() || !connection->Connected(); });
            --fHeld;
        }
    }
    // Cancel is tested before the connection, so a query that was both cancelled and disconnected
    // reports the cancel.
    if (AQuery.Canceled())
        throw EqvDatabaseError(QStringLiteral("Operation canceled"), QStringLiteral("HY008"));
    if (!connection->Connected())
        throw EqvDatabaseError(QStringLiteral("Connection is closed"), QStringLiteral("08003"));
    // Reads and clears the flag in one step, so exactly one open takes the failure even when
    // several run at once.
    if (fDropLink.exchange(false)) {
        connection->LinkLost();
        throw EqvDatabaseError(QStringLiteral("Communication link failure"),
                               QStringLiteral("08S01"));
    }
}

// An unknown text counts as success, so tests need not script every statement. Other errors throw
// before the statement is recorded.
void TFakeServer::Execute(const QString& ASQL, const TqvParams& AParams) {
    const TFakeResult result = Result(ASQL);
    if (!result.Error.isEmpty() && !result.Error.startsWith(QStringLiteral("no such object")))
        throw EqvDatabaseError(result.Error, QStringLiteral("42000"));
    const std::lock_guard<std::mutex> guard(fLock);
    fStatements << WithParams(ASQL, AParams);
}

// ---- TFakeConnection ----

std::atomic<int> TFakeConnection::Live = 0;
// Counts successful connects and, unlike Live, is not lowered on disconnect.
std::atomic<int> TFakeConnection::Opened = 0;

TFakeConnection::TFakeConnection(QObject* AOwner)
    : TqvCustomConnection(AOwner) {
    ++Live;
}

TFakeConnection::~TFakeConnection() {
    --Live;
}

// A refusal throws before the flag is set, so the connection stays closed and Opened keeps its
// value.
void TFakeConnection::DoConnect() {
    if (Database().RefuseConnect)
        throw EqvDatabaseError(QStringLiteral("Server refused the connection"),
                               QStringLiteral("08001"));
    fOpen = true;
    ++Opened;
}

void TFakeConnection::DoDisconnect() {
    // Cleared before the wake, so that a held open finds its connection closed when it checks
    // again.
    fOpen = false;
    if (!fServer.isEmpty())
        Database().Wake();
}

// ---- TFakeQuery ----

std::atomic<int> TFakeQuery::Live = 0;

TFakeQuery::TFakeQuery(TFakeConnection* AConnection, bool AParseParams)
    : fConnection(AConnection)
    , fParseParams(AParseParams) {
    ++Live;
}

TFakeQuery::~TFakeQuery() {
    // Closed here while this class's overrides still apply; virtual calls from the base destructor
    // no longer reach them.
    Close();
    --Live;
}

TFakeServer& TFakeQuery::Database() const {
    if (fConnection == nullptr)
        throw EqvDatabaseError(QStringLiteral("The dataset has no connection"));
    return fConnection->Database();
}

// Closes first, because the old rows and field definitions belong to the old text. The parameters
// are dropped even when parsing is off.
void TFakeQuery::SetSQL(const QString& AValue) {
    Close();
    fSQL = AValue;
    InvalidateFieldDefs();
    fParams.Clear();
    if (!fParseParams)
        return;
    // For "a = :a and b = :b" this captures a and then b, without the colon. Being static, the
    // pattern is built once.
    static const QRegularExpression marker(QStringLiteral(":([A-Za-z_]\\w*)"));
    for (auto it = marker.globalMatch(AValue); it.hasNext();)
        fParams.Add(it.next().captured(1));
}

void TFakeQuery::Cancel() {
    // Set before the wake so the waiter sees it. It is never cleared, so later opens of this query
    // fail too.
    fCanceled = true;
    if (fConnection)
        fConnection->Database().Wake();
}

int TFakeQuery::PSExecuteStatement(const QString& ASQL, const TqvParams& AParams) {
    if (fConnection == nullptr || !fConnection->Connected())
        throw EqvDatabaseError(QStringLiteral("Connection is closed"), QStringLiteral("08003"));
    Database().Execute(ASQL, AParams);
    return 1;
}

void TFakeQuery::InternalOpen() {
    TFakeServer& server = Database();
    server.Open(*this);
    // Fetched after the hold, so a result scripted while the open waits is the one delivered.
    const TFakeResult result = server.Result(fSQL);
    if (!result.Error.isEmpty())
        throw EqvDatabaseError(result.Error, QStringLiteral("42000"));
    SetFieldDefs(result.Defs);
    fRows = result.Rows;
}

bool TFakeQuery::InternalFirst() {
    fRow = 0;
    return !fRows.empty();
}

// Steps first and then compares: with 3 rows, calls from row 0 give true, true and false. After
// false, fRow is past the end and no field may be read.
bool TFakeQuery::InternalNext() {
    return ++fRow < fRows.size();
}

QVariant TFakeQuery::InternalFieldValue(int AIndex) const {
    // A column beyond the end of a short row reads as an invalid variant.
    return fRows[fRow].value(AIndex);
}

void TFakeQuery::InternalInitFieldDefs() {
    TFakeServer& server = Database();
    server.Describe(fSQL);
    SetFieldDefs(server.Result(fSQL).Defs);
}

// ---- TFakeProvider ----

TFakeProvider::TFakeProvider(QObject* AOwner)
    : TqvBaseMetadataProvider(AOwner) {}

bool TFakeProvider::CancelSQLDatasetAsync(QObject* /*AConnection*/, TqvDataset* ADataset) {
    // The cast relies on the dataset coming from this provider, which creates only fake queries.
    static_cast<TFakeQuery*>(ADataset)->Cancel();
    return true;
}

std::vector<TqvDatasetCreationParams> TFakeProvider::CreatedParams() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fCreated;
}

std::unique_ptr<TqvDataset>
TFakeProvider::CreateSQLDatasetInternal(QObject* AConnection,
                                        const TqvDatasetCreationParams& AParams) {
    {
        const std::lock_guard<std::mutex> guard(fLock);
        fCreated.push_back(AParams);
    }
    // A null argument falls back to the provider's own connection. If that is missing or of
    // another class, the query is still created and throws when it first needs its server.
    auto* connection = qobject_cast<TFakeConnection*>(AConnection ? AConnection : GetConnection());
    auto query = std::make_unique<TFakeQuery>(connection, AParams.ParseParams());
    query->SetUniDirectional(AParams.UniDirectional());
    return query;
}

// ---- TRecordingLogger ----

void TRecordingLogger::Add(const QString& ALine) {
    const std::lock_guard<std::mutex> guard(fLock);
    fLines << ALine;
}

QStringList TRecordingLogger::Lines() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fLines;
}

QStringList TRecordingLogger::Matching(const QString& AText) const {
    return Lines().filter(AText);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_fake_database.cpp"
