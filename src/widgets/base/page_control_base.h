#pragma once

#include <QColor>
#include <QTabWidget>

class TqvPageControlTabBar;

// Base of the pack's tab controls: pages inset by a border of GetBorderWidth pixels, tabs
// painted in a colour of their own (TabColor; an invalid colour keeps the style's), and a
// hit test for the tab under a point.
class TqvPageControlBase : public QTabWidget {
    Q_OBJECT

public:
    explicit TqvPageControlBase(QWidget* AParent = nullptr);

    const QColor& TabColor() const;
    // Repaints the tabs when the colour changes.
    void SetTabColor(const QColor& AValue);
    // The border around the pages, in pixels.
    int GetBorderWidth() const;
    // The index of the first tab whose rectangle holds the point (the control's own
    // coordinates), or -1.
    int IndexOfTabAt(int AX, int AY) const;

private:
    TqvPageControlTabBar* fTabBar;
};
