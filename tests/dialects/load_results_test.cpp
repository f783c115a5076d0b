// What a provider takes from the copy a background schema load ran on: the server version
// and mode the copy detected, the server the universal copy chose, the dialect the
// automatic copy detected; never a version the user set by hand.

#include "core/foundation/helpers.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/dialects_startup.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

using Oracle = TqvOracleSyntaxProvider;
using MSSQL = TqvMSSQLServerVersions;

// A copy of AProvider made as a background load makes it: streamed, of its own class.
template <class T>
std::unique_ptr<T> LoadCopy(const T& AProvider) {
    std::unique_ptr<QObject> clone(CloneComponent(&AProvider, nullptr));
    auto* typed = qobject_cast<T*>(clone.get());
    if (typed != nullptr)
        clone.release();
    return std::unique_ptr<T>(typed);
}

// Counts the change notifications of a provider.
struct ChangeCounter {
    int Count = 0;
    void Changed(TqvObject*) { ++Count; }
    explicit ChangeCounter(TqvBaseSyntaxProvider& AProvider) {
        AProvider.OnChangedEvent().AddHandler({this, &ChangeCounter::Changed});
    }
};

// A dialect that detects its server's version: a provider that detects it or whose
// version the user set by hand, what detecting leaves on a load's copy (another version,
// detection off), and the answers that show the difference.
struct TDetectingDialect {
    const char* Name;
    std::unique_ptr<TqvBaseSyntaxProvider> (*Make)(bool AByHand);
    void (*Detect)(TqvBaseSyntaxProvider& ACopy);
    std::string (*Answers)(const TqvBaseSyntaxProvider& AProvider);
};

std::string Detecting(const TqvBaseSyntaxProvider& AProvider) {
    return AProvider.DetectServerVersion() ? " detecting" : " set";
}

// A dialect whose version setting is an enumeration: AByHand is the user's version,
// ADetected the server's.
template <class TProvider, auto AByHand, auto ADetected>
constexpr TDetectingDialect EnumeratedVersions(const char* AName) {
    return {AName,
            [](bool AByHandVersion) -> std::unique_ptr<TqvBaseSyntaxProvider> {
                auto provider = std::make_unique<TProvider>();
                if (AByHandVersion) {
                    provider->SetDetectServerVersion(false);
                    provider->SetServerVersion(AByHand);
                }
                return provider;
            },
            [](TqvBaseSyntaxProvider& ACopy) {
                ACopy.SetDetectServerVersion(false);
                static_cast<TProvider&>(ACopy).SetServerVersion(ADetected);
            },
            [](const TqvBaseSyntaxProvider& AProvider) {
                return std::to_string(static_cast<const TProvider&>(AProvider).ServerVersion()) +
                       Detecting(AProvider);
            }};
}

const TDetectingDialect kDialects[] = {
    EnumeratedVersions<TqvMSSQLSyntaxProvider, MSSQL::svMSSQL2008, MSSQL::svMSSQL2016>(
        "SQL Server"),
    EnumeratedVersions<Oracle, Oracle::svOracle11, Oracle::svOracle12>("Oracle"),
    {"MySQL",
     [](bool AByHand) -> std::unique_ptr<TqvBaseSyntaxProvider> {
         auto provider = std::make_unique<TqvMYSQLSyntaxProvider>();
         if (AByHand) {
             provider->SetDetectServerVersion(false);
             provider->SetServerVersion(QStringLiteral("5.7.21"));
         }
         return provider;
     },
     [](TqvBaseSyntaxProvider& ACopy) {
         auto& copy = static_cast<TqvMYSQLSyntaxProvider&>(ACopy);
         copy.SetDetectServerVersion(false);
         copy.SetServerVersion(QStringLiteral("10.11.19"));
         copy.SetAnsiQuotes(true);
     },
     [](const TqvBaseSyntaxProvider& AProvider) {
         const auto& mysql = static_cast<const TqvMYSQLSyntaxProvider&>(AProvider);
         return mysql.ServerVersion().toStdString() +
                (mysql.AnsiQuotes() ? " ansi" : " backquotes") + Detecting(AProvider);
     }},
};

