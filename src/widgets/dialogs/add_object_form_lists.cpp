// The add-object dialog's contents: the databases and schemas its combo offers, the
// objects each list shows, and adding the chosen ones to the query.

#include "widgets/dialogs/add_object_form.h"

#include "core/metadata/metadata_comparers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr TqvAstMessage kqvQBAllObjects{"qvQBAllObjects", "(All objects)"};
constexpr int kDescriptionColumn = 1;

using TAddObjectComparer = int (*)(const TqvMetadataObject*, const TqvMetadataObject*);

// The comparer of a sorting type; null keeps the container's order.
TAddObjectComparer AddObjectComparerOf(TqvQBObjectsSortingType ASorting) {
    switch (ASorting) {
    case ostName:
        return &CompareObjectsByFullName;
    case ostTypeName:
        return &CompareObjectsByKindThenFullName;
    case ostSchemaTypeName:
        return &CompareObjectsByPathThenKind;
    // No comparer for this type: SortedObjects then skips sorting altogether.
    case ostNone:
        break;
    }
    return nullptr;
}

// Decides by the object's class. The default branch stands for synonyms, here and in IsKindShown,
// so a new tab kind needs a case of its own in both.
bool IsOfTabKind(int ATab, const TqvMetadataObject* AObject) {
    switch (ATab) {
    case TqvAddObjectForm::kTables:
        return dynamic_cast<const TqvMetadataTable*>(AObject) != nullptr;
    case TqvAddObjectForm::kViews:
        return dynamic_cast<const TqvMetadataView*>(AObject) != nullptr;
    case TqvAddObjectForm::kProcedures:
        return dynamic_cast<const TqvMetadataProcedure*>(AObject) != nullptr;
    default:
        return dynamic_cast<const TqvMetadataSynonym*>(AObject) != nullptr;
    }
}

// Whether the schema tree's options show user (ASystem False) or system objects of a tab.
bool IsKindShown(const TqvMetadataTreeOptions& AOptions, int ATab, bool ASystem) {
    switch (ATab) {
    case TqvAddObjectForm::kTables:
        return ASystem ? AOptions.ShowSystemTables() : AOptions.ShowUserTables();
    case TqvAddObjectForm::kViews:
        return ASystem ? AOptions.ShowSystemViews() : AOptions.ShowUserViews();
    case TqvAddObjectForm::kProcedures:
        return ASystem ? AOptions.ShowSystemProcedures() : AOptions.ShowUserProcedures();
    default:
        return ASystem ? AOptions.ShowSystemSynonyms() : AOptions.ShowUserSynonyms();
    }
}

// A link object without names in it counts as no link. AName must not be null.
bool HasLink(const TSQLQualifiedName* AName) {
    return AName->DBLink() != nullptr && AName->DBLink()->Count() > 0;
}

} // namespace

// FillList stored the pointer as a TqvMetadataObject turned into void*, so it has to be cast back
// to exactly that type. The item does not own the object, and the pointer is good only as long as
// the object exists.
TqvMetadataObject* TqvAddObjectForm::ObjectOf(const QTreeWidgetItem* AItem) {
    return AItem ? static_cast<TqvMetadataObject*>(AItem->data(0, Qt::UserRole).value<void*>())
                 : nullptr;
}

// ---- the schema combo ----

