/*
 * Runs the built qvsql program as a child process and checks its exit status, standard output and
 * standard error. The tests go through one helper that starts the program, feeds its standard
 * input and collects the three results, so they see just what a user of the command line sees. The
 * expected statuses are 0 when all statements print, 1 when at least one fails, and 2 when qvsql
 * cannot get as far as reading statements. Most inputs stand in tables inside the tests; the
 * corpus and the shop metadata come from the fixtures directory.
 */
#include "qt_print.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ExitCode starts at -1, which none of the tests expects, so a run that did not start or finish
// also fails the caller's own check of the status.
struct QvsqlResult {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

// Runs the built qvsql with the arguments, AInput on its standard input.
QvsqlResult RunQvsql(const QStringList& AArguments, const QByteArray& AInput = {}) {
    QProcess process;
    process.start(QStringLiteral(QVSQL_PROGRAM), AArguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "qvsql does not start: " << process.errorString().toStdString();
        return {};
    }
    process.write(AInput);
    // Closing the channel gives qvsql the end of its input. Without it a run that reads standard
    // input would wait for more until the time limit below.
    process.closeWriteChannel();
    // Waits at most 60,000 ms, one minute. A crash also ends the process, so the exit status is
    // checked as well, because the exit code means nothing after one.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "qvsql did not finish normally";
        return {};
    }
    // Read after the process has ended, so both texts are complete. They are decoded as UTF-8,
    // which the "größe" case relies on.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QString kCorpus = QStringLiteral(QV_FIXTURES_DIR "/sql/universal_corpus.sql");
const QString kShopMetadata = QStringLiteral(QV_FIXTURES_DIR "/metadata/shop.xml");
// Neither selected column names its table. The same text is run with and without metadata, so the
// "o." and "c." in the second output can come from the metadata alone.
const char* const kShopJoin =
    "select total, city from orders o inner join customers c on o.customer_no = c.customer_no";

// Counts the lines that are not blank, which is how many results --each-line should print. A file
// that does not open gives -1, which no list size equals, so a missing corpus cannot pass as an
// empty one.
int CountStatementLines(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            ++count;
    return count;
}

TEST(QvsqlTest, EveryCorpusLineParsesAndPrintsOnOneLine) {
    const QvsqlResult result = RunQvsql({QStringLiteral("--each-line"), kCorpus});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Errors, QString());
    // The last character is cut off below, so it must be a newline. Left in place, it would make
    // split return an extra empty line and the count would be one too high.
    ASSERT_TRUE(result.Output.endsWith(QLatin1Char('\n')));
    const QStringList lines = result.Output.chopped(1).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), CountStatementLines(kCorpus));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QLatin1String("ERROR"))) << line.toStdString();
        EXPECT_FALSE(line.trimmed().isEmpty());
    }
}

// Input goes to standard input and Output is the whole of standard output. ExitCode is 1 as soon
// as one statement fails, even if the others were printed.
struct StatementCase {
    const char* Name;
    QStringList Arguments;
    const char* Input;
    const char* Output;
    int ExitCode;
};

