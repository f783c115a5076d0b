/*
 * Prints a fixed set of statements under a range of builder settings and checks the texts against
 * a stored file. Each setting gets a new builder and each statement is parsed anew for it, so one
 * run leaves nothing behind for the next. The results are joined into one long text with a header
 * line before each statement; that text and the file are then cut at the headers and compared
 * piece by piece. The file therefore depends on the names and order of the settings and on the
 * order of the statements, and a change to either needs the same change there.
 */
#include "universal_test_fixture.h"

#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Statements that together use every construct's writer: joins and derived tables,
// sub-queries in expressions, conditions of several levels, CASE, casts, aggregates,
// unions, grouping and ordering.
const char* const kStatements[] = {
    "SELECT a, b AS bb, t.c cc, 1 + 2 * (3 - d) FROM t",
    "SELECT DISTINCT t1.a, t2.b FROM s.t1 INNER JOIN t2 ON t1.a = t2.a AND t1.b = t2.b "
    "LEFT OUTER JOIN db.s.t3 x ON x.a = t2.a OR x.b IS NULL, t4 AS y CROSS JOIN t5",
    "SELECT a FROM t WHERE (a = 1 AND b = 2 OR c = 3) AND NOT (d BETWEEN 1 AND 2 OR e LIKE 'x%') "
    "AND f IN (1, 2, 3) AND g NOT IN (SELECT g FROM u WHERE u.h = t.h) AND EXISTS (SELECT 1 FROM "
    "v)",
    "SELECT CASE WHEN a = 1 THEN 'one' WHEN a = 2 THEN 'two' ELSE 'many' END AS n, "
    "CASE b WHEN 1 THEN c END, CAST(a AS DECIMAL(10,2)), COALESCE(a, b, 0), UPPER(c) FROM t",
    "SELECT a, COUNT(*), SUM(DISTINCT b), MAX(c) FROM t WHERE c = 1 GROUP BY a, b "
    "HAVING SUM(c) > 10 AND MIN(d) < 2 ORDER BY a DESC, 2 ASC",
    "SELECT a FROM (SELECT a FROM t UNION SELECT b FROM u) x JOIN (SELECT c FROM v WHERE c > "
    "(SELECT MAX(d) FROM w)) y ON x.a = y.c",
    "SELECT (SELECT COUNT(*) FROM u WHERE u.a = t.a) AS cnt, a FROM t UNION ALL SELECT 1, b "
    "FROM u EXCEPT SELECT 2, c FROM v",
    "SELECT \"Mixed Name\", \"c\"\"d\", [my column], lower_name, POSITION(a, b), "
    "SUBSTRING(c FROM 1 FOR 2), SUBSTRING(c, 2, 3) FROM [my table] WHERE b = :p AND c = ? "
    "AND d = @\"quoted\"",
};

using TSetup = std::function<void(TSQLBuilderPiped&)>;

// Sub-queries in expressions, derived tables and CTEs have formats of their own beside the main
// query's, so a change made to the main one alone would leave nested queries at their defaults.
// ASet runs four times, once per format, and must not rely on state from an earlier call.
void EveryFormat(TSQLBuilder& ABuilder, const std::function<void(TSQLBuilderSelectFormat&)>& ASet) {
    ASet(*ABuilder.MainQueryFormat());
    ASet(*ABuilder.ExpressionsSubQueryFormat());
    ASet(*ABuilder.FromSubQueryFormat());
    ASet(*ABuilder.CTESubQueryFormat());
}

