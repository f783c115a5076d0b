// What a box's field list does to the query: checking and unchecking fields, adding a
// column by a double click, linking two datasources by dragging a field onto another
// box's field, and its keys.

#include "widgets/design/fields_list.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "model/control_interface_cast.h"
#include "model/datasource.h"
#include "model/link.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "widgets/design/builder_focus.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// A field drag starts this far right of the check box.
constexpr int kDragStartBeyondCheck = 4;

// The relation of AKeyObject whose key field is AKeyField and whose child is AChildField
// of AChild; null when none.
TqvMetadataRelation* FindKeyRelation(TqvMetadataObject* AKeyObject, TqvMetadataField* AKeyField,
                                     TqvMetadataObject* AChild, TqvMetadataField* AChildField) {
    // The search runs one way, with AKeyObject holding the key, so FindRelation calls this twice
    // with the sides swapped. An object without a relations list simply has no match.
    TqvMetadataRelationsList* relations = AKeyObject->GetRelations();
    if (!relations)
        return nullptr;
    TqvBaseSQLContext* context = AKeyObject->SQLContext();
    // A drag pairs one field with one field, so each side goes in as a list holding a single name.
    // The locals own both lists; the lookup gets plain pointers.
    const auto keys = TqvMetadataQualifiedNamesList::Create(nullptr, context);
    keys->Add(AKeyField->Name());
    const auto children = TqvMetadataQualifiedNamesList::Create(nullptr, context);
    children->Add(AChildField->Name());
    const int index = relations->FindRelation(keys.get(), AChild->Schema(), AChild->Name(),
                                              children.get(), AChild->Database());
    // Index 0 is a valid match; a negative index means that none was found.
    return index >= 0 ? relations->GetItems(index) : nullptr;
}

// The dragged field list, when the data comes from one.
TqvQueryBuilderDatasourceFieldsList* DraggedList(const QMimeData* AData) {
    // The cast gives null for data of another class, and Source() gives null once the dragged list
    // has been destroyed. Callers see both as "no field drag".
    auto* data = qobject_cast<const TqvFieldDragData*>(AData);
    return data ? data->Source() : nullptr;
}

} // namespace

// ---- checks ----

void TqvQueryBuilderDatasourceFieldsList::HandleClickCheck(int ARow) {
    TqvDatasource* datasource = Datasource();
    if (!datasource)
        return;
    IqvQueryBuilderSite* site = fDataSource->Site();
    site->UpdateStructureTreePosition(datasource);
    TqvSelectList* list = datasource->ParentUnionSubQuery()->SelectList();
    // The scope lives until the method returns, so the change to the select list and the site's
    // events around it fall within one update.
    TqvModelUpdateScope update(list, QStringLiteral("ClickCheck"));
    // The check state is read as the wanted state: a row now checked gets its field added, a row
    // now unchecked gets it removed.
    if (Checked(ARow))
        AddFieldRow(ARow);
    else
        RemoveFieldRows(ARow);
}

// Reuses a select item that the field already has, unlike the double click. On the all-columns row
// the field is null, and so is the name passed on.
void TqvQueryBuilderDatasourceFieldsList::AddFieldRow(int ARow) {
    TqvDatasource* datasource = Datasource();
    IqvQueryBuilderSite* site = fDataSource->Site();
    TqvMetadataField* field = FieldAt(ARow);
    // The site is asked before the select list is touched, so a refusal leaves the query as it
    // was.
    if (!site->DoDatasourceFieldAdding(datasource, field))
        return;
    TqvSelectList* list = datasource->ParentUnionSubQuery()->SelectList();
    const TSQLQualifiedName* name = field ? field->Name() : nullptr;
    TqvSelectItem* item = list->FindField(datasource, name);
    if (!item) {
        item = list->AddField(datasource, name);
        TqvLogHelper& log = datasource->Log();
        if (log.IsActive())
            log.Debug(QStringLiteral("TqvSelectList.AddFieldRow(%d, %p): ADatasource = \"%s\", "
                                     "AField = %s"),
                      {list->IndexOf(item), static_cast<const void*>(item),
                       datasource->NameInQuery(),
                       field ? QLatin1Char('"') + field->NameStrNotQuoted() + QLatin1Char('"')
                             : QStringLiteral("nil")});
    }
    // Set on a found item as well as on a new one, so checking a row also turns on an item that
    // was already in the list.
    item->SetSelectUI(true);
    site->DoDatasourceFieldAdded(datasource, field, item);
}

