#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class TqvQueryBuilderLinkControl;
class TqvQueryBuilderWorkArea;

// Boxes lie above the link lines, so a line that runs beneath a box it does not join
// seems to end at that box. This layer, transparent to the mouse and kept above the boxes
// of a design pane's viewport, draws those hidden stretches dashed: the line visibly runs
// on under the box, and only the boxes it joins hold its ends.
class TqvLinkTraces : public QWidget {
    Q_OBJECT

public:
    explicit TqvLinkTraces(TqvQueryBuilderWorkArea* APane);

    // The colour of the dashed traces.
    static QColor TraceColor();

    // A line and a box it runs beneath without joining it (viewport coordinates).
    struct THiddenStretch {
        TqvQueryBuilderLinkControl* Line = nullptr;
        QRect Box;
    };
    // Every such pair on the pane, lines and boxes that are hidden left out.
    QList<THiddenStretch> HiddenStretches() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    // Keeps the layer over the whole viewport and above every box that is raised.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;

private:
    TqvQueryBuilderWorkArea* fPane;
};
