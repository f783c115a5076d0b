/*
 * These tests pin how a SQL context compares, quotes, splits and classifies names under the rules
 * its syntax provider gives. The fixture joins a test dialect to a context, and the tests then
 * change the dialect's case rule, quote texts or schema support between calls and expect the next
 * answer to follow. Aggregate and built-in function names come from lists that the dialect fills,
 * and the context's answers are checked against a search of such a list, including the spelling a
 * name is rewritten to. The tests outside the fixture build their own contexts, either with a
 * special dialect or with no provider, where the calls must raise a localised exception. Names are
 * made with a context and declared after it, so they are destroyed before it.
 */
#include "core/foundation/language_manager.h"
#include "core/foundation/language_sources.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/core_startup.h"
#include "platform/runtime/exceptions.h"
#include "test_dialect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A dialect with one-parameter aggregates that take no DISTINCT or ALL prefix.
class TPlainAggregatesDialect : public TqvTestDialect {
public:
    // Replaces the inherited list instead of extending it: after Clear, Median is the one name
    // left.
    void Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const override {
        Names->Clear();
        Names->AddIdentifier(QStringLiteral("Median"), false);
    }
};

// A dialect whose multi-parameter aggregates spell a prefixed aggregate another way.
class TMultiparamAggregatesDialect : public TqvTestDialect {
public:
    // The inherited call comes first because it fills the list; the two names are then appended to
    // it. COUNT is also in the inherited prefixed list as Count, so one name has two spellings in
    // two lists.
    void GetMultiParamAggregateNames(TSQLQualifiedNamesList* Names) const override {
        TqvTestDialect::GetMultiParamAggregateNames(Names);
        Names->AddIdentifier(QStringLiteral("COUNT"), false);
        Names->AddIdentifier(QStringLiteral("Corr"), false);
    }
};

// Each test gets a fresh dialect and context, so a changed case rule or quote text does not reach
// the next test.
class NameRulesTest : public ::testing::Test {
protected:
    void SetUp() override { context.SetSyntaxProvider(&dialect); }

    // ACaseSensitive stands for a quoted identifier: true keeps the text's case significant, false
    // leaves it to the dialect's case rule.
    std::unique_ptr<TastTokenIdentifier> Ident(const QString& AText, bool ACaseSensitive = false) {
        return TastTokenIdentifier::Create(&context, AText, ACaseSensitive);
    }
    // A name from its parts in written order ("db", "schema", "object").
    std::unique_ptr<TSQLQualifiedName> Name(const QStringList& AParts) {
        // An empty list of parts is allowed and gives a name with no parts, which the tests use as
        // the empty name.
        auto name = TSQLQualifiedName::Create(&context);
        for (const QString& part : AParts)
            name->AddName(part, false);
        return name;
    }

    // Members are destroyed in reverse order, so the dialect must stay declared before the context
    // that is given its address.
    TqvTestDialect dialect;
    TqvBaseSQLContext context;
};

} // namespace

TEST_F(NameRulesTest, IdentifiersCompareByTheDialectsCaseRule) {
    // Under the upper-case rule an unquoted identifier folds and a quoted one stays: unquoted
    // customer becomes CUSTOMER and equals quoted CUSTOMER, but not quoted customer. The
    // lower-case rule mirrors this. Under the non-sensitive rule quoting makes no difference, so
    // even two quoted names match across case.
    const struct {
        TqvIdentCaseSensitivity rule;
        const char* a;
        bool aQuoted;
        const char* b;
        bool bQuoted;
        bool equal;
    } cases[] = {
        {icsNonSensitive, "Customer", false, "CUSTOMER", true, true},
        {icsNonSensitive, "Customer", true, "customer", true, true},
        {icsSensitiveUpperCase, "customer", false, "CUSTOMER", true, true},
        {icsSensitiveUpperCase, "customer", false, "customer", true, false},
        {icsSensitiveUpperCase, "Customer", false, "CUSTOMER", false, true},
        {icsSensitiveLowerCase, "CUSTOMER", false, "customer", true, true},
        {icsSensitiveLowerCase, "CUSTOMER", false, "CUSTOMER", true, false},
        {icsSensitiveLowerCase, "Customer", true, "customer", true, false},
    };
    for (const auto& c : cases) {
        dialect.SetIdentCaseSens(c.rule);
        auto a = Ident(QString::fromLatin1(c.a), c.aQuoted);
        auto b = Ident(QString::fromLatin1(c.b), c.bQuoted);
        EXPECT_EQ(context.IsIdentifiersEqual(a.get(), b.get()), c.equal)
            << c.rule << " " << c.a << " " << c.b;
        // The ordering must agree with equality: zero for exactly the pairs that count as equal.
        EXPECT_EQ(context.CompareTokens(a.get(), b.get()) == 0, c.equal);
        // Swapping the arguments must flip the sign, as a sort relies on; for an equal pair both
        // sides are 0.
        EXPECT_EQ(context.CompareIdentifiers(a.get(), b.get()),
                  -context.CompareIdentifiers(b.get(), a.get()));
    }
}

