#pragma once

#include "model/control_interfaces.h"
#include "widgets/base/model_object_watch.h"
#include "widgets/links/link_geometry.h"

#include <QWidget>

class IqvMenuItem;
class IqvQueryBuilderSite;
class TqvLink;

// The line of one link on the design pane of its union part: a child of the pane's
// viewport, kept below the boxes, covering the span between the two joined field rows plus
// a margin. It paints only the line (with the component's link painter, or the shared
// default one), so the pane and what lies beneath show through.
//
// The line is transparent to the mouse: the pane hit-tests the lines itself (HitsLine,
// within kqvLinkHitTolerance pixels) and hands a press, a double click or a context menu
// on a line to it, so that a press anywhere else still reaches the pane. The line takes
// the keyboard focus on a press (a focused line is drawn thicker) and deletes its link on
// the Delete key alone.
class TqvQueryBuilderLinkControl : public QWidget, public IqvLinkControl {
    Q_OBJECT

public:
    // AParent is the viewport of the design pane that shows the link's union part.
    TqvQueryBuilderLinkControl(TqvLink* ALink, QWidget* AParent);
    ~TqvQueryBuilderLinkControl() override;

    // Null once the link is being freed.
    TqvLink* Link() const { return fLink; }
    TqvQueryBuilderLinkConnectToSide FirstSide() const { return fFirstSide; }
    TqvQueryBuilderLinkConnectToSide SecondSide() const { return fSecondSide; }
    const TqvQueryBuilderPointArray& Line() const { return fLine; }

    // Whether a point of the parent (the pane's viewport) lies within the hit tolerance of
    // the line.
    bool HitsLine(const QPoint& AParentPoint) const;

    // ---- what the design pane hands on ----

    // A press on the line: acted on only while the component holds the focus; the line
    // then takes the focus. Answers whether it acted.
    bool PressedByPane();
    // The link's properties dialog; a link left without a condition is removed.
    void DoubleClickedByPane();
    // Builds the link's menu in the component's popup menu and answers it; null when links
    // may not be changed.
    QObject* BuildPopupMenu();

    // ---- the menu's outer-join toggles ----

    void ToggleLeftOuter();
    void ToggleRightOuter();

    // ---- IqvControl, IqvLinkControl ----
    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;
    void UpdateLinkGeometry() override;
    void Invalidate() override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    IqvQueryBuilderSite* Site() const;
    bool IsManipulationDenied() const;
    // Whether the menu offers the outer-join toggles for the link.
    bool OffersOuterToggles() const;
    void ToggleOuter(bool ALeft);
    void ToggleLeftOuterClick(IqvMenuItem* Sender);
    void ToggleRightOuterClick(IqvMenuItem* Sender);
    void DeleteByKey();

    TqvModelObjectWatch<TqvLink> fLink;
    TqvQueryBuilderLinkConnectToSide fFirstSide = csRight;
    TqvQueryBuilderLinkConnectToSide fSecondSide = csLeft;
    TqvQueryBuilderPointArray fLine{};
};

// The line of a link (AOwner, a TqvLink) on the design pane of its union part; null while
// that part has no pane.
QObject* qvCreateLinkControl(TqvQueryBuilderControlOwner* AOwner);
