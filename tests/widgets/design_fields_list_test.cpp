// The field list of a datasource box: checking fields, the type column's text, adding
// columns, filtering, widths and links made by dragging a field onto another box.

#include "design_scene.h"

#include "core/metadata/metadata_field.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "widgets/design/field_type_text.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/fields_list_options.h"

#include <QDropEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The middle of a row's check box, in list viewport coordinates.
QPoint CheckPoint(TqvQueryBuilderDatasourceFieldsList* AList, int ARow) {
    return AList->CheckAreaRect(AList->visualItemRect(AList->item(ARow))).center();
}

// The middle of a row's text, in list viewport coordinates.
QPoint TextPoint(TqvQueryBuilderDatasourceFieldsList* AList, int ARow) {
    return AList->TextAreaRect(AList->visualItemRect(AList->item(ARow))).center();
}

int OutputCount(TqvUnionSubQuery* APart) {
    int count = 0;
    TqvSelectList* list = APart->SelectList();
    for (int i = 0; i < list->Count(); ++i)
        count += list->GetItems(i)->Select() ? 1 : 0;
    return count;
}

TqvMetadataField* Field(TqvDatasource* ADatasource, const QString& AName) {
    TqvMetadataFieldsList* fields = ADatasource->Fields();
    const int index = fields->FindFieldByName(AName);
    return index >= 0 ? fields->GetItems(index) : nullptr;
}

} // namespace

// Checking a field outputs it and the SQL text follows; unchecking takes it out again.
TEST(DesignFieldsListTest, CheckingAFieldAddsAnOutputColumn) {
    TDesignScene scene(QStringLiteral("select o.order_no from orders o"));
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("o"));
    ASSERT_NE(box, nullptr);
    TqvQueryBuilderDatasourceFieldsList* list = box->FieldsList();
    const int note = TDesignScene::Row(box, QStringLiteral("note"));
    ASSERT_GE(note, 0);
    EXPECT_FALSE(list->Checked(note));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CheckPoint(list, note));
    EXPECT_TRUE(list->Checked(note));
    EXPECT_EQ(scene.Sql(), QStringLiteral("Select o.order_no, o.note From orders o"));
    EXPECT_EQ(OutputCount(scene.Part()), 2);
    scene.SaveScreenshot(QStringLiteral("design_field_checked"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CheckPoint(list, note));
    EXPECT_FALSE(list->Checked(note));
    EXPECT_EQ(scene.Sql(), QStringLiteral("Select o.order_no From orders o"));

    // A press on the row's text selects the row without touching its check box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint(list, note));
    EXPECT_FALSE(list->Checked(note));
    EXPECT_EQ(list->GetFocusedField(), Field(box->DataSource(), QStringLiteral("note")));

    // A double click adds another select item even for a field already output.
    TqvSelectList* items = scene.Part()->SelectList();
    const int before = items->Count();
    const int orderNo = TDesignScene::Row(box, QStringLiteral("order_no"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint(list, orderNo));
    EXPECT_EQ(items->Count(), before + 1);
    // Both column items are order_no's: note went when it was unchecked.
    int columnItems = 0;
    for (int i = 0; i < items->Count(); ++i)
        columnItems += items->GetItems(i)->ExpressionColumnAST() ? 1 : 0;
    EXPECT_EQ(columnItems, 2);
}

struct TypeCase {
    const char* Field;
    TqvFieldTypeCase Case;
    const char* Expected;
};

// The type column shows the lower-cased type name with its size, or with precision and
// scale where they differ from the dialect's defaults, cased by the options.
TEST(DesignFieldsListTest, TypeColumnText) {
    TDesignScene scene(QStringLiteral("select * from orders"));
    TqvDatasource* orders = scene.Datasource(QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    TqvFieldsListTypeColumnOptions* options =
        scene.Builder().FieldsListOptions()->TypeColumnOptions();
    const TypeCase cases[] = {
        {"note", ftcCapitalize, "Varchar(50)"}, {"note", ftcLowerCase, "varchar(50)"},
        {"note", ftcUpperCase, "VARCHAR(50)"},  {"total", ftcCapitalize, "Numeric(10,2)"},
        {"order_no", ftcCapitalize, "Integer"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Field);
        options->SetFieldTypeCase(c.Case);
        EXPECT_EQ(FieldTypeText(Field(orders, QString::fromLatin1(c.Field)), options),
                  QString::fromLatin1(c.Expected));
    }
    options->SetFieldTypeCase(ftcCapitalize);
    // Precision and scale at the dialect's defaults are left out.
    TqvMetadataField* total = Field(orders, QStringLiteral("total"));
    total->SetPrecision(0);
    total->SetScale(0);
    EXPECT_EQ(FieldTypeText(total, options), QStringLiteral("Numeric"));
    EXPECT_EQ(FieldTypeText(nullptr, options), QString());
}

// The box's width follows the mode: field names only, names and types, or fixed.
TEST(DesignFieldsListTest, WidthModes) {
    TDesignScene scene(QStringLiteral("select * from orders"));
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("orders"));
    ASSERT_NE(box, nullptr);
    TqvDatasourceOptions* options = scene.Builder().DatasourceOptions();
    const int names = box->FieldsList()->CalcOptimalWidth(false);
    const int content = box->FieldsList()->CalcOptimalWidth(true);
    EXPECT_GT(content, names);
    options->SetTableWidthMode(twmAutosizeByFieldName);
    box->UpdateFromOwner(box->DataSource());
    EXPECT_EQ(box->ClientRect().width(), names);
    options->SetTableWidthMode(twmAutosizeByContent);
    box->UpdateFromOwner(box->DataSource());
    EXPECT_EQ(box->ClientRect().width(), content);
    // The description column never widens the box.
    scene.Builder().FieldsListOptions()->DescriptionColumnOptions()->SetVisible(true);
    EXPECT_EQ(box->FieldsList()->CalcOptimalWidth(true), content);
}

// Control+F opens the filter; typing narrows the list; Escape clears the text, then closes
// the panel.
TEST(DesignFieldsListTest, FilterNarrowsTheList) {
    TDesignScene scene(QStringLiteral("select * from orders"));
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("orders"));
    ASSERT_NE(box, nullptr);
    TqvQueryBuilderDatasourceFieldsList* list = box->FieldsList();
    const int rows = list->count();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(box->FilterCollapsed());
    EXPECT_TRUE(box->FilterPanel()->isVisible());
    QTest::keyClicks(box->FilterEditor(), QStringLiteral("_NO"));
    EXPECT_EQ(box->Filter(), QStringLiteral("_NO"));
    // The all-columns row stays; order_no and customer_no match.
    EXPECT_EQ(list->count(), 3);
    scene.SaveScreenshot(QStringLiteral("design_field_filter"));
    QTest::keyClick(box->FilterEditor(), Qt::Key_Escape);
    EXPECT_TRUE(box->Filter().isEmpty());
    EXPECT_EQ(list->count(), rows);
    EXPECT_FALSE(box->FilterCollapsed());
    QTest::keyClick(box->FilterEditor(), Qt::Key_Escape);
    EXPECT_TRUE(box->FilterCollapsed());
}

