#pragma once

#include "model/link_types.h"
#include "widgets/options/option_types.h"

// Who may make, edit and delete links on the design pane.
enum TqvLinkManipulations { lmAllow, lmDeny, lmAllowRelationsOnly };

// How wide a datasource box is.
enum TqvTableWidthMode { twmFixed, twmAutosizeByContent, twmAutosizeByFieldName };

// The link lines: how users may change them and which links adding an object makes.
class TqvLinkOptions : public TqvUpdatablePersistent {
public:
    explicit TqvLinkOptions(IqvBatchUpdatable* AParent = nullptr)
        : TqvUpdatablePersistent(AParent) {}

    // From other link options, in one change; anything else cannot be assigned.
    void Assign(const TqvPersistent* ASource) override;

    TqvLinkManipulations LinkManipulations() const { return fLinkManipulations; }
    void SetLinkManipulations(TqvLinkManipulations AValue) {
        qvSetAndNotify(*this, fLinkManipulations, AValue);
    }
    // An added object is linked through its foreign-key relations.
    bool CreateLinksFromRelations() const { return fCreateLinksFromRelations; }
    void SetCreateLinksFromRelations(bool AValue) {
        qvSetAndNotify(*this, fCreateLinksFromRelations, AValue);
    }
    // ... and through fields of identical names.
    bool CreateLinksByIdenticalFieldNames() const { return fCreateLinksByIdenticalFieldNames; }
    void SetCreateLinksByIdenticalFieldNames(bool AValue) {
        qvSetAndNotify(*this, fCreateLinksByIdenticalFieldNames, AValue);
    }
    // A dragged field links only to a field of the same data type.
    bool LinkCompatibleTypesOnly() const { return fLinkCompatibleTypesOnly; }
    void SetLinkCompatibleTypesOnly(bool AValue) {
        qvSetAndNotify(*this, fLinkCompatibleTypesOnly, AValue);
    }
    // Plain values: writing them tells nobody.
    bool CreateWhereJoinsByDefault = false;
    TqvQueryBuilderDefaultLinkType DefaultLinkType = dltInner;

private:
    TqvLinkManipulations fLinkManipulations = lmAllow;
    bool fCreateLinksFromRelations = true;
    bool fCreateLinksByIdenticalFieldNames = false;
    bool fLinkCompatibleTypesOnly = false;
};

// How the splitters and the tree panels of the component behave.
class TqvOptionsView : public TqvUpdatablePersistent {
public:
    explicit TqvOptionsView(IqvBatchUpdatable* AParent = nullptr)
        : TqvUpdatablePersistent(AParent) {}

    void Assign(const TqvPersistent* ASource) override;

    // Panels follow a splitter while it is dragged.
    bool SplitterResizeUpdate() const { return fSplitterResizeUpdate; }
    void SetSplitterResizeUpdate(bool AValue) {
        qvSetAndNotify(*this, fSplitterResizeUpdate, AValue);
    }
    // The tree panels' border includes the page control's border width.
    bool TreeMargins() const { return fTreeMargins; }
    void SetTreeMargins(bool AValue) { qvSetAndNotify(*this, fTreeMargins, AValue); }

private:
    bool fSplitterResizeUpdate = true;
    bool fTreeMargins = true;
};

// Spacing of the boxes on a design pane, in pixels.
class TqvDesignPaneOptions : public TqvUpdatablePersistent {
public:
    explicit TqvDesignPaneOptions(IqvBatchUpdatable* AParent = nullptr)
        : TqvUpdatablePersistent(AParent) {}

    void Assign(const TqvPersistent* ASource) override;

    // Distance of the first column of boxes from the left edge; extra scroll range.
    int LayoutHorzMargin() const { return fLayoutHorzMargin; }
    void SetLayoutHorzMargin(int AValue) { qvSetAndNotify(*this, fLayoutHorzMargin, AValue); }
    int LayoutVertMargin() const { return fLayoutVertMargin; }
    void SetLayoutVertMargin(int AValue) { qvSetAndNotify(*this, fLayoutVertMargin, AValue); }
    // Distance between a new box and its neighbour.
    int LayoutHorzInterval() const { return fLayoutHorzInterval; }
    void SetLayoutHorzInterval(int AValue) { qvSetAndNotify(*this, fLayoutHorzInterval, AValue); }
    int LayoutVertInterval() const { return fLayoutVertInterval; }
    void SetLayoutVertInterval(int AValue) { qvSetAndNotify(*this, fLayoutVertInterval, AValue); }

private:
    int fLayoutHorzMargin = 20;
    int fLayoutVertInterval = 20;
    int fLayoutVertMargin = 10;
    int fLayoutHorzInterval = 60;
};

// The datasource boxes: their toolbar and size.
class TqvDatasourceOptions : public TqvUpdatablePersistent {
public:
    explicit TqvDatasourceOptions(IqvBatchUpdatable* AParent = nullptr)
        : TqvUpdatablePersistent(AParent) {}

    void Assign(const TqvPersistent* ASource) override;

    bool ShowLinkedObjectsButton() const { return fShowLinkedObjectsButton; }
    void SetShowLinkedObjectsButton(bool AValue) {
        qvSetAndNotify(*this, fShowLinkedObjectsButton, AValue);
    }
    // Client width of a box in fixed mode, for 96 dots per inch.
    int DefaultTableWidth() const { return fDefaultTableWidth; }
    void SetDefaultTableWidth(int AValue) { qvSetAndNotify(*this, fDefaultTableWidth, AValue); }
    TqvTableWidthMode TableWidthMode() const { return fTableWidthMode; }
    void SetTableWidthMode(TqvTableWidthMode AValue) {
        qvSetAndNotify(*this, fTableWidthMode, AValue);
    }
    // Highest box height in pixels; 0 for no limit. A negative value is stored as 0.
    int MaxTableHeight() const { return fMaxTableHeight; }
    void SetMaxTableHeight(int AValue) { qvSetAndNotify(*this, fMaxTableHeight, qMax(AValue, 0)); }

private:
    bool fShowLinkedObjectsButton = true;
    int fDefaultTableWidth = 160;
    TqvTableWidthMode fTableWidthMode = twmFixed;
    int fMaxTableHeight = 0;
};
