// What the query model and the controls read from the component's option objects, and
// the host events the model's editing commands and the field lists fire on it.

#include "widgets/query_builder_core.h"

#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/expression_builder_params.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "widgets/dialogs/add_object_form.h"
#include "widgets/grid/expression_editor.h"
#include "widgets/options/add_object_options.h"
#include "widgets/query_builder.h"

// ---- what the model reads ----

TqvSelectListOptionValues TqvQueryBuilderCore::SelectListOptions() const {
    // The option object is read again on each call, and so are the others below, so a changed
    // option shows up at the next question without being pushed to the model.
    return fSelectListOptions->ModelValues();
}

TqvFieldsListSortOptions TqvQueryBuilderCore::FieldsListSortOptions() const {
    return fFieldsListOptions->SortOptions();
}

TqvDatasourceImageIndexes TqvQueryBuilderCore::DatasourceImageIndexes() const {
    return fAddObjectFormOptions->DatasourceImageIndexes();
}

// The asterisk item needs both the dialect's support and the option's consent: with a provider
// that supports it and HideAsteriskItem() true, the answer is false.
bool TqvQueryBuilderCore::IsAsteriskItemVisible() const {
    TqvBaseSyntaxProvider* provider = fSQLContext->SyntaxProvider();
    // The null test comes first because a host may set the syntax provider late; until then the
    // answer is false, whatever the option says.
    return provider && provider->IsSupportAllTableFieldsSelection() &&
           !fFieldsListOptions->HideAsteriskItem();
}

// Copies the three settings into a plain value, so the caller holds a snapshot that later edits of
// the option object don't reach.
TqvLinkOptionValues TqvQueryBuilderCore::LinkOptions() const {
    TqvLinkOptionValues values;
    values.CreateLinksFromRelations = fLinkOptions->CreateLinksFromRelations();
    values.CreateLinksByIdenticalFieldNames = fLinkOptions->CreateLinksByIdenticalFieldNames();
    values.CreateWhereJoinsByDefault = fLinkOptions->CreateWhereJoinsByDefault;
    return values;
}

bool TqvQueryBuilderCore::SelectAllFieldsByDefault() const {
    return fFieldsListOptions->SelectAllFieldsByDefault();
}

TqvDesignPaneSpacing TqvQueryBuilderCore::DesignPaneSpacing() const {
    // The values are matched by position: horizontal margin, vertical margin, horizontal interval,
    // vertical interval. A swapped pair would still compile, so keep this order in step with the
    // fields of TqvDesignPaneSpacing.
    return {fDesignPaneOptions->LayoutHorzMargin(), fDesignPaneOptions->LayoutVertMargin(),
            fDesignPaneOptions->LayoutHorzInterval(), fDesignPaneOptions->LayoutVertInterval()};
}

bool TqvQueryBuilderCore::AddObjectFormEnabled() const {
    return fAddObjectFormOptions->Enabled();
}

void TqvQueryBuilderCore::ShowAddObjectForm() {
    // The form is made once with the container's raw pointer and reused after that, so the
    // container must not be replaced while the form exists. Members are destroyed in reverse order
    // of declaration, which puts the form before the container.
    if (!fAddObjectForm)
        fAddObjectForm = std::make_unique<TqvAddObjectForm>(&fComponent, fMetadataContainer.get());
    // The mode is read at each showing, so the kept form can be modal one time and not the next.
    // The modal branch returns only once the dialog has closed.
    if (fAddObjectFormOptions->ShowAsModal())
        fAddObjectForm->exec();
    else
        fAddObjectForm->ShowMy();
}

// ---- adding datasources and links ----

void TqvQueryBuilderCore::DoBeforeAddDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                                TSQLFromSource* ADatasourceAST, bool& AAllow,
                                                QPoint& APos) {
    // Without a handler AAllow and APos keep what the caller put in them, so the caller must set
    // both to its defaults before the call.
    if (fComponent.OnBeforeAddDatasource)
        fComponent.OnBeforeAddDatasource(&fComponent, AUnionSubQuery, ADatasourceAST, AAllow, APos);
}

void TqvQueryBuilderCore::DoAfterAddDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                               TqvDatasource* ADatasource) {
    if (fComponent.OnAfterAddDatasource)
        fComponent.OnAfterAddDatasource(&fComponent, AUnionSubQuery, ADatasource);
}

// There is no return value: the verdict travels in AAllow, which stays as the caller set it when
// no handler is assigned.
void TqvQueryBuilderCore::DoLinkCreating(TqvUnionSubQuery* AUnionSubQuery,
                                         TqvDatasource* AFromDatasource,
                                         TqvMetadataField* AFromField, TqvDatasource* AToDatasource,
                                         TqvMetadataField* AToField, TqvMetadataRelation* ARelation,
                                         bool& AAllow) {
    if (fComponent.OnLinkCreating)
        fComponent.OnLinkCreating(&fComponent, AUnionSubQuery, AFromDatasource, AFromField,
                                  AToDatasource, AToField, ARelation, AAllow);
}

void TqvQueryBuilderCore::DoLinkCreated(TqvLink* ALink) {
    if (fComponent.OnLinkCreated)
        fComponent.OnLinkCreated(&fComponent, ALink);
}

