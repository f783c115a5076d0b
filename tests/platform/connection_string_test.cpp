/*
 * Checks that connection strings parse into name and value pairs, that malformed ones raise
 * EqvDatabaseError, and that the ODBC form keeps the pairs.
 */
#include "platform/ado/connection_string.h"
#include "platform/data/database_error.h"

TEST(ConnectionStringTest, ParsesBracedAndQuotedValues) {
    const auto settings = TqvConnectionString::Parse(
        " Driver = {SQLite3 ODBC} ; PWD={a;b}}c};Name=\"x;\"\"y\"; Empty=;Last='q'");
    // Names match in any case.
    EXPECT_EQ(settings.Value("driver"), "SQLite3 ODBC");
    // Inside braces a semicolon is plain text and }} stands for one }, so {a;b}}c} reads as a;b}c.
    EXPECT_EQ(settings.Value("PWD"), "a;b}c");
    EXPECT_EQ(settings.Value("name"), "x;\"y");
    EXPECT_TRUE(settings.Contains("Empty"));
    EXPECT_EQ(settings.Value("Empty"), "");
    EXPECT_EQ(settings.Value("last"), "q");
    // A null string marks an absent name, while Empty is present with an empty value.
    EXPECT_TRUE(settings.Value("missing").isNull());
    EXPECT_EQ(settings.ToODBC(), "Driver=SQLite3 ODBC;PWD={a;b}}c};Name={x;\"y};Empty=;Last=q");
}

TEST(ConnectionStringTest, MalformedStringsAreRefused) {
    for (const QString text : {"Driver", "A=1;B", "PWD={abc", "Name=\"abc", "A={x}y"})
        EXPECT_THROW(TqvConnectionString::Parse(text), EqvDatabaseError) << text.toStdString();
}

// The ODBC form of every string that reads must read back to the same pairs, whatever
// quotes, braces or blanks its values hold.
TEST(ConnectionStringTest, TheODBCFormReadsBackToTheSamePairs) {
    // The value {}}} is a single closing brace: the opening brace, a doubled one, and the end.
    for (const QString text :
         {"A=\"'x\"", "A='\"x'", "A={\"x\"}", "A=\" x \";B={}}}", "A='';B=\"\""}) {
        const auto read = TqvConnectionString::Parse(text);
        const QString written = read.ToODBC();
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(TqvConnectionString::Parse(written).Pairs(), read.Pairs());
    }
}