TEST_F(NameRulesTest, QualifiedNamesCompareByLengthFirstThenFromTheObjectName) {
    auto shortName = Name({"zzz"});
    auto longName = Name({"aaa", "aaa"});
    // The part count outranks the text: zzz has one part and sorts before aaa.aaa with two,
    // although z comes after a.
    EXPECT_EQ(context.CompareQualifiedNames(shortName.get(), longName.get()), -1);
    EXPECT_EQ(context.CompareQualifiedNames(longName.get(), shortName.get()), 1);
    auto empty1 = Name({});
    auto empty2 = Name({});
    EXPECT_EQ(context.CompareQualifiedNames(empty1.get(), empty2.get()), 0);

    // The object's own name decides before the schema.
    auto ab = Name({"b", "a"});
    auto ba = Name({"a", "b"});
    // Here b.a meets a.b. Comparison starts at the last part, where a sorts before b, so the
    // result is negative; starting from the front, b against a would make it positive.
    EXPECT_LT(context.CompareQualifiedNames(ab.get(), ba.get()), 0);
    // The parts are unquoted, so B.A and b.a fold to the same text and must be equal in the plain
    // and the full comparison.
    auto same = Name({"B", "A"});
    EXPECT_EQ(context.CompareQualifiedNamesFull(ab.get(), same.get()), 0);
    EXPECT_TRUE(context.IsQualifiedNamesEqual(ab.get(), same.get()));
    EXPECT_FALSE(context.IsQualifiedNamesEqual(ab.get(), ba.get()));
    EXPECT_TRUE(context.IsQualifiedNamesFullEqual(ab.get(), same.get()));
}

TEST_F(NameRulesTest, NullAndEmptyNames) {
    auto empty = Name({});
    auto one = Name({"t"});
    // The plain comparison treats a null name like a name with no parts, on either side, so
    // callers need not tell the two apart.
    EXPECT_TRUE(context.IsQualifiedNamesEqual(nullptr, nullptr));
    EXPECT_TRUE(context.IsQualifiedNamesEqual(nullptr, empty.get()));
    EXPECT_TRUE(context.IsQualifiedNamesEqual(empty.get(), nullptr));
    EXPECT_FALSE(context.IsQualifiedNamesEqual(nullptr, one.get()));
    EXPECT_FALSE(context.IsQualifiedNamesEqual(one.get(), empty.get()));
    EXPECT_TRUE(context.IsQualifiedNamesFullEqual(nullptr, nullptr));
    // The full comparison is stricter: two nulls are equal, but null and an empty name are not.
    EXPECT_FALSE(context.IsQualifiedNamesFullEqual(nullptr, empty.get()));
}

