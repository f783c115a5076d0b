// The Firebird provider: answers by version, the parser's version, notifications, row limits as
// FIRST and SKIP read and written, and on canned rows the field query with domain types.

#include "firebird_catalog_fixture.h"
#include "kit/dialect_test.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/firebird/firebird_syntax_provider.h"
#include "dialects/firebird/firebird_tokens.h"

#include <memory>

namespace firebird_tests {

using V = TqvFirebirdVersions;

// Text goes through the fixture's context into a statement, the provider reads or rewrites that
// statement, and the result is compared as printed text. Provider() hands out one provider for the
// whole test, so a version set on it governs the calls that follow, both what it answers and how
// it limits a union. A test that needs the starting version has to use it before setting another.
class FirebirdProviderTest : public TqvDialectTest<TqvFirebirdSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The statement with the limits written, as text that parses back; the input unchanged.
    QString Limited(const QString& AText, const QString& AOffset, const QString& ACount) {
        // The print taken before the call shows that TransformQueryLimits returns a statement of
        // its own: the one passed in must print the same afterwards.
        const auto statement = Parse(AText);
        const QString before = Sql(statement.get());
        const auto result = Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
        EXPECT_EQ(Sql(statement.get()), before) << "the input changed";
        // simplified() turns line breaks and runs of blanks into single blanks, so the expected
        // texts can stand on one line whatever the builder's layout. It would do the same inside a
        // string literal, so a case should not hold one with several blanks.
        const QString text = Sql(result.get()).simplified();
        EXPECT_NE(ParseStatement(text), nullptr) << text.toStdString();
        return text;
    }
    // Only the first part of each name is compared, and with its case, so the provider has to
    // spell the aggregate exactly as "List" to be found.
    bool HasListAggregate() {
        TSQLQualifiedNamesList names(Context());
        Provider()->GetPrefixed1ParamAggregateNames(&names);
        for (int i = 0; i < names.Count(); ++i)
            if (names.GetItems(i)->GetItems(0)->Token() == QStringLiteral("List"))
                return true;
        return false;
    }
    // A new scanner and parser are made on each call, so the number reflects the version the
    // provider has at that moment. The scanner is a local because the parser is given a bare
    // pointer to it and has to be gone first.
    int ParserVersion() {
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        return Provider()->CreateParser(scanner.get(), Context())->ServerVersion;
    }
};

TEST_F(FirebirdProviderTest, AnswersFollowTheVersion) {
    const struct {
        TqvFirebirdVersion Version;
        // Kept apart from FromVersion2 because version 1.5 has the one without the other: its row
        // reads true, false.
        bool NullOrdering;
        bool FromVersion2; // derived tables, also in sub-queries, ORDER BY aliases, List
        int Parser;
    } cases[] = {
        {V::svFirebird3, true, true, 30},   {V::svFirebird2_5, true, true, 25},
        {V::svFirebird2, true, true, 20},   {V::svFirebird1_5, true, false, 15},
        {V::svFirebird1, false, false, 10},
    };
    // Checked ahead of the loop, which changes the version: a new provider starts at svFirebird3.
    EXPECT_EQ(Provider()->ServerVersion(), V::svFirebird3);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Version));
        Provider()->SetServerVersion(c.Version);
        EXPECT_EQ(Provider()->IsSupportNullOrdering(), c.NullOrdering);
        EXPECT_EQ(Provider()->IsSupportDerivedTables(), c.FromVersion2);
        EXPECT_EQ(Provider()->IsSupportSubQueryDerivedTables(), c.FromVersion2);
        EXPECT_EQ(Provider()->IsSupportOrderByAlias(), c.FromVersion2);
        EXPECT_EQ(HasListAggregate(), c.FromVersion2);
        // From here to the limit answers the expected values are literals, since they are the same
        // for every version in the table.
        EXPECT_TRUE(Provider()->IsSupportCTE());
        EXPECT_TRUE(Provider()->IsSupportSubQueryCTE());
        EXPECT_TRUE(Provider()->IsSupportSubQueryUnions());
        EXPECT_FALSE(Provider()->IsSupportCrossJoin());
        EXPECT_FALSE(Provider()->IsSupportBracketsInUnions());
        EXPECT_TRUE(Provider()->IsSupportLimitOffset());
        EXPECT_TRUE(Provider()->IsSupportLimitCount());
        EXPECT_EQ(ParserVersion(), c.Parser);
    }
    // An enum value made from the bare number 9 has to give 20, the same parser number as
    // svFirebird2.
    EXPECT_EQ(qvFirebirdParserVersionOf(TqvFirebirdVersion(9)), 20);
    EXPECT_EQ(Provider()->ServerName(), "Firebird");
    EXPECT_EQ(Provider()->GetStringTokenIds(), (QList<int>{firebirdkString, firebirdkHexString}));
    // This counts the provider's own list, 311 words, and is a different number from the 317 that
    // the scanner test expects of kqvFirebirdKeywords. A changed keyword table can need both
    // numbers looked at.
    EXPECT_EQ(Provider()->GetKeywords()->size(), 311);
    EXPECT_TRUE(Provider()->GetKeywords()->contains(QStringLiteral("substring")));
}