// Results go to standard output, one per statement; a statement that fails is
// placed by its bad token's line and column in the whole input.
TEST(QvsqlTest, PrintsEachStatementOrWhereItFailed) {
    const StatementCase cases[] = {
        {"one a line, blank lines skipped",
         {QStringLiteral("--each-line")},
         "select a from t\n\n  \r\nSELECT a FROM t LIMIT 10\r\nSELECT \"größe\" FROM t\n",
         "Select a From t\n"
         "ERROR 4:23: Invalid SELECT statement. Unexpected token \"10\"\n"
         "Select größe From t\n",
         1},
        {"the whole input, formatted",
         {},
         "select a, b from t where c = 1 and d = 2",
         "Select a,\n  b\nFrom t\nWhere c = 1 And d = 2\n",
         0},
        {"the whole input repeated",
         {QStringLiteral("--repeat"), QStringLiteral("3")},
         "select a, b from t where c = 1 and d = 2",
         "Select a,\n  b\nFrom t\nWhere c = 1 And d = 2\n",
         0},
        {"the whole input failing on its third line",
         {QStringLiteral("-")},
         "SELECT a\r\nFROM t\r\n  LIMIT 10",
         "ERROR 3:9: Invalid SELECT statement. Unexpected token \"10\"\n",
         1},
        {"leading semicolons", {QStringLiteral("--each-line")}, ";; SELECT 1 ;;", "Select 1\n", 0},
        {"through the model: text that is no SELECT is kept, not printed",
         {QStringLiteral("--model"), QStringLiteral("--each-line")},
         "select a.x from a inner join b on a.k = b.k\n  update t set a = 1\nselect x,\n",
         "Select a.x\nFrom a\n  Inner Join b On a.k = b.k\n"
         "ERROR 2:3: not a SELECT statement: the query builder keeps it as text\n"
         "ERROR 3:10: Invalid SELECT statement. Unexpected token \"EOF\"\n",
         1},
        {"through the model: unions and sub-queries",
         {QStringLiteral("--model")},
         "select x from a union all select y from (select y from b) d where d.y in (select z "
         "from c)",
         "Select x\nFrom a\nunion All\nSelect d.y\nFrom (Select y\n  From b) d\n"
         "Where d.y In (Select z From c)\n",
         0},
        {"through the model without metadata: names stay unbound",
         {QStringLiteral("--model")},
         kShopJoin,
         "Select total,\n  city\nFrom orders o\n"
         "  Inner Join customers c On o.customer_no = c.customer_no\n",
         0},
        {"through the model with metadata: columns bind to their tables",
         {QStringLiteral("--model"), QStringLiteral("--metadata"), kShopMetadata},
         kShopJoin,
         "Select o.total,\n  c.city\nFrom orders o\n"
         "  Inner Join customers c On o.customer_no = c.customer_no\n",
         0},
    };
    for (const StatementCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const QvsqlResult result = RunQvsql(test.Arguments, QByteArray(test.Input));
        EXPECT_EQ(result.Output, QString::fromUtf8(test.Output));
        // Holds for the failing statements too: their ERROR lines are results and belong on
        // standard output.
        EXPECT_EQ(result.Errors, QString());
        EXPECT_EQ(result.ExitCode, test.ExitCode);
    }
}

// Message is just the start of the error text, after the "qvsql: " prefix, so the rest of the line
// may vary. WithSynopsis is false where the command line is well formed but names a dialect or
// file that cannot be used.
struct UsageCase {
    QStringList Arguments;
    const char* Message;
    bool WithSynopsis;
};

// Whatever keeps qvsql from reading statements: status 2, nothing on standard output,
// a message on standard error, with the synopsis when the command line is wrong.
TEST(QvsqlTest, UsageErrorsExitWithTwoAndExplainOnStandardError) {
    // The fixtures directory exists but is no file to read, and the corpus exists but holds no
    // metadata, so these two rows cover paths that are present and still unusable.
    const UsageCase cases[] = {
        {{QStringLiteral("--bogus")}, "unknown option --bogus", true},
        {{QStringLiteral("--dialect")}, "--dialect needs a value", true},
        {{QStringLiteral("--repeat"), QStringLiteral("0")}, "--repeat needs", true},
        {{QStringLiteral("--repeat"), QStringLiteral("many")}, "--repeat needs", true},
        {{kCorpus, QStringLiteral("-")}, "more than one input: -", true},
        {{QStringLiteral("--dialect"), QStringLiteral("No Such")}, "unknown dialect", false},
        {{QStringLiteral("/nonexistent/statements.sql")}, "cannot read", false},
        {{QStringLiteral(QV_FIXTURES_DIR)}, "cannot read", false},
        {{QStringLiteral("--metadata"), kShopMetadata}, "--metadata works only with --model", true},
        {{QStringLiteral("--model"), QStringLiteral("--metadata"),
          QStringLiteral("/nonexistent/shop.xml")},
         "cannot load metadata from /nonexistent/shop.xml: ",
         false},
        {{QStringLiteral("--model"), QStringLiteral("--metadata"), kCorpus},
         "cannot load metadata from ",
         false},
    };
    for (const UsageCase& test : cases) {
        SCOPED_TRACE(test.Arguments.join(QLatin1Char(' ')).toStdString());
        // A valid statement waits on standard input in each case, so the empty output shows that
        // the arguments alone stopped the run.
        const QvsqlResult result = RunQvsql(test.Arguments, "SELECT 1");
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Output, QString());
        EXPECT_TRUE(result.Errors.startsWith(QLatin1String("qvsql: ") + test.Message))
            << result.Errors.toStdString();
        // Compares two booleans, so a synopsis printed where none belongs fails as well as a
        // missing one.
        EXPECT_EQ(result.Errors.contains(QLatin1String("usage: qvsql")), test.WithSynopsis);
    }
}

