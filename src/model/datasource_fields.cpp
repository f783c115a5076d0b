// The field list of a datasource: its order, its refresh from the metadata and the
// reaction to its changes.

#include "model/datasource.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_comparers.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interface_cast.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

#include <optional>

TqvMetadataFieldsList* TqvDatasource::Fields() const {
    return FromSource() ? FromSource()->FieldsList() : nullptr;
}

bool TqvDatasource::IsFieldSelected(const TqvMetadataField* AField) const {
    return fCheckedFields.contains(const_cast<TqvMetadataField*>(AField));
}

// ---- order ----

void TqvDatasource::SortFields(const TqvMetadataObject* AMetadataObject,
                               TqvMetadataFieldsList* AFields,
                               const TqvFieldsListSortOptions& AOptions) {
    switch (AOptions.SortType) {
    case flsNone:
        if (AMetadataObject && AMetadataObject->Fields())
            AFields->SortBySample(AMetadataObject->Fields());
        break;
    case flsName:
        AFields->Sort(CompareFieldsByName);
        break;
    case flsDescription:
        AFields->Sort(AOptions.ShowLongDescription ? CompareFieldsByLongDescription
                                                   : CompareFieldsByShortDescription);
        break;
    }
    if (AOptions.KeyFieldsFirst)
        AFields->MovePrimaryKeysToBegin();
}

void TqvDatasource::SortAndCustomizeFields() {
    TqvMetadataFieldsList* fields = Fields();
    if (!fields)
        return;
    qvInUpdateBracket(*fields, [&] {
        SortFields(MetadataObject(), fields, QueryBuilder()->FieldsListSortOptions());
        QueryBuilder()->DoCustomizeDatasourceFieldsList(this, fields);
    });
}

// ---- refresh ----

void TqvDatasource::RefreshMetadata() {
    TSQLFromSource* node = FromSource();
    if (!node || IsDestroying() || !SQLContext()->SyntaxProvider())
        return;
    auto fixup = [&] {
        qvRestoreColumnPrefixRecursive(node, true);
        qvPrepareAndFixupAt(this, node, true);
    };
    if (TqvMetadataFieldsList* fields = Fields())
        qvInUpdateBracket(*fields, fixup);
    else
        fixup();
    SortAndCustomizeFields();
}

void TqvDatasource::SyntaxProviderChanged(TqvObject*) {
    RefreshMetadata();
    if (IqvDatasourceControl* box = IDSControl())
        box->TuneSize();
}

// ---- changes of the field list ----

void TqvDatasource::FieldsListUpdated(TqvObject*) {
    if (IsDestroying())
        return;
    if (IqvDatasourceControl* box = IDSControl()) {
        box->LoadFields(SQLContext(), Fields());
        box->TuneSize();
    } else {
        // A box made later takes its natural height.
        fHeight = 0;
    }
    UpdateChecks();
    // While the model announces its changes a derived table is still raised when its
    // sub-query's fields arrive (objects announce before their update parents): what
    // changes here is announced with it. A bracket of its own would reach the lowering
    // top and raise the whole model once more for every derived table of a nesting.
    std::optional<TqvModelUpdateScope> update;
    if (!IsUpdating())
        update.emplace(this, QStringLiteral("FieldsListUpdated"));
    if (IsFieldsListDerived())
        DropVanishedFieldReferences();
    NotifySQLUpdated();
}
