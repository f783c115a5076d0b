/*
 * Checks how a container is written to XML and read back, as text and as files. FillContainer
 * builds varied content in the first container; the tests read its XML into the second one and
 * compare what that writes in turn, so a loss in either direction shows. The other tests fix the
 * rules of reading: adding appends while loading replaces, a document with an error leaves the
 * container as it was, and missing or empty tags have set results.
 */
#include "metadata_test_fixture.h"

#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Documents are compared as plain strings, so the order of the attributes and the spaces between
// them matter here.
const QString kRoot = "<metadata xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xsi:noNamespaceSchemaLocation=\"https://www.quorvane.org/schemas/"
                      "metadata.xsd\">";

QString Document(const QString& AContent) {
    return kRoot + AContent + "</metadata>";
}

class MetadataXMLTest : public MetadataTest {
protected:
    // A container holding every kind of content the format knows.
    void FillContainer() {
        TqvMetadataContainer* c = Container();
        c->SetDefaultDatabaseNameStr("shop");
        c->SetDefaultSchemaNamesStr("dbo;\"Sales\"");
        c->CustomAggregateFunctions()->Add("stats.median");

        TqvMetadataTable* orders = c->AddTable("dbo.orders", false);
        orders->SetDBLinkStr("remote.link");
        orders->SetAltName("Orders");
        orders->SetAltNameCaseSensitive(true);
        orders->SetVisible(false);
        // Blanks only, to show that the text is neither trimmed nor taken for empty.
        orders->SetShortDescription("  ");
        // An XML parser turns a raw CR LF into a single LF, so the line break comes back whole
        // only if the CR is written as an escape. The rest are characters with a meaning in XML.
        orders->SetLongDescription("line 1\r\nline 2 <&> \"x\"");
        TqvMetadataField* id = orders->Fields()->AddField("id");
        id->SetFieldType(ftInteger);
        id->SetFieldTypeName("int");
        id->SetPrimaryKey(true);
        id->SetNullable(false);
        TqvMetadataField* total = orders->Fields()->AddField("\"Total Sum\"");
        total->SetFieldType(ftBCD);
        total->SetPrecision(10);
        total->SetScale(2);
        total->SetReadOnly(true);
        total->SetAltName("Sum");
        total->SetAltNameCaseSensitive(true);
        // The expression is what makes this a calculated field after loading.
        total->SetExpression("qty + 1");
        total->SetShortDescription("d");
        TqvMetadataRelation* relation = orders->Relations()->Add();
        relation->KeyFields()->Add("id");
        relation->ChildFields()->Add("order_id");
        relation->SetChildTableStr("shop.sales.items");
        relation->SetInverted(true);
        relation->SetKeyCardinality(mrcUnknown);

        TqvMetadataView* view = c->AddView("", "recent", true, "");
        view->SetExpression("orders o");

        TqvMetadataProcedure* procedure = c->AddProcedure("dbo.p", false);
        TqvMetadataParameter* parameter = procedure->Parameters()->Add();
        parameter->Name()->SetToken("amount");
        parameter->SetFieldType(ftWideString);
        parameter->SetSize(20);
        parameter->SetParamType(ptInputOutput);
        parameter->SetLongDescription("how much");
        // A parameter with nothing set still has to be written, so that p comes back with 2
        // parameters and the positions hold.
        procedure->Parameters()->Add();

        // The table was added as dbo.orders, without a database. The synonym names it in full,
        // with shop, the default database set above.
        c->AddSynonym("s", "shop.dbo.orders", false);
    }
};

