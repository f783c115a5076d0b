#pragma once

#include "model/control_interfaces.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QEnterEvent;
class QLineEdit;
class QToolButton;
class IqvQueryBuilderSite;
class TqvAlignLayout;
class TqvDatasource;
class TqvFieldsListOptions;
class TqvObject;
class TqvPanelBase;
class TqvQueryBuilderDatasourceFieldsList;
class TqvQueryBuilderWorkArea;

// The box of one datasource on a design pane: a frameless child widget that draws its own
// caption (with a close button) and sizing frame and hit-tests them itself. Its client
// area holds, from top to bottom, the field filter panel (closed at first), the thin bar
// that opens and closes it, the field check list, the hidden-fields bar and the
// collapse/expand button (at the bottom or the top, as the fields-list options say).
//
// Every move and resize, by the user or by the model, goes through SetBounds, which snaps
// the place to the component's grid in the pane's scrolled coordinates and keeps the box
// inside the scrolled area. A press on the caption selects boxes (alone, by Control-click,
// or along the links by Shift-click) and drags the box; when the drag ends the other
// selected boxes follow by the same offset.
//
// The datasource owns the box through the component; when the datasource goes, the box
// forgets it and the option objects at once, so that a box freed later by the component
// touches nothing of the model.
class TqvQueryBuilderDataSourceControl : public QWidget,
                                         public IqvDatasourceControl,
                                         public IqvStateSaver {
    Q_OBJECT

public:
    // The parts of the box under a point.
    enum THitTest {
        htClient,
        htCaption,
        htClose,
        htLeft,
        htRight,
        htTop,
        htBottom,
        htTopLeft,
        htTopRight,
        htBottomLeft,
        htBottomRight
    };

    // AParent is the viewport of the design pane that shows the datasource's union part.
    TqvQueryBuilderDataSourceControl(TqvDatasource* ADataSource, QWidget* AParent);
    ~TqvQueryBuilderDataSourceControl() override;

    // Null once the datasource is being freed.
    TqvDatasource* DataSource() const { return fDataSource; }
    IqvQueryBuilderSite* Site() const { return fSite; }
    TqvQueryBuilderDatasourceFieldsList* FieldsList() const { return fFieldsList; }
    // The design pane the box lies on; null while it lies elsewhere.
    TqvQueryBuilderWorkArea* Pane() const;
    // True from the moment the datasource starts going.
    bool IsDestroying() const { return fDataSource == nullptr; }

    bool Collapsed() const { return fCollapsed; }
    void SetCollapsed(bool AValue);
    void Expand();
    QLineEdit* FilterEditor() const { return fFilterEditor; }
    const QString& Filter() const { return fFilter; }
    void SetFilter(const QString& AValue);
    bool FilterCollapsed() const { return fFilterCollapsed; }
    void SetFilterCollapsed(bool AValue);
    bool HideUnusedFields() const { return fHideUnusedFields; }
    void SetHideUnusedFields(bool AValue);
    int FieldsHiddenCount() const { return fFieldsHiddenCount; }
    void SetFieldsHiddenCount(int AValue);
    QWidget* FieldsHiddenBar() const;
    QWidget* FilterPanel() const;
    QToolButton* CollapseExpandButton() const { return fCollapseExpandButton; }
    QWidget* LinkedObjectsToolbar() const;

    // ---- frame geometry ----

    int CaptionHeight() const;
    int FrameWidth() const;
    // The client area in box coordinates.
    QRect ClientRect() const;
    // Window height minus client height.
    int NonClientHeight() const;
    QRect CloseButtonRect() const;
    THitTest HitTest(const QPoint& APoint) const;

    // ---- IqvControl, IqvDatasourceControl, IqvStateSaver ----

    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;
    void LoadFields(TqvBaseSQLContext* ASQLContext, TqvMetadataFieldsList* AFields) override;
    void SetCheckedFields(const QList<TqvMetadataField*>& AFields) override;
    QString GetCaption() override { return fCaption; }
    void SetCaption(const QString& ACaption) override;
    QRect GetFieldRect(TqvMetadataField* AField) override;
    void TuneHeight() override;
    void TuneSize() override;
    QRect GetBounds() override { return geometry(); }
    // The one road for moving and sizing the box: snapped, kept inside the scrolled area,
    // and followed by the pane's scroll range and the link lines.
    void SetBounds(const QRect& ABounds) override;
    bool IsCollapsed() override { return fCollapsed; }
    void Collapse() override;
    void SetIconIndex(int AIndex) override;
    void SaveState(TqvQueryBuilderControlOwner* AOwner) override;
    void RestoreState(TqvQueryBuilderControlOwner* AOwner) override;

    // ---- selection, moving and removal (datasource_box_selection.cpp) ----

    bool IsSelected() const;
    void BringToFrontAndFocus();
    // The Delete key on the box or its list: the selection when the box is selected,
    // else the box's own datasource.
    void DeleteByKey();
    // Closes the box: its datasource is removed once the current event has returned.
    void Release();
    void ShowLinkedObjectsToolbar();
    void HideLinkedObjectsToolbar();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // A style change recomputes the minimum height; a box at the old minimum keeps to
    // the new one.
    void changeEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    // A right click on the caption opens the box's menu; nowhere on the box does it open
    // the pane's beneath it.
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    void CreateFilterControls();
    void CreateBottomControls();
    void DataSourceDestroying(TqvObject* Sender);
    void FieldsListOptionsUpdated(TqvObject* Sender);
    void Unsubscribe();
    // Client width and height.
    QSize ClientSize() const;
    void SetClientWidth(int AWidth);
    void SetClientHeight(int AHeight);
    int WidthByMode();
    void ApplyLook();
    void UpdateMinHeight();
    void UpdateHiddenFieldsBar();
    void ApplyCollapseExpandButtonOptions();
    void RefillFields();
    void FilterEscape();
    void UpdateClearFilterImage();
    // The grid step positions snap to; 0 for none.
    int GridStep() const;
    QPoint PaneScrollPosition() const;
    void AfterBoundsChanged(bool AChanged);
    void PlaceLinkedObjectsToolbar();
    void ShowPopupMenu(const QPoint& AGlobalPos);
    void ShowLinkedObjectsMenu();
    void FocusChanged(QWidget* AOld, QWidget* ANew);
    // Caption presses (datasource_box_selection.cpp).
    void CaptionPress(QMouseEvent* AEvent, THitTest AHit);
    void ToggleSelection();
    void SelectLinkedPath();
    void SelectOnly();
    void FinishCaptionDrag();
    void MoveOtherSelectedBoxes(const QPoint& AOffset);
    void RemoveDatasource();
    // The geometry a drag of that part by ADelta gives, from the geometry at the press.
    QRect DraggedGeometry(THitTest AHit, const QPoint& ADelta) const;
    void UpdateCursorShape(const QPoint& APoint);

    TqvDatasource* fDataSource = nullptr;
    IqvQueryBuilderSite* fSite = nullptr;
    QString fCaption;
    int fIconIndex = -1;
    QWidget* fClient = nullptr;
    TqvAlignLayout* fClientLayout = nullptr;
    TqvQueryBuilderDatasourceFieldsList* fFieldsList = nullptr;
    bool fCollapsed = false;
    QToolButton* fCollapseExpandButton = nullptr;
    // Owned by the box although a child of the pane: freed with the box unless the pane
    // went first.
    QPointer<TqvPanelBase> fLinkedObjectsToolbar;
    QToolButton* fLinkedObjectsButton = nullptr;
    int fTunedWidth = 0;
    int fTunedHeight = 0;
    int fOldLeft = 0;
    int fOldTop = 0;
    bool fNCLButtonDown = false;
    TqvFieldsListOptions* fFieldsListOptions = nullptr;
    QString fFilter;
    bool fFilterCollapsed = true;
    QToolButton* fCollapseFilterButton = nullptr;
    TqvPanelBase* fFilterPanel = nullptr;
    QLineEdit* fFilterEditor = nullptr;
    QLabel* fFilterImage = nullptr;
    QLabel* fClearFilterImage = nullptr;
    bool fHideUnusedFields = false;
    int fFieldsHiddenCount = 0;
    TqvPanelBase* fFieldsHiddenPanel = nullptr;
    QLabel* fFieldsHiddenLabel = nullptr;
    QLabel* fFieldsHiddenShowLabel = nullptr;
    // A press on the caption or frame being dragged.
    THitTest fDragHit = htClient;
    QPoint fDragStartGlobal;
    QRect fDragStartGeometry;
};
