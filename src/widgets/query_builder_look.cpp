// The component's option objects and its look: every visual setting is re-applied to
// the controls by one settings pass when it changes.

#include "query_builder.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/query.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

// Copies AValue into the component's own options unless it is that object already.
template <class TOptions>
void CopyOptions(TOptions& AOwn, const TOptions* AValue) {
    if (AValue != &AOwn)
        AOwn.Assign(AValue);
}

// A grid pane narrower than this is no pane at all.
constexpr int kMinColumnsPaneHeight = 60;

} // namespace

void TqvQueryBuilder::UpdateSidePanels() {
    if (!fIsControlsCreated)
        return;
    // The controls apply the settings when they exist.
}

void TqvQueryBuilder::HandleOptionsUpdated(TqvObject*) {
    UpdateSidePanels();
}

template <class T>
void TqvQueryBuilder::SetLook(T& AField, const T& AValue) {
    if (AField == AValue)
        return;
    AField = AValue;
    UpdateSidePanels();
}

// ---- option objects ----

void TqvQueryBuilder::SetAddObjectFormOptions(const TqvAddObjectFormOptions* AValue) {
    CopyOptions(*fAddObjectFormOptions, AValue);
}

void TqvQueryBuilder::SetTreeOptions(const TqvTreeOptions* AValue) {
    CopyOptions(*fStructureTreeOptions, AValue);
}

void TqvQueryBuilder::SetTreeOptionsMetadata(const TqvMetadataTreeOptions* AValue) {
    CopyOptions(*fMetadataTreeOptions, AValue);
}

void TqvQueryBuilder::SetSelectListOptions(const TqvSelectListOptions* AValue) {
    CopyOptions(*fSelectListOptions, AValue);
}

void TqvQueryBuilder::SetFieldsListOptions(const TqvFieldsListOptions* AValue) {
    CopyOptions(*fFieldsListOptions, AValue);
}

void TqvQueryBuilder::SetLinkOptions(const TqvLinkOptions* AValue) {
    CopyOptions(*fLinkOptions, AValue);
}

void TqvQueryBuilder::SetOptionsView(const TqvOptionsView* AValue) {
    CopyOptions(*fOptionsView, AValue);
}

void TqvQueryBuilder::SetDesignPaneOptions(const TqvDesignPaneOptions* AValue) {
    CopyOptions(*fDesignPaneOptions, AValue);
}

void TqvQueryBuilder::SetDatasourceOptions(const TqvDatasourceOptions* AValue) {
    CopyOptions(*fDatasourceOptions, AValue);
}

TqvSelectListOptionValues TqvQueryBuilder::SelectListOptions() const {
    return fSelectListOptions->ModelValues();
}

TqvFieldsListSortOptions TqvQueryBuilder::FieldsListSortOptions() const {
    return fFieldsListOptions->SortOptions();
}

TqvDatasourceImageIndexes TqvQueryBuilder::DatasourceImageIndexes() const {
    return fAddObjectFormOptions->DatasourceImageIndexes();
}

bool TqvQueryBuilder::IsAsteriskItemVisible() const {
    TqvBaseSyntaxProvider* provider = GetSyntaxProvider();
    return provider && provider->IsSupportAllTableFieldsSelection() &&
           !fFieldsListOptions->HideAsteriskItem();
}

bool TqvQueryBuilder::UseCustomExpressionBuilder() const {
    return fSelectListOptions->UseCustomExpressionBuilder != TqvAffectedColumns();
}

void TqvQueryBuilder::SetUseCustomExpressionBuilder(bool AValue) {
    fSelectListOptions->UseCustomExpressionBuilder =
        AValue ? qvColumnExpressions | qvColumnConditions : TqvAffectedColumns();
}

int TqvQueryBuilder::ColumnWidthExpression() const {
    return fSelectListOptions->ExpressionColumnWidth();
}

void TqvQueryBuilder::SetColumnWidthExpression(int AValue) {
    fSelectListOptions->SetExpressionColumnWidth(AValue);
}

int TqvQueryBuilder::DefaultTableWidth() const {
    return fDatasourceOptions->DefaultTableWidth();
}

