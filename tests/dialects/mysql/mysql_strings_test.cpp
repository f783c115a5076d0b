// The texts of MySQL string literals as the query-properties dialog edits them: a text
// written as a literal reads back as the same text, whatever quotes and backslashes it
// holds.

#include "dialects/mysql/mysql_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "dialects/mysql/mysql_nodes.h"
#include "dialects/mysql/mysql_strings.h"

namespace {

using MySqlStringsTest = MySqlTest;

TEST_F(MySqlStringsTest, WritesLiteralsThatReadBackAsTheSameText) {
    const struct {
        const char* Text;
        const char* Literal;
        // What the literal reads back as, when that is not the text itself.
        const char* ReadBack;
    } cases[] = {
        {"d.dat", "'d.dat'", nullptr},
        {"", "''", nullptr},
        {"it's", "'it''s'", nullptr},
        {"''", "''''''", nullptr},
        {"\\t", "'\\t'", nullptr},
        {"\\\\", "'\\\\'", nullptr},
        {"a\\'b", "'a\\'b'", nullptr},
        {"say \"hi\"", "'say \"hi\"'", nullptr},
        // A final backslash would escape the closing quote; it stands for itself.
        {"C:\\tmp\\", "'C:\\tmp\\\\'", "C:\\tmp\\\\"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        const QString literal = qvMySqlStringLiteral(text);
        EXPECT_EQ(literal, QString::fromUtf8(c.Literal)) << c.Text;
        const std::unique_ptr<TSQLSelectStatement> statement =
            Parse(QStringLiteral("select a into dumpfile ") + literal + QStringLiteral(" from t"));
        ASSERT_TRUE(statement) << c.Literal;
        const auto* into = statement->FirstUnionSubQuery()
                               ->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>()
                               ->IntoFile();
        ASSERT_TRUE(into && into->FileName()) << c.Literal;
        EXPECT_EQ(qvMySqlStringText(into->FileName()->Token()),
                  QString::fromUtf8(c.ReadBack ? c.ReadBack : c.Text))
            << c.Literal;
    }
}

TEST_F(MySqlStringsTest, ReadsTheTextOfEitherQuoteAndLeavesOtherTextAlone) {
    const struct {
        const char* Literal;
        const char* Text;
    } cases[] = {
        {"'a''b'", "a'b"}, {"\"a\"\"b\"", "a\"b"}, {"\"it's\"", "it's"}, {"'a\"\"b'", "a\"\"b"},
        {"'\\''", "\\'"},  {"plain", "plain"},     {"'", "'"},           {"'a\"", "'a\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvMySqlStringText(QString::fromUtf8(c.Literal)), QString::fromUtf8(c.Text))
            << c.Literal;
    // A double-quoted text moves into single quotes with the same value.
    EXPECT_EQ(qvMySqlStringLiteral(qvMySqlStringText(QStringLiteral("\"it's\""))),
              QStringLiteral("'it''s'"));
}

} // namespace