TEST_F(FirebirdProviderTest, OnlyAChangedVersionNotifiesAndACopyTakesIt) {
    int changes = 0;
    // The handler is a method bound to an object, and Count points at the test's local, so the
    // number can be read after each call.
    struct Counter {
        int* Count;
        void Changed(TqvObject*) { ++*Count; }
    } counter{&changes};
    Provider()->OnChangedEvent().AddHandler({&counter, &Counter::Changed});
    // The provider already has svFirebird3, so setting it again must leave the count at 0. The
    // next call really changes the version and brings it to 1.
    Provider()->SetServerVersion(V::svFirebird3);
    EXPECT_EQ(changes, 0);
    Provider()->SetServerVersion(V::svFirebird2);
    EXPECT_EQ(changes, 1);
    // The copy starts at svFirebird3 like any new provider, so finding svFirebird2 in it proves
    // that Assign carried the version over.
    TqvFirebirdSyntaxProvider copy;
    copy.Assign(Provider());
    EXPECT_EQ(copy.ServerVersion(), V::svFirebird2);
}

// FIRST comes back as the count and SKIP as the offset, and one that is absent comes back empty:
// "select skip 15 a from t" gives true, "15" and "". A ROWS clause, or a FIRST in one select of a
// union, is not reported as the statement's limit, so the answer is false.
TEST_F(FirebirdProviderTest, LimitsReadBackAsFirstAndSkip) {
    const struct {
        const char* Text;
        bool Read;
        const char* Offset;
        const char* Count;
    } cases[] = {
        {"select first 5 skip 15 a from t", true, "15", "5"},
        {"select first 5 a from t", true, "", "5"},
        {"select skip 15 a from t", true, "15", ""},
        {"select a from t rows 3", false, "", ""},
        {"select first 5 a from t union select b from u", false, "", ""},
        {"select a from t", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromLatin1(c.Text));
        // Both start with a value that no case expects, so a call that answers false but leaves
        // its outputs untouched fails the test.
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Read);
        EXPECT_EQ(offset, QString::fromLatin1(c.Offset));
        EXPECT_EQ(count, QString::fromLatin1(c.Count));
    }
}

// New limits replace those already there: "rows 5" with a count of 10 becomes First 10, and empty
// limits remove "first 3 skip 4". First stands before Skip, and both before Distinct. A count that
// is more than a plain number is put in parentheses, as 2 + 3 becomes First (2 + 3).
TEST_F(FirebirdProviderTest, LimitsAreWrittenAsFirstAndSkip) {
    const struct {
        const char* Text;
        const char* Offset;
        const char* Count;
        const char* Limited;
    } cases[] = {
        {"select a from t", "20", "10", "Select First 10 Skip 20 a From t"},
        {"select a from t", "", "10", "Select First 10 a From t"},
        {"select a from t", "20", "", "Select Skip 20 a From t"},
        {"select first 3 skip 4 a from t", "", "", "Select a From t"},
        {"select a from t rows 5", "", "10", "Select First 10 a From t"},
        {"select distinct a from t", "1", "2 + 3", "Select First (2 + 3) Skip 1 Distinct a From t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Limited(QString::fromLatin1(c.Text), QString::fromLatin1(c.Offset),
                          QString::fromLatin1(c.Count)),
                  QString::fromLatin1(c.Limited));
    }
}