TEST_F(MetadataXMLTest, SaveLoadAndSaveAgainGivesTheSameDocument) {
    FillContainer();
    const QString first = Container()->XML();
    EXPECT_TRUE(first.startsWith(kRoot + "<default_database><item name=\"shop\" "
                                         "case_sens=\"false\"/></default_database>"));
    // A line break followed by a blank would mean indented output. The long description has a line
    // break too, but a letter follows it, so it could not fail this check.
    EXPECT_FALSE(first.contains('\n' + QString(" ")));

    OtherContainer()->SetWorkOffline(true);
    OtherContainer()->LoadFromXML(first);
    EXPECT_EQ(OtherContainer()->XML(), first);

    // What came back, checked on a few parts.
    TqvMetadataTable* orders = OtherContainer()->FindTableByName("orders", "dbo", "shop");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->DBLinkStr(), "remote.link");
    EXPECT_EQ(orders->LongDescription(), "line 1\r\nline 2 <&> \"x\"");
    EXPECT_EQ(orders->ShortDescription(), "  ");
    EXPECT_FALSE(orders->Visible());
    EXPECT_TRUE(orders->Fields()->Loaded());
    EXPECT_TRUE(orders->Fields()->GetItems(1)->IsVirtualCalculatedField());
    EXPECT_EQ(orders->Relations()->GetItems(0)->KeyCardinality(), mrcUnknown);
    EXPECT_EQ(OtherContainer()->FindSynonymByFullName("s")->ReferencedObject(), orders);
    EXPECT_TRUE(OtherContainer()->FindViewByFullName("recent")->IsVirtualCalculatedObject());
    // Added as dbo.p and found by its short name, with dbo among the default schemas.
    EXPECT_EQ(OtherContainer()->FindProcedureByFullName("p")->Parameters()->Count(), 2);
    EXPECT_EQ(OtherContainer()->DefaultSchemaNamesStr(), "dbo;\"Sales\"");
    EXPECT_EQ(OtherContainer()->CustomAggregateFunctions()->Count(), 1);
}

TEST_F(MetadataXMLTest, AddDoublesAndLoadReplaces) {
    FillContainer();
    const QString xml = Container()->XML();
    const int count = Container()->Count();
    // Adding does not look for objects of the same name, so two runs give 2 * count objects.
    OtherContainer()->AddFromXML(xml);
    OtherContainer()->AddFromXML(xml);
    EXPECT_EQ(OtherContainer()->Count(), 2 * count);
    // Starts from the doubled content, so the count at the end shows that loading drops both what
    // was added and what the load before it brought.
    OtherContainer()->LoadFromXML(xml);
    OtherContainer()->LoadFromXML(xml);
    EXPECT_EQ(OtherContainer()->Count(), count);
    Container()->SetXML(xml);
    EXPECT_EQ(Container()->XML(), xml);
}

TEST_F(MetadataXMLTest, DocumentsThatCannotBeReadChangeNothing) {
    FillContainer();
    const QString before = Container()->XML();
    // Message is only the start of the expected text, since details may follow it. The cases fail
    // at different depths: a tag left open, no text at all, a wrong root tag, a bad boolean in the
    // second of two tables, and an expression the SQL parser refuses.
    const struct {
        QString Text;
        QString Message;
    } cases[] = {
        {"<metadata><table>", "Error parsing XML: "},
        {"", "Error parsing XML: "},
        {"<schema/>", "Bad XML file: tag \"metadata\" not found."},
        {Document("<table><name name=\"a\"/></table><table><name name=\"b\"/>"
                  "<alt_name_case_sens>maybe</alt_name_case_sens></table>"),
         "'maybe' is not a valid boolean value"},
        {Document("<view><name name=\"v\"/><expression>select from</expression></view>"),
         "Invalid FROM object expression"},
    };
    for (const auto& c : cases) {
        for (bool replace : {true, false}) {
            try {
                if (replace)
                    Container()->LoadFromXML(c.Text);
                else
                    Container()->AddFromXML(c.Text);
                // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave
                // the test.
                ADD_FAILURE() << "no error for " << c.Text.toStdString();
            } catch (const EqvException& e) {
                EXPECT_TRUE(e.Message().startsWith(c.Message)) << e.Message().toStdString();
            }
            // In the fourth case table a is read without error before b fails, so a reader that
            // added objects one by one would leave a behind. When replacing, the old objects may
            // be dropped only once the whole document has been read.
            EXPECT_EQ(Container()->XML(), before);
        }
    }
}

