#pragma once

#include "model/query_builder_intf.h"

#include <QAction>
#include <QString>

// The caption that makes a popup-menu item a separator.
inline const QString kqvMenuSeparatorCaption = QStringLiteral("-");

// An item of the component's popup menu: an action that carries the model object it
// stands for (not owned) and calls its model click handler when triggered.
class TqvMenuItem : public QAction, public IqvMenuItem {
    Q_OBJECT

public:
    TqvMenuItem(const QString& ACaption, const TqvMenuClickEvent& AOnClick, TqvObject* AData,
                QObject* AParent);

    QString Caption() const override { return isSeparator() ? kqvMenuSeparatorCaption : text(); }
    TqvObject* Data() const override { return fData; }

private:
    void Clicked();

    TqvMenuClickEvent fOnClick;
    TqvObject* fData;
};
