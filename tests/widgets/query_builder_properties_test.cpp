/*
 * Checks the query builder's properties on a component whose controls have not been created. The
 * first tests read the defaults, write values at and beyond the limits, and show that option
 * setters copy into objects the component keeps. The next ones load a schema and a statement to
 * see those options act on the model: the order of fields, the fields selected for added tables,
 * the links made between them and the events the host receives. The last test answers database
 * lists from a stub metadata provider, online and offline. Throughout, the syntax provider is
 * declared before the builder so that it outlives it.
 */
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/parse/parse_test_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"
#include "qt_print.h"
#include "widgets/query_builder.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print a readable list when a comparison fails, for example "MAIN|Other". It
// stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of the Qt type.
inline void PrintTo(const QStringList& AList, std::ostream* AStream) {
    *AStream << '"' << AList.join(QStringLiteral("|")).toStdString() << '"';
}

namespace {

TEST(QueryBuilderPropertiesTest, ANewComponentHasItsDefaults) {
    TqvQueryBuilder builder;
    EXPECT_TRUE(builder.SnapToGrid());
    EXPECT_EQ(builder.GridSize(), 2);
    EXPECT_EQ(builder.UnionNavBarPos(), unbTopRight);
    EXPECT_TRUE(builder.ColumnsPaneVisible());
    EXPECT_EQ(builder.BorderWidth(), 0);
    EXPECT_EQ(builder.BorderStyle(), qbbs3D);
    EXPECT_EQ(builder.BorderColor(), QColor(0, 0, 0x80));
    EXPECT_EQ(builder.SplitterHeight(), 3);
    EXPECT_EQ(builder.TreeSplitterWidth(), 3);
    EXPECT_EQ(builder.TableColor(), qvWindowColor());
    EXPECT_TRUE(builder.BkImage().isNull());
    EXPECT_EQ(builder.BkImagePos(), bkipTopLeft);
    EXPECT_FALSE(builder.TabHotTrack());
    EXPECT_EQ(builder.TabStyle(), tsTabs);
    // An invalid QColor means that no colour has been set; the alternate row colour below works
    // the same way.
    EXPECT_FALSE(builder.SubqueriesTabColor().isValid());
    EXPECT_FALSE(builder.GridAlternateRowColor().isValid());
    // Zero means that no height is stored, while the ratio two lines on has a real default of 0.3.
    EXPECT_EQ(builder.DefColumnsPaneHeight(), 0);
    EXPECT_EQ(builder.ColumnsPaneHeight(), 0);
    EXPECT_DOUBLE_EQ(builder.DefColumnsPaneRatio(), 0.3);
    EXPECT_EQ(builder.FilterTabsByActiveQueryPart(), qvqpQuery);
    EXPECT_FALSE(builder.OLEDragDrop());
    EXPECT_FALSE(builder.PartialMetadataLoading());
    EXPECT_FALSE(builder.SwapSidePanels());
    EXPECT_EQ(builder.ExpressionEditor(), nullptr);
    EXPECT_TRUE(builder.UseCustomExpressionBuilder());
    EXPECT_EQ(builder.DefaultTableWidth(), 160);
    EXPECT_EQ(builder.MaxTableHeight(), 0);
    // This default depends on the screen's resolution, so the expected value goes through the same
    // scaling. A plain 100 would fail on a high-resolution screen.
    EXPECT_EQ(builder.ColumnWidthExpression(), ScaleByScreenDPI(100));
    // The option objects point back to their component; this and the next two checks make sure
    // that the link is set from the start.
    EXPECT_EQ(builder.GetSelectListOptions()->QueryBuilder(), &builder);
    EXPECT_EQ(builder.TreeOptions()->QueryBuilder(), &builder);
    EXPECT_EQ(builder.AddObjectFormOptions()->QueryBuilder(), &builder);
    // Comes last on purpose: reading all the properties above must not have created the controls.
    EXPECT_FALSE(builder.ControlsCreated());
}

TEST(QueryBuilderPropertiesTest, GridSizeStaysWithinZeroToHundred) {
    // Values outside the range are moved to the nearer limit and not refused: -5 reads back as 0,
    // and 101 and 250 as 100. The limits themselves pass unchanged.
    const struct {
        int Written;
        int Read;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {100, 100}, {101, 100}, {250, 100}};
    TqvQueryBuilder builder;
    for (const auto& c : cases) {
        builder.SetGridSize(c.Written);
        EXPECT_EQ(builder.GridSize(), c.Read) << c.Written;
    }
}

// Without union pages the grid pane's properties are the stored defaults.
TEST(QueryBuilderPropertiesTest, GridPaneHeightsBelowSixtyMeanNone) {
    // Too small a height is dropped, not raised to the minimum: 59 reads back as 0, while 60 is
    // the first value that is kept.
    const struct {
        int Written;
        int Read;
    } cases[] = {{59, 0}, {-1, 0}, {60, 60}, {400, 400}};
    TqvQueryBuilder builder;
    for (const auto& c : cases) {
        builder.SetDefColumnsPaneHeight(c.Written);
        EXPECT_EQ(builder.DefColumnsPaneHeight(), c.Read) << c.Written;
        builder.SetColumnsPaneHeight(c.Written);
        EXPECT_EQ(builder.ColumnsPaneHeight(), c.Read) << c.Written;
    }
    // Written through the pane's ratio and read through the default ratio: without union pages
    // both mean the same stored value.
    builder.SetColumnsPaneRatio(0.5);
    EXPECT_DOUBLE_EQ(builder.DefColumnsPaneRatio(), 0.5);
    builder.SetColumnsPaneVisible(false);
    EXPECT_FALSE(builder.ColumnsPaneVisible());
}

TEST(QueryBuilderPropertiesTest, CustomExpressionBuilderCoversBothColumnsOrNone) {
    TqvQueryBuilder builder;
    builder.SetUseCustomExpressionBuilder(false);
    EXPECT_FALSE(builder.UseCustomExpressionBuilder());
    // Switching off leaves an empty set of columns.
    EXPECT_EQ(builder.GetSelectListOptions()->UseCustomExpressionBuilder, TqvAffectedColumns());
    // One column is enough for the property to read as true, but writing true sets both. Reading
    // the property and writing it back can therefore add a column.
    builder.GetSelectListOptions()->UseCustomExpressionBuilder = qvColumnConditions;
    EXPECT_TRUE(builder.UseCustomExpressionBuilder());
    builder.SetUseCustomExpressionBuilder(true);
    EXPECT_EQ(builder.GetSelectListOptions()->UseCustomExpressionBuilder,
              qvColumnExpressions | qvColumnConditions);
}

// The option properties copy what they are given and keep their own objects; the
// delegating properties write through to them.
TEST(QueryBuilderPropertiesTest, OptionSettersCopyIntoTheComponentsOwnObjects) {
    TqvQueryBuilder builder;
    TqvDatasourceOptions datasource;
    datasource.SetDefaultTableWidth(220);
    TqvFieldsListOptions fields;
    fields.SetSelectAllFieldsByDefault(true);
    TqvMetadataTreeOptions schema;
    schema.SetTablesNodeName("Tabellen");

    // Remembers the component's own object, so the check below can tell copying from taking over
    // the caller's pointer.
    TqvDatasourceOptions* own = builder.DatasourceOptions();
    builder.SetDatasourceOptions(&datasource);
    builder.SetFieldsListOptions(&fields);
    builder.SetTreeOptionsMetadata(&schema);
    // Assigning the component's own object to itself must keep its values; the width of 220 is
    // checked after this step.
    builder.SetDatasourceOptions(builder.DatasourceOptions());
    EXPECT_EQ(builder.DatasourceOptions(), own);
    EXPECT_EQ(builder.DefaultTableWidth(), 220);
    EXPECT_TRUE(builder.FieldsListOptions()->SelectAllFieldsByDefault());
    EXPECT_EQ(builder.TreeOptionsMetadata()->TablesNodeName(), "Tabellen");

    // The limit at zero lives in the option object, so a negative height written through the
    // component ends up there as 0.
    builder.SetMaxTableHeight(-5);
    EXPECT_EQ(builder.DatasourceOptions()->MaxTableHeight(), 0);
    builder.SetColumnWidthExpression(150);
    EXPECT_EQ(builder.GetSelectListOptions()->ExpressionColumnWidth(), 150);
    // There is nothing to copy from a null source, and the setter reports it with an exception
    // instead of resetting the options.
    EXPECT_THROW(builder.SetLinkOptions(nullptr), EqvConvertError);
}

// What the model reads from the component comes from the option objects.
TEST(QueryBuilderPropertiesTest, TheModelReadsTheOptionObjects) {
    TqvUniversalSyntaxProvider provider;
    TqvQueryBuilder builder;
    builder.SetSyntaxProvider(&provider);
    // The model asks whether the item is visible and the option says whether it is hidden, so the
    // two values are opposites.
    EXPECT_TRUE(builder.IsAsteriskItemVisible());
    builder.FieldsListOptions()->SetHideAsteriskItem(true);
    EXPECT_FALSE(builder.IsAsteriskItemVisible());

    builder.GetSelectListOptions()->SetUseMSStyleGrouping(true);
    // SelectListOptions() is what the model reads, GetSelectListOptions() the object the host
    // edits. A change to the second has to show in the first without any further call.
    EXPECT_TRUE(builder.SelectListOptions().UseMSStyleGrouping);
    builder.FieldsListOptions()->SetSortType(flsName);
    EXPECT_EQ(builder.FieldsListSortOptions().SortType, flsName);
    builder.AddObjectFormOptions()->SetImageIndexQueries(4);
    EXPECT_EQ(builder.DatasourceImageIndexes().Queries, 4);
}

class QueryBuilderFieldOrderTest : public ::testing::Test {
protected:
    QueryBuilderFieldOrderTest() {
        fBuilder.SetSyntaxProvider(&fProvider);
        fBuilder.SetWorkOffline(true);
        fBuilder.MetadataContainer()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/shop.xml");
    }
    // Empties the model while the provider and the loaded schema still exist.
    ~QueryBuilderFieldOrderTest() override { fBuilder.SetSyncSql(QString()); }

