/*
 * Checks the syntax provider base class: the registry that maps a node class to its extender
 * class, the default settings and flags, change and destroy events, copying by Assign and by
 * streaming, and the creation of scanners and parsers. Small class records and provider subclasses
 * stand in for a real dialect. Most tests change one setting on a new provider and then look at
 * both the getter and the notifications sent. The extender tests also ask in a chosen order,
 * because earlier answers are kept in the class records, which all providers share.
 */
#include "core/sql/ast/class_info.h"
#include "core/sql/engine/test_scanner.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"
#include "provider_test_classes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A small class tree: Base <- FromSource <- FromObject <- Table, and Other under Base.
const TastClassInfo kBase{"TBase", nullptr, nullptr};
// The second field points to the parent record, and the ancestor search follows it: from kTable it
// passes kFromObject and kFromSource and ends at kBase.
const TastClassInfo kFromSource{"TSQLFromSource", &kBase, nullptr};
const TastClassInfo kFromObject{"TSQLFromObject", &kFromSource, nullptr};
const TastClassInfo kTable{"TTable", &kFromObject, nullptr};
const TastClassInfo kOther{"TOther", &kBase, nullptr};
// The extender classes serve only as identities: a lookup returns the record's address, and the
// tests compare that address.
const TastClassInfo kExtA{"TExtA", &kBase, nullptr};
const TastClassInfo kExtB{"TExtB", &kBase, nullptr};

// Counts the change notifications of a provider.
struct ChangeCounter {
    int Count = 0;
    void Changed(TqvObject*) { ++Count; }
    // The handler keeps the counter's address, so a counter must stay where it was made for as
    // long as its provider can send changes.
    explicit ChangeCounter(TqvBaseSyntaxProvider& AProvider) {
        AProvider.OnChangedEvent().AddHandler({this, &ChangeCounter::Changed});
    }
};

} // namespace

TEST(SyntaxProviderExtenders, AncestorSearchFindsTheNearestRegisteredClass) {
    TqvBaseSyntaxProvider provider;
    provider.RegisterExtender(&kFromSource, &kExtA);
    // With the search on, kFromObject gets the extender of its parent kFromSource. With it off,
    // only an entry for the class itself counts, so the same question gives null.
    EXPECT_EQ(provider.FindExtenderClass(&kFromObject, true), &kExtA);
    EXPECT_EQ(provider.FindExtenderClass(&kFromObject, false), nullptr);
    EXPECT_EQ(provider.FindExtenderClass(&kFromSource, false), &kExtA);
    EXPECT_EQ(provider.FindExtenderClass(&kOther, true), nullptr);
    EXPECT_EQ(provider.FindExtenderClass(&kBase, true), nullptr); // ancestors do not inherit

    // A nearer registration wins over an earlier, farther one.
    provider.RegisterExtender(&kFromObject, &kExtB);
    // The search stops at the first class with an entry. From kTable that is kFromObject, so kExtB
    // wins; from kFromSource the search goes only upwards and never sees that entry.
    EXPECT_EQ(provider.FindExtenderClass(&kTable, true), &kExtB);
    EXPECT_EQ(provider.FindExtenderClass(&kFromSource, true), &kExtA);
}

TEST(SyntaxProviderExtenders, OnlyARegistrationLetsTheProviderFindExtenders) {
    // Node creation skips asking a provider that may find none.
    TqvBaseSyntaxProvider provider;
    // A provider without registrations says no here, and the lookup agrees with null. After one
    // registration the answer is true for the provider as a whole, whatever class is asked about.
    EXPECT_FALSE(provider.MayFindExtenders());
    EXPECT_EQ(provider.FindExtenderClass(&kTable, true), nullptr);
    provider.RegisterExtender(&kFromSource, &kExtA);
    EXPECT_TRUE(provider.MayFindExtenders());
    EXPECT_EQ(provider.FindExtenderClass(&kTable, true), &kExtA);
}

