/*
 * Checks the component that turns a bound query into formatted text and tells its host when that
 * text may have changed. Most tests bind it to the fixture's query builder, change the query, the
 * target part or an option, and compare the host's counters before and after. Expected texts come
 * from a separate piped builder given the same settings. The rest covers options as XML, copying,
 * loading, and the end of the binding from either side.
 */
#include "select_test_fixture.h"

#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "model/sql_builder_component_plain_text.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

// Counts what the component tells its host.
class Host : public TqvObject {
public:
    void SqlUpdated(TqvObject* Sender) { Record(Sender, Updated); }
    void PartChanging(TqvObject* Sender) { Record(Sender, Changing); }
    void PartChanged(TqvObject* Sender) { Record(Sender, Changed); }
    void NodeBegins(TqvObject* Sender, TastNode*) { Record(Sender, Nodes); }

    int Updated = 0;
    int Changing = 0;
    int Changed = 0;
    int Nodes = 0;
    TqvObject* LastSender = nullptr;

private:
    // The handlers share one LastSender, so it names the sender of the latest event of any kind,
    // not of a given counter.
    void Record(TqvObject* Sender, int& ACounter) {
        LastSender = Sender;
        ++ACounter;
    }
};

// Makes the protected provider hook visible to a test by counting its calls.
class CountingBuilder : public TqvSQLBuilderPlainText {
public:
    int ProviderChanges = 0;

protected:
    void SyntaxProviderChanged() override { ++ProviderChanges; }
};

class SQLBuilderComponentTest : public SelectTest {
protected:
    // The events are connected while the component is still unbound, so a test also counts the
    // notification that binding itself raises.
    SQLBuilderComponentTest() {
        fBuilder.SetOnSQLUpdated(TNotifyEvent(&fHost, &Host::SqlUpdated));
        fBuilder.SetOnQueryPartChanging(TNotifyEvent(&fHost, &Host::PartChanging));
        fBuilder.SetOnQueryPartChanged(TNotifyEvent(&fHost, &Host::PartChanged));
    }
    TqvSQLBuilderPlainText& Builder() { return fBuilder; }
    Host& Events() { return fHost; }
    // The statement as a piped builder with the component's settings writes it.
    QString Piped(TastNode* ANode) {
        TSQLBuilderPiped piped;
        // Taking over the settings keeps the comparison about the query and not about margins or
        // keyword style.
        piped.Assign(fBuilder.SQLBuilder());
        return ANode->SimpleSQL(&piped);
    }

private:
    // Declared before the builder and so destroyed after it: the handlers' target outlives the
    // component that calls them.
    Host fHost;
    CountingBuilder fBuilder;
};

TEST_F(SQLBuilderComponentTest, AnUnboundComponentHasNoText) {
    EXPECT_EQ(Builder().Sql(), "");
    try {
        // Reading without a binding is harmless, but setting a text has no query to go to and
        // throws.
        Builder().SetSql("select 1");
        FAIL() << "no error";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "TqvBaseSqlBuilder.QueryBuilder property is not assigned");
    }
    EXPECT_EQ(Events().Updated, 0);
}

TEST_F(SQLBuilderComponentTest, BindingRaisesOneNotification) {
    Builder().SetQueryBuilder(&Component());
    EXPECT_EQ(Events().Updated, 1);
    EXPECT_EQ(Events().LastSender, &Builder());
    // Binding the same query builder again is no change and stays silent.
    Builder().SetQueryBuilder(&Component());
    EXPECT_EQ(Events().Updated, 1);
    Component().LoadQuery("select a from t");
    EXPECT_EQ(Events().Updated, 2);
    // Unbinding raises nothing itself, and the next load must no longer be heard.
    Builder().SetQueryBuilder(nullptr);
    EXPECT_EQ(Events().Updated, 2);
    Component().LoadQuery("select b from t");
    EXPECT_EQ(Events().Updated, 2);
}

