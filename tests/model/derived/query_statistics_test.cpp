/*
 * Checks what the statistics report about the current query: the database objects and columns it
 * uses and the columns it outputs. The helpers turn each list into short texts, so a test compares
 * contents and order in one step. Loading a statement puts the statistics out of date, and asking
 * for one of the lists computes them again.
 */
#include "derived_test_fixture.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "model/query_statistics.h"

namespace {

class StatisticsTest : public DerivedTest {
protected:
    StatisticsTest()
        : fStatistics(&Component(), Context()) {}

    QStringList Objects() {
        QStringList texts;
        TqvStatisticsDatabaseObjectsList* objects = fStatistics.UsedDatabaseObjects();
        for (int i = 0; i < objects->Count(); ++i) {
            TqvStatisticsDatabaseObject* o = objects->GetItems(i);
            // An object found in the metadata reads "Orders meta as o". One that is unknown and
            // has no alias reads "x as ", with nothing after the blank.
            texts << o->FullName()->QualifiedName() + (o->MetadataObject() ? " meta" : "") +
                         " as " + QStringList(AliasTexts(o->Aliases())).join(",");
        }
        return texts;
    }
    QStringList Columns() {
        QStringList texts;
        TqvStatisticsColumnsList* columns = fStatistics.UsedDatabaseObjectColumns();
        for (int i = 0; i < columns->Count(); ++i) {
            TqvStatisticsColumn* c = columns->GetItems(i);
            texts << c->FullName()->QualifiedName() + (c->Selected() ? " selected" : "");
        }
        return texts;
    }
    QStringList Outputs() {
        QStringList texts;
        TqvStatisticsOutputColumnsList* outputs = fStatistics.OutputColumns();
        for (int i = 0; i < outputs->Count(); ++i) {
            TqvStatisticsOutputColumn* c = outputs->GetItems(i);
            texts << c->Expression() + " -> " + c->ColumnNameInQuery();
        }
        return texts;
    }
    static QStringList AliasTexts(TastIdentifiersList* AList) {
        QStringList texts;
        // The null check in the loop condition lets a missing alias list count as an empty one.
        for (int i = 0; AList && i < AList->Count(); ++i)
            texts << AList->GetItems(i)->Token();
        return texts;
    }

    TqvQueryStatistics fStatistics;
};

TEST_F(StatisticsTest, ObjectsColumnsAndOutputsOfAQuery) {
    Part("select o.Price as Cost, o.Customer from Orders o, x where x.c = 1 and o.OrderDate > 1 "
         "and y = 2");
    EXPECT_EQ(Objects(), QStringList({"Orders meta as o", "x as "}));
    // Columns of the select list come first, and those met only in the condition carry no
    // "selected". The bare y is left out, as Orders has no such field.
    EXPECT_EQ(Columns(), QStringList({"Orders.Price selected", "Orders.Customer selected", "x.c",
                                      "Orders.OrderDate"}));
    // The output name is the alias if there is one, otherwise the field's name.
    EXPECT_EQ(Outputs(), QStringList({"o.Price -> Cost", "o.Customer -> Customer"}));
    TqvStatisticsColumn* price = fStatistics.UsedDatabaseObjectColumns()->GetItems(0);
    EXPECT_EQ(price->FieldType(), ftFloat);
    EXPECT_NE(price->MetadataObject(), nullptr);
}

TEST_F(StatisticsTest, AQueryWithoutFromUsesNothing) {
    Part("select 1 + 2");
    EXPECT_TRUE(Objects().isEmpty());
    EXPECT_TRUE(Columns().isEmpty());
    // A computed value is still an output, even though no object or column stands behind it.
    EXPECT_EQ(Outputs().size(), 1);
}

TEST_F(StatisticsTest, StarsExpandAndUnionsOutputTheFirstSelect) {
    Part("select * from Orders o, People union select 1, 2, 3, 4, 5 from x");
    // The two stars give 4 fields of Orders and 1 of People. The second select adds no outputs,
    // and the prefix is the alias where one exists.
    EXPECT_EQ(Outputs(),
              QStringList({"o.Price -> Price", "o.Customer -> Customer", "o.OrderDate -> OrderDate",
                           "o.Flag -> Flag", "People.Smith -> Smith"}));
}

TEST_F(StatisticsTest, EveryChangeOfTheQueryMakesThemOutOfDate) {
    Part("select Orders.Price from Orders");
    EXPECT_EQ(Objects().size(), 1);
    EXPECT_TRUE(fStatistics.StatisticsValid());
    Part("select People.Smith from People, Orders");
    // Has to be checked before Objects is called again, because that read would make the
    // statistics valid.
    EXPECT_FALSE(fStatistics.StatisticsValid());
    EXPECT_EQ(fStatistics.ResultQueryAST(), nullptr);
    EXPECT_EQ(Objects().size(), 2);
    // After the new read the statistics refer to the component's own result tree, not to a copy.
    EXPECT_EQ(fStatistics.ResultQueryAST(), Component().GetResultQueryAST());
}

} // namespace