TEST(SyntaxProviderExtenders, KeptAnswersFollowEachRegistryAndEveryRegistration) {
    // The class records keep the last answer; asking two providers in turn, and
    // registering after an answer was kept, must still give each provider's own.
    TqvBaseSyntaxProvider first;
    TqvBaseSyntaxProvider second;
    first.RegisterExtender(&kFromSource, &kExtA);
    // The rounds switch providers on the same class, so an answer kept for one would be wrong for
    // the other: kTable must give kExtA, then null, then kExtA again.
    const struct {
        TqvBaseSyntaxProvider* provider;
        const TastClassInfo* nodeClass;
        const TastClassInfo* expected;
    } rounds[] = {
        {&first, &kTable, &kExtA}, {&second, &kTable, nullptr}, {&first, &kTable, &kExtA},
        {&first, &kTable, &kExtA}, {&second, &kOther, nullptr}, {&first, &kOther, nullptr},
        {&first, &kBase, nullptr}, {&second, &kBase, nullptr},
    };
    // Each question is asked twice in a row, so that the second answer can come from the kept one
    // and must still be equal to the first.
    for (const auto& round : rounds)
        for (int repeat = 0; repeat < 2; ++repeat)
            EXPECT_EQ(round.provider->FindExtenderClass(round.nodeClass, true), round.expected)
                << round.nodeClass->ClassName;

    // The second provider has already answered null for kTable. A registration has to outdate such
    // a kept null, or the new extender would never be found.
    second.RegisterExtender(&kFromObject, &kExtB);
    EXPECT_EQ(second.FindExtenderClass(&kTable, true), &kExtB);
    EXPECT_EQ(first.FindExtenderClass(&kTable, true), &kExtA);
    // A nearer entry must also replace a kept extender: kTable goes from kExtA to kExtB, while its
    // parent kFromObject keeps kExtA.
    first.RegisterExtender(&kTable, &kExtB);
    EXPECT_EQ(first.FindExtenderClass(&kTable, true), &kExtB);
    EXPECT_EQ(first.FindExtenderClass(&kFromObject, true), &kExtA);
    {
        // A registry made where a freed one was: its answers are its own.
        TqvBaseSyntaxProvider passing;
        // An entry on the root serves every class of the tree that has no nearer one, so kOther
        // gets kExtA and that answer may be kept.
        passing.RegisterExtender(&kBase, &kExtA);
        EXPECT_EQ(passing.FindExtenderClass(&kOther, true), &kExtA);
    }
    // This provider may take the storage of the one just destroyed. If a kept answer were
    // recognised by the registry's address alone, kOther would still give kExtA here.
    TqvBaseSyntaxProvider next;
    EXPECT_EQ(next.FindExtenderClass(&kOther, true), nullptr);
    // The entry is for kFromSource, which is not an ancestor of kOther, so the answer for kOther
    // stays null.
    next.RegisterExtender(&kFromSource, &kExtB);
    EXPECT_EQ(next.FindExtenderClass(&kOther, true), nullptr);
}

TEST(SyntaxProviderExtenders, SecondRegistrationRaisesAndKeepsTheFirst) {
    TqvBaseSyntaxProvider provider;
    provider.RegisterExtender(&kFromSource, &kExtA);
    try {
        provider.RegisterExtender(&kFromSource, &kExtB);
        // FAIL ends the test by returning from it, so the checks after the catch block run only
        // when the exception was raised.
        FAIL() << "no exception";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Extender for \"TSQLFromSource\" already registered!"));
    }
    // The refused call must leave no trace: there is still one entry, and it is the first one.
    EXPECT_EQ(provider.Extenders().Count(), 1);
    EXPECT_EQ(provider.FindExtenderClass(&kFromSource, false), &kExtA);
    // A descendant still gets its own registration.
    EXPECT_NO_THROW(provider.RegisterExtender(&kFromObject, &kExtB));
}

