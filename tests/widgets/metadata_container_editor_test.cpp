// The metadata container editor, driven through its tree, panels and buttons: editing
// object properties, deleting objects and groups (nothing shown or selected afterwards
// may be a freed object), saving as XML, and OK and Cancel on the edited container.

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "widgets/dialogs/metadata_container_editor.h"
#include "widgets/query_builder.h"
#include "widgets/support/language_scope.h"
#include "widgets/support/modal_dialog.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Searches the whole tree, not just the top level, and compares the full text. If several nodes
// share a text the first match wins, and null means no such node, which the tests use to prove
// that a node is gone.
QTreeWidgetItem* EditorNode(QTreeWidget* ATree, const QString& AText) {
    const QList<QTreeWidgetItem*> found =
        ATree->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks through the viewport as a user would, so the tree's own selection handling runs. The
// scroll has to come first: visualItemRect gives viewport coordinates, and the centre of a row
// that is scrolled out of view is not a point the mouse could hit.
void ClickEditorNode(QTreeWidget* ATree, QTreeWidgetItem* AItem) {
    ATree->scrollToItem(AItem);
    QTest::mouseClick(ATree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      ATree->visualItemRect(AItem).center());
}

// Reads column 0 of the root nodes in display order, so comparing the result also checks the order
// of the groups.
QStringList TopLevelTexts(QTreeWidget* ATree) {
    QStringList texts;
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        texts << ATree->topLevelItem(i)->text(0);
    return texts;
}

// Each test gets its own builder and container, filled the same way, while the scripted dialog
// service is a single shared instance. A test queues its answers in that service, then passes Edit
// the user actions to run while the dialog is open.
class MetadataContainerEditorTest : public ::testing::Test {
protected:
    MetadataContainerEditorTest() {
        // Answers or messages left by an earlier test would otherwise be used up or inspected by
        // this one; the destructor resets the service again for the same reason.
        Messages().Reset();
        fBuilder.SetSyntaxProvider(&fProvider);
        Container()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/design.xml");
        // These two objects share one schema in a second database. The tree therefore has two root
        // groups, and deleting the single group "dbo" is enough to empty "db2".
        Container()->AddTable(QStringLiteral("db2.dbo.archive"), false);
        Container()->AddView(QStringLiteral("db2.dbo.recent"), false);
    }
    ~MetadataContainerEditorTest() override { Messages().Reset(); }

    static TScriptedDialogService& Messages() { return TScriptedDialogService::Instance(); }
    TqvMetadataContainer* Container() const { return fBuilder.MetadataContainer(); }
    // Looks in the builder's container, not in the editor's working copy, so during an edit it
    // still reports the state from before OK. The comparison is case-sensitive.
    bool Holds(const QString& AName) const {
        for (int i = 0; i < Container()->Count(); ++i)
            if (Container()->GetItems(i)->NameStrNotQuoted() == AName)
                return true;
        return false;
    }
    void Edit(const std::function<void(TfMetadataContainerEditor&)>& AUser, bool AExpectOk) {
        // Starts as the opposite of the expected result, so the final check fails if the call
        // never assigns a value.
        bool result = !AExpectOk;
        qvWithModalDialog([&] { result = fBuilder.EditMetadataContainer(); },
                          [&](QDialog& ADialog) {
                              auto* editor = dynamic_cast<TfMetadataContainerEditor*>(&ADialog);
                              // A failed ASSERT leaves only this lambda, so AUser is skipped but
                              // the result check after the dialog still runs.
                              ASSERT_NE(editor, nullptr);
                              AUser(*editor);
                          });
        EXPECT_EQ(result, AExpectOk);
    }

    // Must stay declared before fBuilder: members are destroyed in reverse order, so the provider
    // outlives the builder that was given its address.
    TqvUniversalSyntaxProvider fProvider;
    TqvQueryBuilder fBuilder;
};

TEST_F(MetadataContainerEditorTest, EditsAndDeletesOnTheCopyUntilOk) {
    Edit(
        [&](TfMetadataContainerEditor& AEditor) {
            auto* tree = AEditor.findChild<QTreeWidget*>(QStringLiteral("tMetadata"));
            EXPECT_EQ(TopLevelTexts(tree), (QStringList{"(current database)", "db2"}));
            ClickEditorNode(tree, EditorNode(tree, QStringLiteral("orders")));
            auto* name = AEditor.findChild<QLineEdit*>(QStringLiteral("eName"));
            EXPECT_TRUE(name->isVisible());
            EXPECT_EQ(name->text(), QStringLiteral("orders"));
            auto* description = AEditor.findChild<QLineEdit*>(QStringLiteral("eDescription"));
            // No button confirms this text. It has to survive the selection of other nodes below
            // and reach the container with OK, where the loop at the end of the test looks for it.
            QTest::keyClicks(description, QStringLiteral("All orders"));
            qvSaveScreenshot(AEditor, QStringLiteral("dialog_metadata_editor_en"));

            // Deleting an object selects its neighbour; the panel shows that one.
            ClickEditorNode(tree, EditorNode(tree, QStringLiteral("customers")));
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Delete);
            EXPECT_EQ(EditorNode(tree, QStringLiteral("customers")), nullptr);
            // The current item is dereferenced next, so a missing selection must end the script
            // here instead of crashing the test.
            ASSERT_NE(tree->currentItem(), nullptr);
            EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("orders"));
            EXPECT_EQ(name->text(), QStringLiteral("orders"));

            // A schema group goes with its objects, and its emptied database group.
            ClickEditorNode(tree, EditorNode(tree, QStringLiteral("dbo")));
            QTest::mouseClick(AEditor.findChild<QWidget*>(QStringLiteral("sbDelete")),
                              Qt::LeftButton);
            EXPECT_EQ(TopLevelTexts(tree), (QStringList{"(current database)"}));
            EXPECT_FALSE(AEditor.findChild<QWidget*>(QStringLiteral("pObjectProps"))->isVisible())
                << "no panel shows a removed object";

            // Fields and their group stay.
            ClickEditorNode(tree, EditorNode(tree, QStringLiteral("order_no")));
            EXPECT_TRUE(AEditor.findChild<QWidget*>(QStringLiteral("pFieldProps"))->isVisible());
            QTest::keyClick(tree, Qt::Key_Delete);
            EXPECT_NE(EditorNode(tree, QStringLiteral("order_no")), nullptr);

            EXPECT_TRUE(Holds(QStringLiteral("customers"))) << "the container waits for OK";
            QTest::mouseClick(AEditor.findChild<QPushButton*>(QStringLiteral("bOk")),
                              Qt::LeftButton);
        },
        true);
    EXPECT_FALSE(Holds(QStringLiteral("customers")));
    EXPECT_FALSE(Holds(QStringLiteral("archive")));
    // Also guards the loop below, which would check nothing if "orders" were missing.
    EXPECT_TRUE(Holds(QStringLiteral("orders")));
    for (int i = 0; i < Container()->Count(); ++i) {
        const TqvMetadataObject* object = Container()->GetItems(i);
        if (object->NameStrNotQuoted() == u"orders") {
            EXPECT_EQ(object->ShortDescription(), QStringLiteral("All orders"));
        }
    }
}

