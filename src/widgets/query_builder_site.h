#pragma once

#include "model/query_builder_editing.h"
#include "model/query_builder_intf.h"
#include "widgets/query_builder_look.h"

#include <memory>

class IqvExpressionBuilderParams;
class IqvExpressionEditor;
class QMimeData;
class QPoint;
class QWidget;
class TqvAddObjectFormOptions;
class TqvDatasourceOptions;
class TqvDesignPaneOptions;
class TqvFieldsListOptions;
class TqvLink;
class TqvLinkOptions;
class TqvQueryBuilderLinkPainter;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvMetadataTreeOptions;
class TqvOptionsView;
class TqvSelectItem;
class TqvSelectListOptions;
class TqvSubQueriesList;
class TqvTreeOptions;

// The query-builder component as its own controls and workers see it: the side panels,
// tabs and union bars, the design pane with its boxes, field lists and link lines, the
// select-list grids, the two trees and the metadata-loading thread. Next to what every
// model object uses (IqvQueryBuilder) and the editing services (IqvQueryBuilderEditing)
// it gives the look, the option objects, the schema and the host events the controls
// raise. A control includes this header, not the component's, and keeps a plain pointer
// to the site: the component owns the site and frees its controls before it.
class IqvQueryBuilderSite : public IqvQueryBuilder, public IqvQueryBuilderEditing {
public:
    // ---- the component ----

    // The component's widget: the parent of its side panels and page control, and the
    // receiver of its posted messages.
    virtual QWidget* ComponentWidget() const = 0;
    // Re-applied to the controls by the settings pass whenever a value changes.
    virtual const TqvQueryBuilderLook& Look() const = 0;
    virtual bool SubQueryTabsVisible() const = 0;
    virtual bool UnionNavBarVisible() const = 0;
    // Pops the shared popup menu up at that point of the screen (after a control built
    // it: ClearPopupMenu, AddPopupMenuItem, DoValidatePopupMenu).
    virtual void PopupMenuAt(const QPoint& AScreenPoint) = 0;
    // A queued control on this list survives the destruction passes until it leaves the
    // list (a design pane keeps its own page while it handles a mouse press).
    virtual void AddControlToKeep(QObject* AControl) = 0;
    virtual void RemoveControlToKeep(QObject* AControl) = 0;
    // A design pane hands the host what it does not take itself: True when the host's
    // OnDragOver accepts it (False without a handler or an active sub-query).
    virtual bool DoWorkAreaDragOver(const QMimeData* ASource, const QPoint& APoint) = 0;
    virtual void DoWorkAreaDragDrop(const QMimeData* ASource, const QPoint& APoint) = 0;

    // ---- the option objects (owned by the component) ----
    // The select-list and link objects are read through Get...: the plain names give the
    // values the query model reads.

    virtual TqvAddObjectFormOptions* AddObjectFormOptions() const = 0;
    virtual TqvTreeOptions* TreeOptions() const = 0;
    virtual TqvMetadataTreeOptions* TreeOptionsMetadata() const = 0;
    virtual TqvSelectListOptions* GetSelectListOptions() const = 0;
    virtual TqvFieldsListOptions* FieldsListOptions() const = 0;
    virtual TqvLinkOptions* GetLinkOptions() const = 0;
    virtual TqvOptionsView* OptionsView() const = 0;
    virtual TqvDesignPaneOptions* DesignPaneOptions() const = 0;
    virtual TqvDatasourceOptions* DatasourceOptions() const = 0;
    // The grid's external expression editor; null when none.
    virtual IqvExpressionEditor* ExpressionEditor() const = 0;

    // ---- the schema and the sub-queries ----

    virtual TqvMetadataContainer* MetadataContainer() const = 0;
    virtual TqvMetadataFilter* MetadataFilter() const = 0;
    virtual bool GetWorkOffline() const = 0;
    // Objects met while editing are loaded from the server as needed.
    virtual bool PartialMetadataLoading() const = 0;
    // Every sub-query of the model, the root query first, in creation order.
    virtual const TqvSubQueriesList& SubQueries() const = 0;

    // ---- checking and unchecking a field of a box (the field lists and the grid) ----

    // The host's answer (True without a handler).
    virtual bool DoDatasourceFieldAdding(TqvDatasource* ADatasource, TqvMetadataField* AField) = 0;
    virtual void DoDatasourceFieldAdded(TqvDatasource* ADatasource, TqvMetadataField* AField,
                                        TqvSelectItem* ASelectItem) = 0;
    virtual bool DoDatasourceFieldRemoving(TqvDatasource* ADatasource,
                                           TqvMetadataField* AField) = 0;
    virtual void DoDatasourceFieldRemoved(TqvDatasource* ADatasource, TqvMetadataField* AField) = 0;

    // ---- link lines ----

    // The painter that draws the link lines; null when the component has none (the
    // shared default painter draws then).
    virtual TqvQueryBuilderLinkPainter* LinkPainter() const = 0;
    // The host's answer to deleting a link by the Delete key (True without a handler).
    virtual bool DoLinkDeleting(TqvUnionSubQuery* AUnionSubQuery, TqvLink* ALink) = 0;

    // ---- edits of a select-list grid's cells ----

    // The host's answer (True without a handler); it may change ANewText.
    virtual bool DoGridCellChanging(TqvSelectItem* AItem, QObject* AGrid, int ACol, int ARow,
                                    const QString& AOldText, QString& ANewText) = 0;
    virtual void DoGridCellChanged(TqvSelectItem* AItem, QObject* AGrid, int ACol, int ARow,
                                   const QString& AOldText, const QString& ANewText) = 0;
    // The user resized a column of that grid.
    virtual void DoSelectListColumnWidthsChanged(QObject* AGrid) = 0;

    // ---- the custom expression builder of a grid's in-place editor ----

    // The host's OnCustomExpressionBuilder handler or its ExpressionEditor is there.
    virtual bool IsCustomExpressionBuilderAvailable() const = 0;
    // Hands the cell to the handler, which writes through the parameters; else to the
    // expression editor, whose accepted text goes into the cell through them.
    virtual void
    DoCustomExpressionBuilder(const std::shared_ptr<IqvExpressionBuilderParams>& AParams) = 0;

    // ---- the schema tree's texts ----

    // The host may change the caption or hint of a node of ATree (AObject null for a
    // level node).
    virtual void DoMetadataTreeNodeGetCaptionText(QObject* ATree, TqvMetadataObject* AObject,
                                                  QString& AText) = 0;
    virtual void DoMetadataTreeNodeGetHintText(QObject* ATree, TqvMetadataObject* AObject,
                                               QString& AText) = 0;
};
