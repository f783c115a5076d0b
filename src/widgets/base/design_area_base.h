#pragma once

#include <QAbstractScrollArea>

class QPainter;

// A scrolling surface whose children (the boxes of a design pane) are widgets on its
// viewport, placed at their position in the scrolled area minus the scroll position:
// scrolling moves them with the painted content. The scrollable area is set by the
// descendant (SetScrollRange); a scroll bar shows while its range exceeds the view.
// Focusing a child never scrolls it into view. Descendants paint the background in
// PaintArea, which paints nothing here.
class TqvDesignAreaBase : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TqvDesignAreaBase(QWidget* AParent = nullptr);

    // The scroll positions: how far the area is scrolled right and down.
    int HorzPosition() const;
    int VertPosition() const;
    void SetHorzPosition(int AValue);
    void SetVertPosition(int AValue);

    // The size of the scrolled area; the positions stay within it.
    QSize ScrollRange() const { return fScrollRange; }
    void SetScrollRange(const QSize& ARange);

protected:
    // Paints the visible part of the area, in viewport coordinates; nothing here.
    virtual void PaintArea(QPainter& APainter);

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;

private:
    void UpdateScrollBars();

    QSize fScrollRange;
};