// The version and mode a copy detected reach a provider that detects them, with one
// notification, and then it detects no more; a version set by hand stays, unnotified.
TEST(LoadResultsTest, ADetectedVersionIsTakenAndOneSetByHandStays) {
    for (const TDetectingDialect& dialect : kDialects) {
        for (const bool byHand : {false, true}) {
            SCOPED_TRACE(std::string(dialect.Name) + (byHand ? ", set by hand" : ", detecting"));
            std::unique_ptr<TqvBaseSyntaxProvider> provider = dialect.Make(byHand);
            const std::string before = dialect.Answers(*provider);
            std::unique_ptr<TqvBaseSyntaxProvider> copy = LoadCopy(*provider);
            ASSERT_NE(copy, nullptr);
            ASSERT_EQ(dialect.Answers(*copy), before);
            dialect.Detect(*copy);
            ChangeCounter changes(*provider);
            EXPECT_EQ(provider->TakeLoadResultsOf(*copy), !byHand);
            EXPECT_EQ(dialect.Answers(*provider), byHand ? before : dialect.Answers(*copy));
            EXPECT_EQ(changes.Count, byHand ? 0 : 1);
        }
    }
}

// A copy that detected nothing (the load never asked) and a copy of another dialect that
// detected teach nothing.
TEST(LoadResultsTest, NothingIsTakenFromACopyThatDidNotDetectOrIsOfAnotherClass) {
    constexpr std::size_t kCount = std::size(kDialects);
    for (std::size_t i = 0; i < kCount; ++i) {
        const TDetectingDialect& dialect = kDialects[i];
        SCOPED_TRACE(dialect.Name);
        std::unique_ptr<TqvBaseSyntaxProvider> provider = dialect.Make(false);
        const std::string before = dialect.Answers(*provider);
        std::unique_ptr<TqvBaseSyntaxProvider> copy = LoadCopy(*provider);
        ASSERT_NE(copy, nullptr);
        const TDetectingDialect& other = kDialects[(i + 1) % kCount];
        std::unique_ptr<TqvBaseSyntaxProvider> otherCopy = other.Make(false);
        other.Detect(*otherCopy);
        ChangeCounter changes(*provider);
        EXPECT_FALSE(provider->TakeLoadResultsOf(*copy));
        EXPECT_FALSE(provider->TakeLoadResultsOf(*otherCopy));
        EXPECT_EQ(dialect.Answers(*provider), before);
        EXPECT_EQ(changes.Count, 0);
    }
}

TEST(LoadResultsTest, TheUniversalProviderTakesTheServerItsCopyChose) {
    TqvUniversalSyntaxProvider provider;
    std::unique_ptr<TqvUniversalSyntaxProvider> copy = LoadCopy(provider);
    ASSERT_NE(copy, nullptr);
    ChangeCounter changes(provider);
    EXPECT_FALSE(provider.TakeLoadResultsOf(*copy)) << "the same server, nothing learnt";
    copy->SetUsedServer(ustPostgreSQL);
    EXPECT_TRUE(provider.TakeLoadResultsOf(*copy));
    EXPECT_EQ(provider.UsedServer(), ustPostgreSQL);
    EXPECT_EQ(provider.QuoteBegin(), "\"");
    EXPECT_EQ(changes.Count, 1);

    // What the copy learnt of an unknown server's schemas comes along.
    copy->SetUsedServer(ustUnknown);
    provider.SetUsedServer(ustUnknown);
    const bool schemas = provider.SupportSchemas();
    copy->SetSupportSchemas(!schemas);
    EXPECT_TRUE(provider.TakeLoadResultsOf(*copy));
    EXPECT_EQ(provider.SupportSchemas(), !schemas);

    TqvMSSQLSyntaxProvider otherClass;
    EXPECT_FALSE(provider.TakeLoadResultsOf(otherClass));
}