TEST_F(NameRulesTest, QuoteIdentifierFoldsUnquotedTextAndDoublesTheEndQuote) {
    // A quote inside the text is doubled so that it does not end the identifier: a\"b becomes
    // \"a\"\"b\". The case-sensitive flag keeps the letters as they are.
    EXPECT_EQ(context.QuoteIdentifier(QStringLiteral("a\"b"), true), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(context.QuoteIdentifier(QStringLiteral("Ab"), false), QStringLiteral("\"AB\""));
    dialect.SetIdentCaseSens(icsSensitiveLowerCase);
    EXPECT_EQ(context.QuoteIdentifier(QStringLiteral("Ab"), false), QStringLiteral("\"ab\""));
    EXPECT_EQ(context.QuoteIdentifier(QStringLiteral("Ab"), true), QStringLiteral("\"Ab\""));
    // With no folding rule the case stays, and with brackets it is the closing text that gets
    // doubled: a]b becomes [a]]b].
    dialect.SetIdentCaseSens(icsNonSensitive);
    dialect.QuoteBeginText = QStringLiteral("[");
    dialect.QuoteEndText = QStringLiteral("]");
    EXPECT_EQ(context.QuoteIdentifier(QStringLiteral("a]b"), false), QStringLiteral("[a]]b]"));
}

TEST_F(NameRulesTest, IsValidIdentAcceptsOnlyOnePlainIdentifier) {
    // The text must be one unquoted identifier and nothing else. Empty text, a quoted name, a
    // keyword, two words, a list and a leading digit all fail, while a digit after the first
    // letter is fine.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"abc", true},  {"a1", true},   {"", false},   {"\"abc\"", false}, {"select", false},
        {"a b", false}, {"a,b", false}, {"1a", false}, {"refused", false},
    };
    // This word is shaped like a plain identifier, so its refusal can come only from the dialect's
    // own list, which must be set before the loop.
    dialect.RefusedIdents = {QStringLiteral("refused")};
    for (const auto& c : cases)
        EXPECT_EQ(context.IsValidIdent(QString::fromLatin1(c.text)), c.valid) << c.text;
    // Without an opening quote text no identifier counts as valid, not even abc, which the loop
    // above accepted.
    dialect.QuoteBeginText.clear();
    EXPECT_FALSE(context.IsValidIdent(QStringLiteral("abc")));
}

TEST_F(NameRulesTest, AggregateNamesFollowTheProvidersSpelling) {
    auto count = Name({"count"});
    // The count name is in the prefixed and the star lists but not in the plain one-parameter
    // list. The one-parameter question still answers true, since a prefixed aggregate counts as
    // one too.
    EXPECT_TRUE(context.IsNameOfPrefixedAggregate(count.get()));
    EXPECT_TRUE(context.IsNameOfStarAggregate(count.get()));
    EXPECT_FALSE(context.IsNameOfAggregate(count.get()));
    EXPECT_FALSE(context.IsNameOfMultiparamAggregate(count.get()));
    EXPECT_TRUE(context.IsNameOfOneParamAggregate(count.get()));
    EXPECT_TRUE(context.IsNameOfOneParamOrStarAggregate(count.get()));
    // Normalising rewrites the name in place with the provider's spelling, so count turns into
    // Count.
    context.AggregateNormalize(count.get());
    EXPECT_EQ(count->GetItems(0)->Token(), QStringLiteral("Count"));

    auto other = Name({"median"});
    EXPECT_FALSE(context.IsNameOfPrefixedAggregate(other.get()));
    EXPECT_FALSE(context.IsNameOfOneParamAggregate(other.get()));
    EXPECT_FALSE(context.IsNameOfOneParamOrStarAggregate(other.get()));
    // A name that no aggregate list holds keeps its text through normalising.
    context.AggregateNormalize(other.get());
    EXPECT_EQ(other->GetItems(0)->Token(), QStringLiteral("median"));
    EXPECT_FALSE(context.IsNameOfBuiltinFunction(other.get()));
}

namespace {

// A name from its parts in written order, with an optional database link.
std::unique_ptr<TSQLQualifiedName> NameIn(TqvBaseSQLContext* AContext, const QStringList& AParts,
                                          const QString& ALink = QString()) {
    auto name = TSQLQualifiedName::Create(AContext);
    for (const QString& part : AParts)
        name->AddName(part, false);
    // An empty link text means no link at all, so the name is left without one instead of getting
    // a link with an empty part.
    if (!ALink.isEmpty()) {
        auto link = TSQLQualifiedName::Create(AContext);
        link->AddName(ALink, false);
        name->SetDBLink(std::move(link));
    }
    return name;
}

// A dialect whose multi-parameter aggregate and built-in function names hold every kind
// of name a search must handle: plain, quoted, built-in tokens, non-ASCII text (the
// Kelvin sign equals k ignoring case), ASCII punctuation that differs from other
// punctuation in the bit of ASCII case only (@ and `), several parts and a database link.
class TNameListsDialect : public TqvTestDialect {
public:
    // Both lists get the same contents, so a single reference list can check the multi-parameter
    // and the built-in function questions alike.
    void GetMultiParamAggregateNames(TSQLQualifiedNamesList* Names) const override { Fill(Names); }
    void GetBuiltinFunctionNames(TSQLQualifiedNamesList* Names) const override { Fill(Names); }

private:
    static void Fill(TSQLQualifiedNamesList* ANames) {
        ANames->Clear();
        // Whole names need a context to be created with, and the list supplies the one it belongs
        // to.
        TqvBaseSQLContext* context = ANames->SQLContext();
        ANames->AddIdentifier(QStringLiteral("Median"), false);
        ANames->AddIdentifier(QString::fromUtf8("\u212Aurtosis"), false);
        ANames->AddIdentifier(QString::fromUtf8("Größe"), false);
        ANames->AddIdentifier(QStringLiteral("Spread"), true);
        ANames->AddBuiltin(QStringLiteral("Mode"));
        // The characters @ (0x40) and ` (0x60) differ by 0x20, just as A and a do. A search that
        // folds case by that bit alone would take AT`SIGN for this name.
        ANames->AddBuiltin(QStringLiteral("At@Sign"));
        ANames->AddIdentifier(QStringLiteral("Q@"), false);
        ANames->Add(NameIn(context, {"stats", "Range"}));
        // The link is the sole difference between this name and the first one in the list.
        ANames->Add(NameIn(context, {"Median"}, QStringLiteral("remote")));
        ANames->Add(NameIn(context, {}));
    }
};

} // namespace