// Settings of the piped builder, each named; the fast builder runs the defaults.
const std::pair<const char*, TSetup> kSettings[] = {
    {"defaults", [](TSQLBuilderPiped&) {}},
    {"case",
     [](TSQLBuilderPiped& b) {
         // Keywords and function names get opposite cases, so a name written by the wrong rule
         // shows in the text. The next setting swaps the two.
         b.SetKeywordFormat(akfUpperCase);
         b.SetBuiltinFormat(abfLowerCase);
     }},
    {"quotes and optional keywords",
     [](TSQLBuilderPiped& b) {
         b.SetKeywordFormat(akfLowerCase);
         b.SetBuiltinFormat(abfUpperCase);
         b.SetQuoteIdentifiers(icAll);
         b.SetObjectPrefixSkipping(opsSkipNone);
         b.SetOuterKeywordInLinks(skSkipIfPossible);
         b.SetInnerKeywordInLinks(skPrintAlways);
         b.SetAsKeywordInExpressionAlias(skPrintAlways);
         b.SetAsKeywordInObjectAlias(skSkipIfPossible);
         // Statement 2 holds an AND pair beside an OR, and statement 4 a WHERE with the lone
         // criterion c = 1, so both switches have input to act on.
         b.SetParenthesizeANDGroups(false);
         b.SetParenthesizeSingleCriterion(true);
     }},
    {"margins", [](TSQLBuilderPiped& b) { b.SetRightMargin(24); }},
    {"no margin", [](TSQLBuilderPiped& b) { b.SetRightMargin(0); }},
    {"dynamic",
     [](TSQLBuilderPiped& b) {
         b.SetRightMargin(40);
         b.SetDynamicIndents(true);
         b.SetDynamicRightMargin(true);
     }},
    {"layout",
     [](TSQLBuilderPiped& b) {
         // The indents set here, 4, 2, 0, 3 and 5, all differ, so a writer that takes the wrong
         // one puts its text in another column.
         EveryFormat(b, [](TSQLBuilderSelectFormat& f) {
             f.SetMainPartsFromNewLine(false);
             f.SetNewLineAfterPartKeywords(true);
             f.SetIndentInPart(4);
             f.SetIndentGlobal(2);
             f.SetSubqueryTextFromNewLine(true);
             f.SelectListFormat()->SetNewLineBeforeComma(true);
             f.GroupByFormat()->SetNewLineAfterItem(false);
             f.OrderByFormat()->SetNewLineBeforeComma(true);
             f.WhereFormat()->SetNewLineBefore(nlAllLogical);
             f.WhereFormat()->SetNewLineAfter(nlNone);
             f.WhereFormat()->SetIndentNestedConditions(0);
             // Differs from the WHERE value above, so the two clauses cannot share one setting
             // unnoticed. Statement 4 is the only one with a HAVING clause.
             f.HavingFormat()->SetNewLineBefore(nlTopmostLogical);
             f.FromClauseFormat()->SetNewLineAfterJoin(true);
             f.FromClauseFormat()->SetNewLineBeforeComma(true);
             f.FromClauseFormat()->SetNewLineBeforeJoinExpression(true);
             f.FromClauseFormat()->JoinConditionFormat()->SetNewLineAfter(nlAllLogical);
             f.ConditionalOperatorsFormat()->SetNewLineAfterWhen(true);
             f.ConditionalOperatorsFormat()->SetNewLineAfterThen(true);
             f.ConditionalOperatorsFormat()->SetIndentBranch(3);
             f.ConditionalOperatorsFormat()->SetIndentExpressions(5);
         });
     }},
    {"dynamic layout",
     [](TSQLBuilderPiped& b) {
         b.SetRightMargin(60);
         b.SetDynamicIndents(true);
         EveryFormat(b, [](TSQLBuilderSelectFormat& f) {
             f.SetNewLineAfterPartKeywords(true);
             f.SetIndentInPart(3);
             f.SetSubqueryTextFromNewLine(true);
             f.SelectListFormat()->SetNewLineAfterItem(false);
             f.SelectListFormat()->SetNewLineBeforeComma(true);
             f.WhereFormat()->SetNewLineBefore(nlTopmostOr);
             f.WhereFormat()->SetNewLineAfter(nlTopmostLogical);
             f.FromClauseFormat()->SetNewLineAfterDatasource(false);
             f.ConditionalOperatorsFormat()->SetNewLineBeforeWhen(false);
             f.ConditionalOperatorsFormat()->SetNewLineBeforeThen(false);
         });
     }},
};

// The expected texts (beside this file): "== <setting> <statement index>" lines, each
// followed by the statement's text with LF line breaks.
QString ExpectedFile() {
    // __FILE__ is the path the compiler was given, so the sources must still be there when the
    // test runs; a relative path would be resolved against the working directory.
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("print_settings.txt"));
}

class UniversalPrintSettingsTest : public UniversalTest {
protected:
    QString Printed(TSQLBuilder* ABuilder, const char* ASettingName) {
        QString text;
        int index = 0;
        for (const char* statement : kStatements) {
            const std::unique_ptr<TSQLSelectStatement> tree =
                ParseStatement(QString::fromUtf8(statement));
            // A statement that does not parse fails the test but takes no index: if statement 3
            // failed, the next one would be headed 3, and the later pieces would no longer line up
            // with the file.
            if (!tree) {
                ADD_FAILURE() << "does not parse: " << statement;
                continue;
            }
            text += QStringLiteral("== %1 %2\n").arg(QString::fromUtf8(ASettingName)).arg(index++);
            // The builder's line breaks may be CRLF while the stored text has LF, so they are
            // brought to one form before comparing.
            text += tree->SimpleSQL(ABuilder).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text += QLatin1Char('\n');
        }
        return text;
    }
};

// Every setting of the builders writes the text it has always written.
TEST_F(UniversalPrintSettingsTest, EverySettingWritesItsKnownText) {
    QString printed = Printed(Context()->SQLBuilderExpression(), "fast");
    for (const auto& [name, setup] : kSettings) {
        TSQLBuilderPiped builder;
        setup(builder);
        printed += Printed(&builder, name);
    }
    QFile file(ExpectedFile());
    // Opened without the text flag, so the bytes arrive as stored: a copy of the file with CRLF
    // line breaks would not match.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ExpectedFile().toStdString();
    // Cutting at the headers makes a failure show one statement instead of the whole text. Nine
    // runs of eight statements give 72 headers and so 73 pieces, the first of them empty because
    // the text starts with a header.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QStringLiteral("== "));
    const QStringList actual = printed.split(QStringLiteral("== "));
    // Must stop the test on a mismatch, since the loop reads both lists by the same index.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]);
}

} // namespace
