// The ANSI dialects' properties dialogs: the common query dialog for a union part in SQL-92 and
// SQL:2003, none in SQL-89.

#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_site.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Whether the query builder under AProvider has a properties dialog for its union part.
bool HasQueryDialog(TqvBaseSyntaxProvider* AProvider) {
    TqvQueryBuilder builder;
    builder.SetSyntaxProvider(AProvider);
    builder.SetSyncSql(QStringLiteral("Select a From t"));
    TqvUnionSubQuery* part = builder.Query()->FirstSelect();
    EXPECT_NE(part, nullptr);
    return part && builder.Site()->CreatePropertiesDialog(part) != nullptr;
}

TEST(AnsiDialogsTest, SQL89HasNoDialogForAUnionPart) {
    TqvSQL92SyntaxProvider sql92;
    TqvSQL2003SyntaxProvider sql2003;
    TqvSQL89SyntaxProvider sql89;
    EXPECT_TRUE(HasQueryDialog(&sql92));
    EXPECT_TRUE(HasQueryDialog(&sql2003));
    EXPECT_FALSE(HasQueryDialog(&sql89));
}

} // namespace