TEST(SyntaxProviderBase, DefaultsAndCapabilityFlags) {
    TqvBaseSyntaxProvider p;
    EXPECT_EQ(p.IdentCaseSens(), icsSensitiveUpperCase);
    // Case sensitivity and the folding of unquoted names both follow from the one case rule, so
    // changing that rule changes both answers.
    EXPECT_TRUE(p.IsIdentifiersCaseSensitive());
    EXPECT_TRUE(p.IsNonQuotedIdentifiersToUpperCase());
    EXPECT_EQ(p.QuoteBegin(), QStringLiteral("\""));
    EXPECT_EQ(p.QuoteEnd(), QStringLiteral("\""));
    EXPECT_FALSE(p.DenyIntoClause());
    EXPECT_TRUE(p.AppendLimitsForFieldsQuery());
    EXPECT_EQ(p.QueryToLoadFieldsTemplate(), QStringLiteral("select %0:s from %1:s a where 0<>0"));
    EXPECT_EQ(p.ServerName(), QStringLiteral("TqvBaseSyntaxProvider"));
    EXPECT_EQ(p.IsSupportConnectedServer(nullptr, nullptr), scsDontKnow);
    EXPECT_TRUE(p.IsValidIdentInternal(QStringLiteral("x")));

    using Flag = bool (TqvBaseSyntaxProvider::*)() const;
    // Member pointers let one loop check all the flags. A failure prints the position in this
    // table counted from 0, so flag #5 is IsSupportCrossJoin.
    const std::vector<std::pair<Flag, bool>> flags = {
        {&TqvBaseSyntaxProvider::IsSupportANSIJoins, true},
        {&TqvBaseSyntaxProvider::IsForceBinaryANSIJoins, false},
        {&TqvBaseSyntaxProvider::IsBracketsInComplexJoinMandatory, false},
        {&TqvBaseSyntaxProvider::IsSupportOracleJoins, false},
        {&TqvBaseSyntaxProvider::IsSupportTransactSQLJoins, false},
        {&TqvBaseSyntaxProvider::IsSupportCrossJoin, true},
        {&TqvBaseSyntaxProvider::IsSupportLeftANSIJoin, true},
        {&TqvBaseSyntaxProvider::IsSupportRightANSIJoin, true},
        {&TqvBaseSyntaxProvider::IsSupportFullANSIJoin, true},
        {&TqvBaseSyntaxProvider::IsUniversalExpressions, false},
        {&TqvBaseSyntaxProvider::IsSupportAllTableFieldsSelection, true},
        {&TqvBaseSyntaxProvider::IsSupportOrderByAlias, true},
        {&TqvBaseSyntaxProvider::IsSupportViews, true},
        {&TqvBaseSyntaxProvider::IsSupportProcedures, false},
        {&TqvBaseSyntaxProvider::IsSupportSynonyms, false},
        {&TqvBaseSyntaxProvider::IsSupportUnions, true},
        {&TqvBaseSyntaxProvider::IsSupportBracketsInUnions, true},
        {&TqvBaseSyntaxProvider::IsSupportDerivedTables, true},
        {&TqvBaseSyntaxProvider::IsSupportCTE, false},
        {&TqvBaseSyntaxProvider::IsCTEColumnNamesMandatory, false},
        {&TqvBaseSyntaxProvider::IsSupportRecursiveCTE, true},
        {&TqvBaseSyntaxProvider::IsSupportNullOrdering, false},
        {&TqvBaseSyntaxProvider::IsSupportGroupByStar, false},
        {&TqvBaseSyntaxProvider::IsSupportGroupByAlias, false},
        {&TqvBaseSyntaxProvider::IsSupportSubQueryUnions, true},
        {&TqvBaseSyntaxProvider::IsSupportSubQueryBracketsInUnions, true},
        {&TqvBaseSyntaxProvider::IsSupportSubQueryDerivedTables, true},
        {&TqvBaseSyntaxProvider::IsSupportSubQueryCTE, false},
        {&TqvBaseSyntaxProvider::IsSupportDatabases, true},
        {&TqvBaseSyntaxProvider::IsSupportCrossDatabaseQueries, true},
        {&TqvBaseSyntaxProvider::IsSupportSchemas, true},
        {&TqvBaseSyntaxProvider::IsSupportEmptyBracketsInStoredProcs, true},
        {&TqvBaseSyntaxProvider::IsOuterKeywordInLinksMandatory, false},
        {&TqvBaseSyntaxProvider::IsInnerKeywordInLinksMandatory, true},
        {&TqvBaseSyntaxProvider::IsAsKeywordInExpressionAliasMandatory, false},
        {&TqvBaseSyntaxProvider::IsAsKeywordInObjectAliasMandatory, false},
        {&TqvBaseSyntaxProvider::IsFromClauseMandatory, false},
    };
    // Pins the length of the table, so a row that is added or dropped must be matched by a change
    // of this number.
    EXPECT_EQ(flags.size(), 37u);
    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ((p.*flags[i].first)(), flags[i].second) << "flag #" << i;
}

