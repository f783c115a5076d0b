/*
 * Checks the universal syntax provider without parsing any SQL: what it answers when new, how the
 * answers change with the server in use, what copying and streaming carry over, and how it enters
 * the registry of providers. Most tests build their own provider on the stack and share nothing.
 * Where a context is needed, it is pointed at that provider and released from it before both go
 * out of scope. The last test works on the global registry instead, and so has to pair its
 * start-up and shutdown calls.
 */
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/core_startup.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialect_registration.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_scanner.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/component_stream.h"

#include <gtest/gtest.h>

namespace {

// Nothing is set before these reads, so they pin the state a new provider starts with; later tests
// rely on it when they expect ustMSSQL without having chosen it.
TEST(UniversalProviderTest, AFreshProviderSpeaksForSQLServer) {
    TqvUniversalSyntaxProvider provider;
    EXPECT_EQ(provider.UsedServer(), ustMSSQL);
    EXPECT_EQ(provider.PreferredServer(), ustMSSQL);
    EXPECT_TRUE(provider.AutoDetectServer());
    EXPECT_EQ(provider.QuoteBegin(), "[");
    EXPECT_EQ(provider.QuoteEnd(), "]");
    EXPECT_EQ(provider.IdentCaseSens(), icsNonSensitive);
    EXPECT_EQ(provider.ServerName(), "Generic Syntax");
    // The entry put in beforehand must be gone afterwards: the call replaces the list's content
    // and does not append to it.
    QStringList unions{QStringLiteral("stale")};
    provider.GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions, QStringList({"Union", "Union All", "Except", "Intersect"}));
    EXPECT_EQ(provider.GetStringTokenIds(), QList<int>{ukString});
    EXPECT_EQ(provider.GetScannerClass().ClassName, qvScannerClass<UNIVERSALScanner>().ClassName);
    EXPECT_EQ(provider.GetParserClass().ClassName, qvParserClass<UNIVERSALParser>().ClassName);
}

TEST(UniversalProviderTest, AnswersTheDialectsCapabilities) {
    TqvUniversalSyntaxProvider provider;
    EXPECT_TRUE(provider.IsSupportANSIJoins());
    EXPECT_FALSE(provider.IsSupportOracleJoins());
    EXPECT_FALSE(provider.IsSupportTransactSQLJoins());
    EXPECT_TRUE(provider.IsSupportProcedures());
    EXPECT_TRUE(provider.IsSupportSynonyms());
    EXPECT_TRUE(provider.IsSupportUnions());
    EXPECT_TRUE(provider.IsSupportBracketsInUnions());
    EXPECT_TRUE(provider.IsSupportSubQueryBracketsInUnions());
    EXPECT_TRUE(provider.IsSupportDerivedTables());
    EXPECT_FALSE(provider.IsSupportCTE());
    EXPECT_FALSE(provider.IsSupportSubQueryCTE());
    EXPECT_TRUE(provider.IsOuterKeywordInLinksMandatory());
    EXPECT_TRUE(provider.IsInnerKeywordInLinksMandatory());
    EXPECT_TRUE(provider.IsAsKeywordInExpressionAliasMandatory());
    EXPECT_FALSE(provider.IsAsKeywordInObjectAliasMandatory());
    EXPECT_EQ(provider.GetUpperCaseFunctionName(), "upper");
    // The base keyword list: this dialect has none of its own.
    EXPECT_EQ(provider.GetKeywords()->value(0), "avg");
}

