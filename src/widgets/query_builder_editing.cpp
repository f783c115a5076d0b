// What the model's editing commands read from the component's options, and the events
// they fire on it.

#include "query_builder.h"

TqvLinkOptionValues TqvQueryBuilder::LinkOptions() const {
    TqvLinkOptionValues values;
    values.CreateLinksFromRelations = fLinkOptions->CreateLinksFromRelations();
    values.CreateLinksByIdenticalFieldNames = fLinkOptions->CreateLinksByIdenticalFieldNames();
    values.CreateWhereJoinsByDefault = fLinkOptions->CreateWhereJoinsByDefault;
    return values;
}

bool TqvQueryBuilder::SelectAllFieldsByDefault() const {
    return fFieldsListOptions->SelectAllFieldsByDefault();
}

TqvDesignPaneSpacing TqvQueryBuilder::DesignPaneSpacing() const {
    return {fDesignPaneOptions->LayoutHorzMargin(), fDesignPaneOptions->LayoutVertMargin(),
            fDesignPaneOptions->LayoutHorzInterval(), fDesignPaneOptions->LayoutVertInterval()};
}

bool TqvQueryBuilder::AddObjectFormEnabled() const {
    return fAddObjectFormOptions->Enabled();
}

void TqvQueryBuilder::DoBeforeAddDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                            TSQLFromSource* ADatasourceAST, bool& AAllow,
                                            QPoint& APos) {
    if (OnBeforeAddDatasource)
        OnBeforeAddDatasource(this, AUnionSubQuery, ADatasourceAST, AAllow, APos);
}

void TqvQueryBuilder::DoAfterAddDatasource(TqvUnionSubQuery* AUnionSubQuery,
                                           TqvDatasource* ADatasource) {
    if (OnAfterAddDatasource)
        OnAfterAddDatasource(this, AUnionSubQuery, ADatasource);
}

void TqvQueryBuilder::DoLinkCreating(TqvUnionSubQuery* AUnionSubQuery,
                                     TqvDatasource* AFromDatasource, TqvMetadataField* AFromField,
                                     TqvDatasource* AToDatasource, TqvMetadataField* AToField,
                                     TqvMetadataRelation* ARelation, bool& AAllow) {
    if (OnLinkCreating)
        OnLinkCreating(this, AUnionSubQuery, AFromDatasource, AFromField, AToDatasource, AToField,
                       ARelation, AAllow);
}

void TqvQueryBuilder::DoLinkCreated(TqvLink* ALink) {
    if (OnLinkCreated)
        OnLinkCreated(this, ALink);
}

void TqvQueryBuilder::DoQueryProcedureParameters(const TSQLQualifiedName* AStoredProcName,
                                                 TqvMetadataProcedure* AStoredProc,
                                                 QString& AResultExpression, bool& AAbort) {
    if (OnQueryProcedureParameters)
        OnQueryProcedureParameters(this, AStoredProcName, AStoredProc, AResultExpression, AAbort);
}
