/*
 * Checks the parse entry points of the SQL context, from whole statements to subqueries and single
 * FROM sources, and the errors they raise. ExpectSQLError runs one parse call on a case's text and
 * compares kind, message, offending token and position of the EqvSQLError; the other checks
 * inspect the tree that comes back. A source's name keeps a Datasource pointer to the source that
 * holds it, and this has to hold for parsed, built and copied sources alike.
 */
#include "parse_test_fixture.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"

#include <cstring>
#include <string>

namespace {

struct ErrorCase {
    const char* Text;
    TqvParseErrorKind Kind;
    const char* Message;
    const char* Token; // "" when the error names none
    int Line;
    int Column;
};

// Runs AParse and checks the EqvSQLError it must raise.
template <class TParse>
void ExpectSQLError(TParse AParse, const ErrorCase& ACase) {
    SCOPED_TRACE(ACase.Text);
    try {
        AParse(QString::fromLatin1(ACase.Text));
        // Reached only when the parse returned normally; without it, a text that is wrongly
        // accepted would pass.
        ADD_FAILURE() << "no error";
    } catch (const EqvSQLError& E) {
        EXPECT_EQ(E.ErrorKind(), ACase.Kind);
        EXPECT_EQ(E.ErrorMessage(), QString::fromLatin1(ACase.Message));
        EXPECT_EQ(E.ErrorTokenValue(), QString::fromLatin1(ACase.Token));
        EXPECT_EQ(E.ErrorPos().line, ACase.Line);
        EXPECT_EQ(E.ErrorPos().col, ACase.Column);
    }
}

const char* const kNotSelect = "Not a SELECT SQL statement.";
const char* const kBadSelect = "Invalid SELECT statement.";

TEST_F(ParseTest, ParseSelectRefusesOtherStatementsAndReportsTheBadToken) {
    const ErrorCase cases[] = {
        {"update t set a = 1", ekNotSelectStatement, kNotSelect, "update", 1, 1},
        {"", ekNotSelectStatement, kNotSelect, "EOF", 1, 1},
        {"with x as (select a from t) insert into t select a from x", ekNotSelectStatement,
         kNotSelect, "insert", 1, 29},
        {"select a form t", ekInvalidSelectStatement, kBadSelect, "form", 1, 10},
        {"select a\r\nfrom t\r\nwhere b = = 1", ekInvalidSelectStatement, kBadSelect, "=", 3, 11},
    };
    for (const ErrorCase& test : cases)
        ExpectSQLError([this](const QString& T) { Context()->ParseSelect(T); }, test);
}

TEST_F(ParseTest, ParseSelectReadsQueriesWhateverWordsTheyEndIn) {
    // The word update opens a refused statement above, but at the end of a query it must not cause
    // a refusal.
    const std::unique_ptr<TSQLSelectStatement> locked = Context()->ParseSelect(
        QStringLiteral("with x as (select a from t) select a from x for update"));
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->WithClause());
    EXPECT_EQ(locked->Count(), 1);

    const std::unique_ptr<TSQLSelectStatement> bracketed =
        Context()->ParseSelect(QStringLiteral("select * from db.t as x union all select a from u"));
    ASSERT_EQ(bracketed->Count(), 2);
    // All sits on the operand after the operator, here the second select.
    EXPECT_TRUE(bracketed->GetItems(1)->All);
}

// The scanner counts brackets as it reads; the parse refuses one level past the limit at
// the bracket that opens it. Brackets that close again never add up, however many.
TEST_F(ParseTest, BracketsNestingPastTheLimitAreRefusedAtTheBracketThatOpensTheLevel) {
    const auto nested = [](int ALevels) {
        return QStringLiteral("select ") + QStringLiteral("(").repeated(ALevels) +
               QStringLiteral("1") + QStringLiteral(")").repeated(ALevels);
    };
    EXPECT_NO_THROW(Context()->ParseSelect(nested(kqvMaxNestingDepth)));
    // Twice the limit in brackets, but each closes before the next opens, so the depth never
    // exceeds one.
    EXPECT_NO_THROW(Context()->ParseSelect(
        QStringLiteral("select ") + QStringLiteral("(1) + ").repeated(2 * kqvMaxNestingDepth) +
        QStringLiteral("1")));
    // Kept in a named string because ErrorCase stores only the pointer from c_str().
    const std::string pastTheLimit = nested(kqvMaxNestingDepth + 1).toStdString();
    // The select keyword and its space take 7 columns, so the bracket that goes one past the limit
    // stands at 7 + kqvMaxNestingDepth + 1.
    ExpectSQLError([&](const QString& AText) { Context()->ParseSelect(AText); },
                   {pastTheLimit.c_str(), ekInvalidSelectStatement, "nesting too deep", "(", 1,
                    int(std::strlen("select ")) + kqvMaxNestingDepth + 1});
}

