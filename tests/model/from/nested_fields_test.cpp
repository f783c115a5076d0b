// The fields of a derived table that holds a scalar sub-query. Working them out, the
// model copies the derived table's own level only: the sub-query nested in it offers the
// fields it announced. These cases check that those fields say what a copy of the whole
// statement said.

#include "from_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "model/datasource_query.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/data/field_type.h"

namespace {

class NestedFieldsTest : public FromTest {
protected:
    // A table of the schema whose first field has that type.
    void AddTypedTable(const QString& AName, const QString& AField, TFieldType AType,
                       const QString& ATypeName) {
        TqvMetadataField* field = AddTable(AName, {AField})->Fields()->GetItems(0);
        field->SetFieldType(AType);
        field->SetFieldTypeName(ATypeName);
    }
    // The only field of the derived table d of APart; fails the test when there is none.
    const TqvMetadataField* FieldOfD(TqvUnionSubQuery* APart) {
        auto* derived = dynamic_cast<TqvDatasourceQuery*>(Datasource(APart, "d"));
        EXPECT_NE(derived, nullptr);
        TqvSubQuery* query = derived ? derived->Query() : nullptr;
        EXPECT_NE(query, nullptr);
        if (!query || query->Fields()->Count() != 1) {
            ADD_FAILURE() << "d has no single field";
            return nullptr;
        }
        return query->Fields()->GetItems(0);
    }
};

TEST_F(NestedFieldsTest, AFieldOfUnknownTypeKeepsItsTypeName) {
    AddTypedTable("u", "g", ftUnknown, "geometry");
    AddTable("t", {"a"});
    TqvUnionSubQuery* part = Load("SELECT d.s FROM (SELECT (SELECT u.g FROM u) AS s FROM t) d");
    const TqvMetadataField* field = FieldOfD(part);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->NameStr(), "s");
    EXPECT_EQ(field->FieldType(), ftUnknown);
    EXPECT_EQ(field->FieldTypeName(), "geometry");
}

// The sub-query's field comes from a source of the level around it, which the level
// asking binds: the field has its type after the load and after that source changes.
TEST_F(NestedFieldsTest, ACorrelatedFieldTakesItsTypeFromTheOuterSource) {
    AddTypedTable("t", "a", ftInteger, "int");
    AddTable("u", {"b"});
    TqvUnionSubQuery* part = Load("SELECT d.s FROM (SELECT (SELECT t.a FROM u) AS s FROM t) d");
    auto* derived = dynamic_cast<TqvDatasourceQuery*>(Datasource(part, "d"));
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->Query(), nullptr);
    const TqvMetadataField* before = FieldOfD(part);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->FieldType(), ftInteger);
    EXPECT_EQ(before->FieldTypeName(), "int");

    Datasource(derived->Query()->FirstSelect(), "t")->SetAlias("tt");
    const TqvMetadataField* after = FieldOfD(part);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->NameStr(), "s");
    EXPECT_EQ(after->FieldType(), ftInteger);
    EXPECT_EQ(after->FieldTypeName(), "int");
}

} // namespace