// Hiding unused fields lists only the checked ones and counts the others in the bar.
TEST(DesignFieldsListTest, HiddenFieldsAreCounted) {
    TDesignScene scene(QStringLiteral("select o.total from orders o"));
    TqvQueryBuilderDataSourceControl* box = scene.Box(QStringLiteral("o"));
    ASSERT_NE(box, nullptr);
    box->SetHideUnusedFields(true);
    EXPECT_EQ(box->FieldsHiddenCount(), 3);
    EXPECT_EQ(box->FieldsList()->count(), 2);
    EXPECT_TRUE(box->FieldsHiddenBar()->isVisible());
    scene.SaveScreenshot(QStringLiteral("design_hidden_fields"));
    box->Collapse();
    EXPECT_FALSE(box->FieldsHiddenBar()->isVisible());
    EXPECT_EQ(box->height(), box->minimumHeight());
    box->Expand();
    box->SetHideUnusedFields(false);
    EXPECT_EQ(box->FieldsHiddenCount(), 0);
    EXPECT_FALSE(box->FieldsHiddenBar()->isVisible());
}

// A field dropped on a field of another box links the two datasources; a drop on the
// same box, on the all-columns row or on an existing link is refused.
TEST(DesignFieldsListTest, DraggingAFieldOntoAnotherBoxMakesALink) {
    TDesignScene scene(QStringLiteral("select * from customers c, orders o"));
    TqvQueryBuilderDataSourceControl* customers = scene.Box(QStringLiteral("c"));
    TqvQueryBuilderDataSourceControl* orders = scene.Box(QStringLiteral("o"));
    ASSERT_TRUE(customers && orders);
    TqvQueryBuilderDatasourceFieldsList* source = customers->FieldsList();
    TqvQueryBuilderDatasourceFieldsList* target = orders->FieldsList();
    source->setCurrentRow(TDesignScene::Row(customers, QStringLiteral("customer_no")));
    const QPoint onField =
        TextPoint(target, TDesignScene::Row(orders, QStringLiteral("customer_no")));
    EXPECT_FALSE(source->CanLinkFrom(source, TextPoint(source, 2)));
    EXPECT_FALSE(target->CanLinkFrom(source, TextPoint(target, 0)));
    ASSERT_TRUE(target->CanLinkFrom(source, onField));

    TqvFieldDragData data(source);
    QDragEnterEvent enter(onField, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(onField, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("Inner Join")));
    EXPECT_TRUE(scene.Sql().contains(QStringLiteral("o.customer_no = c.customer_no")) ||
                scene.Sql().contains(QStringLiteral("c.customer_no = o.customer_no")));
    EXPECT_FALSE(target->CanLinkFrom(source, onField));

    scene.Builder().GetLinkOptions()->SetLinkManipulations(lmDeny);
    source->setCurrentRow(TDesignScene::Row(customers, QStringLiteral("city")));
    EXPECT_FALSE(target->CanLinkFrom(source, onField));
}

