// The MS Access provider's server probe on canned rows: the JET date literal answers it.

#include "kit/dialect_catalog_test.h"

#include "dialects/msaccess/msaccess_syntax_provider.h"

namespace msaccess_tests {

// Runs the provider's server probe against canned rows and pins its three answers: not supported
// while nothing is served for the query, supported once a row comes back, maybe supported when the
// result is empty.
class MSAccessCatalogTest : public TqvDialectCatalogTest<TqvMSAccessSyntaxProvider> {};

TEST_F(MSAccessCatalogTest, TheProbeReadsTheJetDateLiteral) {
    const QString probe = QStringLiteral("select #01/01/01# as AccessDate");
    const QList<TqvFieldDef> column{FakeColumn(QStringLiteral("AccessDate"), ftString)};
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()),
              scsNotSupport);
    ServeRows(probe, column, {{QStringLiteral("2001-01-01")}});
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()), scsSupport);
    // Clears the row served above, so the last probe meets the same column with no rows.
    Server().Reset();
    ServeRows(probe, column, {});
    EXPECT_EQ(Provider()->IsSupportConnectedServer(&MetadataProvider(), Connection()),
              scsMaybeSupport);
}

} // namespace msaccess_tests