void TqvQueryBuilder::SetDefaultTableWidth(int AValue) {
    fDatasourceOptions->SetDefaultTableWidth(AValue);
}

int TqvQueryBuilder::MaxTableHeight() const {
    return fDatasourceOptions->MaxTableHeight();
}

void TqvQueryBuilder::SetMaxTableHeight(int AValue) {
    fDatasourceOptions->SetMaxTableHeight(AValue);
}

// ---- look ----

void TqvQueryBuilder::SetGridSize(int AValue) {
    fGridSize = std::clamp(AValue, 0, 100);
}

void TqvQueryBuilder::SetUnionNavBarPos(TqvUnionNavBarPosition AValue) {
    SetLook(fUnionNavBarPosition, AValue);
}

void TqvQueryBuilder::SetBorderWidth(int AValue) {
    SetLook(fBorderWidth, qMax(AValue, 0));
}

void TqvQueryBuilder::SetBorderStyle(TqvBorderStyle AValue) {
    SetLook(fBorderStyle, AValue);
}

void TqvQueryBuilder::SetBorderColor(const QColor& AValue) {
    SetLook(fBorderColor, AValue);
}

void TqvQueryBuilder::SetSplitterHeight(int AValue) {
    SetLook(fSplitterHeight, AValue);
}

void TqvQueryBuilder::SetTreeSplitterWidth(int AValue) {
    SetLook(fTreeSplitterWidth, AValue);
}

void TqvQueryBuilder::SetTableColor(const QColor& AValue) {
    SetLook(fTableColor, AValue);
}

void TqvQueryBuilder::SetTableFont(const QFont& AValue) {
    SetLook(fTableFont, AValue);
}

void TqvQueryBuilder::SetBkImage(const QImage& AValue) {
    SetLook(fBkImage, AValue);
}

void TqvQueryBuilder::SetBkImagePos(TqvBkImagePos AValue) {
    SetLook(fBkImagePos, AValue);
}

void TqvQueryBuilder::SetBkColor(const QColor& AValue) {
    SetLook(fBkColor, AValue);
}

void TqvQueryBuilder::SetTabHotTrack(bool AValue) {
    SetLook(fTabHotTrack, AValue);
}

void TqvQueryBuilder::SetTabStyle(TqvTabStyle AValue) {
    SetLook(fTabStyle, AValue);
}

void TqvQueryBuilder::SetSubqueriesTabColor(const QColor& AValue) {
    SetLook(fSubqueriesTabColor, AValue);
}

void TqvQueryBuilder::SetTreeFont(const QFont& AValue) {
    SetLook(fTreeFont, AValue);
}

void TqvQueryBuilder::SetGridFont(const QFont& AValue) {
    SetLook(fGridFont, AValue);
}

void TqvQueryBuilder::SetGridColor(const QColor& AValue) {
    SetLook(fGridColor, AValue);
}

void TqvQueryBuilder::SetGridAlternateRowColor(const QColor& AValue) {
    SetLook(fGridAlternateRowColor, AValue);
}

void TqvQueryBuilder::SetSwapSidePanels(bool AValue) {
    SetLook(fSwapSidePanels, AValue);
}

void TqvQueryBuilder::SetFilterTabsByActiveQueryPart(TqvQueryPart AValue) {
    // The tabs are re-ordered by the settings pass.
    SetLook(fFilterTabsByActiveQueryPart, AValue);
}

// ---- the grid pane ----
// Until the union parts have pages, the stored defaults answer and take every write.

bool TqvQueryBuilder::ColumnsPaneVisible() const {
    return fColumnsPaneVisible;
}

void TqvQueryBuilder::SetColumnsPaneVisible(bool AValue) {
    fColumnsPaneVisible = AValue;
    UpdateSidePanels();
}

int TqvQueryBuilder::ColumnsPaneHeight() const {
    return fDefColumnsPaneHeight;
}

void TqvQueryBuilder::SetColumnsPaneHeight(int AValue) {
    SetDefColumnsPaneHeight(AValue);
}

double TqvQueryBuilder::ColumnsPaneRatio() const {
    return fDefColumnsPaneRatio;
}

void TqvQueryBuilder::SetColumnsPaneRatio(double AValue) {
    fDefColumnsPaneRatio = AValue;
}

