// The metadata container editor's tree: database and schema groups, the objects with
// their fields and relations, and deleting objects through it.

#include "widgets/dialogs/metadata_container_editor.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/trees/tree_messages.h"

#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

constexpr TqvAstMessage kqvQBFields{"qvQBFields", "Fields"};
constexpr TqvAstMessage kqvQBRelations{"qvQBRelations", "Relations"};
constexpr TqvAstMessage kqvQBClearMetadataContainer{"qvQBClearMetadataContainer",
                                                    "Clear Metadata Container?"};
// Each node carries two values in column 0: the pointer it stands for under kDataRole, and its
// TNodeKind under kKindRole. The kind has to be read first, because it alone tells which type the
// untyped pointer may be cast back to.
constexpr int kDataRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// Returns null for group nodes, which stand for no single object. The cast back must name the very
// pointer type given to NewEditorNode: TqvMetadataObject* for nkObject, TqvMetadataFieldsList* for
// nkFields and so on.
void* NodeData(const QTreeWidgetItem* AItem) {
    return AItem->data(0, kDataRole).value<void*>();
}

int NodeKind(const QTreeWidgetItem* AItem) {
    return AItem->data(0, kKindRole).toInt();
}

// The tree item is owned by AParent, while AData is only pointed at and stays with the container.
QTreeWidgetItem* NewEditorNode(QTreeWidgetItem* AParent, const QString& AText, void* AData,
                               int AKind) {
    auto* item = new QTreeWidgetItem(AParent, QStringList{AText});
    item->setData(0, kDataRole, QVariant::fromValue(AData));
    item->setData(0, kKindRole, AKind);
    return item;
}

// Looks for AItem by address and never dereferences it, so it can be asked about an item that has
// already been deleted. The const_cast is there because the Qt iterator takes a non-const tree;
// nothing is changed.
bool IsInTree(const QTreeWidget* ATree, const QTreeWidgetItem* AItem) {
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(ATree)); *it; ++it)
        if (*it == AItem)
            return true;
    return false;
}

} // namespace

// An object has to pass two buttons: system or user objects first, then the one for its kind. A
// system view, for instance, needs both sbSystemObjects and sbViews checked. An object of none of
// the four kinds stays hidden.
bool TfMetadataContainerEditor::IsShown(const TqvMetadataObject* AObject) const {
    const QToolButton* group = AObject->System() ? sbSystemObjects : sbUserObjects;
    if (!group->isChecked())
        return false;
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        return sbTables->isChecked();
    if (dynamic_cast<const TqvMetadataView*>(AObject))
        return sbViews->isChecked();
    if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        return sbProcedures->isChecked();
    if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        return sbSynonyms->isChecked();
    return false;
}

void TfMetadataContainerEditor::RebuildTree() {
    const QTreeWidgetItem* selected = tMetadata->currentItem();
    // Kept only for comparing addresses, so it does no harm if the object has gone since. Groups
    // carry a null pointer, so a selected group is not selected again after the rebuild.
    void* remembered = selected ? NodeData(selected) : nullptr;
    const QSignalBlocker blocker(tMetadata);
    tMetadata->clear();
    for (int i = 0; i < fTemporaryMetadataContainer->Count(); ++i)
        if (TqvMetadataObject* object = fTemporaryMetadataContainer->GetItems(i); IsShown(object))
            AddObjectNode(object);
    if (remembered)
        for (QTreeWidgetItemIterator it(tMetadata); *it; ++it)
            if (NodeData(*it) == remembered)
                tMetadata->setCurrentItem(*it);
    // The tree's signals are blocked up to the end of this method, so no selection change reaches
    // the panels and they have to be refreshed by hand.
    ShowPropertiesPanel();
}

// Finds or creates a group among the direct children of AParent, or at the top level when AParent
// is null. Tables of schemas dbo and hr in one database thus share the database node and get one
// schema node each. The kind is compared as well as the text, so that an object named like a
// schema is not taken for the group.
QTreeWidgetItem* TfMetadataContainerEditor::GroupNode(QTreeWidgetItem* AParent,
                                                      const QString& AText, int) {
    QTreeWidgetItem* parent = AParent ? AParent : tMetadata->invisibleRootItem();
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == AText && NodeKind(parent->child(i)) == nkGroup)
            return parent->child(i);
    QTreeWidgetItem* group = NewEditorNode(parent, AText, nullptr, nkGroup);
    group->setExpanded(true);
    return group;
}