TEST_F(SQLBuilderComponentTest, TheTextFollowsTheTargetPart) {
    Builder().SetQueryBuilder(&Component());
    // The empty query has no text.
    EXPECT_EQ(Builder().Sql(), "");
    Component().LoadQuery("select a, b from t where a > 1");
    EXPECT_EQ(Builder().Sql(), Piped(Component().GetResultQueryAST()));
    EXPECT_TRUE(Builder().Sql().startsWith("Select"));

    Builder().SetTargetQueryPart(qvqpSubQuery);
    // The three are the binding, the load and the change of target.
    EXPECT_EQ(Events().Updated, 3);
    // The root sub-query is the entire query here, so both targets give the same text.
    EXPECT_EQ(Builder().Sql(), Piped(Component().GetResultQueryAST()));

    // The union part shows the sorting of its grid.
    LoadSelect("select a, b from t order by b desc");
    Builder().SetTargetQueryPart(qvqpUnionSubQuery);
    EXPECT_TRUE(Builder().Sql().endsWith("Order By b Desc")) << Builder().Sql().toStdString();
}

TEST_F(SQLBuilderComponentTest, SleepModeKeepsTheText) {
    Builder().SetQueryBuilder(&Component());
    Builder().SetTargetQueryPart(qvqpUnionSubQuery);
    Component().Sleeping = true;
    // The sleep text is not even a SELECT, so it cannot have come from the model.
    Component().SleepText = "update t set a = 1";
    EXPECT_EQ(Builder().Sql(), "update t set a = 1");
    // Setting a text while asleep still reaches the model: the first select then lists x.
    Builder().SetSql("select x from t");
    EXPECT_EQ(Root()->FirstSelect()->SelectListString(), "x");
    Component().Sleeping = false;
    EXPECT_EQ(Builder().Sql(), Piped(Component().GetResultQueryAST()));

    Builder().SetTargetQueryPart(qvqpSubQuery);
    // With the sub-query as target the new text replaces the content of the root.
    Builder().SetSql("select y from u");
    EXPECT_EQ(Root()->SQL(), Normal("select y from u"));
}

TEST_F(SQLBuilderComponentTest, PartChangesReachTheHostWhenTheyConcernTheTarget) {
    Builder().SetQueryBuilder(&Component());
    // The target is still the default one, which a change of the active sub-query does not
    // concern.
    Component().SetActiveSubQuery(Root());
    EXPECT_EQ(Events().Changing + Events().Changed, 0);

    Builder().SetTargetQueryPart(qvqpSubQuery);
    const int updated = Events().Updated;
    // The root was made active above, yet activating it again is reported, once before and once
    // after the change.
    Component().SetActiveSubQuery(Root());
    EXPECT_EQ(Events().Changing, 1);
    EXPECT_EQ(Events().Changed, 1);
    EXPECT_EQ(Events().Updated, updated + 1);

    Builder().SetTargetQueryPart(qvqpUnionSubQuery);
    Component().NotifyActiveUnionSubQueryChanged(nullptr);
    EXPECT_EQ(Events().Changed, 2);
    // Counted from the saved value: one for the activation, one for the new target and one for
    // this change of the union part.
    EXPECT_EQ(Events().Updated, updated + 3);
    // Inside the component's update only the part change is told.
    Component().BeginUpdate();
    Component().NotifyActiveUnionSubQueryChanged(nullptr);
    // Ending the update must not make up for the text notification held back inside it, so the
    // count stays at three.
    Component().EndUpdate();
    EXPECT_EQ(Events().Changed, 3);
    EXPECT_EQ(Events().Updated, updated + 3);
}