    QStringList FieldNames() {
        // Clearing first makes the same statement load from scratch, so the fields are listed
        // under the sort type in force now and not the one of the previous call.
        fBuilder.Clear();
        fBuilder.SetSyncSql("select total from orders");
        TqvUnionSubQuery* first = fBuilder.Query()->FirstSelect();
        const auto datasources = first->GetChildrenRecursive<TqvDatasource>(false);
        QStringList names;
        // An unexpected model gives an empty list, which then fails the caller's comparison
        // instead of crashing here.
        if (datasources.size() != 1 || datasources.front()->Fields() == nullptr)
            return names;
        TqvMetadataFieldsList* fields = datasources.front()->Fields();
        for (int i = 0; i < fields->Count(); ++i)
            names.append(fields->GetItems(i)->NameStr());
        return names;
    }

    // Members are destroyed in reverse order, so the builder goes before the provider it refers
    // to. Keep this order.
    TqvUniversalSyntaxProvider fProvider;
    TqvQueryBuilder fBuilder;
};

TEST_F(QueryBuilderFieldOrderTest, TheFieldsListSortTypeOrdersADatasourcesFields) {
    // The order without sorting is not alphabetical, so sorting by name has a visible effect:
    // customer_no moves ahead of order_no.
    EXPECT_EQ(FieldNames(), QStringList({"order_no", "customer_no", "total"}));
    fBuilder.FieldsListOptions()->SetSortType(flsName);
    EXPECT_EQ(FieldNames(), QStringList({"customer_no", "order_no", "total"}));
}

// Counts the editing events and keeps the last link.
struct EditingListener {
    int DatasourcesAdded = 0;
    int LinksAsked = 0;
    TqvLink* LastLink = nullptr;
    void AfterAdd(TqvQueryBuilder*, TqvUnionSubQuery*, TqvDatasource*) { ++DatasourcesAdded; }
    void LinkCreating(TqvQueryBuilder*, TqvUnionSubQuery*, TqvDatasource*, TqvMetadataField*,
                      TqvDatasource*, TqvMetadataField*, TqvMetadataRelation*, bool& AAllow) {
        ++LinksAsked;
        // Neither field is a key, so the link is made only because the host says so.
        AAllow = true;
    }
    void LinkCreated(TqvQueryBuilder*, TqvLink* ALink) { LastLink = ALink; }
};

// Objects the user adds follow the fields-list and link options, and the host hears of
// the new datasources and links.
TEST_F(QueryBuilderFieldOrderTest, AddedObjectsFollowTheOptions) {
    EditingListener listener;
    fBuilder.OnAfterAddDatasource =
        TqvAfterAddDatasourceEvent(&listener, &EditingListener::AfterAdd);
    fBuilder.OnLinkCreating = TqvLinkCreatingEvent(&listener, &EditingListener::LinkCreating);
    fBuilder.OnLinkCreated = TqvLinkCreatedEvent(&listener, &EditingListener::LinkCreated);
    fBuilder.FieldsListOptions()->SetSelectAllFieldsByDefault(true);
    fBuilder.GetLinkOptions()->SetCreateLinksByIdenticalFieldNames(true);

    TqvUnionSubQuery* part = fBuilder.Query()->FirstSelect();
    TqvMetadataContainer* schema = fBuilder.MetadataContainer();
    part->AddObjectUI(schema->FindObjectByFullName("orders"), QPoint());
    part->AddObjectUI(schema->FindObjectByFullName("customers"), QPoint());
    EXPECT_EQ(listener.DatasourcesAdded, 2);
    // Adding orders finds no partner yet. Adding customers finds customer_no in both tables, which
    // makes one question for the two additions.
    EXPECT_EQ(listener.LinksAsked, 1);
    EXPECT_NE(listener.LastLink, nullptr);
    // The host's consent turns the shared field name into an inner join, and all three fields of
    // orders and both of customers are selected because of the select-all option.
    EXPECT_EQ(fBuilder.GetSyncSql(),
              "Select orders.order_no, orders.customer_no, orders.total, customers.customer_no, "
              "customers.city From orders Inner Join customers On orders.customer_no = "
              "customers.customer_no");
}

// Lists two databases of the connection and counts how often it was asked.
class DatabaseListProvider : public TqvBaseMetadataProvider {
public:
    int Asked = 0;
    // The server name of the latest request as the provider received it, or an empty string when
    // there was none.
    QString Server;
    void GetDatabasesList(TqvBaseSQLContext*, QObject*, TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer) override {
        ++Asked;
        Server = AServer ? AServer->QualifiedName() : QString();
        ADatabasesList->Clear();
        ADatabasesList->AddIdentifier("MAIN", true);
        // The blank in this name forces quotes when it is written out, whereas MAIN needs none.
        // The tests thus see both forms.
        ADatabasesList->AddIdentifier("Other Base", true);
    }

protected:
    std::unique_ptr<TqvDataset> CreateSQLDatasetInternal(QObject*,
                                                         const TqvDatasetCreationParams&) override {
        // The tests only list databases, so no dataset has to be supplied.
        return nullptr;
    }
};

TEST(QueryBuilderDatabasesTest, WorkingOfflineAsksOnlyForTheTextList) {
    TqvParseTestProvider syntax;
    DatabaseListProvider metadata;
    TqvQueryBuilder builder;
    builder.SetSyntaxProvider(&syntax);
    try {
        builder.GetDatabasesList(QString());
        // Reached only when nothing was thrown, and ends the test. A try block is used instead of
        // EXPECT_THROW because the message is compared as well.
        FAIL();
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Metadata provider is not specified");
    }
    builder.SetMetadataProvider(&metadata);

    // Bound to the builder's SQL context and declared after the builder, so the list is destroyed
    // first.
    TSQLQualifiedNamesList names(builder.SQLContext());
    // An old entry shows that the offline call empties the list rather than leaving it as it was.
    names.AddIdentifier("stale", false);
    builder.SetWorkOffline(true);
    builder.GetDatabasesList(&names, nullptr);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(metadata.Asked, 0);
    // This overload asks the provider even when offline. Asked stays 0 after the call above, then
    // counts this call and the next one, which makes the 2 expected below.
    EXPECT_EQ(builder.GetDatabasesList(QString()), QStringList({"MAIN", "\"Other Base\""}));
    EXPECT_EQ(metadata.Server, "");
    EXPECT_EQ(builder.GetDatabasesList("srv"), QStringList({"MAIN", "\"Other Base\""}));
    // The plain text srv arrives as an identifier that is written in quotes.
    EXPECT_EQ(metadata.Server, "\"srv\"");
    EXPECT_EQ(metadata.Asked, 2);

    builder.SetWorkOffline(false);
    builder.GetDatabasesList(&names, nullptr);
    // Fatal, because the item at index 1 is read next.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.GetItems(1)->QualifiedName(), "\"Other Base\"");
    // Once back online, the overload that fills a list reaches the provider too, raising the count
    // from 2 to 3.
    EXPECT_EQ(metadata.Asked, 3);
    // Detaches the metadata provider while both objects are still alive.
    builder.SetMetadataProvider(nullptr);
}

} // namespace