TEST(SyntaxProviderBase, CaseRuleChangesNotifyUnlessPrevented) {
    TqvBaseSyntaxProvider p;
    ChangeCounter changes(p);
    // Setting the value that is already there is no change and sends nothing.
    p.SetIdentCaseSens(icsSensitiveUpperCase); // unchanged
    EXPECT_EQ(changes.Count, 0);
    p.SetIdentCaseSens(icsNonSensitive);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_FALSE(p.IsIdentifiersCaseSensitive());
    p.SetIdentCaseSens(icsSensitiveLowerCase);
    // Lower-case folding counts as case-sensitive just as upper-case folding does; only
    // icsNonSensitive turns the answer to false.
    EXPECT_TRUE(p.IsIdentifiersCaseSensitive());
    EXPECT_FALSE(p.IsNonQuotedIdentifiersToUpperCase());
    EXPECT_EQ(changes.Count, 2);

    // Prevention silences both an explicit SendNotifications and the one a setter would cause, so
    // the count stays at 2. The setter still stores its value.
    p.SetPreventNotifications(true);
    p.SendNotifications();
    p.SetIdentCaseSens(icsNonSensitive);
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(p.IdentCaseSens(), icsNonSensitive);
}

TEST(SyntaxProviderBase, ServerVersionDetectionNeedsTheDialectsAbility) {
    TqvBaseSyntaxProvider base;
    ChangeCounter baseChanges(base);
    // The base class cannot detect a version, so turning detection on has no effect: the getter
    // stays false and no change is sent.
    base.SetDetectServerVersion(true);
    EXPECT_FALSE(base.DetectServerVersion());
    base.SetDetectServerVersion(false);
    EXPECT_EQ(baseChanges.Count, 0);

    TqvDetectingSyntaxProvider detecting;
    ChangeCounter changes(detecting);
    EXPECT_TRUE(detecting.DetectServerVersion()); // on from the start
    // Detection turns its own setting off and sends one change, even when it is given neither a
    // metadata provider nor a connection.
    detecting.DoDetectServerVersion(nullptr, nullptr);
    EXPECT_FALSE(detecting.DetectServerVersion());
    EXPECT_EQ(changes.Count, 1);
    detecting.SetDetectServerVersion(true);
    EXPECT_TRUE(detecting.DetectServerVersion());
    EXPECT_EQ(changes.Count, 2);
}

TEST(SyntaxProviderBase, AssignCopiesTheSettingsButNotTheTemplateOrExtenders) {
    TqvDetectingSyntaxProvider source;
    // Each value set here differs from what a new provider starts with, so a setting that Assign
    // skipped would show up in the target.
    source.SetIdentCaseSens(icsSensitiveLowerCase);
    source.SetDenyIntoClause(true);
    source.SetDetectServerVersion(false);
    source.SetAppendLimitsForFieldsQuery(false);
    source.SetQueryToLoadFieldsTemplate(QStringLiteral("select {0} from {1}"));
    source.RegisterExtender(&kFromSource, &kExtA);

    TqvDetectingSyntaxProvider target;
    target.Assign(&source);
    EXPECT_EQ(target.IdentCaseSens(), icsSensitiveLowerCase);
    EXPECT_TRUE(target.DenyIntoClause());
    EXPECT_FALSE(target.DetectServerVersion());
    EXPECT_FALSE(target.AppendLimitsForFieldsQuery());
    // The source has its own template, but the target still answers with the default, since Assign
    // does not carry it over.
    EXPECT_EQ(target.QueryToLoadFieldsTemplate(), target.QueryToLoadFieldsTemplateDefault());
    EXPECT_EQ(target.Extenders().Count(), 0);

    // Assigning from an object that is not a syntax provider raises instead of copying nothing in
    // silence.
    const TqvPersistent notAProvider;
    EXPECT_THROW(target.Assign(&notAProvider), EqvConvertError);
}