TEST_F(SQLBuilderComponentTest, OptionChangesRaiseOneNotificationEach) {
    EXPECT_EQ(Builder().RightMargin(), 80);
    Builder().SetRightMargin(100);
    // No query builder is bound in this test; a changed option notifies all the same, and setting
    // the same value again does not.
    EXPECT_EQ(Events().Updated, 1);
    Builder().SetRightMargin(100);
    EXPECT_EQ(Events().Updated, 1);
    // A change deep inside the nested format objects has to travel up to the component.
    Builder().MainQueryFormat()->WhereFormat()->SetIndentNestedConditions(5);
    EXPECT_EQ(Events().Updated, 2);
    Builder().BeginUpdate();
    Builder().SetKeywordFormat(akfUpperCase);
    Builder().SetDynamicIndents(true);
    EXPECT_TRUE(Builder().IsUpdating());
    // The two options changed since BeginUpdate are reported together here, taking the count from
    // two to three.
    Builder().EndUpdate();
    EXPECT_EQ(Events().Updated, 3);
    EXPECT_TRUE(Builder().SQLBuilder()->DynamicIndents());
}

TEST_F(SQLBuilderComponentTest, QuotingAllIdentifiersIsAllOrWhereNeeded) {
    EXPECT_FALSE(Builder().QuoteAllIdentifiers());
    Builder().SQLBuilder()->SetQuoteIdentifiers(icNone);
    // Setting false is not idle even though the property already counts as off: it moves icNone to
    // icIfNeed, so this property cannot switch quoting off entirely.
    Builder().SetQuoteAllIdentifiers(false);
    EXPECT_EQ(Builder().SQLBuilder()->QuoteIdentifiers(), icIfNeed);
    Builder().SetQuoteAllIdentifiers(true);
    EXPECT_EQ(Builder().SQLBuilder()->QuoteIdentifiers(), icAll);
    EXPECT_TRUE(Builder().QuoteAllIdentifiers());
}

TEST_F(SQLBuilderComponentTest, OptionsTravelAsXML) {
    const QString xml = Builder().PropertiesXML();
    EXPECT_TRUE(xml.contains("<properties>\n  <right-margin>\n    <value>80</value>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<main-query-format>"));
    EXPECT_TRUE(xml.contains("<join-conditions-format>"));
    // The options for these two are left out of the XML, which is why the built-in format set
    // below does not reach the copy.
    EXPECT_FALSE(xml.contains("cte"));
    EXPECT_FALSE(xml.contains("builtin"));

    Builder().SetRightMargin(120);
    Builder().SetOuterKeywordInLinks(skPrintAlways);
    Builder().FromSubQueryFormat()->HavingFormat()->SetNewLineAfter(nlAllLogical);
    Builder().SetBuiltinFormat(abfUpperCase);
    TqvSQLBuilderPlainText copy;
    copy.SetPropertiesXML(Builder().PropertiesXML());
    EXPECT_EQ(copy.RightMargin(), 120);
    EXPECT_EQ(copy.OuterKeywordInLinks(), skPrintAlways);
    EXPECT_EQ(copy.FromSubQueryFormat()->HavingFormat()->NewLineAfter(), nlAllLogical);
    // The source was set to upper case; the copy keeps its own value because the XML does not
    // carry this option.
    EXPECT_EQ(copy.BuiltinFormat(), abfPascalCase);

    // Names stand for ordinals; what does not parse, or is missing, changes nothing.
    copy.SetPropertiesXML("<p><inner-keyword-in-links><value>skPrintAlways</value>"
                          "</inner-keyword-in-links></p>");
    // The name of the root element does not matter, and the one option given changes without the
    // others being present.
    EXPECT_EQ(copy.InnerKeywordInLinks(), skPrintAlways);
    copy.SetPropertiesXML("<p><right-margin>");
    copy.SetPropertiesXML(QString());
    EXPECT_EQ(copy.RightMargin(), 120);
    // Well-formed XML with a value that is not a number is an error, unlike XML that does not
    // parse.
    EXPECT_THROW(copy.SetPropertiesXML("<p><right-margin><value>wide</value></right-margin></p>"),
                 EqvConvertError);

    // The first path picks the options to write, the second those to leave out.
    const QString only = Builder().GetPropertiesXMLByXPath("right-margin", "");
    EXPECT_TRUE(only.contains("right-margin"));
    EXPECT_FALSE(only.contains("keyword-format"));
    const QString without = Builder().GetPropertiesXMLByXPath("", "main-query-format");
    EXPECT_FALSE(without.contains("main-query-format"));
    EXPECT_TRUE(without.contains("from-subquery-format"));
}

