// A name the scanner marks as reading alone as itself (TqvToken::readsAloneAsName) is what
// the identifier parser accepts: read on its own it is the same one token, and the
// context's validity without the parser's reading is the full validity. Checked for every
// dialect, over the corpora and a few awkward names.

#include "kit/dialect_session.h"
#include "kit/kit_data.h"

#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_scanner.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The lines of the corpora and names at the edges of what a plain name is.
QStringList Texts() {
    QStringList texts = {QStringLiteral("select a$b, _x, x1, $1, $a$, a#b, ab@c, Élan, naïve"),
                         QStringLiteral("from t where [x] = `y` and \"z\" = x_ and straße = 1"),
                         QStringLiteral("select e, n, x, b, u, e1 from select_ FROM"),
                         QStringLiteral("select row, rows, row_, table_name, catalog, schema-name "
                                        "from row-count")};
    for (const char* path :
         {"../../bench/dialect/analytic_corpus.sql", "../fixtures/sql/universal_corpus.sql",
          "postgresql/corpus.sql", "mysql/corpus.sql", "sqlite/corpus.sql", "mssql/corpus.sql",
          "oracle/corpus.sql"}) {
        texts << qvKitReadText(qvKitPathBeside(__FILE__, QString::fromLatin1(path)))
                     .split(QLatin1Char('\n'));
    }
    return texts;
}

void ExpectMarkedNamesAreValidAlone(std::unique_ptr<TqvBaseSyntaxProvider> AProvider) {
    const TqvDialectSession session(std::move(AProvider));
    TqvBaseSQLContext* context = session.Context();
    std::unique_ptr<TqvBaseScanner> scanner = session.Provider()->CreateScanner();
    std::unique_ptr<TqvBaseScanner> alone = session.Provider()->CreateScanner();
    int marked = 0;
    for (const QString& text : Texts()) {
        scanner->Init(text);
        const int count = scanner->Count();
        for (int i = 0; i < count; ++i) {
            const TqvToken token = *scanner->GetToken(i);
            if (!token.readsAloneAsName)
                continue;
            ++marked;
            SCOPED_TRACE(token.val.toStdString());
            alone->Init(token.val);
            ASSERT_EQ(alone->Count(), 2);
            EXPECT_EQ(alone->GetToken(0)->kind, token.kind);
            EXPECT_EQ(alone->GetToken(0)->val, token.val);
            EXPECT_EQ(context->IsValidIdentReadAlone(token.val), context->IsValidIdent(token.val));
        }
    }
    EXPECT_GT(marked, 1000);
}

TEST(PlainNamesTest, MarkedNamesReadAloneAsValidIdentifiers) {
    const std::vector<std::function<std::unique_ptr<TqvBaseSyntaxProvider>()>> providers = {
        [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); },
        [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); },
        [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); },
        [] { return std::make_unique<TqvMSSQLSyntaxProvider>(); },
        [] { return std::make_unique<TqvOracleSyntaxProvider>(); },
        [] { return std::make_unique<TqvUniversalSyntaxProvider>(); },
        [] { return std::make_unique<TqvMSAccessSyntaxProvider>(); },
        [] { return std::make_unique<TqvSQL89SyntaxProvider>(); },
    };
    for (const auto& provider : providers)
        ExpectMarkedNamesAreValidAlone(provider());
}

} // namespace

// A name read alone is valid by the rules of the context's provider of the moment: the same
// text's answer follows a change of the provider, and another context has its own.
TEST(PlainNamesTest, ReadAloneAnswersFollowTheContextsProvider) {
    TqvMSAccessSyntaxProvider access; // a name with "_" needs quotes
    TqvUniversalSyntaxProvider universal;
    TqvBaseSQLContext context;
    TqvBaseSQLContext other;
    const QString name = QStringLiteral("order_id");
    context.SetSyntaxProvider(&access);
    EXPECT_FALSE(context.IsValidIdentReadAlone(name));
    EXPECT_FALSE(context.IsValidIdentReadAlone(name));
    context.SetSyntaxProvider(&universal);
    EXPECT_TRUE(context.IsValidIdentReadAlone(name));
    other.SetSyntaxProvider(&access);
    EXPECT_FALSE(other.IsValidIdentReadAlone(name));
    EXPECT_TRUE(context.IsValidIdentReadAlone(name));
    context.SetSyntaxProvider(&access);
    EXPECT_FALSE(context.IsValidIdentReadAlone(name));
    context.SetSyntaxProvider(nullptr);
    EXPECT_FALSE(context.IsValidIdentReadAlone(name));
}