TEST_F(MetadataXMLTest, ReadingRules) {
    Container()->LoadFromXML(Document(
        "<object><name name=\"skipped\"/></object>"
        "<table><name name=\"plain\"/></table>"
        "<table><name name=\"v1\"/><visible>1</visible><system>true</system><fields/></table>"
        "<table><name name=\"v0\"/><visible>0</visible><visible/></table>"
        "<table><dblink name=\"l1\"/><name name=\"t1\"/></table>"
        "<table><dblink><item name=\"l2\"/><item name=\"srv\"/></dblink><name name=\"t2\"/>"
        "<alt_name_case_sens>TRUE</alt_name_case_sens></table>"
        "<view><name name=\"typed\"/><fields><field><name><item name=\"a\"/></name>"
        "<type platform=\"net\">INT32</type></field><field><type>3</type></field>"
        "<field><type platform=\"java\">12</type><size>x</size></field>"
        "<field><type platform=\"QUORVANE\">24</type><nullable>false</nullable></field>"
        "</fields></view>"));
    // Items keep the order of the document, and the object tag, which is no kind the reader takes,
    // leaves no item. A link is written either as a name attribute or as item tags, the last part
    // first: l2 then srv gives srv.l2.
    EXPECT_EQ(ObjectNames(Container()),
              QStringList({"plain", "v1", "v0", "t1@l1", "t2@srv.l2", "typed"}));
    TqvMetadataObject* plain = Container()->GetItems(0);
    // Without the tags an object is visible and not a system object.
    EXPECT_TRUE(plain->Visible());
    EXPECT_FALSE(plain->System());
    EXPECT_FALSE(plain->Fields()->Loaded());
    TqvMetadataObject* v1 = Container()->GetItems(1);
    EXPECT_TRUE(v1->Visible());
    EXPECT_TRUE(v1->System());
    // An empty fields tag does not count as a loaded list, while the filled one of the view below
    // does.
    EXPECT_FALSE(v1->Fields()->Loaded());
    // The document holds 0 and then an empty visible tag; the empty one must not bring back the
    // default of true.
    EXPECT_FALSE(Container()->GetItems(2)->Visible());
    EXPECT_TRUE(Container()->GetItems(4)->AltNameCaseSensitive());
    TqvMetadataFieldsList* fields = Container()->GetItems(5)->Fields();
    ASSERT_EQ(fields->Count(), 4);
    EXPECT_TRUE(fields->Loaded());
    // The type tag is read by its platform attribute: INT32 under net and a bare 3 both give
    // ftInteger, while 12 under java gives ftString.
    EXPECT_EQ(fields->GetItems(0)->FieldType(), ftInteger);
    EXPECT_EQ(fields->GetItems(1)->FieldType(), ftInteger);
    EXPECT_EQ(fields->GetItems(2)->FieldType(), ftString);
    // A size that is no number reads as 0 without an error, unlike a boolean that cannot be read.
    EXPECT_EQ(fields->GetItems(2)->Size(), 0);
    EXPECT_EQ(fields->GetItems(3)->FieldType(), ftWideString);
    EXPECT_TRUE(fields->GetItems(3)->Nullable());
}

TEST_F(MetadataXMLTest, MinimalObjectsAndEmptyLoadedLists) {
    auto* table = Container()->AddTable("t", false);
    // A list marked as loaded but without fields is written as an empty fields tag, while p, whose
    // list is not marked, gets none.
    table->Fields()->SetLoaded(true);
    Container()->AddProcedure("p", false);
    const QString xml = Container()->XML();
    EXPECT_EQ(xml, Document("<table><name name=\"t\" case_sens=\"false\"/><fields/></table>"
                            "<procedure><name name=\"p\" case_sens=\"false\"/></procedure>"));
    Container()->LoadFromXML(xml);
    // The mark does not survive the round trip, since the empty tag reads as not loaded.
    EXPECT_FALSE(Container()->GetItems(0)->Fields()->Loaded());
}

TEST_F(MetadataXMLTest, FilesCarryTheDeclaration) {
    FillContainer();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("schema.xml");
    Container()->SaveToXMLFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><metadata "));
    // XML() returns the document without the declaration, so the bytes are compared from the root
    // tag on.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(bytes.indexOf("<metadata"))), Container()->XML());

    // Adds to an empty container and then loads the same file, so a load that failed to replace
    // would show as doubled content.
    OtherContainer()->AddFromXMLFile(path);
    OtherContainer()->LoadFromXMLFile(path);
    EXPECT_EQ(OtherContainer()->XML(), Container()->XML());
    EXPECT_THROW(OtherContainer()->LoadFromXMLFile(directory.filePath("missing.xml")),
                 EqvStreamError);
    // The failed load must not have emptied the container first.
    EXPECT_EQ(OtherContainer()->XML(), Container()->XML());
    // The folders of this path do not exist, and saving reports that instead of creating them.
    EXPECT_THROW(Container()->SaveToXMLFile(directory.filePath("no/such/dir.xml")), EqvStreamError);
}

} // namespace