TEST(UniversalProviderTest, ServerAnswersFollowTheUsedServer) {
    struct Case {
        TqvUniversalSyntaxServerType Type;
        const char* Quote;
        // The field bears the struct's own name, which C++ allows only while the struct declares
        // no constructor; the rows below must stay plain aggregates.
        TqvIdentCaseSensitivity Case;
        bool CrossJoin;
        bool BinaryJoins;
        bool Universal;
        bool Databases;
        bool Schemas;
    };
    // Rows are filled by position and the last five columns are all bool, so a field moved without
    // its column would still compile and check the wrong answer.
    const Case cases[] = {
        {ustMSSQL, "[", icsNonSensitive, true, false, false, true, true},
        {ustMSAccess, "[", icsNonSensitive, false, true, true, false, false},
        {ustMySQL, "`", icsSensitiveUpperCase, true, false, true, true, false},
        {ustOracle, "\"", icsSensitiveUpperCase, true, false, false, false, true},
        {ustPostgreSQL, "\"", icsSensitiveLowerCase, true, false, true, true, true},
        {ustFirebird, "\"", icsSensitiveUpperCase, false, false, false, false, false},
        {ustInterbase, "\"", icsSensitiveUpperCase, false, false, false, false, false},
        {ustDB2, "\"", icsSensitiveUpperCase, true, false, false, true, true},
        {ustSybase, "[", icsNonSensitive, true, false, false, true, true},
        {ustInformix, "\"", icsSensitiveUpperCase, true, false, false, true, true},
        {ustSQLite, "\"", icsNonSensitive, true, false, false, false, false},
        {ustUnknown, "\"", icsNonSensitive, true, false, false, true, true},
    };
    // One provider goes through all the servers in turn, so a row also fails when something of the
    // previous server sticks, such as the "[" of ustMSAccess when ustMySQL expects a backquote.
    TqvUniversalSyntaxProvider provider;
    for (const Case& test : cases) {
        SCOPED_TRACE(qvUniversalServerTypeName(test.Type).toStdString());
        provider.SetUsedServer(test.Type);
        EXPECT_EQ(provider.UsedServer(), test.Type);
        EXPECT_EQ(provider.QuoteBegin(), test.Quote);
        // Compares the characters, not the pointers. A bracket closes with its counterpart, while
        // the other quotes close with the same character that opened them.
        EXPECT_EQ(provider.QuoteEnd(), test.Quote == QLatin1String("[") ? "]" : test.Quote);
        EXPECT_EQ(provider.IdentCaseSens(), test.Case);
        EXPECT_EQ(provider.IsSupportCrossJoin(), test.CrossJoin);
        EXPECT_EQ(provider.IsForceBinaryANSIJoins(), test.BinaryJoins);
        EXPECT_EQ(provider.IsUniversalExpressions(), test.Universal);
        EXPECT_EQ(provider.IsSupportDatabases(), test.Databases);
        EXPECT_EQ(provider.IsSupportSchemas(), test.Schemas);
    }
    // Twelve changes of the server in use have left the preferred one where it started.
    EXPECT_EQ(provider.PreferredServer(), ustMSSQL);
}

TEST(UniversalProviderTest, SupportFlagsWriteTheCurrentDescriptor) {
    TqvUniversalSyntaxProvider provider;
    // Written while ustMSSQL is in use, so the flag belongs to that server: ustOracle still
    // answers true below, and going back to ustMSSQL finds the false again.
    provider.SetSupportSchemas(false);
    EXPECT_FALSE(provider.IsSupportSchemas());
    provider.SetUsedServer(ustOracle);
    EXPECT_TRUE(provider.SupportSchemas());
    provider.SetUsedServer(ustMSAccess);
    provider.SetSupportDatabases(true);
    EXPECT_TRUE(provider.SupportDatabases());
    // The stored flag and the answer can differ: for ustMSAccess the flag now reads true, yet the
    // provider still reports no databases.
    EXPECT_FALSE(provider.IsSupportDatabases());
    provider.SetUsedServer(ustMSSQL);
    EXPECT_FALSE(provider.SupportSchemas());
}

TEST(UniversalProviderTest, SettingTheCaseRuleDoesNotChangeWhatItReads) {
    TqvUniversalSyntaxProvider provider;
    provider.SetIdentCaseSens(icsSensitiveLowerCase);
    // The rule read back is that of the server in use, still ustMSSQL, whatever was set.
    EXPECT_EQ(provider.IdentCaseSens(), icsNonSensitive);
}

TEST(UniversalProviderTest, PreferredServerMayBeTheUnknownOne) {
    TqvUniversalSyntaxProvider provider;
    provider.SetPreferredServer(ustUnknown);
    EXPECT_EQ(provider.PreferredServer(), ustUnknown);
    EXPECT_EQ(provider.UsedServer(), ustMSSQL);
    // The unknown server has a descriptor of its own, so looking it up is no error; a value
    // outside the known servers is, as the next lookup shows.
    EXPECT_EQ(provider.FindServerDescriptorByServerType(ustUnknown)->GetQuoteBegin(), "\"");
    try {
        provider.FindServerDescriptorByServerType(TqvUniversalSyntaxServerType(99));
        // Reached only when the lookup returns; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "TqvUniversalSyntaxProvider.FindServerDescriptorByServerType: "
                               "unknown server type");
    }
}

TEST(UniversalProviderTest, AssignCopiesTheServerChoice) {
    TqvUniversalSyntaxProvider source;
    // All three values differ from a new provider's, so none can match by default, and the
    // preferred and used servers differ from each other, so a mix-up of the two would show.
    source.SetAutoDetectServer(false);
    source.SetPreferredServer(ustOracle);
    source.SetUsedServer(ustMySQL);
    TqvUniversalSyntaxProvider target;
    target.Assign(&source);
    EXPECT_FALSE(target.AutoDetectServer());
    EXPECT_EQ(target.PreferredServer(), ustOracle);
    EXPECT_EQ(target.UsedServer(), ustMySQL);
    EXPECT_EQ(target.QuoteBegin(), "`");
    EXPECT_EQ(target.QuoteEnd(), "`");
}