// Removes by datasource and field name, not by one item, because double clicks may have added
// several items for the same field. A null name stands for the all-columns row.
void TqvQueryBuilderDatasourceFieldsList::RemoveFieldRows(int ARow) {
    TqvDatasource* datasource = Datasource();
    IqvQueryBuilderSite* site = fDataSource->Site();
    TqvMetadataField* field = FieldAt(ARow);
    if (!site->DoDatasourceFieldRemoving(datasource, field))
        return;
    datasource->ParentUnionSubQuery()->SelectList()->RemoveFields(datasource,
                                                                  field ? field->Name() : nullptr);
    TqvLogHelper& log = datasource->Log();
    if (log.IsActive())
        log.Debug(
            QStringLiteral("RemoveFieldRows: ADatasource = \"%s\", AField = \"%s\""),
            {datasource->NameInQuery(), field ? field->NameStrNotQuoted() : QStringLiteral("nil")});
    site->DoDatasourceFieldRemoved(datasource, field);
}

// ---- mouse ----

void TqvQueryBuilderDatasourceFieldsList::mousePressEvent(QMouseEvent* AEvent) {
    // Cleared before any early return, so a drag armed by an earlier press cannot survive into
    // this one.
    fDragPending = false;
    // When the focus cannot be taken the press ends here: the base class never sees it and the
    // current row stays.
    if (fDataSource->IsDestroying() || !qvTakeFocusForPress(fDataSource->Site(), this))
        return;
    fDataSource->raise();
    // The base class goes first because the press moves the current row, and both the test below
    // and a later drag rely on that row.
    TqvCheckListBox::mousePressEvent(AEvent);
    const QPoint point = AEvent->position().toPoint();
    // Arms a drag without starting it. With a check area 16 wide, a press at x = 20 does not count
    // and one at x = 21 does; the press must also hit a row.
    if (currentRow() >= 0 && AEvent->button() == Qt::LeftButton &&
        point.x() > CheckAreaWidth() + kDragStartBeyondCheck && itemAt(point)) {
        fDragPending = true;
        fDragStart = point;
    }
    if (TqvDatasource* datasource = Datasource())
        fDataSource->Site()->UpdateStructureTreePosition(datasource);
}

void TqvQueryBuilderDatasourceFieldsList::mouseMoveEvent(QMouseEvent* AEvent) {
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
    // down is enough.
    if (fDragPending && AEvent->buttons().testFlag(Qt::LeftButton) &&
        (AEvent->position().toPoint() - fDragStart).manhattanLength() >=
            QApplication::startDragDistance()) {
        // Cleared before the drag starts, since exec() runs until the drop and mouse moves handled
        // meanwhile must not start a second drag.
        fDragPending = false;
        StartFieldDrag();
        return;
    }
    TqvCheckListBox::mouseMoveEvent(AEvent);
}

// The drag carries the list and not the field, so the current row must not change before the drop:
// the target reads the field from it. The drag object takes ownership of the mime data.
void TqvQueryBuilderDatasourceFieldsList::StartFieldDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(new TqvFieldDragData(this));
    drag->exec(Qt::LinkAction);
}

void TqvQueryBuilderDatasourceFieldsList::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // The first press of the double click may have armed a drag; moving the mouse after the second
    // must not start it.
    fDragPending = false;
    TqvCheckListBox::mouseDoubleClickEvent(AEvent);
    TqvDatasource* datasource = Datasource();
    const int row = currentRow();
    // The row is tested first because item(row) is null for a negative row. A double click on the
    // check box adds nothing here.
    if (!datasource || row < 0 ||
        CheckAreaRect(visualItemRect(item(row))).contains(AEvent->position().toPoint()))
        return;
    IqvQueryBuilderSite* site = fDataSource->Site();
    TqvMetadataField* field = FieldAt(row);
    if (!site->DoDatasourceFieldAdding(datasource, field))
        return;
    TqvSelectList* list = datasource->ParentUnionSubQuery()->SelectList();
    // There is no search for an existing item, so two double clicks on one field add two select
    // items.
    TqvSelectItem* added = list->AddField(datasource, field ? field->Name() : nullptr);
    // If the select list has a grid, the focus moves there with the new item as its current row.
    // Without one the item is still added.
    if (auto* grid = qvControlInterface<IqvSelectListControl>(list->SelectListControl())) {
        if (auto* widget = qobject_cast<QWidget*>(list->SelectListControl()))
            widget->setFocus();
        grid->SetCurrentRowIndex(list->IndexOf(added));
    }
    site->DoDatasourceFieldAdded(datasource, field, added);
}