// The automatic provider needs the shared universal provider of the dialects' start-up.
class AutomaticLoadResultsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvDialectsStartup(); }
    static void TearDownTestSuite() { qvDialectsShutdown(); }

    // A load's copy of fProvider that detected the dialect of AClass, on which the dialect
    // then detected SQL Server 2016 when it is SQL Server.
    std::unique_ptr<TqvAutoSyntaxProvider> DetectedCopy(const QMetaObject* AClass) {
        std::unique_ptr<TqvAutoSyntaxProvider> copy = LoadCopy(fProvider);
        copy->SetSyntaxProviderInternalClass(AClass);
        if (auto* mssql = qobject_cast<TqvMSSQLSyntaxProvider*>(copy->SyntaxProviderInternal()))
            mssql->SetServerVersion(MSSQL::svMSSQL2016);
        return copy;
    }
    TqvMSSQLSyntaxProvider* InternalMSSQL() const {
        return qobject_cast<TqvMSSQLSyntaxProvider*>(fProvider.SyntaxProviderInternal());
    }

    TqvAutoSyntaxProvider fProvider;
};

// Before it detected, the provider takes the copy's dialect with what that dialect
// detected, and answers as it.
TEST_F(AutomaticLoadResultsTest, AProviderThatHadNotDetectedTakesTheDetectedDialect) {
    ASSERT_FALSE(fProvider.IsSyntaxProviderDetected());
    ChangeCounter changes(fProvider);
    EXPECT_FALSE(fProvider.TakeLoadResultsOf(*LoadCopy(fProvider))) << "a copy that did not detect";
    EXPECT_TRUE(
        fProvider.TakeLoadResultsOf(*DetectedCopy(&TqvMSSQLSyntaxProvider::staticMetaObject)));
    ASSERT_NE(InternalMSSQL(), nullptr);
    EXPECT_EQ(fProvider.ServerName(), "MS SQL Server");
    EXPECT_EQ(fProvider.QuoteBegin(), "[");
    EXPECT_EQ(InternalMSSQL()->ServerVersion(), MSSQL::svMSSQL2016);
    EXPECT_EQ(changes.Count, 1);
}

// After it detected, its dialect takes the version the copy's detected; a dialect chosen
// otherwise than the copy's stays as it is.
TEST_F(AutomaticLoadResultsTest, ADetectedProviderKeepsItsDialectAndTakesItsVersion) {
    fProvider.SetSyntaxProviderInternalClass(&TqvMSSQLSyntaxProvider::staticMetaObject);
    ChangeCounter changes(fProvider);
    EXPECT_FALSE(fProvider.TakeLoadResultsOf(*DetectedCopy(&Oracle::staticMetaObject)));
    EXPECT_NE(InternalMSSQL(), nullptr);
    EXPECT_EQ(changes.Count, 0);

    EXPECT_TRUE(
        fProvider.TakeLoadResultsOf(*DetectedCopy(&TqvMSSQLSyntaxProvider::staticMetaObject)));
    ASSERT_NE(InternalMSSQL(), nullptr);
    EXPECT_EQ(InternalMSSQL()->ServerVersion(), MSSQL::svMSSQL2016);
    EXPECT_EQ(changes.Count, 1);
}

// The universal provider the detection falls back to (without a connection that runs
// SQL) keeps what it learnt of the server.
TEST_F(AutomaticLoadResultsTest, TheFallbackUniversalProviderComesWithWhatItLearnt) {
    std::unique_ptr<TqvAutoSyntaxProvider> copy = LoadCopy(fProvider);
    copy->DetectSyntaxProvider(nullptr, nullptr);
    ASSERT_TRUE(copy->IsSyntaxProviderDetected());
    auto* learnt = qobject_cast<TqvUniversalSyntaxProvider*>(copy->SyntaxProviderInternal());
    ASSERT_NE(learnt, nullptr);
    learnt->SetUsedServer(ustUnknown);
    learnt->SetSupportSchemas(!learnt->SupportSchemas());
    EXPECT_TRUE(fProvider.TakeLoadResultsOf(*copy));
    auto* taken = qobject_cast<TqvUniversalSyntaxProvider*>(fProvider.SyntaxProviderInternal());
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(fProvider.IsSyntaxProviderDetected());
    EXPECT_EQ(taken->UsedServer(), ustUnknown);
    EXPECT_FALSE(taken->AutoDetectServer());
    EXPECT_EQ(taken->SupportSchemas(), learnt->SupportSchemas());
}

} // namespace
