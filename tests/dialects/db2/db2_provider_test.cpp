// The DB2 provider's answers: naming convention, capabilities, names, types, keywords,
// date literals and the properties that Assign copies.

#include "db2_provider_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "dialects/db2/db2_scanner.h"
#include "kit/kit_scan.h"

#include <QDateTime>

namespace db2_provider_tests {

using Db2 = TqvDB2SyntaxProvider;

// Takes the first part of each qualified name, which is enough for the one-part aggregate names
// compared below.
QStringList NamesOf(const TSQLQualifiedNamesList& ANames) {
    QStringList names;
    for (int i = 0; i < ANames.Count(); ++i)
        names << ANames.GetItems(i)->GetItems(0)->Token();
    return names;
}

// The checks before the setter show the defaults. Switching to system naming changes two answers
// together: the separator becomes "/", and object names start to serve as default aliases.
TEST_F(DB2ProviderTest, NamingConventionJoinsNamesAndGivesDefaultAliases) {
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("IBM DB2"));
    EXPECT_EQ(Provider()->NamingConvention(), Db2::db2ncSql);
    EXPECT_TRUE(Provider()->ObeySchemaListFromDriver());
    EXPECT_EQ(Provider()->GetObjectNameSeparator(), QStringLiteral("."));
    EXPECT_FALSE(Provider()->GetUseObjectNamesAsDefaultAliases());
    Provider()->SetNamingConvention(Db2::db2ncSystem);
    EXPECT_EQ(Provider()->GetObjectNameSeparator(), QStringLiteral("/"));
    EXPECT_TRUE(Provider()->GetUseObjectNamesAsDefaultAliases());
}

// SQL naming writes every qualified name with ".", system naming with "/"; both read
// back as the same name.
TEST_F(DB2ProviderTest, NamesAreWrittenWithTheConventionsSeparator) {
    // The text mixes both separators, so each convention has one name to keep and one to change.
    const QString text = QStringLiteral("select a from lib/file f, s.t");
    const struct {
        Db2::TqvDb2NamingConventions Naming;
        const char* Written;
    } cases[] = {{Db2::db2ncSql, "Select a From lib.file f, s.t"},
                 {Db2::db2ncSystem, "Select a From lib/file f, s/t"}};
    for (const auto& c : cases) {
        // The convention is set before the text is parsed and stays in force for both the writing
        // and the second reading.
        Provider()->SetNamingConvention(c.Naming);
        const QString written = Sql(Parse(text).get()).simplified();
        EXPECT_EQ(written, QString::fromLatin1(c.Written));
        // Reading the output and writing it again under the same convention must change nothing.
        EXPECT_EQ(Sql(Parse(written).get()).simplified(), written);
    }
}

TEST_F(DB2ProviderTest, AssignCopiesTheDriverSwitchButNotTheNaming) {
    // Both settings of the source differ from the defaults, so a copied value can be told from one
    // left alone: the driver switch turns to false, while the naming stays at the SQL convention.
    Db2 source;
    source.SetNamingConvention(Db2::db2ncSystem);
    source.SetObeySchemaListFromDriver(false);
    Provider()->Assign(&source);
    EXPECT_FALSE(Provider()->ObeySchemaListFromDriver());
    EXPECT_EQ(Provider()->NamingConvention(), Db2::db2ncSql);
}

TEST_F(DB2ProviderTest, CapabilitiesAndFixedTexts) {
    EXPECT_TRUE(Provider()->IsSupportCTE());
    EXPECT_TRUE(Provider()->IsSupportNullOrdering());
    EXPECT_TRUE(Provider()->IsFromClauseMandatory());
    EXPECT_TRUE(Provider()->IsSupportLimitOffset());
    EXPECT_TRUE(Provider()->IsSupportLimitCount());
    EXPECT_EQ(Provider()->GetSimpleEmptyFromSubquery(),
              QStringLiteral("(SELECT NULL FROM SYSIBM.SYSDUMMY1)"));
    EXPECT_EQ(Provider()->CreateWrapperForStoredProc(QStringLiteral("f(1)")),
              QStringLiteral("TABLE(f(1))"));
    // {0} takes the field list and {1} the table. The next check shows it filled in: an empty
    // field list becomes "*", which gives "select * from S.T a ...".
    EXPECT_EQ(Provider()->QueryToLoadFieldsTemplate(),
              QStringLiteral("select {0} from {1} a fetch first row only for read only"));
    EXPECT_EQ(Provider()->GetQueryToLoadFieldsForTable(QString(), QStringLiteral("S.T")),
              QStringLiteral("select * from S.T a fetch first row only for read only"));
    // These are the scanner's numbers for hexadecimal, plain, Unicode hexadecimal and graphic
    // strings, in that order. They are spelled out so that a renumbering shows up here.
    EXPECT_EQ(Provider()->GetStringTokenIds(), (QList<int>{7, 8, 9, 10}));
    QStringList unions;
    // ALL is part of the entry's text in this list, unlike in the parsed query, where it is a flag
    // beside the operator.
    Provider()->GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions, (QStringList{QStringLiteral("Union"), QStringLiteral("Union All"),
                                   QStringLiteral("Except"), QStringLiteral("Except All"),
                                   QStringLiteral("Intersect"), QStringLiteral("Intersect All")}));
}

