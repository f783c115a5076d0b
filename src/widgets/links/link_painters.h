#pragma once

#include "model/link_types.h"
#include "widgets/links/link_painter.h"

// The registry entry and the user name of a painter class TDerived, from its kClassName
// and kPainterStyle.
template <class TDerived>
class TqvLinkPainterOf : public TqvQueryBuilderLinkPainter {
public:
    using TqvQueryBuilderLinkPainter::TqvQueryBuilderLinkPainter;

    static const TqvLinkPainterClass& Class() {
        static const TqvLinkPainterClass painterClass =
            qvLinkPainterClassOf<TDerived>(QString::fromLatin1(TDerived::kClassName));
        return painterClass;
    }
    const TqvLinkPainterClass& PainterClass() const override { return Class(); }
    QString PainterStyle() const override { return QString::fromLatin1(TDerived::kPainterStyle); }
};

// Circles at inner and triangles at outer ends of the line.
class TqvQueryBuilderLinkPainterSimple : public TqvLinkPainterOf<TqvQueryBuilderLinkPainterSimple> {
public:
    static constexpr char kClassName[] = "TqvQueryBuilderLinkPainterSimple";
    static constexpr char kPainterStyle[] = "Simple";

    explicit TqvQueryBuilderLinkPainterSimple(IqvQueryBuilderSite* AQueryBuilder);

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

private:
    QColor fLinkLinesColor;
    QColor fLinkShapesColor;
};

// A diamond at the middle of the line, with a half box toward each side that keeps all its
// rows.
class TqvQueryBuilderLinkPainterMSSQL : public TqvLinkPainterOf<TqvQueryBuilderLinkPainterMSSQL> {
public:
    static constexpr char kClassName[] = "TqvQueryBuilderLinkPainterMSSQL";
    static constexpr char kPainterStyle[] = "MS SQL Style";

    explicit TqvQueryBuilderLinkPainterMSSQL(IqvQueryBuilderSite* AQueryBuilder);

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
class TqvQueryBuilderLinkPainterAccess : public TqvLinkPainterOf<TqvQueryBuilderLinkPainterAccess> {
public:
    static constexpr char kClassName[] = "TqvQueryBuilderLinkPainterAccess";
    static constexpr char kPainterStyle[] = "Access Style";

    explicit TqvQueryBuilderLinkPainterAccess(IqvQueryBuilderSite* AQueryBuilder);

    QColor LinkColor() const { return fLinkLinesColor; }
    void SetLinkColor(const QColor& AValue) { SetColor(fLinkLinesColor, AValue); }
    TqvMarkStyle MarkStyle() const { return fMarkStyle; }
    void SetMarkStyle(TqvMarkStyle AValue);

    void PaintLink(QPainter& APainter, const TqvQueryBuilderPointArray& ALine, bool AFocused,
                   TqvQueryBuilderLinkConnectToSide AFirstSide,
                   TqvQueryBuilderLinkConnectToSide ASecondSide,
                   const TqvLink& ALink) const override;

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
