#include "widgets/options/option_types.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

QColor qvNoColor() {
    return QColor();
}

QColor qvWindowColor() {
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor qvGrayTextColor() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

int qvScaleByScreenDPI(int APixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return APixels;
    const int dpi = qRound(screen->logicalDotsPerInch());
    return static_cast<int>((static_cast<qint64>(APixels) * dpi + 48) / 96);
}

bool TqvImageListRef::Set(TqvImageList* AValue) {
    if (fList == AValue)
        return false;
    QObject::disconnect(fDestroyed);
    fDestroyed = {};
    fList = AValue;
    if (fList != nullptr)
        fDestroyed = QObject::connect(fList, &QObject::destroyed, [this] {
            fList = nullptr;
            fDestroyed = {};
            fOnCleared();
        });
    return true;
}