// Each string shape the scanner reads is one of the kinds the provider names as strings.
TEST_F(DB2ProviderTest, EveryStringShapeIsAStringKind) {
    // This ties the provider's list to the scanner itself: the prefixes come in both cases, and
    // the kind of the first token must be in the list.
    const QList<int> kinds = Provider()->GetStringTokenIds();
    for (const char* text : {"x'1F'", "'a'", "UX'0041'", "N'a'", "G'a'", "gx'00'"}) {
        const std::vector<TqvKitScanned> tokens = qvKitScan<DB2Scanner>(QString::fromLatin1(text));
        // The assertion has to come first, as front() on an empty vector is undefined.
        ASSERT_FALSE(tokens.empty()) << text;
        EXPECT_TRUE(kinds.contains(tokens.front().Kind)) << text;
    }
}

TEST_F(DB2ProviderTest, AggregateNames) {
    // One list serves all three calls. The exact comparison with "Grouping" alone shows that a
    // call replaces what the list held and does not add to it.
    TSQLQualifiedNamesList names(Context());
    Provider()->GetStarAggregateNames(&names);
    EXPECT_EQ(NamesOf(names), (QStringList{QStringLiteral("Count"), QStringLiteral("Count_Big")}));
    Provider()->Get1ParamAggregateNames(&names);
    EXPECT_EQ(NamesOf(names), QStringList{QStringLiteral("Grouping")});
    Provider()->GetPrefixed1ParamAggregateNames(&names);
    EXPECT_EQ(names.Count(), 13);
    EXPECT_TRUE(NamesOf(names).contains(QStringLiteral("Variance_Samp")));
}

TEST_F(DB2ProviderTest, OnlyCharacterAndGraphicTypesTakeASize) {
    // The flag is the answer of IsFixedSizeType, so false marks the types that take a size. The
    // mixed case of the names shows that case does not matter.
    const std::pair<const char*, bool> cases[] = {
        {"char", false},       {"CHARACTER", false}, {"VARCHAR", false}, {"graphic", false},
        {"VarGraphic", false}, {"integer", true},    {"decimal", true},  {"clob", true}};
    for (const auto& [type, fixed] : cases)
        EXPECT_EQ(Provider()->IsFixedSizeType(QString::fromLatin1(type)), fixed) << type;
}

TEST_F(DB2ProviderTest, KeywordsAreTheScannersWithoutItsOwnWords) {
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    // The scanner's own table holds 557 words, so 22 of them are kept out of this list.
    ASSERT_EQ(keywords->size(), 535);
    EXPECT_EQ(keywords->first(), QStringLiteral("avg")) << "no byte-order mark before it";
    EXPECT_EQ(keywords->last(), QStringLiteral("wrkstnname"));
    // "t" and "~" do have keyword numbers in the scanner, yet they must not be offered as keywords
    // here.
    for (const char* absent : {"minus", "listagg", "t", "~", "vargraphic"})
        EXPECT_FALSE(keywords->contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(keywords->contains(QStringLiteral("fetch")));
}

TEST_F(DB2ProviderTest, TimestampLiteralReadsBack) {
    // Month, day, minute and second are single digits, so the expected text also proves the
    // padding with zeros, as in "03-01" and "05:09".
    const QDateTime moment(QDate(2024, 3, 1), QTime(13, 5, 9));
    const QString literal = Provider()->GetDateTimeString(moment);
    EXPECT_EQ(literal, QStringLiteral("cast('2024-03-01 13:05:09' as timestamp)"));
    // The literal must also be readable by the dialect's own parser, since it is meant to be put
    // into queries.
    EXPECT_NE(Context()->ParseExpression(literal), nullptr);
}

} // namespace db2_provider_tests