void TqvQueryBuilderDatasourceFieldsList::contextMenuEvent(QContextMenuEvent* AEvent) {
    // The row under the pointer becomes current before the menu opens. Over empty space the row is
    // -1 and the current row is kept.
    if (const int row = indexAt(AEvent->pos()).row(); row >= 0)
        setCurrentRow(row);
    TqvDatasource* datasource = Datasource();
    if (!datasource)
        return;
    if (auto* menu = qobject_cast<QMenu*>(datasource->GetPopupMenu(fDataSource)))
        menu->popup(AEvent->globalPos());
}

void TqvQueryBuilderDatasourceFieldsList::scrollContentsBy(int ADx, int ADy) {
    // The rows must have moved before the links are realigned, or the lines would be placed by the
    // old row positions.
    TqvCheckListBox::scrollContentsBy(ADx, ADy);
    // The link lines follow the rows.
    if (TqvDatasource* datasource = Datasource())
        datasource->RealignLinks();
}

// ---- keys ----

void TqvQueryBuilderDatasourceFieldsList::keyPressEvent(QKeyEvent* AEvent) {
    // The modifiers must match exactly: Ctrl+Shift+F goes to the base class.
    if (AEvent->key() == Qt::Key_F && AEvent->modifiers() == Qt::ControlModifier) {
        fDataSource->SetFilterCollapsed(false);
        if (!fDataSource->FilterEditor()->hasFocus())
            fDataSource->FilterEditor()->setFocus();
        return;
    }
    // Delete acts on the whole box, not on the current row, and is passed to the base class while
    // a mouse button is down.
    if (AEvent->key() == Qt::Key_Delete && AEvent->modifiers() == Qt::NoModifier &&
        QApplication::mouseButtons() == Qt::NoButton) {
        fDataSource->DeleteByKey();
        return;
    }
    TqvCheckListBox::keyPressEvent(AEvent);
}

// ---- links by dragging fields ----

TqvMetadataRelation* TqvQueryBuilderDatasourceFieldsList::FindRelation(
    TqvDatasource* ASource, TqvMetadataField* ASourceField, TqvDatasource* ATarget,
    TqvMetadataField* ATargetField) const {
    // A datasource may have no metadata object, and then there are no relations to search. If
    // relations exist both ways round, the one with the source as key side wins.
    TqvMetadataObject* source = ASource->MetadataObject();
    TqvMetadataObject* target = ATarget->MetadataObject();
    if (!source || !target)
        return nullptr;
    if (TqvMetadataRelation* relation = FindKeyRelation(source, ASourceField, target, ATargetField))
        return relation;
    return FindKeyRelation(target, ATargetField, source, ASourceField);
}

// Tests the rows, then existing links, then the link options. Drag moves, drops and LinkFrom share
// it, so what the cursor promises and what a drop does follow the same rules.
bool TqvQueryBuilderDatasourceFieldsList::CanLinkFrom(
    const TqvQueryBuilderDatasourceFieldsList* ASource, const QPoint& APoint) const {
    const QListWidgetItem* row = itemAt(APoint);
    TqvDatasource* target = Datasource();
    TqvDatasource* source = ASource ? ASource->Datasource() : nullptr;
    if (!row || !target || !source || source == target)
        return false;
    TqvMetadataField* targetField = FieldAt(this->row(row));
    TqvMetadataField* sourceField = ASource->FieldAt(ASource->currentRow());
    // The all-columns row has no field, so it can be neither end of a link.
    if (!targetField || !sourceField)
        return false;
    TqvUnionSubQuery* part = target->ParentUnionSubQuery();
    // A link may hold the two fields in either order, so both are looked up: an existing link from
    // a to b also blocks a drop of b on a.
    if (part->FindLink(source, sourceField->Name(), target, targetField->Name()) ||
        part->FindLink(target, targetField->Name(), source, sourceField->Name()))
        return false;
    IqvQueryBuilderSite* site = fDataSource->Site();
    const TqvLinkOptions* options = site->GetLinkOptions();
    switch (options->LinkManipulations()) {
    case lmDeny:
        return false;
    case lmAllowRelationsOnly:
        if (!FindRelation(source, sourceField, target, targetField))
            return false;
        break;
    case lmAllow:
        break;
    }
    // This test applies to links backed by a relation too. With the option on, the two field types
    // must be equal, not merely convertible.
    return !options->LinkCompatibleTypesOnly() ||
           sourceField->FieldType() == targetField->FieldType();
}

