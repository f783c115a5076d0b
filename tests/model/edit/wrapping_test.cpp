#include "edit_test_fixture.h"

#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/datasource_query.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

class WrappingTest : public EditTest {};

TEST_F(WrappingTest, ADatasourceBecomesADerivedTableInItsPlace) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT o.x FROM o INNER JOIN c ON o.k = c.k"));
    TqvDatasource* orders = Datasource(part, "o");
    orders->SetLeft(30);
    orders->SetTop(40);
    TqvDatasourceQuery* derived = part->ConvertDatasourceToDerivedTable(orders);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->Left(), 30);
    EXPECT_EQ(derived->Top(), 40);
    const QString name = derived->Alias();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Query"))) << name.toStdString();
    EXPECT_EQ(Sql(), Normalized(QStringLiteral("SELECT %1.x FROM (SELECT * FROM o) %1 "
                                               "INNER JOIN c ON %1.k = c.k")
                                    .arg(name)));
}

TEST_F(WrappingTest, TheHostMayRefuseTheDerivedTable) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM o"));
    const QString before = Sql();
    Component().AllowAdd = false;
    EXPECT_EQ(part->ConvertDatasourceToDerivedTable(Datasource(part, "o")), nullptr);
    EXPECT_EQ(Sql(), before);
}

TEST_F(WrappingTest, ACopiedPartShowsTheSameSqlAndBoxesAndBecomesActive) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT a.x FROM a INNER JOIN b ON a.k = b.k"));
    Datasource(part, "b")->SetLeft(200);
    Datasource(part, "b")->SetTop(15);
    part->CopyToNewUnionSubQuery();
    ASSERT_EQ(Root()->PlainUnionSubQueries().size(), 2);
    TqvUnionSubQuery* copy = Root()->PlainUnionSubQueries().at(1);
    EXPECT_EQ(Root()->ActiveUnionSubquery(), copy);
    EXPECT_EQ(copy->SQL(), part->SQL());
    EXPECT_EQ(Datasource(copy, "b")->Left(), 200);
    EXPECT_EQ(Datasource(copy, "b")->Top(), 15);
}

} // namespace
