#pragma once

#include "widgets/base/align.h"

#include <QLayout>
#include <QList>

// Lays out the children of a widget by their alignment, as the pack's panels expect:
// first the top-docked ones (from the top edge down, in the order of their current top),
// then the bottom-docked ones (from the bottom edge up, the lowest first), then the left-
// and right-docked ones in the same way, and finally the client ones fill the rest. A
// docked child keeps its own height (top, bottom) or width (left, right) and is stretched
// along its edge; hidden children take no room; unaligned ones are left where they are.
//
// Resizing a docked child realigns the parent at once, so a splitter or a setting only
// has to give a child its new size. The order among children docked to one edge follows
// their positions, so a child placed just beyond another stays beyond it.
class TqvAlignLayout : public QLayout {
    Q_OBJECT

public:
    explicit TqvAlignLayout(QWidget* AParent = nullptr);
    ~TqvAlignLayout() override;

    // Adds AWidget (made a child of the parent) with that alignment.
    void AddWidget(QWidget* AWidget, TqvAlign AAlign);
    // The alignment of a child of the layout; alNone for any other widget.
    TqvAlign Align(const QWidget* AWidget) const;
    // Changes the alignment of a child of the layout and realigns.
    void SetAlign(QWidget* AWidget, TqvAlign AAlign);
    // Places the children now, in the parent's contents rectangle.
    void Realign();
    // What the docked children leave for the client ones, in parent coordinates.
    QRect ClientRect() const { return fClientRect; }

    // The layout of AWidget's parent when it is a TqvAlignLayout, else null.
    static TqvAlignLayout* OfParent(const QWidget* AWidget);

    void addItem(QLayoutItem* AItem) override;
    int count() const override;
    QLayoutItem* itemAt(int AIndex) const override;
    QLayoutItem* takeAt(int AIndex) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& ARect) override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TItem {
        QLayoutItem* Item;
        TqvAlign Align;
    };
    int IndexOf(const QWidget* AWidget) const;
    // The shown children with that alignment, in docking order.
    QList<QWidget*> DockedWidgets(TqvAlign AAlign) const;

    QList<TItem> fItems;
    QRect fClientRect;
    bool fAligning = false;
};
