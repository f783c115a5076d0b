// Stand-ins until the design pane and the datasource boxes arrive: an empty pane in the
// design pane's colour, and no boxes.

#include "widgets/design/design_pane_factory.h"

#include <QWidget>

QWidget* qvCreateDesignPane(TqvUnionSubQuery*, QWidget* AParent) {
    auto* pane = new QWidget(AParent);
    pane->setBackgroundRole(QPalette::Base);
    pane->setAutoFillBackground(true);
    return pane;
}

QObject* qvCreateDatasourceBox(TqvDatasource*, QWidget*) {
    return nullptr;
}