void TqvAddObjectForm::FillSchemas() {
    // Clearing and refilling the combo changes its current index, and each change would run
    // FillLists against a half-built fSchemaList. The callers fill the lists once afterwards.
    const QSignalBlocker blocker(cbSchemas);
    std::unique_ptr<TSQLQualifiedName> remembered;
    // Combo row n belongs to fSchemaList[n - 1], as row 0 is the entry for all objects. The chosen
    // name is moved out before the list is cleared, so that it can be found again among the new
    // names.
    if (const int index = cbSchemas->currentIndex(); index > 0 && index <= int(fSchemaList.size()))
        remembered = std::move(fSchemaList[index - 1]);
    fSchemaList.clear();
    TqvBaseSQLContext* context = fMetadataContainer->SQLContext();
    for (int i = 0; i < fMetadataContainer->Count(); ++i) {
        const TqvMetadataObject* object = fMetadataContainer->GetItems(i);
        // Each object offers up to two names, both carrying its link: its database, and the
        // database extended by the schema. An object in database Sales and schema dbo gives Sales
        // and Sales.dbo; one without a database gives just dbo.
        auto name = object->Database()->Clone(context);
        if (object->DBLink() && object->DBLink()->Count() > 0)
            name->SetDBLink(object->DBLink()->Clone(context));
        // A copy is handed over because the name itself is extended with the schema below.
        if (name->Count() > 0)
            AddSchema(name->Clone(context));
        if (object->Schema() && !object->SchemaStr().isEmpty()) {
            name->AddName(object->Schema()->Clone(context));
            AddSchema(std::move(name));
        }
    }
    // Sorting has to be finished before the combo is filled, since rows and names are matched by
    // position from then on.
    std::stable_sort(fSchemaList.begin(), fSchemaList.end(), [](const auto& A, const auto& B) {
        return CompareQualifiedNamesForSort(A.get(), B.get()) < 0;
    });
    cbSchemas->clear();
    cbSchemas->addItem(qvAstMessage(kqvQBAllObjects));
    for (const auto& name : fSchemaList)
        cbSchemas->addItem(name->QualifiedNameWithoutQuotes());
    // With nothing but the first entry, or with an empty text as the first name, there is nothing
    // to choose from.
    cbSchemas->setEnabled(cbSchemas->count() >= 2 && !cbSchemas->itemText(1).isEmpty());
    // The earlier choice is looked up by name because its position may have moved. If it no longer
    // occurs, the combo falls back to all objects.
    int selected = 0;
    if (remembered)
        for (int i = 0; i < int(fSchemaList.size()); ++i)
            if (context->IsQualifiedNamesEqual(fSchemaList[i].get(), remembered.get()))
                selected = i + 1;
    cbSchemas->setCurrentIndex(selected);
}

// Takes ownership of AName and drops it if an equal name is already there. Equality is the SQL
// context's, not that of the plain text, so spellings the context treats as the same name are
// offered once.
void TqvAddObjectForm::AddSchema(std::unique_ptr<TSQLQualifiedName> AName) {
    TqvBaseSQLContext* context = fMetadataContainer->SQLContext();
    for (const auto& name : fSchemaList)
        if (context->IsQualifiedNamesEqual(name.get(), AName.get()))
            return;
    fSchemaList.push_back(std::move(AName));
}

// Null for the first entry and for an empty combo, meaning that no filter applies. The result
// belongs to fSchemaList and is lost at the next FillSchemas.
const TSQLQualifiedName* TqvAddObjectForm::SelectedSchema() const {
    const int index = cbSchemas->currentIndex();
    if (index <= 0 || index > int(fSchemaList.size()))
        return nullptr;
    return fSchemaList[index - 1].get();
}

// ---- the lists ----

std::vector<TqvMetadataObject*> TqvAddObjectForm::SortedObjects() const {
    std::vector<TqvMetadataObject*> objects;
    objects.reserve(fMetadataContainer->Count());
    for (int i = 0; i < fMetadataContainer->Count(); ++i)
        objects.push_back(fMetadataContainer->GetItems(i));
    // The sort is stable, so objects that compare equal stay in the container's order, and without
    // a comparer that order is kept as a whole.
    if (const TAddObjectComparer comparer =
            AddObjectComparerOf(fQueryBuilder->TreeOptionsMetadata()->SortingType()))
        std::stable_sort(objects.begin(), objects.end(),
                         [comparer](const TqvMetadataObject* A, const TqvMetadataObject* B) {
                             return comparer(A, B) < 0;
                         });
    return objects;
}

void TqvAddObjectForm::FillLists() {
    // Sorted once and shared by the tabs; each FillList picks its own objects from the result in
    // this order.
    const std::vector<TqvMetadataObject*> sorted = SortedObjects();
    for (int tab = 0; tab < kTabCount; ++tab)
        if (pcObjects->indexOf(fTabs[tab].Sheet) >= 0)
            FillList(tab, sorted);
    // FillList blocks the signals of its list, so the loss of the selection has to be passed on to
    // the Add button here.
    UpdateAddButton();
}

void TqvAddObjectForm::FillList(int ATab, const std::vector<TqvMetadataObject*>& ASorted) {
    QTreeWidget* list = fTabs[ATab].List;
    const QSignalBlocker blocker(list);
    list->clear();
    const TqvImageList* images = fOptions->ImageListSmall();
    const QIcon icon = images ? QIcon(images->Image(TabImageIndex(ATab))) : QIcon();
    QList<QTreeWidgetItem*> items;
    for (TqvMetadataObject* object : ASorted) {
        if (!IsListed(ATab, object))
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(0, ItemCaption(object));
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(object)));
        // The short description is preferred, and the long one fills in when it is empty.
        const QString description = object->ShortDescription().isEmpty()
                                        ? object->LongDescription()
                                        : object->ShortDescription();
        item->setText(kDescriptionColumn, description);
        items.append(item);
    }
    list->addTopLevelItems(items);
}