TEST(NameListSearches, AnswerAsTheListsOwnSearch) {
    TNameListsDialect dialect;
    TqvBaseSQLContext context;
    context.SetSyntaxProvider(&dialect);
    // The reference is filled straight from the dialect, without asking the context, so it gives
    // an independent yardstick for the context's answers.
    TSQLQualifiedNamesList reference(&context);
    dialect.GetBuiltinFunctionNames(&reference);

    std::vector<std::unique_ptr<TSQLQualifiedName>> probes;
    for (const char* text :
         {"median", "MEDIAN", "Median", "kurtosis", "KURTOSIS", "größe", "GRÖSSE", "spread",
          "Spread", "mode", "MODE", "range", "other", "at@sign", "AT`SIGN", "q@", "Q`"}) {
        // Each text is tried as an unquoted identifier, a quoted one and a built-in token, because
        // the kind of token can change the match. The 17 texts give 51 probes, and the first is
        // unquoted median.
        probes.push_back(NameIn(&context, {QString::fromUtf8(text)}));
        auto quoted = TSQLQualifiedName::Create(&context);
        quoted->AddName(QString::fromUtf8(text), true);
        probes.push_back(std::move(quoted));
        auto builtin = TSQLQualifiedName::Create(&context);
        builtin->AddName(TastTokenBuiltin::Create(&context, QString::fromUtf8(text)));
        probes.push_back(std::move(builtin));
    }
    probes.push_back(NameIn(&context, {"STATS", "range"}));
    // Joins the schema of one listed name to the object of another, so a search that looks at the
    // parts separately could report a false match.
    probes.push_back(NameIn(&context, {"stats", "median"}));
    probes.push_back(NameIn(&context, {"median"}, QStringLiteral("REMOTE")));
    probes.push_back(NameIn(&context, {"median"}, QStringLiteral("other")));
    probes.push_back(NameIn(&context, {}));

    for (const std::unique_ptr<TSQLQualifiedName>& probe : probes) {
        const int expected = reference.FindByName(probe.get());
        const std::string text = probe->QualifiedName().toStdString();
        // The list's search finds the first name the context's comparison finds equal.
        int equal = 0;
        // A plain walk that stops at the first equal entry. If none is equal, the index ends at
        // Count and is turned into -1 below, the list's own answer for a missing name.
        while (equal < reference.Count() &&
               !context.IsQualifiedNamesEqual(probe.get(), reference.GetItems(equal)))
            ++equal;
        EXPECT_EQ(expected, equal < reference.Count() ? equal : -1) << text;
        EXPECT_EQ(context.IsNameOfMultiparamAggregate(probe.get()), expected >= 0) << text;
        EXPECT_EQ(context.IsNameOfBuiltinFunction(probe.get()), expected >= 0) << text;
        // Normalising changes its argument, so it works on a clone; the untouched probe is still
        // needed as the expected spelling when the name is not found.
        auto normalized = probe->Clone(&context);
        context.BuiltinFunctionNormalize(normalized.get());
        const TSQLQualifiedName* spelling =
            expected >= 0 ? reference.GetItems(expected) : probe.get();
        EXPECT_EQ(normalized->QualifiedName(), spelling->QualifiedName()) << text;
    }
    // The table has names found and names not found.
    EXPECT_EQ(reference.FindByName(probes[0].get()), 0);
    EXPECT_EQ(reference.FindByName(NameIn(&context, {"other"}).get()), -1);
}

