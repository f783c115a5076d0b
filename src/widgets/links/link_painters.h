#pragma once

#include "model/link_types.h"
#include "widgets/links/link_painter.h"

// Circles at inner and triangles at outer ends of the line.
class TqvQueryBuilderLinkPainterSimple : public TqvQueryBuilderLinkPainter {
public:
    explicit TqvQueryBuilderLinkPainterSimple(IqvQueryBuilderSite* AQueryBuilder);
    static const TqvLinkPainterClass& Class();

    // The line and the outlines of the end marks.
    QColor LinkColor() const { return fLinkLinesColor; }
    void SetLinkColor(const QColor& AValue) { SetColor(fLinkLinesColor, AValue); }
    // The fill of the end marks.
    QColor LinkShapesColor() const { return fLinkShapesColor; }
    void SetLinkShapesColor(const QColor& AValue) { SetColor(fLinkShapesColor, AValue); }

    void PaintLink(QPainter& APainter, const TqvQueryBuilderPointArray& ALine, bool AFocused,
                   TqvQueryBuilderLinkConnectToSide AFirstSide,
                   TqvQueryBuilderLinkConnectToSide ASecondSide,
                   const TqvLink& ALink) const override;
    QString PainterStyle() const override;
    const TqvLinkPainterClass& PainterClass() const override { return Class(); }

private:
    QColor fLinkLinesColor;
    QColor fLinkShapesColor;
};

// A diamond at the middle of the line, with a half box toward each side that keeps all its
// rows.
class TqvQueryBuilderLinkPainterMSSQL : public TqvQueryBuilderLinkPainter {
public:
    explicit TqvQueryBuilderLinkPainterMSSQL(IqvQueryBuilderSite* AQueryBuilder);
    static const TqvLinkPainterClass& Class();

    QColor LinkColor() const { return fLinkColor; }
    void SetLinkColor(const QColor& AValue) { SetColor(fLinkColor, AValue); }
    // The fill of the middle marks while the link has the focus; without it they take
    // MarkColor.
    QColor LinkColorFocused() const { return fLinkColorFocused; }
    void SetLinkColorFocused(const QColor& AValue) { SetColor(fLinkColorFocused, AValue); }
    QColor LinkBorderColor() const { return fLinkBorderColor; }
    void SetLinkBorderColor(const QColor& AValue) { SetColor(fLinkBorderColor, AValue); }

    void PaintLink(QPainter& APainter, const TqvQueryBuilderPointArray& ALine, bool AFocused,
                   TqvQueryBuilderLinkConnectToSide AFirstSide,
                   TqvQueryBuilderLinkConnectToSide ASecondSide,
                   const TqvLink& ALink) const override;
    QString PainterStyle() const override;
    const TqvLinkPainterClass& PainterClass() const override { return Class(); }

private:
    QColor fLinkColor;
    QColor fLinkColorFocused;
    QColor fLinkBorderColor;
};

// The marks the Access painter draws: small end marks, or middle diamonds.
enum TqvMarkStyle { msAccess, msEnterpriseManager };

// Small dots and arrows at the line's ends (an arrow points at the box whose partner keeps
// all its rows), the cardinality pictures above the stubs, or, in the second mark style,
// a diamond at the middle.
class TqvQueryBuilderLinkPainterAccess : public TqvQueryBuilderLinkPainter {
public:
    explicit TqvQueryBuilderLinkPainterAccess(IqvQueryBuilderSite* AQueryBuilder);
    static const TqvLinkPainterClass& Class();

    QColor LinkColor() const { return fLinkLinesColor; }
    void SetLinkColor(const QColor& AValue) { SetColor(fLinkLinesColor, AValue); }
    TqvMarkStyle MarkStyle() const { return fMarkStyle; }
    void SetMarkStyle(TqvMarkStyle AValue);

    void PaintLink(QPainter& APainter, const TqvQueryBuilderPointArray& ALine, bool AFocused,
                   TqvQueryBuilderLinkConnectToSide AFirstSide,
                   TqvQueryBuilderLinkConnectToSide ASecondSide,
                   const TqvLink& ALink) const override;
    QString PainterStyle() const override;
    const TqvLinkPainterClass& PainterClass() const override { return Class(); }

private:
    void DrawCardinalityStub(QPainter& APainter, const QPoint& AEdge, const QPoint& AStubEnd,
                             TqvQueryBuilderLinkCardinality ACardinality) const;
    void DrawAccessMarks(QPainter& APainter, const TqvQueryBuilderPointArray& ALine,
                         TqvQueryBuilderLinkConnectToSide AFirstSide,
                         TqvQueryBuilderLinkConnectToSide ASecondSide, const TqvLink& ALink) const;
    void DrawEnterpriseManagerMarks(QPainter& APainter, const TqvQueryBuilderPointArray& ALine,
                                    bool AFocused, const TqvLink& ALink) const;

    QColor fLinkLinesColor;
    TqvMarkStyle fMarkStyle = msAccess;
};