// A union is limited as a derived table, which Firebird reads from version 2 on; below, and for
// a limit that does not parse, the limits raise and the input stays.
TEST_F(FirebirdProviderTest, AUnionIsWrappedWhereTheVersionReadsDerivedTables) {
    const QString unionText = QStringLiteral("select a from t union select b from u");
    // The version is still svFirebird3 here, so the union goes into a derived table and First 10
    // is written on the outer select, where it limits the whole result and not just one side.
    const QString wrapped = Limited(unionText, QString(), QStringLiteral("10"));
    EXPECT_TRUE(wrapped.startsWith(QStringLiteral("Select First 10 "))) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.contains(QStringLiteral("From (Select a From t union Select b From u)")))
        << wrapped.toStdString();
    Provider()->SetServerVersion(V::svFirebird1_5);
    const auto statement = Parse(unionText);
    EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("10")),
                 EqvSQLError);
    // A plain select needs no derived table, so even at version 1.5 the error can only come from
    // the unfinished count "1 +".
    const auto plain = Parse(QStringLiteral("select a from t"));
    EXPECT_THROW(Provider()->TransformQueryLimits(plain.get(), QString(), QStringLiteral("1 +")),
                 EqvSQLError);
}

// ---- on canned rows ----

TEST_F(FirebirdCatalogTest, ADomainColumnHasTheDomainAsItsType) {
    // The quote in the name is there to test escaping: it has to be doubled in the query,
    // 'O''Brien', or the literal would end early.
    auto* table = AddObject<TqvMetadataTable>(QString(), QStringLiteral("O'Brien"));
    const QString query = TqvFirebirdSyntaxProvider::FieldsQuery(QStringLiteral("O'Brien"));
    EXPECT_TRUE(query.contains(QStringLiteral("r.RDB$RELATION_NAME = 'O''Brien' Order By")));
    // A column whose field source starts with RDB$ takes its type's name, and for another source
    // the source's own name is the type. That is how D_CODE, a domain, becomes the type of CODE.
    EXPECT_TRUE(query.contains(QStringLiteral(
        "iif(r.RDB$FIELD_SOURCE starting 'RDB$',tn.RDB$TYPE_NAME,r.RDB$FIELD_SOURCE)")));
    // Names and types are padded with blanks, as in "LONG  " and "D_CODE   ", while the checks
    // below expect them without, so loading has to trim them.
    ServeRows(QStringLiteral("'O''Brien'"), FieldColumns(),
              {{QStringLiteral("ID     "), QStringLiteral("LONG  "), 4, 0, 0, 1, QVariant(), 0,
                QVariant()},
               {QStringLiteral("CODE   "), QStringLiteral("D_CODE   "), 10, 0, 0, 0, QVariant(),
                QVariant(), QVariant()},
               {QStringLiteral("QTY    "), QStringLiteral("SHORT  "), 2, 0, 0, QVariant(),
                QStringLiteral("DEFAULT 7"), QVariant(), QVariant()}});
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    const TqvMetadataFieldsList* fields = table->Fields();
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_EQ(fields->GetItems(0)->FieldTypeName(), "LONG");
    EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
    EXPECT_FALSE(fields->GetItems(0)->Nullable());
    EXPECT_EQ(fields->GetItems(1)->FieldTypeName(), "D_CODE");
    // The stored default includes its keyword, so "DEFAULT 7" has to be cut down to "7".
    EXPECT_EQ(TqvFirebirdSyntaxProvider::DefaultValueOf(QStringLiteral("DEFAULT 7")), "7");
    // Ties the two halves together: the text examined above is exactly what the provider sent to
    // the connection first.
    EXPECT_EQ(Server().Opens().front(), query);
}

} // namespace firebird_tests
