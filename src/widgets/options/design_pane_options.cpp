/*
 * Copies the settings of links, splitters and tree panels, box spacing and datasource boxes
 * between objects of the same class. The four Assign methods work alike: qvAssignSettings hands
 * the typed source to a lambda, which passes the values through this object's setters. A new
 * setting has to be added to its lambda, or assigning will silently leave it behind.
 */
#include "widgets/options/design_pane_options.h"

void TqvLinkOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvLinkOptions, TqvPersistent>(
        *this, ASource, [this](const TqvLinkOptions& ASourceOptions) {
            SetLinkManipulations(ASourceOptions.LinkManipulations());
            SetCreateLinksFromRelations(ASourceOptions.CreateLinksFromRelations());
            SetCreateLinksByIdenticalFieldNames(ASourceOptions.CreateLinksByIdenticalFieldNames());
            SetLinkCompatibleTypesOnly(ASourceOptions.LinkCompatibleTypesOnly());
            // These two are public fields without setters, so writing them raises no notification
            // of its own, unlike the four values above.
            CreateWhereJoinsByDefault = ASourceOptions.CreateWhereJoinsByDefault;
            DefaultLinkType = ASourceOptions.DefaultLinkType;
        });
}

void TqvOptionsView::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvOptionsView, TqvPersistent>(
        *this, ASource, [this](const TqvOptionsView& ASourceOptions) {
            SetSplitterResizeUpdate(ASourceOptions.SplitterResizeUpdate());
            SetTreeMargins(ASourceOptions.TreeMargins());
        });
}

void TqvDesignPaneOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvDesignPaneOptions, TqvPersistent>(
        *this, ASource, [this](const TqvDesignPaneOptions& ASourceOptions) {
            SetLayoutHorzMargin(ASourceOptions.LayoutHorzMargin());
            SetLayoutVertMargin(ASourceOptions.LayoutVertMargin());
            SetLayoutHorzInterval(ASourceOptions.LayoutHorzInterval());
            SetLayoutVertInterval(ASourceOptions.LayoutVertInterval());
        });
}

void TqvDatasourceOptions::Assign(const TqvPersistent* ASource) {
    qvAssignSettings<TqvDatasourceOptions, TqvPersistent>(
        *this, ASource, [this](const TqvDatasourceOptions& ASourceOptions) {
            SetShowLinkedObjectsButton(ASourceOptions.ShowLinkedObjectsButton());
            SetDefaultTableWidth(ASourceOptions.DefaultTableWidth());
            SetTableWidthMode(ASourceOptions.TableWidthMode());
            // The setter turns negative heights into 0, so a source once given -5 already holds 0
            // and the copy is equal to it.
            SetMaxTableHeight(ASourceOptions.MaxTableHeight());
        });
}