// Detection without a metadata provider takes the preferred server, quotes included.
TEST(UniversalProviderTest, RedetectingQuotesAsTheServerFound) {
    TqvUniversalSyntaxProvider provider;
    TqvBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    provider.SetPreferredServer(ustMySQL);
    // The server in use is still ustMSSQL here, since setting the preferred one does not switch
    // it; this call does. The null is the absent metadata provider.
    provider.RedetectServer(&context, nullptr);
    EXPECT_EQ(provider.UsedServer(), ustMySQL);
    EXPECT_EQ(provider.QuoteBegin(), "`");
    EXPECT_EQ(provider.QuoteEnd(), "`");
    context.SetSyntaxProvider(nullptr);
}

// Streaming keeps the published choice, not the server in use.
TEST(UniversalProviderTest, StreamsItsPublishedProperties) {
    TqvUniversalSyntaxProvider source;
    source.SetPreferredServer(ustPostgreSQL);
    source.SetAutoDetectServer(false);
    source.SetBuiltinFunctionNames({QStringLiteral("Abs")});
    // Set to a third server, neither the default nor the preferred one, so that the last check can
    // tell where the copy's server came from: ustMSSQL means that it was not read from the text.
    source.SetUsedServer(ustSQLite);
    const QString text = qvWriteComponentText(&source);
    EXPECT_TRUE(text.contains(QStringLiteral("PreferredServer = ustPostgreSQL")))
        << text.toStdString();
    TqvUniversalSyntaxProvider copy;
    qvReadComponentText(text, &copy);
    EXPECT_EQ(copy.PreferredServer(), ustPostgreSQL);
    EXPECT_FALSE(copy.AutoDetectServer());
    EXPECT_EQ(copy.BuiltinFunctionNames(), QStringList{"Abs"});
    EXPECT_EQ(copy.UsedServer(), ustMSSQL);
}

TEST(UniversalProviderTest, ListsItsBuiltInFunctionsAsBuiltInNames) {
    TqvUniversalSyntaxProvider provider;
    EXPECT_EQ(provider.BuiltinFunctionNames().size(), 17);
    TqvBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    TSQLQualifiedNamesList names(&context);
    names.AddBuiltin(QStringLiteral("stale"));
    provider.GetBuiltinFunctionNames(&names);
    // With the stale name kept there would be 18. The check also guards the reads at 0 and 16, the
    // first and last places, which pin the order.
    ASSERT_EQ(names.Count(), 17);
    EXPECT_EQ(names.GetItems(0)->GetItems(0)->Token(), "Abs");
    EXPECT_EQ(names.GetItems(16)->GetItems(0)->Token(), "Coalesce");
    context.SetSyntaxProvider(nullptr);
}

TEST(UniversalProviderTest, OnlyVariableLengthTextAndBinaryTypesAreNotFixedSize) {
    TqvUniversalSyntaxProvider provider;
    for (const char* name :
         {"VARCHAR", "char", "national chararacter", "Character Varying", "nvarchar", "varbinary"})
        EXPECT_FALSE(provider.IsFixedSizeType(QString::fromLatin1(name))) << name;
    // The name goes into the failure message because the expression alone would not tell which
    // type of the loop failed.
    for (const char* name : {"national character", "int", "date"})
        EXPECT_TRUE(provider.IsFixedSizeType(QString::fromLatin1(name))) << name;
}

TEST(UniversalProviderTest, StartUpRegistersItFirstAndShutdownTakesItBack) {
    qvCoreStartup(); // keeps the registry alive across the dialects' shutdown
    qvDialectsStartup();
    TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    // Only a lower bound, as the number of providers depends on which dialects are linked in.
    ASSERT_GE(registry->Count(), 1);
    // One registration per provider of the linked dialects.
    const int registered = registry->Count();
    EXPECT_EQ(registry->GetItems(0), &TqvUniversalSyntaxProvider::staticMetaObject);
    // Start-ups are counted: this second one brings the count to two, the shutdown after it back
    // to one, and the provider stays registered until the next shutdown takes it to zero. That
    // holds only if nothing else in the process has the dialects started at the time.
    qvDialectsStartup();
    qvDialectsShutdown();
    EXPECT_EQ(registry->FindClassByClassName(QStringLiteral("TqvUniversalSyntaxProvider")),
              &TqvUniversalSyntaxProvider::staticMetaObject);
    qvDialectsShutdown();
    EXPECT_EQ(registry->FindClassByClassName(QStringLiteral("TqvUniversalSyntaxProvider")),
              nullptr);
    qvDialectsStartup();
    // Starting again after a full shutdown gives the same number as before, so nothing was left
    // behind or registered twice.
    EXPECT_EQ(registry->Count(), registered);
    // Closes the start-up just made, then the core's, in the reverse order of starting.
    qvDialectsShutdown();
    qvCoreShutdown();
}

} // namespace
