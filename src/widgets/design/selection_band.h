#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The rubber band of a design pane, shown while the left button is held on empty pane
// space. It tints what lies under it with its colour. Corner changes are only stored: a
// one-shot timer started by a change of the end corner moves and shows the band, so the
// band moves at most once per interval however fast the mouse goes.
class TqvSelectionControl : public QWidget {
    Q_OBJECT

public:
    TqvSelectionControl(QWidget* AParent, const QColor& AColor, int AUpdateInterval);

    // Corners in the parent's coordinates.
    QPoint StartPlace() const { return fStartPlace; }
    void SetStartPlace(const QPoint& AValue);
    QPoint EndPlace() const { return fEndPlace; }
    void SetEndPlace(const QPoint& AValue);
    QColor Color() const { return fColor; }
    void SetColor(const QColor& AValue);
    int UpdateInterval() const { return fSelectionUpdateTimer.interval(); }
    void SetUpdateInterval(int AValue) { fSelectionUpdateTimer.setInterval(AValue); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void TimerTick();

    QPoint fStartPlace;
    QPoint fEndPlace;
    QColor fColor;
    QTimer fSelectionUpdateTimer;
};