void TqvQueryBuilder::SetDefColumnsPaneHeight(int AValue) {
    int value = AValue < kMinColumnsPaneHeight ? 0 : AValue;
    if (fQuery->ControlsCreated() && value > height())
        value = height() * 6 / 8;
    if (value == fDefColumnsPaneHeight)
        return;
    fDefColumnsPaneHeight = value;
    UpdateSidePanels();
    fColumnsPaneHeightTmp = value;
}

// ---- schema ----

void TqvQueryBuilder::GetDatabasesList(TSQLQualifiedNamesList* ADatabasesList,
                                       const TSQLQualifiedName* AServer) {
    ADatabasesList->Clear();
    if (!GetWorkOffline())
        AskDatabasesList(ADatabasesList, AServer);
}

QStringList TqvQueryBuilder::GetDatabasesList(const QString& AServer) {
    TSQLQualifiedNamesList databases(fSQLContext.get());
    std::unique_ptr<TSQLQualifiedName> server;
    if (!AServer.isEmpty()) {
        server = TSQLQualifiedName::Create(fSQLContext.get());
        TqvBaseSyntaxProvider* provider = GetSyntaxProvider();
        server->AddName(AServer, provider && provider->IsIdentifiersCaseSensitive());
    }
    AskDatabasesList(&databases, server.get());
    QStringList names;
    for (int i = 0; i < databases.Count(); ++i)
        names.append(databases.GetItems(i)->QualifiedName());
    return names;
}

void TqvQueryBuilder::AskDatabasesList(TSQLQualifiedNamesList* ADatabasesList,
                                       const TSQLQualifiedName* AServer) {
    TqvBaseMetadataProvider* provider = MetadataProvider();
    if (provider == nullptr)
        throw EqvException(QStringLiteral("Metadata provider is not specified"));
    fSQLContext->GetDatabasesList(provider->GetConnection(), ADatabasesList, AServer);
}

const TqvMetadataObjectNotification& TqvQueryBuilder::OnObjectMetadataLoading() const {
    return fMetadataContainer->OnObjectMetadataLoading();
}

void TqvQueryBuilder::SetOnObjectMetadataLoading(const TqvMetadataObjectNotification& AValue) {
    fMetadataContainer->SetOnObjectMetadataLoading(AValue);
}

const TqvMetadataObjectNotification& TqvQueryBuilder::OnObjectMetadataLoaded() const {
    return fMetadataContainer->OnObjectMetadataLoaded();
}

void TqvQueryBuilder::SetOnObjectMetadataLoaded(const TqvMetadataObjectNotification& AValue) {
    fMetadataContainer->SetOnObjectMetadataLoaded(AValue);
}

// ---- checking and unchecking fields ----

bool TqvQueryBuilder::DoDatasourceFieldAdding(TqvDatasource* ADatasource,
                                              TqvMetadataField* AField) {
    bool allow = true;
    if (OnDatasourceFieldAdding)
        OnDatasourceFieldAdding(this, ADatasource->ParentUnionSubQuery(), ADatasource, AField,
                                allow);
    return allow;
}

void TqvQueryBuilder::DoDatasourceFieldAdded(TqvDatasource* ADatasource, TqvMetadataField* AField,
                                             TqvSelectItem* ASelectItem) {
    if (OnDatasourceFieldAdded)
        OnDatasourceFieldAdded(this, ADatasource->ParentUnionSubQuery(), ADatasource, AField,
                               ASelectItem);
}

bool TqvQueryBuilder::DoDatasourceFieldRemoving(TqvDatasource* ADatasource,
                                                TqvMetadataField* AField) {
    bool allow = true;
    if (OnDatasourceFieldRemoving)
        OnDatasourceFieldRemoving(this, ADatasource->ParentUnionSubQuery(), ADatasource, AField,
                                  allow);
    return allow;
}

void TqvQueryBuilder::DoDatasourceFieldRemoved(TqvDatasource* ADatasource,
                                               TqvMetadataField* AField) {
    if (OnDatasourceFieldRemoved)
        OnDatasourceFieldRemoved(this, ADatasource->ParentUnionSubQuery(), ADatasource, AField);
}
