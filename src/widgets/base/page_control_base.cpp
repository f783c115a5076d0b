#include "widgets/base/page_control_base.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace {

constexpr int kPageBorderWidth = 4;
// How far the tab colour stays inside a tab's frame.
constexpr int kTabColorInset = 2;

// Insets the pages by the border width inside the pane the style draws.
class TqvPageControlStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement AElement, const QStyleOption* AOption,
                         const QWidget* AWidget) const override {
        if (AElement != SE_TabWidgetTabContents)
            return QProxyStyle::subElementRect(AElement, AOption, AWidget);
        const QRect pane = QProxyStyle::subElementRect(SE_TabWidgetTabPane, AOption, AWidget);
        return pane.adjusted(kPageBorderWidth, kPageBorderWidth, -kPageBorderWidth,
                             -kPageBorderWidth);
    }
};

} // namespace

// The style's tabs with their inside filled in the tab colour.
class TqvPageControlTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    const QColor& Color() const { return fColor; }
    void SetColor(const QColor& AValue) { fColor = AValue; }

protected:
    void paintEvent(QPaintEvent* AEvent) override {
        QTabBar::paintEvent(AEvent);
        if (!fColor.isValid())
            return;
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            painter.fillRect(option.rect.adjusted(kTabColorInset, kTabColorInset, -kTabColorInset,
                                                  -kTabColorInset / 2),
                             fColor);
            style()->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, this);
        }
    }

private:
    QColor fColor;
};

TqvPageControlBase::TqvPageControlBase(QWidget* AParent)
    : QTabWidget(AParent)
    , fTabBar(new TqvPageControlTabBar(this)) {
    setTabBar(fTabBar);
    auto* style = new TqvPageControlStyle();
    style->setParent(this);
    setStyle(style);
}

const QColor& TqvPageControlBase::TabColor() const {
    return fTabBar->Color();
}

void TqvPageControlBase::SetTabColor(const QColor& AValue) {
    if (fTabBar->Color() == AValue)
        return;
    fTabBar->SetColor(AValue);
    fTabBar->update();
}

int TqvPageControlBase::GetBorderWidth() const {
    return kPageBorderWidth;
}

int TqvPageControlBase::IndexOfTabAt(int AX, int AY) const {
    const QPoint point = QPoint(AX, AY) - fTabBar->pos();
    for (int i = 0; i < fTabBar->count(); ++i)
        if (fTabBar->tabRect(i).contains(point))
            return i;
    return -1;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_page_control_base.cpp"