TEST_F(ParseTest, ParseSubQuerySkipsTheSelectTest) {
    // ParseSelect reports update as ekNotSelectStatement; here the same word is an ordinary syntax
    // error.
    ExpectSQLError([this](const QString& T) { Context()->ParseSubQuery(T); },
                   {"update t", ekInvalidSelectStatement, kBadSelect, "update", 1, 1});
    EXPECT_NE(Context()->ParseSubQuery(QStringLiteral("select 1")), nullptr);
}

TEST_F(ParseTest, ParseUnionSubQueryGivesOneBlockWithTheStatementsOrderBy) {
    const std::unique_ptr<TSQLSubQuerySelectExpression> block =
        Context()->ParseUnionSubQuery(QStringLiteral("select a from t order by a"));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->OrderBy());
    EXPECT_EQ(block->OrderBy()->Count(), 1);

    // The second text has a single outer select, but its WITH clause is refused as well. The error
    // concerns the query as a whole, so it carries no token or position.
    const char* const single = "SQL query must be single SELECT statement";
    for (const char* text :
         {"select a from t union select b from u", "with x as (select 1) select a from x"})
        ExpectSQLError([this](const QString& T) { Context()->ParseUnionSubQuery(T); },
                       {text, ekNotASingleSelectStatement, single, "", 0, -1});
    // A text that does not parse gets the normal syntax error with its position, not the
    // single-select one.
    ExpectSQLError([this](const QString& T) { Context()->ParseUnionSubQuery(T); },
                   {"select from", ekInvalidSelectStatement, kBadSelect, "from", 1, 8});
}

TEST_F(ParseTest, DatasourcesPointTheirNameBackAtThemselves) {
    const std::unique_ptr<TSQLFromSource> parsed =
        Context()->ParseDatasource(QStringLiteral("db.t as x"));
    auto* object = dynamic_cast<TSQLFromObject*>(parsed.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->FromObj()->Datasource, object);
    ASSERT_TRUE(object->Alias());
    EXPECT_EQ(object->Alias()->Alias()->Token(), QStringLiteral("x"));
    ExpectSQLError([this](const QString& T) { Context()->ParseDatasource(T); },
                   {"t.", ekNotSelectStatement, "Invalid FROM object expression", "EOF", 1, 3});

    const std::unique_ptr<TSQLFromSource> built =
        Context()->CreateSQLFromObject(QStringLiteral("db.my table"), QStringLiteral("select"));
    auto* builtObject = dynamic_cast<TSQLFromObject*>(built.get());
    ASSERT_NE(builtObject, nullptr);
    EXPECT_EQ(builtObject->FromObj()->Datasource, builtObject);
    EXPECT_EQ(builtObject->FromObj()->Count(), 1); // the whole text did not parse: one quoted part
    EXPECT_TRUE(builtObject->Alias()->Alias()->CaseSensitive());
    EXPECT_FALSE(Context()->CreateSQLFromObject(QStringLiteral("t"), QString())->Alias());
    EXPECT_THROW(Context()->CreateSQLFromObject(QStringLiteral("a.\n.b"), QString()), EqvException);

    // This overload copies existing nodes: the new name keeps both parts, db and t, but points at
    // the new source, and the alias is a separate token, so the parsed source keeps its own.
    const std::unique_ptr<TSQLFromSource> copied =
        Context()->CreateSQLFromObject(object->FromObj(), object->Alias()->Alias());
    auto* copiedObject = dynamic_cast<TSQLFromObject*>(copied.get());
    ASSERT_NE(copiedObject, nullptr);
    EXPECT_EQ(copiedObject->FromObj()->Datasource, copiedObject);
    EXPECT_EQ(copiedObject->FromObj()->Count(), 2);
    EXPECT_NE(copiedObject->Alias()->Alias(), object->Alias()->Alias());
}

} // namespace