// An object must pass all four tests. IsKindShown looks only at the tab and the system flag, so
// its answer means something only together with IsOfTabKind.
bool TqvAddObjectForm::IsListed(int ATab, const TqvMetadataObject* AObject) const {
    return AObject->Visible() &&
           IsKindShown(*fQueryBuilder->TreeOptionsMetadata(), ATab, AObject->System()) &&
           IsOfTabKind(ATab, AObject) && PassesSchemaFilter(AObject);
}

bool TqvAddObjectForm::PassesSchemaFilter(const TqvMetadataObject* AObject) const {
    if (cbSchemas->currentIndex() <= 0)
        return true;
    const TSQLQualifiedName* fullName = AObject->FullName();
    const TSQLQualifiedName* selected = SelectedSchema();
    if (selected == nullptr)
        return fullName->Count() == 1 && !HasLink(fullName);
    // Links are compared separately from the names: either both sides have one and the two are
    // equal, or neither has. Sales on a linked server is thus kept apart from the local Sales.
    if (HasLink(selected) != HasLink(fullName))
        return false;
    if (HasLink(selected) && fMetadataContainer->SQLContext()->CompareQualifiedNames(
                                 selected->DBLink(), fullName->DBLink()) != 0)
        return false;
    // A prefix is enough, so choosing the database Sales also lists Sales.dbo.Orders, whatever the
    // schema.
    return fullName->StartsWith(selected);
}

// An alternative name wins outright. Otherwise two forms compete and the one with fewer parts is
// shown: the name shortened by the query builder's prefix skipping, and the full name without the
// part the combo already states. On a tie the first is taken.
QString TqvAddObjectForm::ItemCaption(const TqvMetadataObject* AObject) const {
    if (const QString alt = AObject->AltName(); !alt.isEmpty())
        return alt;
    const auto skipped =
        AObject->GetNameAsObject(true, true, true, fQueryBuilder->ObjectPrefixSkipping());
    auto full = AObject->GetNameAsObject(true, true, true, opsSkipNone);
    if (const TSQLQualifiedName* selected = SelectedSchema()) {
        // For Sales.dbo.Orders with Sales chosen this leaves dbo.Orders. The test for more than
        // one part keeps the object's own name from being removed. FillList has filtered the
        // object already, so its leading parts are the chosen ones.
        for (int i = 0; i < selected->Count() && full->Count() > 1; ++i)
            full->RemoveFirstPrefix();
        if (HasLink(selected))
            full->SetDBLink(nullptr);
    }
    return full->Count() < skipped->Count() ? full->QualifiedNameWithoutQuotes()
                                            : skipped->QualifiedNameWithoutQuotes();
}

// ---- adding ----

int TqvAddObjectForm::ActiveTab() const {
    // Compares pages and not positions, since hidden tabs shift the latter: with views hidden,
    // procedures sit at position 1 but are kind 2. With all tabs hidden the result is -1.
    for (int tab = 0; tab < kTabCount; ++tab)
        if (pcObjects->currentWidget() == fTabs[tab].Sheet)
            return tab;
    return -1;
}

// Called on a change of tab or selection and after a refill, the events that can change what
// AddClick would add.
void TqvAddObjectForm::UpdateAddButton() {
    const int tab = ActiveTab();
    bAdd->setEnabled(tab >= 0 && !fTabs[tab].List->selectedItems().isEmpty());
}

void TqvAddObjectForm::AddClick() {
    // The target is looked up at each click, because in the modeless case the active union part
    // can change while the dialog is open. Without one, nothing is added.
    const TqvSubQuery* subQuery = fQueryBuilder->ActiveSubQuery();
    TqvUnionSubQuery* part = subQuery ? subQuery->ActiveUnionSubquery() : nullptr;
    const int tab = ActiveTab();
    if (part == nullptr || tab < 0)
        return;
    QTreeWidget* list = fTabs[tab].List;
    // In list order, not in the order the items were selected.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (QTreeWidgetItem* item = list->topLevelItem(row); item->isSelected())
            part->AddObjectUI(ObjectOf(item), QPoint(0, 0));
}

// Takes the same path as the button and so adds whatever is selected, not just the row that was
// hit; a plain double click has already selected that row.
void TqvAddObjectForm::ListDoubleClicked() {
    const int tab = ActiveTab();
    if (tab >= 0 && fTabs[tab].List->currentItem() != nullptr)
        AddClick();
}
