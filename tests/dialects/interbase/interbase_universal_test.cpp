// The universal provider on a server that keeps the RDB$ catalog: the probe that InterBase and
// Firebird share names it Firebird, which is asked first, and the objects load from that
// catalog.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_object.h"
#include "dialects/universal/universal_syntax_provider.h"

namespace interbase_tests {

class UniversalRdbCatalogTest : public TqvDialectCatalogTest<TqvUniversalSyntaxProvider> {};

TEST_F(UniversalRdbCatalogTest, AServerWithTheRdbCatalogIsFirebird) {
    ServeRows(QStringLiteral("select * from rdb$relations"),
              {FakeColumn(QStringLiteral("RDB$RELATION_NAME"), ftString)}, {});
    ServeRows(QStringLiteral("rdb$view_blr is null"),
              {FakeColumn(QStringLiteral("TABLE_NAME"), ftString),
               FakeColumn(QStringLiteral("TABLE_SYSTEM"), ftInteger)},
              {{QStringLiteral("CUSTOMERS   "), 0}});
    EXPECT_EQ(Provider()->DetectServer(Context(), Connection()), ustFirebird);
    Provider()->LoadMetadataObjects(Context(), Connection(), Container(), nullptr, nullptr);
    ASSERT_GE(Container()->Count(), 1);
    EXPECT_EQ(Container()->GetItems(0)->NameStrNotQuoted(), "CUSTOMERS");
}

} // namespace interbase_tests