TEST_F(NameRulesTest, SplittingFullNamesFollowsSchemaSupport) {
    // The leading part of a two-part name is the schema while the dialect supports schemas, so
    // there is no database to extract.
    auto twoParts = Name({"first", "object"});
    auto name = context.ExtractNameFromFullName(twoParts.get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Token(), QStringLiteral("object"));
    auto schema = context.ExtractSchemaFromFullName(twoParts.get());
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->Token(), QStringLiteral("first"));
    EXPECT_EQ(context.ExtractDatabaseFromFullName(twoParts.get()), nullptr);

    // The same name now reads differently: without schemas the leading part first becomes the
    // database, returned as a qualified name and not as a single token.
    dialect.SupportSchemas = false;
    EXPECT_EQ(context.ExtractSchemaFromFullName(twoParts.get()), nullptr);
    auto database = context.ExtractDatabaseFromFullName(twoParts.get());
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->Count(), 1);
    EXPECT_EQ(database->GetItems(0)->Token(), QStringLiteral("first"));

    auto empty = Name({});
    // A name with no parts yields null, so callers must check the result before using it.
    EXPECT_EQ(context.ExtractNameFromFullName(empty.get()), nullptr);
    EXPECT_EQ(context.ExtractDatabaseFromFullName(empty.get()), nullptr);
}

TEST_F(NameRulesTest, TokenToStringFoldsOnlyCaseInsensitiveIdentifiers) {
    auto plain = Ident(QStringLiteral("Abc"));
    auto quoted = Ident(QStringLiteral("Abc"), true);
    EXPECT_EQ(dialect.TokenToString(plain.get()), QStringLiteral("ABC"));
    EXPECT_EQ(dialect.TokenToString(quoted.get()), QStringLiteral("Abc"));
    // The token was made under the earlier rule and still comes out as abc, so folding happens at
    // the call and is not stored in the token.
    dialect.SetIdentCaseSens(icsSensitiveLowerCase);
    EXPECT_EQ(dialect.TokenToString(plain.get()), QStringLiteral("abc"));
    dialect.SetIdentCaseSens(icsNonSensitive);
    EXPECT_EQ(dialect.TokenToString(plain.get()), QStringLiteral("Abc"));
    EXPECT_EQ(dialect.TokenToString(nullptr), QString());
}

