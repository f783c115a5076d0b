/*
 * Checks how qvParseSQLParams replaces named parameters with "?" and lists their names in order of
 * appearance.
 */
#include "platform/odbc/sql_params.h"

TEST(SQLParamsTest, NamedParametersBecomeMarkers) {
    // Names keep their case and repeat, so the first name belongs to the first "?" and so on: two
    // uses of :x give {"x", "x"}. Text in quotes or comments, a double colon and a colon before a
    // space stay as they are, and an unclosed quote runs to the end.
    const struct {
        QString sql;
        QString text;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM t WHERE a = :a AND b = :B1",
         "SELECT * FROM t WHERE a = ? AND b = ?",
         {"a", "B1"}},
        {"WHERE x = :x OR y = :x", "WHERE x = ? OR y = ?", {"x", "x"}},
        {"SELECT a::int, ':no', \":no\", `:no` FROM t",
         "SELECT a::int, ':no', \":no\", `:no` FROM t",
         {}},
        {"SELECT 'it''s :no' -- :no\n, :yes /* :no */",
         "SELECT 'it''s :no' -- :no\n, ? /* :no */",
         {"yes"}},
        {"SELECT :имя, :_x1", "SELECT ?, ?", {"имя", "_x1"}},
        {"SELECT ':open", "SELECT ':open", {}},
        {"a = : b", "a = : b", {}},
    };
    for (const auto& c : cases) {
        const TqvParsedSQL parsed = qvParseSQLParams(c.sql);
        EXPECT_EQ(parsed.Text, c.text) << c.sql.toStdString();
        EXPECT_EQ(parsed.Names, c.names) << c.sql.toStdString();
    }
}