TEST(SyntaxProviderBase, TemplateEqualToTheDefaultClearsTheUsersTemplate) {
    TqvBaseSyntaxProvider p;
    const QString own = QStringLiteral("select %0:s from %1:s");
    p.SetQueryToLoadFieldsTemplate(own);
    EXPECT_EQ(p.QueryToLoadFieldsTemplate(), own);
    p.SetQueryToLoadFieldsTemplate(p.QueryToLoadFieldsTemplateDefault());
    EXPECT_EQ(p.QueryToLoadFieldsTemplate(), p.QueryToLoadFieldsTemplateDefault());
    // A template that was set back to the default is not written to the text form at all, so the
    // reader of that text falls back to its own default.
    EXPECT_FALSE(qvWriteComponentText(&p).contains(QStringLiteral("QueryToLoadFieldsTemplate")));
}

TEST(SyntaxProviderBase, StreamedCopyCarriesThePublishedSettings) {
    TqvBaseSyntaxProvider p;
    p.SetAppendLimitsForFieldsQuery(false);
    // Both settings are moved off their defaults first, because a new copy would otherwise hold
    // the right values even if nothing had been read.
    p.SetQueryToLoadFieldsTemplate(QStringLiteral("select %0:s from %1:s x"));
    TqvBaseSyntaxProvider copy;
    qvReadComponentText(qvWriteComponentText(&p), &copy);
    EXPECT_FALSE(copy.AppendLimitsForFieldsQuery());
    EXPECT_EQ(copy.QueryToLoadFieldsTemplate(), QStringLiteral("select %0:s from %1:s x"));
}

TEST(SyntaxProviderBase, DestroyEventFiresWithTheProviderAsSender) {
    auto p = std::make_unique<TqvBaseSyntaxProvider>();
    TqvObject* sender = nullptr;
    // The listener writes through a pointer to the local variable, so the sender can still be
    // checked after the provider is gone.
    struct Listener {
        TqvObject** Seen;
        void Destroyed(TqvObject* ASender) { *Seen = ASender; }
    } listener{&sender};
    p->OnDestroyEvent().AddHandler({&listener, &Listener::Destroyed});
    // The address has to be taken before reset, after which p holds null. It is only compared
    // later, never followed.
    TqvObject* const expected = p.get();
    p.reset();
    EXPECT_EQ(sender, expected);
}

TEST(SyntaxProviderScannerParser, CreatedThroughTheDialectsClassRecords) {
    TqvTestSyntaxProvider p;
    std::unique_ptr<TqvBaseScanner> scanner = p.CreateScanner();
    ASSERT_NE(scanner, nullptr);
    // The parameter hook must get the very scanner that is returned, so settings made in the hook
    // reach the caller.
    EXPECT_EQ(p.ScannerSeen, scanner.get());
    EXPECT_EQ(p.GetScannerClass().ClassName, QStringLiteral("TestScanner"));
    scanner->Init(QStringLiteral("select a"));
    EXPECT_EQ(scanner->GetToken(0)->kind, kSelect); // start table and keywords ready

    // The parser works on the scanner, which is declared first and is therefore destroyed after
    // it. The null is the SQL context, which this parser passes on to its base.
    std::unique_ptr<TqvBaseParser> parser = p.CreateParser(scanner.get(), nullptr);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(p.ParserSeen, parser.get());
    // The number is written by SetParserParams of the test provider, which shows that the hook ran
    // before the parser was handed out.
    EXPECT_EQ(parser->ServerVersion, 42);
}

TEST(SyntaxProviderScannerParser, BaseClassHasNoScannerOrParser) {
    TqvBaseSyntaxProvider p;
    // The base class names no scanner or parser class, so creation raises and does not return
    // null; a dialect supplies them by overriding GetScannerClass and GetParserClass.
    EXPECT_THROW(p.CreateScanner(), EqvException);
    EXPECT_THROW(p.CreateParser(nullptr, nullptr), EqvException);
    EXPECT_THROW(p.GetStringTokenIds(), EqvException);
}