TEST_F(MetadataContainerEditorTest, CancelKeepsTheContainerAndClearingAsksFirst) {
    const int count = Container()->Count();
    Edit(
        [&](TfMetadataContainerEditor& AEditor) {
            auto* tree = AEditor.findChild<QTreeWidget*>(QStringLiteral("tMetadata"));
            // Delete on the first root node concerns the whole container, not just that group:
            // after a yes both root nodes are gone.
            ClickEditorNode(tree, tree->topLevelItem(0));
            // The answer must be queued before the key press, because the question is asked and
            // answered while the key is being handled.
            Messages().ConfirmAnswers = {false};
            QTest::keyClick(tree, Qt::Key_Delete);
            EXPECT_EQ(Messages().Shown.back().Text, QStringLiteral("Clear Metadata Container?"));
            EXPECT_EQ(tree->topLevelItemCount(), 2) << "No keeps everything";
            Messages().ConfirmAnswers = {true};
            QTest::keyClick(tree, Qt::Key_Delete);
            EXPECT_EQ(tree->topLevelItemCount(), 0);
            // The working copy is already empty here, so the unchanged count after Cancel shows
            // that the clearing never reached the builder's container.
            EXPECT_EQ(AEditor.WorkingCopy()->Count(), 0);
            QTest::mouseClick(AEditor.findChild<QPushButton*>(QStringLiteral("bCancel")),
                              Qt::LeftButton);
        },
        false);
    EXPECT_EQ(Container()->Count(), count);
}

// With the XML filter chosen a name gets ".xml" unless it has it in any letter case; with
// the all-files filter it is kept as typed.
TEST_F(MetadataContainerEditorTest, SavingAppendsTheXMLExtensionOnlyForTheXMLFilter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kXMLFiles = 0;
    constexpr int kAllFiles = 1;
    // Names and filters pair up by position, one pair for each click on the save button. "schema"
    // with the XML filter becomes "schema.xml" and "upper.XML" stays as it is; "plain" and
    // "schema.txt" go with the all-files filter and stay unchanged.
    Messages().FileAnswers = {
        dir.filePath(QStringLiteral("schema")), dir.filePath(QStringLiteral("upper.XML")),
        dir.filePath(QStringLiteral("plain")), dir.filePath(QStringLiteral("schema.txt"))};
    Messages().FilterAnswers = {kXMLFiles, kXMLFiles, kAllFiles, kAllFiles};
    Edit(
        [&](TfMetadataContainerEditor& AEditor) {
            auto* save = AEditor.findChild<QPushButton*>(QStringLiteral("bSaveToXML"));
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(save, Qt::LeftButton);
        },
        false);
    const QStringList saved = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Comparing the full sorted listing also rules out stray files such as "schema" or
    // "upper.XML.xml".
    EXPECT_EQ(saved, (QStringList{"plain", "schema.txt", "schema.xml", "upper.XML"}));
}

TEST_F(MetadataContainerEditorTest, ShowsItsTextsInGerman) {
    // Must exist before Edit opens the dialog and live until it closes, so that the captions are
    // built in German.
    const TLanguageScope german(QStringLiteral("German"));
    Edit(
        [&](TfMetadataContainerEditor& AEditor) {
            EXPECT_EQ(AEditor.windowTitle(), QStringLiteral("Metadaten-Container bearbeiten"));
            auto* tree = AEditor.findChild<QTreeWidget*>(QStringLiteral("tMetadata"));
            // Fetched by position because the caption itself is translated; object names such as
            // "orders" are data and can still be found by text.
            EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("(aktuelle Datenbank)"));
            ClickEditorNode(tree, EditorNode(tree, QStringLiteral("orders")));
            qvSaveScreenshot(AEditor, QStringLiteral("dialog_metadata_editor_de"));
        },
        false);
}

} // namespace
