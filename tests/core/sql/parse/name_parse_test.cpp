#include "parse_test_fixture.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/engine/base_scanner.h"
#include "platform/runtime/exceptions.h"

namespace {

// Readable form of a parsed name: its parts in written order, a quoted part marked.
QString Parts(const TSQLQualifiedName* AName) {
    if (AName == nullptr)
        return QStringLiteral("<none>");
    QStringList parts;
    // Item 0 is the part written last, so the loop runs backwards to restore the written order.
    for (int i = AName->Count() - 1; i >= 0; --i) {
        const auto* part = dynamic_cast<const TastTokenIdentifier*>(AName->GetItems(i));
        // A part that is no identifier gets the blank mark, the same as an unquoted one. The name
        // db."Sales".orders becomes " db|^Sales| orders".
        parts << (part && part->CaseSensitive() ? QLatin1Char('^') : QLatin1Char(' ')) +
                     AName->GetItems(i)->Token();
    }
    return parts.join(QLatin1Char('|'));
}

// Uses the marks of Parts for a single identifier, so the first character of a result is the mark
// and not part of the name.
QString Ident(const TastTokenIdentifier* AIdentifier) {
    if (AIdentifier == nullptr)
        return QStringLiteral("<none>");
    return (AIdentifier->CaseSensitive() ? QLatin1Char('^') : QLatin1Char(' ')) +
           AIdentifier->Token();
}

TEST_F(ParseTest, IdentifiersAreReadAsTheDialectWritesThem) {
    // The whole text must be exactly one identifier: a leading blank, a trailing comment, a
    // keyword or a second part makes the parse fail. Quotes are removed and doubled ones resolved.
    const std::pair<const char*, const char*> cases[] = {
        {"Customer", " Customer"},
        {"\"Mixed Case\"", "^Mixed Case"},
        {"\"say \"\"hi\"\"\"", "^say \"hi\""},
        {" Customer", "<none>"},
        {"Customer -- note", "<none>"},
        {"select", "<none>"},
        {"a.b", "<none>"},
        {"", "<none>"},
        {"\"open", "<none>"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Ident(Context()->ParseIdentifier(QString::fromUtf8(text)).get()),
                  QString::fromUtf8(expected))
            << text;
}

TEST_F(ParseTest, IdentifierQuoteIfNeedQuotesOnlyWhatDoesNotParse) {
    // Text that already parses is left alone, so "Quoted" in quotes is not quoted twice. Other
    // text is quoted as a whole, with inner quotes preserved, but a line break cannot be rescued
    // that way.
    const std::pair<const char*, const char*> cases[] = {
        {"Customer", " Customer"},     {"select", "^select"},     {"two words", "^two words"},
        {"say \"hi\"", "^say \"hi\""}, {"\"Quoted\"", "^Quoted"}, {"line\nbreak", "<none>"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Ident(Context()->ParseIdentifierQuoteIfNeed(QString::fromUtf8(text)).get()),
                  QString::fromUtf8(expected))
            << text;
}

TEST_F(ParseTest, QualifiedAndObjectNamesKeepTheirPartsInStoredOrder) {
    const std::unique_ptr<TSQLQualifiedName> name =
        Context()->ParseQualifiedName(QStringLiteral("db.\"Sales\".orders"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetItems(0)->Token(), QStringLiteral("orders"));
    EXPECT_EQ(Parts(name.get()), QStringLiteral(" db|^Sales| orders"));

    // An empty part anywhere makes the whole name fail instead of giving a shorter one.
    const std::pair<const char*, const char*> cases[] = {
        {"t", " t"},
        {"a..b", "<none>"},
        {"a.", "<none>"},
        {"", "<none>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Parts(Context()->ParseQualifiedName(QString::fromLatin1(text)).get()),
                  QString::fromLatin1(expected))
            << text;
        EXPECT_EQ(Parts(Context()->ParseObjectName(QString::fromLatin1(text)).get()),
                  QString::fromLatin1(expected))
            << text;
    }

    EXPECT_EQ(Parts(Context()->ParseQualifiedNameQuoteIfNeed(QStringLiteral("odd name")).get()),
              QStringLiteral("^odd name"));
    // This text parses as it stands, so it stays two parts and is not quoted as one name with a
    // dot in it.
    EXPECT_EQ(Parts(Context()->ParseObjectNameQuoteIfNeed(QStringLiteral("s.t")).get()),
              QStringLiteral(" s| t"));
    // Empty text gives null, not an empty quoted name.
    EXPECT_EQ(Context()->ParseObjectNameQuoteIfNeed(QString()), nullptr);
    EXPECT_EQ(Context()->ParseQualifiedNameQuoteIfNeed(QString()), nullptr);
}

// With no dialect to scan by, the whole text becomes one part: dots do not split it and blanks are
// kept. In the first result one blank is the mark of Ident and the other belongs to the text.
TEST(ParseWithoutProvider, NamesAreTakenAsTheyStand) {
    TqvBaseSQLContext context;
    EXPECT_EQ(Ident(context.ParseIdentifier(QStringLiteral(" a b")).get()),
              QStringLiteral("  a b"));
    EXPECT_EQ(Parts(context.ParseQualifiedName(QStringLiteral("db.s.t")).get()),
              QStringLiteral(" db.s.t"));
    const std::unique_ptr<TSQLDatabaseObject> object =
        context.ParseObjectName(QStringLiteral("db.t"));
    EXPECT_EQ(Parts(object.get()), QStringLiteral(" db.t"));
    // Unlike the name parsers, the query test has no fallback without a provider.
    EXPECT_THROW(context.IsSelectStatement(QStringLiteral("select 1")), EqvException);
}

// The SELECT test over whole texts: result and the text of the deciding token.
TEST_F(ParseTest, SelectTestAcceptsQueriesAndNamesTheTokenThatRefutesOthers) {
    struct Case {
        const char* Text;
        bool Select;
        const char* Token; // null when none
    };
    // Opening parentheses, blanks and comments before the first word are passed over. After a WITH
    // the main statement decides: an update inside the parentheses or in a trailing FOR clause
    // does not refute the query, while one that begins the main statement does. If no statement
    // word comes, the end of the text is the deciding token.
    const Case cases[] = {
        {"select a from t", true, nullptr},
        {"  ((SeLeCt a from t))", true, nullptr},
        {"-- note\r\n select 1", true, nullptr},
        {"with x as (select a from t) select a from x", true, nullptr},
        {"with x as (select a from t) select a from x for update", true, nullptr},
        {"WITH x AS (SELECT a FROM t) SELECT a FROM x FOR NO KEY UPDATE", true, nullptr},
        {"update t set a = 1", false, "update"},
        {"", false, "EOF"},
        {"((", false, "EOF"},
        {"insert into t values (1)", false, "insert"},
        {"with x as (select a from t) insert into t select a from x", false, "insert"},
        {"with x as (select a from t for update) update t set a = 1", false, "update"},
        {"from t", false, "from"},
    };
    for (const Case& test : cases) {
        const QString text = QString::fromLatin1(test.Text);
        EXPECT_EQ(Context()->IsSelectStatement(text), test.Select) << test.Text;

        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(text);
        // The pointer starts as a value that is neither null nor a real token, so a call that
        // accepts the query passes only if it sets the pointer to null itself.
        TqvToken* token = reinterpret_cast<TqvToken*>(1);
        EXPECT_EQ(TqvBaseSQLContext::IsSelectStatement(scanner.get(), token), test.Select);
        EXPECT_EQ(token ? token->val : QStringLiteral("<none>"),
                  test.Token ? QString::fromLatin1(test.Token) : QStringLiteral("<none>"))
            << test.Text;
    }
}

TEST_F(ParseTest, SelectTestOverATokenRangeLooksOnlyInsideIt) {
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    // tokens: with(0) _ x _ as _ ( select _ 1 ) _ update(12) ...
    scanner->Init(QStringLiteral("with x as (select 1) update t set a = 1"));
    TqvToken* token = nullptr;
    // The range ends with the WITH list, before the update at 12, so nothing in it refutes the
    // query.
    EXPECT_TRUE(TqvBaseSQLContext::IsSelectStatement(scanner.get(), 0, 10, token));
    EXPECT_EQ(token, nullptr);
    // An end far beyond the last token is accepted, and now the update comes into view.
    EXPECT_FALSE(TqvBaseSQLContext::IsSelectStatement(scanner.get(), 0, 1000, token));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->val, QStringLiteral("update"));
    // The text before it, "with x as (select 1) ", has 21 characters, and columns count from 1.
    EXPECT_EQ(token->pos.col, 22);
    // Starting at index 7, the select inside the parentheses is the first word and decides at
    // once.
    EXPECT_TRUE(TqvBaseSQLContext::IsSelectStatement(scanner.get(), 7, -1, token));
}

// The test reads tokens only as far as it looks: a query's first word, or after a WITH
// every token.
TEST_F(ParseTest, SelectTestReadsOnlyAsFarAsItLooks) {
    struct Case {
        const char* Text;
        bool Select;
        int FirstUnread; // -1 when every token was read
    };
    // Blanks and parentheses count as tokens. In the second text the blank is 0, the parenthesis 1
    // and update 2, so 3 is the first unread. A WITH query is read to its end, because a later
    // word could still refute it.
    const Case cases[] = {
        {"select a from t", true, 1},
        {" (update t set a = 1", false, 3},
        {"wITh x as (select 1) select 2", true, -1},
        {"with x as (select 1) update t", false, 13},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(QString::fromLatin1(test.Text));
        TqvToken* token = nullptr;
        EXPECT_EQ(TqvBaseSQLContext::IsSelectStatement(scanner.get(), token), test.Select);
        if (test.FirstUnread >= 0) {
            // Checking both sides of the border catches reading too little as well as reading too
            // much.
            EXPECT_NE(scanner->TokenIfRead(test.FirstUnread - 1), nullptr);
            EXPECT_EQ(scanner->TokenIfRead(test.FirstUnread), nullptr);
        } else {
            EXPECT_TRUE(scanner->TokenIfRead(scanner->Count() - 1)->IsEof());
        }
    }
}

TEST_F(ParseTest, TextFormsOfTheFullNameSplit) {
    struct Case {
        bool Schemas;
        const char* Text;
        const char* Name;
        const char* Schema;
        const char* Database;
    };
    // With two parts, the first is the schema if the dialect has schemas and the database if not.
    // A part that is absent gives an empty string. A name that needs quotes comes back with them,
    // as SQL text and not as the bare name.
    const Case cases[] = {
        {true, "db.sch.tab", "tab", "sch", "db"},
        {true, "sch.tab", "tab", "sch", ""},
        {true, "tab", "tab", "", ""},
        {false, "db.tab", "tab", "", "db"},
        {true, "odd name", "\"odd name\"", "", ""},
        {true, "", "", "", ""},
    };
    for (const Case& test : cases) {
        // The provider is the same for all rows, so each one sets the switch before its calls.
        Provider()->SupportSchemas = test.Schemas;
        const QString text = QString::fromLatin1(test.Text);
        EXPECT_EQ(Context()->ExtractNameFromFullName(text), QString::fromLatin1(test.Name))
            << test.Text;
        EXPECT_EQ(Context()->ExtractSchemaFromFullName(text), QString::fromLatin1(test.Schema))
            << test.Text;
        EXPECT_EQ(Context()->ExtractDatabaseFromFullName(text), QString::fromLatin1(test.Database))
            << test.Text;
    }
}

} // namespace