// A box of orders above the select-list grid of its union part.
class GridDropTest : public ::testing::Test {
protected:
    GridDropTest() {
        fScene.Builder().SetColumnsPaneVisible(true);
        fBox = fScene.Box(QStringLiteral("o"));
        fGrid = qobject_cast<TqvQueryBuilderSelectListControl*>(
            fScene.Part()->SelectList()->SelectListControl());
    }

    // Drags the box's field onto ATarget at APoint and drops it there; True when the
    // target took the drag at every step.
    bool DropField(const QString& AField, QWidget* ATarget, const QPoint& APoint) {
        TqvQueryBuilderDatasourceFieldsList* source = fBox->FieldsList();
        source->setCurrentRow(TDesignScene::Row(fBox, AField));
        TqvFieldDragData data(source);
        QDragEnterEvent enter(APoint, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &enter);
        QDragMoveEvent move(APoint, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &move);
        QDropEvent drop(APoint, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &drop);
        return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
    }

    TDesignScene fScene{QStringLiteral("select o.order_no, o.total from orders o")};
    TqvQueryBuilderDataSourceControl* fBox = nullptr;
    TqvQueryBuilderSelectListControl* fGrid = nullptr;
};

// A field dragged from a box onto the select-list grid goes in as an output column before
// the row under the pointer, or before the trailing empty row from the header.
TEST_F(GridDropTest, AFieldDroppedOnTheGridIsInsertedBeforeTheRowUnderThePointer) {
    ASSERT_NE(fBox, nullptr);
    ASSERT_NE(fGrid, nullptr);
    const auto dropOnRow = [&](const QString& AField, int ARow) {
        const QRect cell = fGrid->CellRect(fGrid->FixedCols(), ARow);
        ASSERT_FALSE(cell.isEmpty()) << ARow;
        EXPECT_TRUE(DropField(AField, fGrid->viewport(), cell.center()));
    };

    dropOnRow(QStringLiteral("note"), 2);
    EXPECT_EQ(fScene.Sql(), QStringLiteral("Select o.order_no, o.note, o.total From orders o"));
    dropOnRow(QStringLiteral("customer_no"), 0);
    EXPECT_EQ(fScene.Sql(),
              QStringLiteral("Select o.order_no, o.note, o.total, o.customer_no From orders o"));
}

// The grid's open in-place editor passes drags on to the grid: a field dropped on it goes
// in before the row the editor stands on, and the editor's text is left alone.
TEST_F(GridDropTest, AFieldDroppedOnTheOpenCellEditorLandsOnTheGrid) {
    ASSERT_NE(fBox, nullptr);
    ASSERT_NE(fGrid, nullptr);
    const QRect cell = fGrid->CellRect(fGrid->ColumnNum(slcAlias), 2);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(fGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(fGrid, Qt::Key_F2);
    auto* editor = qobject_cast<TqvQueryBuilderSelectListInplaceEdit*>(fGrid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    QLineEdit* text = editor->LineEdit();
    EXPECT_TRUE(DropField(QStringLiteral("note"), text, text->rect().center()));
    EXPECT_EQ(fScene.Sql(), QStringLiteral("Select o.order_no, o.note, o.total From orders o"));
    EXPECT_EQ(text->text(), QString()) << "the field is no text for the editor";
}
