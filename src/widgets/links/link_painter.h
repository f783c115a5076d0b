#pragma once

#include "core/foundation/updatable_persistent.h"
#include "widgets/links/link_geometry.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class IqvQueryBuilderSite;
class QPainter;
class TqvLink;
class TqvQueryBuilderLinkPainter;

// What the painter registry lists for one painter class: its class name and how to make
// an instance for a component (null for a painter of no component).
struct TqvLinkPainterClass {
    QString ClassName;
    std::function<std::unique_ptr<TqvQueryBuilderLinkPainter>(IqvQueryBuilderSite*)> Create;
};

// Draws one link line and its marks into a link control. A painter is owned by the
// component (its LinkPainter) or, with no component, serves as the shared default. Every
// changed colour or style is announced (OnUpdated); the component answers by re-applying
// its settings, which repaints every link line. Painters keep no drawing state: each
// PaintLink sets the pen and brush it needs.
class TqvQueryBuilderLinkPainter : public TqvUpdatablePersistent {
public:
    explicit TqvQueryBuilderLinkPainter(IqvQueryBuilderSite* AQueryBuilder);

    IqvQueryBuilderSite* QueryBuilder() const { return fQueryBuilder; }
    // The fill of the diamond marks, without and with the link's focus.
    QColor MarkColor() const { return fMarkColor; }
    void SetMarkColor(const QColor& AValue);
    QColor MarkColorFocused() const { return fMarkColorFocused; }
    void SetMarkColorFocused(const QColor& AValue);

    // Draws the line ALine of ALink (points 0 and 3 on the boxes at AFirstSide and
    // ASecondSide), thicker when the link has the focus.
    virtual void PaintLink(QPainter& APainter, const TqvQueryBuilderPointArray& ALine,
                           bool AFocused, TqvQueryBuilderLinkConnectToSide AFirstSide,
                           TqvQueryBuilderLinkConnectToSide ASecondSide,
                           const TqvLink& ALink) const = 0;
    // The painter's name for users ("Simple", "MS SQL Style", "Access Style").
    virtual QString PainterStyle() const = 0;
    virtual const TqvLinkPainterClass& PainterClass() const = 0;

protected:
    // The polyline through ALine, every y moved by ADY.
    static void DrawLinkLine(QPainter& APainter, const TqvQueryBuilderPointArray& ALine,
                             const QColor& AColor, int ADY, int APenWidth);
    // A box of height 2a reaching a·dir back from (forward of) the centre.
    static void DrawJoinBoxBackward(QPainter& APainter, const QPoint& ACentre, int A, int ADir);
    static void DrawJoinBoxForward(QPainter& APainter, const QPoint& ACentre, int A, int ADir);
    // A diamond of half-diagonal a around the centre.
    static void DrawJoinDiamond(QPainter& APainter, const QPoint& ACentre, int A);
    // The join marks at the middle of the line: a half box toward each outer side, then the
    // diamond on top.
    static void DrawMiddleMarks(QPainter& APainter, const QPoint& ACentre, int A, int ADir,
                                const TqvLink& ALink);
    // Solid outline and fill for the marks.
    static void SetMarkPen(QPainter& APainter, const QColor& APen, const QColor& ABrush);
    // +1 toward the right for csRight, -1 for csLeft.
    static int SideDirection(TqvQueryBuilderLinkConnectToSide ASide);
    // Pen width of the line: thicker while the link has the focus.
    static int LineWidth(bool AFocused);

    // Stores a changed colour and announces it.
    void SetColor(QColor& AField, const QColor& AValue);

private:
    IqvQueryBuilderSite* fQueryBuilder;
    QColor fMarkColor;
    QColor fMarkColorFocused;
};

// The registry entry of the painter class TPainter, named AClassName.
template <class TPainter>
TqvLinkPainterClass qvLinkPainterClassOf(const QString& AClassName) {
    return {AClassName,
            [](IqvQueryBuilderSite* ASite) -> std::unique_ptr<TqvQueryBuilderLinkPainter> {
                return std::make_unique<TPainter>(ASite);
            }};
}

// The system's button face and button shadow colours.
QColor qvButtonFaceColor();
QColor qvButtonShadowColor();