TEST(QvsqlTest, InputThatIsNotUtf8IsRefused) {
    // The byte 0xFF cannot occur in UTF-8. The input is refused as a whole with status 2, not
    // reported as a failed statement with status 1.
    const QvsqlResult result = RunQvsql({}, QByteArray("SELECT '\xff'"));
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Output, QString());
    EXPECT_EQ(result.Errors, QStringLiteral("qvsql: standard input is not UTF-8 text\n"));
}

TEST(QvsqlTest, ListsTheDialectsUniversalFirst) {
    const QvsqlResult result = RunQvsql({QStringLiteral("--list-dialects")});
    EXPECT_EQ(result.ExitCode, 0);
    // Checks the first line only, so the dialects built in after it may change without touching
    // this test.
    EXPECT_TRUE(result.Output.startsWith(QLatin1String("Generic Syntax\n")))
        << result.Output.toStdString();
}

TEST(QvsqlTest, DialectNamesIgnoreLetterCase) {
    const QByteArray input = "select a from t";
    // The run without --dialect is the yardstick, so the test also shows that the generic syntax
    // is the default. Its status is asserted first, or two failing runs could compare as equal.
    const QvsqlResult universal = RunQvsql({}, input);
    ASSERT_EQ(universal.ExitCode, 0);
    for (const QString& name :
         {QStringLiteral("generic syntax"), QStringLiteral("GENERIC Syntax")}) {
        SCOPED_TRACE(name.toStdString());
        const QvsqlResult result = RunQvsql({QStringLiteral("--dialect"), name}, input);
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Output, universal.Output);
    }
}

TEST(QvsqlTest, TreeShowsClassNamesAndTokensIndented) {
    const QvsqlResult result = RunQvsql({QStringLiteral("--tree")}, "SELECT a FROM t");
    EXPECT_EQ(result.ExitCode, 0);
    // Two blanks of indent stand for one level, with the root at level 0. Tokens are printed as
    // class name and text; of this statement's tokens the two identifiers appear, the keywords do
    // not.
    EXPECT_EQ(result.Output, QStringLiteral("TSQLSelectStatement\n"
                                            "  TSQLSubQuerySelectExpression\n"
                                            "    TSQLSelectItems\n"
                                            "      TSQLSelectItemExpression\n"
                                            "        TSQLExpressionColumn\n"
                                            "          TSQLObjectColumn\n"
                                            "            TastTokenIdentifier a\n"
                                            "    TSQLFromClause\n"
                                            "      TSQLFromObject\n"
                                            "        TSQLDatabaseObject\n"
                                            "          TastTokenIdentifier t\n"));
}

// Past 64 levels a node is indented no further and shows its level instead: the tree of
// a long chain of operators grows with its nodes, not with the square of its depth.
TEST(QvsqlTest, TreeIndentsNoDeeperThanSixtyFourLevels) {
    // 2000 times "1 + " and a final "1" make 2000 operators over 2001 operands, nested in one
    // another. Indented without a limit, a node at level 2000 would start with 4000 blanks.
    const QByteArray input = "SELECT " + QByteArray("1 + ").repeated(2000) + "1";
    const QvsqlResult result = RunQvsql({QStringLiteral("--tree")}, input);
    EXPECT_EQ(result.ExitCode, 0);
    const QStringList lines = result.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Makes sure the whole deep tree was printed, since a short output would pass the width check
    // below without testing anything.
    ASSERT_GT(lines.size(), 6000);
    qsizetype widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, line.size());
    // 64 levels of two blanks are 128 columns; 60 more leave room for the level number and the
    // node's text.
    EXPECT_LT(widest, 2 * 64 + 60);
    // The newline in front fixes the start of the line, so exactly 128 blanks precede "[65]", the
    // first level past the limit.
    EXPECT_TRUE(result.Output.contains(QStringLiteral("\n") + QString(128, QLatin1Char(' ')) +
                                       QStringLiteral("[65] TSQLExpressionOperatorBinary\n")));
}

} // namespace