void TqvQueryBuilderDatasourceFieldsList::LinkFrom(TqvQueryBuilderDatasourceFieldsList* ASource,
                                                   const QPoint& APoint) {
    // Repeats the full test because the method is public. Once it passes, the row, both
    // datasources and both fields are known to be non-null.
    if (!CanLinkFrom(ASource, APoint))
        return;
    TqvDatasource* target = Datasource();
    TqvDatasource* source = ASource->Datasource();
    TqvMetadataField* targetField = FieldAt(row(itemAt(APoint)));
    TqvMetadataField* sourceField = ASource->FieldAt(ASource->currentRow());
    TqvMetadataRelation* relation = FindRelation(source, sourceField, target, targetField);
    TqvUnionSubQuery* part = target->ParentUnionSubQuery();
    IqvQueryBuilderSite* site = fDataSource->Site();
    // Creation goes ahead unless the site's handler clears the flag. The relation passed along may
    // be null when the options allow links without one.
    bool allow = true;
    site->DoLinkCreating(part, source, sourceField, target, targetField, relation, allow);
    if (!allow)
        return;
    // Declared outside the block so that the update scope has ended before the site hears of the
    // finished link.
    TqvLink* link = nullptr;
    {
        TqvModelUpdateScope update(part, QStringLiteral("LinkFieldDrop"));
        link = part->AddLink(target, targetField->Name(), source, sourceField->Name());
        TqvQueryBuilderDefaultLinkType type = site->GetLinkOptions()->DefaultLinkType;
        // The default type is meant from the drop target's side.
        if (link->LeftDatasource() != target) {
            // With the target on the right, a default of dltLeft becomes dltRight, so the join
            // still favours the target. Other types have no side and stay as they are.
            if (type == dltLeft)
                type = dltRight;
            else if (type == dltRight)
                type = dltLeft;
        }
        link->SetDefaultLinkType(type);
    }
    site->DoLinkCreated(link);
}

void TqvQueryBuilderDatasourceFieldsList::dragEnterEvent(QDragEnterEvent* AEvent) {
    dragMoveEvent(AEvent);
}

void TqvQueryBuilderDatasourceFieldsList::dragMoveEvent(QDragMoveEvent* AEvent) {
    TqvQueryBuilderDatasourceFieldsList* source = DraggedList(AEvent->mimeData());
    const QPoint point = AEvent->position().toPoint();
    if (!source || source->fDataSource->Pane() != fDataSource->Pane()) {
        // Data that is not a field drag may still be meant for the pane beneath, so the pane
        // decides. A field from another pane's list is refused.
        TqvQueryBuilderWorkArea* pane = fDataSource->Pane();
        if (!source && pane && pane->AcceptsDrag(AEvent->mimeData()))
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
        return;
    }
    if (CanLinkFrom(source, point))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TqvQueryBuilderDatasourceFieldsList::dropEvent(QDropEvent* AEvent) {
    TqvQueryBuilderDatasourceFieldsList* source = DraggedList(AEvent->mimeData());
    const QPoint point = AEvent->position().toPoint();
    TqvQueryBuilderWorkArea* pane = fDataSource->Pane();
    if (!source) {
        if (pane && pane->AcceptsDrag(AEvent->mimeData())) {
            AEvent->acceptProposedAction();
            // DropAt gets the point in the pane's viewport: with this viewport at (100, 50) there,
            // a drop at (10, 20) becomes (110, 70). The mapping needs the pane's viewport to be an
            // ancestor of this list.
            pane->DropAt(AEvent->mimeData(), viewport()->mapTo(pane->viewport(), point));
        }
        return;
    }
    // The panes are compared here because neither CanLinkFrom nor LinkFrom does so.
    if (source->fDataSource->Pane() != pane || !CanLinkFrom(source, point)) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    LinkFrom(source, point);
}