// Places the object under database, then schema, creating the groups on the way. An object without
// a database goes under the text for the current one. A database link is appended: database sales
// with link text remote becomes the separate top-level group sales@remote.
void TfMetadataContainerEditor::AddObjectNode(TqvMetadataObject* AObject) {
    QString database = AObject->DatabaseStrNotQuoted();
    if (database.isEmpty())
        database = qvAstMessage(kqvQBMetadataTreeCurrentDatabase);
    if (AObject->DBLink() && AObject->DBLink()->Count() > 0)
        database += u'@' + AObject->DBLinkStr();
    QTreeWidgetItem* parent = GroupNode(nullptr, database, 0);
    TqvBaseSyntaxProvider* provider = fTemporarySQLContext->SyntaxProvider();
    if (!AObject->SchemaStrNotQuoted().isEmpty()) {
        parent = GroupNode(parent, AObject->SchemaStrNotQuoted(), 0);
    } else if (provider && provider->IsSupportSchemas()) {
        // In a dialect with schemas, objects without one are gathered under the dialect's name for
        // the empty schema. If it gives none, they hang directly under the database node.
        if (const auto empty = provider->GetEmptySchemaName(fTemporarySQLContext.get()))
            parent = GroupNode(parent, empty->Token(), 0);
    }
    QTreeWidgetItem* node = NewEditorNode(parent, AObject->NameStrNotQuoted(), AObject, nkObject);
    // The fields group appears even when the list is empty, whereas the relations group below
    // needs at least one relation.
    if (TqvMetadataFieldsList* fields = AObject->Fields()) {
        QTreeWidgetItem* group = NewEditorNode(node, qvAstMessage(kqvQBFields), fields, nkFields);
        for (int i = 0; i < fields->Count(); ++i)
            NewEditorNode(group, fields->GetItems(i)->NameStrNotQuoted(), fields->GetItems(i),
                          nkField);
        group->setExpanded(true);
    }
    if (TqvMetadataRelationsList* relations = AObject->Relations();
        relations && relations->Count() > 0) {
        QTreeWidgetItem* group =
            NewEditorNode(node, qvAstMessage(kqvQBRelations), relations, nkRelations);
        for (int i = 0; i < relations->Count(); ++i)
            NewEditorNode(group, relations->GetItems(i)->ChildNameStrNotQuoted(),
                          relations->GetItems(i), nkRelation);
        group->setExpanded(true);
    }
}

void TfMetadataContainerEditor::DeleteSelected() {
    QTreeWidgetItem* selected = tMetadata->currentItem();
    if (selected == nullptr)
        return;
    // The first top-level node stands for the whole container: after a confirmation the working
    // copy is emptied, objects hidden by the filter buttons included. The panels let go of their
    // object and field first, then the tree drops its pointers, and only then are the objects
    // cleared.
    if (selected == tMetadata->topLevelItem(0)) {
        if (!qvDialogService().Confirm(this, windowTitle(),
                                       qvAstMessage(kqvQBClearMetadataContainer)))
            return;
        SetMetadataObject(nullptr);
        SetMetadataField(nullptr);
        tMetadata->clear();
        fTemporaryMetadataContainer->Clear();
        RebuildTree();
        UpdateDeleteButton();
        return;
    }
    QTreeWidgetItem* parent =
        selected->parent() ? selected->parent() : tMetadata->invisibleRootItem();
    // Picks the node to select afterwards while the siblings are still there. Among A, B and C,
    // deleting B leads to C, deleting C leads to B, and an only child leads to its parent, or to
    // nothing at the top level.
    const int index = parent->indexOfChild(selected);
    QTreeWidgetItem* next = parent->child(index + 1);
    if (next == nullptr)
        next = index > 0 ? parent->child(index - 1) : selected->parent();
    // Has to be read now, because DeleteNode may free the item.
    const bool wasObject = NodeKind(selected) == nkObject;
    {
        // No panel may show an object while it goes, and no selection change may reach
        // one that is gone.
        const QSignalBlocker blocker(tMetadata);
        SetMetadataObject(nullptr);
        SetMetadataField(nullptr);
        tMetadata->setCurrentItem(nullptr);
        DeleteNode(selected);
        // An emptied group above goes too.
        while (parent != tMetadata->invisibleRootItem() && parent->childCount() == 0 &&
               NodeKind(parent) == nkGroup) {
            QTreeWidgetItem* above =
                parent->parent() ? parent->parent() : tMetadata->invisibleRootItem();
            // The parent was the fallback selection; once it is deleted the pointer must not be
            // used again.
            if (next == parent)
                next = nullptr;
            delete parent;
            parent = above;
        }
        if (wasObject || !IsInTree(tMetadata, selected))
            if (next && IsInTree(tMetadata, next))
                tMetadata->setCurrentItem(next);
    }
    // The blocked signals told the panels nothing about the new selection, so they and the button
    // are updated here, after the blocker has gone.
    ShowPropertiesPanel();
    UpdateDeleteButton();
}

// Recurses through groups down to object nodes. AItem may be freed on return, so callers must not
// dereference it afterwards.
void TfMetadataContainerEditor::DeleteNode(QTreeWidgetItem* AItem) {
    switch (NodeKind(AItem)) {
    case nkObject: {
        // The pointer is taken out before its item is deleted, and the item goes before the object
        // leaves the container, so no node is left pointing at a removed object.
        auto* object = static_cast<TqvMetadataObject*>(NodeData(AItem));
        delete AItem;
        fTemporaryMetadataContainer->Remove(object);
        return;
    }
    case nkGroup:
        // Runs backwards because a deleted child shifts the later ones down by one; going forwards
        // would skip every second node.
        for (int i = AItem->childCount() - 1; i >= 0; --i)
            DeleteNode(AItem->child(i));
        if (AItem->childCount() == 0)
            delete AItem;
        return;
    default:
        // Fields, relations and their groups stay.
        return;
    }
}