TEST_F(SQLBuilderComponentTest, AssignCopiesTheTargetAndTheOptions) {
    TqvSQLBuilderPlainText source;
    source.SetQueryBuilder(&Component());
    source.SetTargetQueryPart(qvqpUnionSubQuery);
    source.SetRightMargin(60);
    source.MainQueryFormat()->SetIndentInPart(7);
    // Assign takes the target part and the options, nested formats included, but not the binding:
    // the receiver stays without a query builder.
    Builder().Assign(&source);
    EXPECT_EQ(Builder().TargetQueryPart(), qvqpUnionSubQuery);
    EXPECT_EQ(Builder().RightMargin(), 60);
    EXPECT_EQ(Builder().MainQueryFormat()->IndentInPart(), 7);
    EXPECT_EQ(Builder().QueryBuilder(), nullptr);
    // A source of a foreign type is refused with a conversion error.
    TqvPersistent other;
    EXPECT_THROW(Builder().Assign(&other), EqvConvertError);
}

TEST_F(SQLBuilderComponentTest, NotificationsWaitWhileTheComponentIsRead) {
    Builder().BeginLoading();
    Builder().SetQueryBuilder(&Component());
    Builder().SetRightMargin(90);
    EXPECT_EQ(Events().Updated, 0);
    // Binding and the new margin would raise one notification each; held back during loading, they
    // end in a single one here.
    Builder().Loaded();
    EXPECT_EQ(Events().Updated, 1);
    EXPECT_FALSE(Builder().IsLoading());
}

TEST_F(SQLBuilderComponentTest, NodeEventsNameTheComponent) {
    Builder().SetQueryBuilder(&Component());
    Component().LoadQuery("select a from t");
    Builder().SetOnBeginBuildSQLForNode(TqvOnBeginBuildSQLForNode(&Events(), &Host::NodeBegins));
    // The text itself is not used; building it is what raises the node events.
    Builder().Sql();
    EXPECT_GT(Events().Nodes, 0);
    // The sender is the component the host knows, not the inner builder that walks the tree.
    EXPECT_EQ(Events().LastSender, &Builder());
}

TEST_F(SQLBuilderComponentTest, ASwitchOfDialectReachesTheComponent) {
    // A builder of its own is needed because Builder() returns the base type, which has no
    // counter.
    CountingBuilder builder;
    builder.SetQueryBuilder(&Component());
    TqvUniversalSyntaxProvider other;
    Context()->SetSyntaxProvider(&other);
    EXPECT_EQ(builder.ProviderChanges, 1);
    // The other provider is a local object, so the context must stop referring to it before the
    // test ends.
    Context()->SetSyntaxProvider(Universal.get());
}

TEST_F(SQLBuilderComponentTest, TheBindingEndsWithEitherSide) {
    {
        // First the query builder goes while the component lives on, which has to leave the
        // component unbound.
        auto component = std::make_unique<FakeQueryBuilder>();
        Builder().SetQueryBuilder(component.get());
    }
    EXPECT_EQ(Builder().QueryBuilder(), nullptr);
    {
        // Then the other way round: the component goes first, and the query builder must forget
        // it.
        TqvSQLBuilderPlainText builder;
        builder.SetQueryBuilder(&Component());
    }
    // The component's notifications find no handler of the freed one.
    Component().LoadQuery("select a from t");
    // The counter shows that the load did notify, so the missing handler was really put to the
    // test.
    EXPECT_EQ(Component().QueryChanged > 0, true);
}

} // namespace