TEST(NameRulesWithoutProvider, RaiseTheLocalisedNoSyntaxProviderText) {
    qvCoreStartup();
    TqvBaseSQLContext context;
    auto name = TSQLQualifiedName::Create(&context);
    name->AddName(QStringLiteral("t"), false);
    // The null entry leaves the current language alone and expects the English text. It must run
    // first, because choosing German lasts for the rest of the loop.
    const struct {
        const char* language;
        const char* text;
    } cases[] = {{nullptr, "Syntax provider is not specified"},
                 {"German", "Syntax-Provider ist nicht angegeben"}};
    for (const auto& c : cases) {
        TqvQBLanguageManager* languages = GlobalLanguageManager();
        // A null language ends the loop before its first pass, so no string is built from the null
        // pointer.
        for (int i = 0; c.language && i < languages->LanguagesCount(); ++i)
            if (languages->GetLanguage(i)->LanguageName() == QLatin1String(c.language))
                languages->SetCurrentLanguageIndex(i);
        const QString expected = QString::fromUtf8(c.text);
        // Wrapping the calls lets one try block check them all. Each runs on its own, so one that
        // fails to raise is recorded and the rest are still tried.
        for (const auto& call : std::initializer_list<std::function<void()>>{
                 [&] { context.QuoteIdentifier(QStringLiteral("a"), false); },
                 [&] { context.IsValidIdent(QStringLiteral("a")); },
                 [&] { context.ExtractSchemaFromFullName(name.get()); },
                 [&] { context.ComparisonOperators(); }}) {
            try {
                call();
                ADD_FAILURE() << "no exception";
            } catch (const EqvException& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
    // The name would otherwise live until the end of the test, after the shutdown below, so it is
    // freed here first.
    name.reset();
    qvCoreShutdown();
}

TEST(NameRulesPlainAggregatesTest, OneParamAggregatesAreThoseOfEitherList) {
    TPlainAggregatesDialect dialect;
    TqvBaseSQLContext context;
    context.SetSyntaxProvider(&dialect);
    // The inherited prefixed list holds count, the replaced plain list holds Median, and neither
    // holds mode, so each side of the either-list rule is tried alone and then both fail.
    const struct {
        const char* name;
        bool prefixed;
        bool plain;
    } cases[] = {{"count", true, false}, {"MEDIAN", false, true}, {"mode", false, false}};
    for (const auto& c : cases) {
        auto name = TSQLQualifiedName::Create(&context);
        name->AddName(QString::fromLatin1(c.name), false);
        EXPECT_EQ(context.IsNameOfPrefixedAggregate(name.get()), c.prefixed) << c.name;
        EXPECT_EQ(context.IsNameOfAggregate(name.get()), c.plain) << c.name;
        EXPECT_EQ(context.IsNameOfOneParamAggregate(name.get()), c.prefixed || c.plain) << c.name;
    }
}

// The facts of a name learnt a few lists at a time: each question stops at the first list
// that holds the name, and the spelling is the first list's in their order whatever order
// they were learnt in.
TEST(NameRulesMultiparamAggregatesTest, FactsLearntInPartsGiveTheFirstListsSpelling) {
    using TContext = TqvBaseSQLContext;
    TMultiparamAggregatesDialect dialect;
    TContext context;
    context.SetSyntaxProvider(&dialect);
    // The lists are bit flags, so several can be asked for at once and the searched ones are
    // gathered in one byte.
    constexpr std::uint8_t kOneParam = TContext::alPrefixedOneParam | TContext::alOneParam;
    const auto name = [&](const char* AText) {
        auto made = TSQLQualifiedName::Create(&context);
        made->AddName(QString::fromLatin1(AText), false);
        return made;
    };

    auto count = name("count");
    TContext::TAggregateFacts countFacts;
    // Asks the later list first on purpose: it holds COUNT, whose spelling must not win once the
    // prefixed list has been searched.
    EXPECT_TRUE(context.LearnAggregateLists(count.get(), TContext::alMultiparam, countFacts));
    EXPECT_EQ(countFacts.Known, TContext::alMultiparam);
    EXPECT_TRUE(
        context.LearnAggregateLists(count.get(), TContext::kEveryAggregateList, countFacts));
    // The second question finds the name in the prefixed list and stops there, so the plain
    // one-parameter list stays unknown, while the earlier multi-parameter answer is kept.
    EXPECT_EQ(countFacts.Known, TContext::alPrefixedOneParam | TContext::alMultiparam);
    // Both lists hold the name, but the prefixed list comes first in their order: the result is
    // Count, not the COUNT learnt earlier.
    TContext::GiveAggregateSpelling(count.get(), countFacts);
    EXPECT_EQ(count->GetItems(0)->Token(), QStringLiteral("Count"));

    auto corr = name("CORR");
    TContext::TAggregateFacts corrFacts;
    EXPECT_FALSE(context.LearnAggregateLists(corr.get(), kOneParam, corrFacts));
    // Lists searched in vain are marked known as well, so a later question need not search them
    // again; the spelling stays null until some list holds the name.
    EXPECT_EQ(corrFacts.Known, kOneParam);
    EXPECT_EQ(corrFacts.Spelling, nullptr);
    EXPECT_TRUE(context.LearnAggregateLists(corr.get(), TContext::kEveryAggregateList, corrFacts));
    EXPECT_EQ(corrFacts.Known, TContext::kEveryAggregateList);
    // Known records which lists were searched and Lists which of them hold the name, so here the
    // first is complete while the second has one bit.
    EXPECT_EQ(corrFacts.Lists, TContext::alMultiparam);
    context.AggregateNormalize(corr.get());
    EXPECT_EQ(corr->GetItems(0)->Token(), QStringLiteral("Corr"));

    auto other = name("mode");
    TContext::TAggregateFacts otherFacts;
    EXPECT_FALSE(
        context.LearnAggregateLists(other.get(), TContext::kEveryAggregateList, otherFacts));
    // With each list known and no bit set in Lists, the name is proved to be no aggregate, which
    // differs from facts not learnt yet.
    EXPECT_EQ(otherFacts.Lists, 0);
    EXPECT_EQ(otherFacts.Spelling, nullptr);
}
