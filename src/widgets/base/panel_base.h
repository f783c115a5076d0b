#pragma once

#include <QFrame>

// Common base of the pack's panels, tab sheets and the union navigation bar: a plain
// frame that lays nothing out by itself.
class TqvPanelBase : public QFrame {
    Q_OBJECT

public:
    explicit TqvPanelBase(QWidget* AParent = nullptr);
};
