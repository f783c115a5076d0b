// A datasource and the select list of its union part: the check marks of the box come
// from the rows that output a field of the datasource, checking and unchecking go
// through the rows, and rows that used columns which vanished from a derived field list
// go.

#include "model/datasource.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interface_cast.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

namespace {

// The select list of the datasource's union part while it is whole; null otherwise.
TqvSelectList* SelectListOf(const TqvDatasource* ADatasource) {
    TqvUnionSubQuery* part = ADatasource->ParentUnionSubQuery();
    TqvSelectList* list = part ? part->SelectList() : nullptr;
    // A list already being destroyed counts as missing, so the callers leave it alone during
    // teardown.
    return list && !list->IsDestroying() ? list : nullptr;
}

// True when ANode has a column bound to ASource named like one of AFields.
bool RefersToFields(TqvBaseSQLContext* AContext, TastNode* ANode, const TSQLFromSource* ASource,
                    const TqvMetadataFieldsList* AFields) {
    if (!ANode)
        return false;
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(ANode, columns);
    // The datasource is compared before the name, so a field of the same name in another
    // datasource does not count.
    for (TSQLObjectColumn* column : std::as_const(columns))
        if (column->Datasource() == ASource)
            for (int i = 0; i < AFields->Count(); ++i)
                if (AContext->CompareQualifiedNames(column, AFields->GetItems(i)->Name()) == 0)
                    return true;
    return false;
}

} // namespace

void TqvDatasource::UpdateChecks() {
    TSQLFromSource* node = FromSource();
    if (!node)
        return;
    // Rebuilt from nothing, in the order of the field list, with a null entry in front standing
    // for the asterisk. A field is added once however many rows output it: with a.id on two
    // selected rows and a.name on an unselected one, only id is checked, and once.
    fCheckedFields.clear();
    if (TqvSelectList* list = SelectListOf(this)) {
        auto selectsFromHere = [node](const TqvSelectItem* AItem) {
            return AItem->ExpressionDatasourceAST() == node && AItem->Select();
        };
        // A selected row bound to this datasource but without a column is taken as its asterisk.
        if (QueryBuilder()->IsAsteriskItemVisible())
            for (int i = 0; i < list->Count(); ++i)
                if (selectsFromHere(list->GetItems(i)) &&
                    !list->GetItems(i)->ExpressionColumnAST()) {
                    fCheckedFields.append(nullptr);
                    break;
                }
        TqvMetadataFieldsList* fields = Fields();
        for (int f = 0; fields && f < fields->Count(); ++f) {
            TqvMetadataField* field = fields->GetItems(f);
            for (int i = 0; i < list->Count(); ++i) {
                TqvSelectItem* item = list->GetItems(i);
                TSQLObjectColumn* column = item->ExpressionColumnAST();
                if (selectsFromHere(item) && column &&
                    SQLContext()->CompareQualifiedNames(column, field->Name()) == 0) {
                    fCheckedFields.append(field);
                    break;
                }
            }
        }
    }
    if (IqvDatasourceControl* box = IDSControl()) {
        box->SetCheckedFields(fCheckedFields);
        UpdateCaption();
    }
}

void TqvDatasource::CheckAllFields() {
    TqvSelectList* list = SelectListOf(this);
    TqvMetadataFieldsList* fields = Fields();
    if (!list || !fields)
        return;
    TqvModelUpdateScope update(list, QStringLiteral("CheckAllFields"));
    for (int i = 0; i < fields->Count(); ++i) {
        const TSQLQualifiedName* name = fields->GetItems(i)->Name();
        // An existing row is reused and switched to output, so a field already in the list does
        // not get a second row.
        TqvSelectItem* item = list->FindField(this, name);
        if (!item)
            item = list->AddField(this, name);
        item->SetSelect(true);
    }
}

void TqvDatasource::UncheckAllFields() {
    TqvSelectList* list = SelectListOf(this);
    TqvMetadataFieldsList* fields = Fields();
    if (!list || !fields)
        return;
    TqvModelUpdateScope update(list, QStringLiteral("UncheckAllFields"));
    for (int i = 0; i < fields->Count(); ++i)
        list->RemoveFields(this, fields->GetItems(i)->Name());
}

// Compares the fields with the copy kept from the previous call. The first call has no copy, so it
// drops nothing and only records the fields. If the copy holds id, name and total and the fields
// are now id and total, the copy shrinks to name, the rows using name are dealt with, and the copy
// then becomes id and total.
void TqvDatasource::DropVanishedFieldReferences() {
    TqvMetadataFieldsList* fields = Fields();
    if (!fields)
        return;
    if (fOldFieldsList) {
        // Runs backward because Delete shifts the entries after i. What remains is the list of
        // vanished fields.
        for (int i = fOldFieldsList->Count() - 1; i >= 0; --i)
            if (fields->FindFieldByName(fOldFieldsList->GetItems(i)->Name()) >= 0)
                fOldFieldsList->Delete(i);
        TqvSelectList* list = SelectListOf(this);
        if (list && fOldFieldsList->Count() > 0) {
            TqvBaseSQLContext* context = SQLContext();
            // A row whose expression uses a vanished field goes as a whole; otherwise only the
            // conditions that use one are cleared. Both loops run backward, so a removal does not
            // shift the entries still to be visited.
            for (int i = list->Count() - 1; i >= 0; --i) {
                TqvSelectItem* item = list->GetItems(i);
                if (RefersToFields(context, item->Expression(), FromSource(),
                                   fOldFieldsList.get())) {
                    item->Free();
                    continue;
                }
                for (int c = item->ConditionsCount() - 1; c >= 0; --c)
                    if (RefersToFields(context, item->GetASTCondition(c), FromSource(),
                                       fOldFieldsList.get()))
                        item->SetCondition(c, nullptr);
            }
        }
    }
    if (!fOldFieldsList)
        fOldFieldsList = TqvMetadataFieldsList::Create(nullptr, SQLContext());
    // Has to come last: after the trimming above, the copy holds just the vanished fields, and the
    // full list must replace them for the next comparison.
    fOldFieldsList->Assign(fields);
}