void TqvQueryBuilderCore::DoQueryProcedureParameters(const TSQLQualifiedName* AStoredProcName,
                                                     TqvMetadataProcedure* AStoredProc,
                                                     QString& AResultExpression, bool& AAbort) {
    // The flag here is worded the other way round from AAllow: a caller that wants to go on
    // without a handler must pass AAbort in as false. AResultExpression likewise stays untouched
    // then.
    if (fComponent.OnQueryProcedureParameters)
        fComponent.OnQueryProcedureParameters(&fComponent, AStoredProcName, AStoredProc,
                                              AResultExpression, AAbort);
}

// ---- edits of the select-list grids ----

bool TqvQueryBuilderCore::DoGridCellChanging(TqvSelectItem* AItem, QObject* AGrid, int ACol,
                                             int ARow, const QString& AOldText, QString& ANewText) {
    // Starting from true makes a missing handler mean consent; only a handler can turn the edit
    // down. ANewText is the caller's own string, handed on to the handler.
    bool allow = true;
    if (fComponent.OnGridCellChanging) {
        // The item is dereferenced only when a handler is assigned, and must then belong to a
        // select list, since the union part is reached through that list.
        TqvSelectList* list = AItem->SelectList();
        fComponent.OnGridCellChanging(&fComponent, list->UnionSubQuery(), list, AItem, AGrid, ACol,
                                      ARow, AOldText, ANewText, allow);
    }
    return allow;
}

void TqvQueryBuilderCore::DoGridCellChanged(TqvSelectItem* AItem, QObject* AGrid, int ACol,
                                            int ARow, const QString& AOldText,
                                            const QString& ANewText) {
    if (fComponent.OnGridCellChanged) {
        TqvSelectList* list = AItem->SelectList();
        fComponent.OnGridCellChanged(&fComponent, list->UnionSubQuery(), list, AItem, AGrid, ACol,
                                     ARow, AOldText, ANewText);
    }
}

void TqvQueryBuilderCore::DoSelectListColumnWidthsChanged(QObject* AGrid) {
    // Unlike the other events raised here, this one passes the grid and not the component as its
    // first argument.
    if (fComponent.OnSelectListColumnWidthsChanged)
        fComponent.OnSelectListColumnWidthsChanged(AGrid);
}

bool TqvQueryBuilderCore::IsCustomExpressionBuilderAvailable() const {
    // True exactly when DoCustomExpressionBuilder has something to call; a new way to edit an
    // expression has to be added to both methods.
    return fComponent.OnCustomExpressionBuilder || fExpressionEditor != nullptr;
}

void TqvQueryBuilderCore::DoCustomExpressionBuilder(
    const std::shared_ptr<IqvExpressionBuilderParams>& AParams) {
    // The host's handler wins over the assigned editor: with both present the editor is never
    // opened. Nothing is written to AParams here after the handler, so it delivers its result
    // through AParams itself.
    if (fComponent.OnCustomExpressionBuilder) {
        fComponent.OnCustomExpressionBuilder(&fComponent, AParams);
        return;
    }
    // The expression is taken over only when Edit returns true; otherwise AParams is left alone.
    // The null test must stay first, as this method may be called with neither handler nor editor,
    // and then does nothing.
    if (fExpressionEditor != nullptr && fExpressionEditor->Edit(&fComponent, AParams))
        AParams->SetNewExpression(fExpressionEditor->GetExpression());
}

// ---- checking and unchecking fields ----

bool TqvQueryBuilderCore::DoDatasourceFieldAdding(TqvDatasource* ADatasource,
                                                  TqvMetadataField* AField) {
    // As with grid edits, no handler means yes. ADatasource is dereferenced only for the handler's
    // sake, to find its union part.
    bool allow = true;
    if (fComponent.OnDatasourceFieldAdding)
        fComponent.OnDatasourceFieldAdding(&fComponent, ADatasource->ParentUnionSubQuery(),
                                           ADatasource, AField, allow);
    return allow;
}

void TqvQueryBuilderCore::DoDatasourceFieldAdded(TqvDatasource* ADatasource,
                                                 TqvMetadataField* AField,
                                                 TqvSelectItem* ASelectItem) {
    // Passes on the select item as well, which the question before the addition doesn't have.
    if (fComponent.OnDatasourceFieldAdded)
        fComponent.OnDatasourceFieldAdded(&fComponent, ADatasource->ParentUnionSubQuery(),
                                          ADatasource, AField, ASelectItem);
}

bool TqvQueryBuilderCore::DoDatasourceFieldRemoving(TqvDatasource* ADatasource,
                                                    TqvMetadataField* AField) {
    // Removal is asked through its own event, so a host that refuses additions still allows
    // removals unless it handles this one too.
    bool allow = true;
    if (fComponent.OnDatasourceFieldRemoving)
        fComponent.OnDatasourceFieldRemoving(&fComponent, ADatasource->ParentUnionSubQuery(),
                                             ADatasource, AField, allow);
    return allow;
}

void TqvQueryBuilderCore::DoDatasourceFieldRemoved(TqvDatasource* ADatasource,
                                                   TqvMetadataField* AField) {
    // Only a notice: nothing comes back, so a refusal has to be given earlier, in
    // DoDatasourceFieldRemoving.
    if (fComponent.OnDatasourceFieldRemoved)
        fComponent.OnDatasourceFieldRemoved(&fComponent, ADatasource->ParentUnionSubQuery(),
                                            ADatasource, AField);
}
