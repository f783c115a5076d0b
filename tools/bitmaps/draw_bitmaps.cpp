// Draws every picture of the visual query builder as a PNG file into the folder given on
// the command line. Pictures drawn on white are meant for image lists, which make white
// transparent; the others carry their transparency in the alpha channel. Whites inside
// a picture for an image list are drawn off-white so that they stay.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// The palette every picture is drawn from.
const QColor kOutline(0x3b, 0x4a, 0x5a);
const QColor kBlue(0x3e, 0x7c, 0xc4);
const QColor kLightBlue(0xcf, 0xe0, 0xf4);
const QColor kGreen(0x3a, 0x96, 0x3a);
const QColor kLightGreen(0xd8, 0xf0, 0xd8);
const QColor kRed(0xc8, 0x45, 0x3b);
const QColor kGold(0xe2, 0xa8, 0x2b);
const QColor kDarkGold(0x9a, 0x6c, 0x0e);
const QColor kGray(0x8a, 0x8f, 0x96);
const QColor kLightGray(0xe4, 0xe6, 0xe9);
const QColor kTeal(0x2f, 0x8f, 0x8a);
const QColor kLightTeal(0xd2, 0xee, 0xec);
const QColor kPaper(0xfa, 0xfc, 0xff); // off-white: stays opaque in image lists

enum TBackground { bgTransparent, bgWhite };

using TDraw = std::function<void(QPainter&)>;

// Round caps reach half the pen width past each end point, so end coordinates have to leave room
// for them.
QPen Pen(const QColor& AColor, double AWidth = 1.0) {
    return QPen(AColor, AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- shared shapes ----

// A table: frame, header row and two grid lines, inside ARect.
void DrawTable(QPainter& P, const QRectF& ARect, const QColor& AHeader, const QColor& ALines) {
    // Callers pass edges at half pixels: a 1-pixel pen centred on 1.5 covers exactly column 1,
    // while one on a whole number would be smeared over two columns by antialiasing.
    P.setPen(Pen(kOutline));
    P.setBrush(kPaper);
    P.drawRect(ARect);
    // Rounded so that the header ends on a pixel boundary. For TreeTable's rectangle (top 2.5,
    // height 11) it is round(3.14) = 3, rowTop is 6, and the remaining 7.5 pixels give rows of 2.5
    // with lines at 8.5 and 11.
    const double header = std::round(ARect.height() / 3.5);
    P.fillRect(QRectF(ARect.left() + 0.5, ARect.top() + 0.5, ARect.width() - 0.5, header), AHeader);
    P.setPen(Pen(ALines));
    const double rowTop = ARect.top() + header + 0.5;
    const double rows = (ARect.bottom() - rowTop) / 3.0;
    for (int i = 1; i < 3; ++i)
        P.drawLine(QPointF(ARect.left() + 1, rowTop + i * rows),
                   QPointF(ARect.right() - 1, rowTop + i * rows));
    P.drawLine(QPointF(ARect.center().x(), rowTop + 1),
               QPointF(ARect.center().x(), ARect.bottom() - 1));
    // The frame is drawn again without a brush, because the header fill runs under its right edge
    // and would otherwise leave half of that line coloured.
    P.setPen(Pen(kOutline));
    P.setBrush(Qt::NoBrush);
    P.drawRect(ARect);
}

// An arrow from A to B with a filled head.
void DrawArrow(QPainter& P, QPointF A, QPointF B, const QColor& AColor) {
    // A and B must differ, since their distance is the divisor below. From (0.5, 8) to (8, 8) the
    // direction is (1, 0), the base of the head (4.5, 8) and its rear corners (4.5, 11) and (4.5,
    // 5).
    P.setPen(Pen(AColor, 1.6));
    const QPointF direction = (B - A) / std::hypot(B.x() - A.x(), B.y() - A.y());
    const QPointF normal(-direction.y(), direction.x());
    const QPointF base = B - direction * 3.5;
    // The shaft stops at the base of the head; drawn on to B, its round cap would blunt the tip.
    P.drawLine(A, base);
    P.setPen(Qt::NoPen);
    P.setBrush(AColor);
    P.drawPolygon(QPolygonF{B, base + normal * 3.0, base - normal * 3.0});
}

// A chevron pointing up (AUp) or down, filling the picture.
void DrawChevron(QPainter& P, int AWidth, int AHeight, bool AUp) {
    P.setPen(Pen(kOutline, 1.5));
    // The margin of 1 holds the half width (0.75) of the pen. For 9 x 5 pointing up, the points
    // are (1, 4), (4.5, 1) and (8, 4).
    const double top = 1.0, bottom = AHeight - 1.0;
    const double tip = AUp ? top : bottom, foot = AUp ? bottom : top;
    P.drawPolyline(
        QPolygonF{QPointF(1, foot), QPointF(AWidth / 2.0, tip), QPointF(AWidth - 1.0, foot)});
}

// ---- the builder's pictures ----

void CardinalityOne(QPainter& P) {
    // The path is left open and relies on the painter's default of no brush; with a brush set,
    // drawPath would fill the area between the flag and the stem.
    QPainterPath one;
    one.moveTo(1.5, 3.5);
    one.lineTo(4.0, 1.0);
    one.lineTo(4.0, 10.0);
    P.setPen(Pen(kOutline, 1.6));
    P.drawPath(one);
    P.drawLine(QPointF(1.5, 10.0), QPointF(6.0, 10.0));
}

void CardinalityMany(QPainter& P) {
    // Four curves, two for each loop, begin and end at the crossing (7.5, 4.5). The control points
    // on both sides of a joint lie on one straight line, so the stroke passes through without a
    // kink; move them in pairs.
    QPainterPath infinity;
    infinity.moveTo(7.5, 4.5);
    infinity.cubicTo(5.5, 1.0, 1.0, 1.0, 1.0, 4.5);
    infinity.cubicTo(1.0, 8.0, 5.5, 8.0, 7.5, 4.5);
    infinity.cubicTo(9.5, 1.0, 14.0, 1.0, 14.0, 4.5);
    infinity.cubicTo(14.0, 8.0, 9.5, 8.0, 7.5, 4.5);
    P.setPen(Pen(kOutline, 1.6));
    P.drawPath(infinity);
}

void Magnifier(QPainter& P) {
    P.setPen(Pen(kOutline, 1.6));
    P.setBrush(kLightBlue);
    P.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    // The thicker handle comes after the lens, so it covers the rim where the two meet.
    P.setPen(Pen(kOutline, 2.6));
    P.drawLine(QPointF(10.0, 10.0), QPointF(14.0, 14.0));
    P.setPen(Pen(Qt::white, 1.2));
    // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock: this
    // highlight runs from 100 to 170 degrees, on the lens's upper left.
    P.drawArc(QRectF(3.5, 3.5, 6, 6), 100 * 16, 70 * 16);
}

void ClearMark(QPainter& P, const QColor& ACircle) {
    P.setPen(Qt::NoPen);
    P.setBrush(ACircle);
    P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    // Pure white is possible here because the pictures using this mark have a transparent
    // background and keep their own alpha.
    P.setPen(Pen(Qt::white, 1.8));
    P.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    P.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

void FilterCollapse(QPainter& P) {
    P.setPen(Qt::NoPen);
    P.setBrush(kOutline);
    P.drawPolygon(QPolygonF{QPointF(0.5, 4.5), QPointF(4.5, 0.5), QPointF(8.5, 4.5)});
}

// The field list draws the key one pixel left of its 10-pixel mark column: the key keeps
// to the picture's middle columns, clear of the check box before it.
void PrimaryKey(QPainter& P) {
    // The order matters: the bow and its hole first, then the dark shank and the two teeth, and
    // last the thin gold line. That line is 0.9 wide on a shank of 2.2, which leaves a dark edge
    // of about 0.65 on either side.
    P.setPen(Pen(kDarkGold, 1.2));
    P.setBrush(kGold);
    P.drawEllipse(QPointF(5.0, 4.0), 2.8, 2.8);
    P.setBrush(Qt::white);
    P.drawEllipse(QPointF(4.7, 3.7), 0.8, 0.8);
    P.setPen(Pen(kDarkGold, 2.2));
    P.drawLine(QPointF(6.9, 5.9), QPointF(10.3, 9.3));
    P.setPen(Pen(kDarkGold, 1.5));
    P.drawLine(QPointF(8.4, 7.4), QPointF(7.2, 8.6));
    P.drawLine(QPointF(9.6, 8.6), QPointF(8.4, 9.8));
    P.setPen(Pen(kGold, 0.9));
    P.drawLine(QPointF(7.1, 6.1), QPointF(10.0, 9.0));
}

// AY is the top line of the check box, given at a half pixel; the tick and the text line are
// placed relative to it. With its frame a row covers five pixels, so tops of 1.5, 6.5 and 11.5 use
// up a picture 16 pixels high.
void CheckRow(QPainter& P, double AY, bool AChecked, const QColor& AText) {
    P.setPen(Pen(kOutline));
    P.setBrush(Qt::white);
    P.drawRect(QRectF(1.5, AY, 4, 4));
    if (AChecked) {
        P.setPen(Pen(kGreen, 1.3));
        P.drawPolyline(
            QPolygonF{QPointF(2.3, AY + 2.0), QPointF(3.3, AY + 3.2), QPointF(5.0, AY + 0.8)});
    }
    P.setPen(Pen(AText, 1.4));
    P.drawLine(QPointF(8.0, AY + 2.0), QPointF(14.5, AY + 2.0));
}

void ShowUncheckedField(QPainter& P) {
    CheckRow(P, 1.5, true, kGray);
    // The unchecked row is the one in blue, so it stands out between the two gray checked ones.
    CheckRow(P, 6.5, false, kBlue);
    CheckRow(P, 11.5, true, kGray);
}

void CollapseBox(QPainter& P) {
    // The size repeats the one in kPictures and has to change along with it, as the drawing
    // functions are not told the picture's size.
    DrawChevron(P, 9, 5, true);
}

void ExpandBox(QPainter& P) {
    DrawChevron(P, 9, 5, false);
}

void UnionAdd(QPainter& P) {
    QPainterPath plus;
    plus.addRoundedRect(QRectF(6, 1.5, 4, 13), 1.2, 1.2);
    plus.addRoundedRect(QRectF(1.5, 6, 13, 4), 1.2, 1.2);
    // With the winding rule the crossing of the two bars counts as inside, where the default
    // odd-even rule would leave a hole. It has to be set before simplified(), which merges the
    // bars into one outline so that the pen draws no lines across the middle.
    plus.setFillRule(Qt::WindingFill);
    P.setPen(Pen(kGreen.darker(140), 1.0));
    P.setBrush(kGreen);
    P.drawPath(plus.simplified());
}

void ChainLink(QPainter& P) {
    P.setBrush(Qt::NoBrush);
    // The links are laid out along a horizontal axis through the origin, then moved to the
    // picture's centre and tilted to rise to the right. The transformation is not undone, which is
    // fine because Draw makes a new painter for each picture.
    P.translate(8, 8);
    P.rotate(-45);
    // Both links get their wide dark stroke before either gets the narrow blue one. The blue then
    // runs unbroken where they overlap, with (3.2 - 1.4) / 2 = 0.9 pixels of dark edge on each
    // side.
    P.setPen(Pen(kOutline, 3.2));
    P.drawRoundedRect(QRectF(-7.5, -2.5, 8, 5), 2.5, 2.5);
    P.drawRoundedRect(QRectF(-0.5, -2.5, 8, 5), 2.5, 2.5);
    P.setPen(Pen(kBlue, 1.4));
    P.drawRoundedRect(QRectF(-7.5, -2.5, 8, 5), 2.5, 2.5);
    P.drawRoundedRect(QRectF(-0.5, -2.5, 8, 5), 2.5, 2.5);
}

// ---- image-list pictures (on white) ----

void LinkToReferenced(QPainter& P) {
    DrawTable(P, QRectF(8.5, 3.5, 6, 9), kLightBlue, kLightGray);
    // The tip ends at x = 8, the outer edge of the table's frame, whose 1-pixel line is centred on
    // 8.5.
    DrawArrow(P, QPointF(0.5, 8), QPointF(8.0, 8), kGreen);
}

void LinkToReferencing(QPainter& P) {
    DrawTable(P, QRectF(1.5, 3.5, 6, 9), kLightBlue, kLightGray);
    // The mirror image: the frame's right line is centred on 7.5, so its outer edge, and the tip,
    // are again at x = 8.
    DrawArrow(P, QPointF(15.5, 8), QPointF(8.0, 8), kBlue);
}

void TreeDatabase(QPainter& P) {
    // The side and the rounded bottom are merged into one outline, so no line shows where they
    // meet. The ellipses are centred on the rectangle's edges at y = 3.5 and 12.5, and the lid
    // drawn later hides the straight top edge.
    QPainterPath body;
    body.addRect(QRectF(2.5, 3.5, 11, 9));
    body.addEllipse(QRectF(2.5, 10.5, 11, 4));
    body.setFillRule(Qt::WindingFill);
    P.setPen(Pen(kOutline));
    P.setBrush(kGold);
    P.drawPath(body.simplified());
    P.setBrush(QColor(0xf4, 0xd0, 0x7a));
    P.drawEllipse(QRectF(2.5, 1.5, 11, 4));
    P.setBrush(Qt::NoBrush);
    P.setPen(Pen(kDarkGold));
    // Starting at 180 degrees and spanning 180 draws the lower half of the ellipse, a band
    // parallel to the bottom.
    P.drawArc(QRectF(2.5, 6.0, 11, 4), 180 * 16, 180 * 16);
}

void TreeProcedure(QPainter& P) {
    QPainterPath gear;
    const QPointF centre(8, 8);
    const int teeth = 8;
    // Each step covers 22.5 degrees, even ones at the tooth radius and odd ones at the gap radius.
    // A step starts at the angle where the one before ended, so the line to its first corner is a
    // radial flank. Step 0 runs from -11.25 to 11.25 degrees, a tooth centred on three o'clock.
    for (int i = 0; i < 2 * teeth; ++i) {
        const double radius = (i % 2 == 0) ? 6.8 : 5.0;
        const double from = (i - 0.5) * M_PI / teeth, to = (i + 0.5) * M_PI / teeth;
        const QPointF a = centre + QPointF(std::cos(from), std::sin(from)) * radius;
        const QPointF b = centre + QPointF(std::cos(to), std::sin(to)) * radius;
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 2.2, 2.2);
    // Odd-even filling leaves the inner circle open as the hub's hole.
    gear.setFillRule(Qt::OddEvenFill);
    P.setPen(Pen(kOutline, 1.0));
    P.setBrush(kGray);
    P.drawPath(gear);
}

void TreeSchema(QPainter& P) {
    // The connecting lines come first so that the boxes cover their starting point.
    P.setPen(Pen(kOutline));
    P.drawLine(QPointF(5, 4.5), QPointF(5, 11.5));
    P.drawLine(QPointF(5, 11.5), QPointF(9, 11.5));
    P.drawLine(QPointF(5, 7.5), QPointF(9, 7.5));
    P.setBrush(kBlue);
    P.drawRect(QRectF(2.5, 1.5, 5, 4));
    P.setBrush(kLightBlue);
    P.drawRect(QRectF(9.5, 5.5, 5, 4));
    P.drawRect(QRectF(9.5, 10.5, 5, 4));
}

void TreeSynonym(QPainter& P) {
    DrawTable(P, QRectF(4.5, 1.5, 10, 10), kLightBlue, kLightGray);
    P.setPen(Pen(kOutline));
    P.setBrush(kPaper);
    P.drawRect(QRectF(0.5, 8.5, 7, 7));
    QPainterPath arc;
    arc.moveTo(2.5, 14.0);
    // The control point has the end point's height, so the curve arrives horizontally and fits the
    // arrow head, which is a fixed triangle pointing right.
    arc.quadTo(2.5, 10.5, 6.0, 10.5);
    P.setPen(Pen(kBlue, 1.4));
    P.setBrush(Qt::NoBrush);
    P.drawPath(arc);
    P.setPen(Qt::NoPen);
    P.setBrush(kBlue);
    P.drawPolygon(QPolygonF{QPointF(7.0, 10.5), QPointF(4.8, 8.8), QPointF(4.8, 12.2)});
}

void TreeTable(QPainter& P) {
    DrawTable(P, QRectF(1.5, 2.5, 13, 11), kBlue, kLightGray);
}

void TreeView(QPainter& P) {
    DrawTable(P, QRectF(1.5, 2.5, 13, 11), kTeal, kLightTeal);
    P.setPen(Pen(kOutline, 1.1));
    P.setBrush(kLightTeal);
    P.drawEllipse(QPointF(8.0, 12.0), 2.2, 2.2);
    P.drawEllipse(QPointF(12.8, 12.0), 2.2, 2.2);
    // The two lenses are 4.8 apart with radii of 2.2, and this short line bridges the gap of 0.4
    // between them.
    P.drawLine(QPointF(10.2, 11.6), QPointF(10.6, 11.6));
}

void TreeFolder(QPainter& P) {
    QPainterPath folder;
    folder.moveTo(1.5, 3.5);
    folder.lineTo(6.0, 3.5);
    folder.lineTo(7.5, 5.0);
    folder.lineTo(14.5, 5.0);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    P.setPen(Pen(kDarkGold));
    P.setBrush(kGold);
    P.drawPath(folder);
    P.setBrush(QColor(0xf6, 0xd3, 0x7e));
    // The lighter front covers the folder from y = 6.5 down and leaves the tab and a strip of the
    // back visible above it.
    P.drawRect(QRectF(1.5, 6.5, 13, 7));
}

// ---- union operators: two overlapping sets ----

enum TSetPart { spLeft = 1, spBoth = 2, spRight = 4 };

// AParts is a sum of TSetPart bits naming the areas to fill in blue. With spLeft alone, as for
// EXCEPT, the left crescent is blue while the overlap and the right crescent stay off-white.
void VennDiagram(QPainter& P, int AParts, bool AAll) {
    if (AAll) {
        // The duplicates the operator keeps: a second pair of sets behind the first.
        P.setPen(Pen(kGray, 1.0));
        P.setBrush(kLightGray);
        P.drawEllipse(QPointF(7.5, 6.0), 4.3, 4.3);
        P.drawEllipse(QPointF(11.2, 6.0), 4.3, 4.3);
        // Shifts everything drawn from here on to the lower left, so that the front pair leaves
        // part of the back pair in sight.
        P.translate(-1.8, 1.8);
    }
    // The circles are smaller when two pairs share the picture. A single pair spans 8 - 2 - 4.8 =
    // 1.2 to 14.8 in width.
    const double radius = AAll ? 4.3 : 4.8;
    const double distance = AAll ? 1.85 : 2.0;
    QPainterPath left, right;
    left.addEllipse(QPointF(8.0 - distance, 8.0), radius, radius);
    right.addEllipse(QPointF(8.0 + distance, 8.0), radius, radius);
    QPainterPath filled;
    if (AParts & spLeft)
        filled = filled.united(left.subtracted(right));
    if (AParts & spRight)
        filled = filled.united(right.subtracted(left));
    if (AParts & spBoth)
        filled = filled.united(left.intersected(right));
    // With all three bits set, the pieces are replaced by one plain union, so no seams can remain
    // where they would meet.
    if (AParts == (spLeft | spBoth | spRight))
        filled = left.united(right);
    P.setPen(Qt::NoPen);
    // The off-white ground makes the unselected areas opaque; without it they would let the
    // background through.
    P.setBrush(kPaper);
    P.drawPath(left.united(right));
    P.setBrush(kBlue);
    P.drawPath(filled);
    P.setPen(Pen(kOutline, 1.0));
    P.setBrush(Qt::NoBrush);
    P.drawPath(left);
    P.drawPath(right);
}

// ---- the select-list grid's row toolbar ----

// The glyphs of a toolbar strip: 11 x 11 each, the normal one first, then the disabled one.
constexpr int kToolbarGlyph = 11;
enum TToolbarGlyph { tgUp, tgDown, tgInsert, tgDelete };

// Draws into a cell of kToolbarGlyph pixels square at the painter's current origin, so the caller
// picks the cell by translating. The triangles need no pen; the two line glyphs set their own.
void ToolbarGlyph(QPainter& P, TToolbarGlyph AGlyph, const QColor& AColor) {
    const double side = kToolbarGlyph;
    P.setPen(Qt::NoPen);
    P.setBrush(AColor);
    switch (AGlyph) {
    case tgUp:
        P.drawPolygon(
            QPolygonF{QPointF(side / 2, 2), QPointF(side - 1.5, side - 3), QPointF(1.5, side - 3)});
        break;
    case tgDown:
        P.drawPolygon(
            QPolygonF{QPointF(1.5, 3), QPointF(side - 1.5, 3), QPointF(side / 2, side - 2)});
        break;
    case tgInsert:
        // Flat caps end the bars exactly at 1.5 and 9.5. The cross below uses round caps, which
        // add 1 pixel, so its lines start at 2.5 to reach about as far.
        P.setPen(QPen(AColor, 2.0, Qt::SolidLine, Qt::FlatCap));
        P.drawLine(QPointF(side / 2, 1.5), QPointF(side / 2, side - 1.5));
        P.drawLine(QPointF(1.5, side / 2), QPointF(side - 1.5, side / 2));
        break;
    case tgDelete:
        P.setPen(QPen(AColor, 2.0, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(2.5, 2.5), QPointF(side - 2.5, side - 2.5));
        P.drawLine(QPointF(side - 2.5, 2.5), QPointF(2.5, side - 2.5));
        break;
    }
}

void ToolbarStrip(QPainter& P, TToolbarGlyph AGlyph, const QColor& AColor) {
    ToolbarGlyph(P, AGlyph, AColor);
    // Moves the origin to the second cell; a strip therefore needs a picture 2 * kToolbarGlyph
    // wide.
    P.translate(kToolbarGlyph, 0);
    ToolbarGlyph(P, AGlyph, kGray.lighter(130));
}

// The show button's glyph: a narrow triangle pointing left (collapse) or right (expand).
void ToolbarShowGlyph(QPainter& P, bool ACollapse) {
    P.setPen(Qt::NoPen);
    P.setBrush(kOutline);
    // Only the x positions swap: collapsing gives (4, 2), (0, 7), (4, 12), and expanding gives (0,
    // 2), (4, 7), (0, 12).
    const double tip = ACollapse ? 0.0 : 4.0, foot = ACollapse ? 4.0 : 0.0;
    P.drawPolygon(QPolygonF{QPointF(foot, 2), QPointF(tip, 7), QPointF(foot, 12)});
}

// One output file. The entries of kPictures are filled in by position, so the order of these
// fields matters.
struct TPicture {
    // Becomes the file name, with ".png" appended.
    const char* Name;
    int Width;
    int Height;
    TBackground Background;
    // A std::function, so that an entry can be a plain function or a lambda that supplies further
    // arguments.
    TDraw Draw;
};

// Names must be unique, since a second entry of the same name would overwrite the first one's
// file. Width and Height must suit the coordinates in the drawing function: anything outside them
// is cut off.
const TPicture kPictures[] = {
    {"QVQBLINKCARDINALITYONE", 7, 11, bgTransparent, &CardinalityOne},
    {"QVQBLINKCARDINALITYMANY", 15, 9, bgTransparent, &CardinalityMany},
    {"QVQBDATASOURCE_FILTER", 16, 16, bgTransparent, &Magnifier},
    {"QVQBDATASOURCE_FILTER_CLEAR", 16, 16, bgTransparent, [](QPainter& P) { ClearMark(P, kRed); }},
    {"QVQBDATASOURCE_FILTER_CLEAR_GRAY", 16, 16, bgTransparent,
     [](QPainter& P) { ClearMark(P, kGray.lighter(115)); }},
    {"QVQBDATASOURCE_FILTER_COLLAPSE", 9, 5, bgTransparent, &FilterCollapse},
    {"QVQBFIELDMARK_PRIMARYKEY", 12, 12, bgTransparent, &PrimaryKey},
    {"SHOW_UNCHECKED_FIELD", 16, 16, bgTransparent, &ShowUncheckedField},
    {"QVQBDATASOURCE_COLLAPSE", 9, 5, bgTransparent, &CollapseBox},
    {"QVQBDATASOURCE_EXPAND", 9, 5, bgTransparent, &ExpandBox},
    {"QVQBUNION_ADD", 16, 16, bgTransparent, &UnionAdd},
    {"QVQBLINK", 16, 16, bgTransparent, &ChainLink},
    {"QVQBLINKTOREFERENCED", 16, 16, bgWhite, &LinkToReferenced},
    {"QVQBLINKTOREFERENCING", 16, 16, bgWhite, &LinkToReferencing},
    {"QVQBTREEDATABASE", 16, 16, bgWhite, &TreeDatabase},
    {"QVQBTREEPROCEDURE", 16, 16, bgWhite, &TreeProcedure},
    {"QVQBTREESCHEMA", 16, 16, bgWhite, &TreeSchema},
    {"QVQBTREESYNONYM", 16, 16, bgWhite, &TreeSynonym},
    {"QVQBTREETABLE", 16, 16, bgWhite, &TreeTable},
    {"QVQBTREEVIEW", 16, 16, bgWhite, &TreeView},
    {"QVQBTREEFOLDER", 16, 16, bgWhite, &TreeFolder},
    {"QVQB_UNION", 16, 16, bgTransparent,
     [](QPainter& P) { VennDiagram(P, spLeft | spBoth | spRight, false); }},
    {"QVQB_UNIONALL", 16, 16, bgTransparent,
     [](QPainter& P) { VennDiagram(P, spLeft | spBoth | spRight, true); }},
    {"QVQB_EXCEPT", 16, 16, bgTransparent, [](QPainter& P) { VennDiagram(P, spLeft, false); }},
    {"QVQB_EXCEPTALL", 16, 16, bgTransparent, [](QPainter& P) { VennDiagram(P, spLeft, true); }},
    {"QVQB_INTERSECT", 16, 16, bgTransparent, [](QPainter& P) { VennDiagram(P, spBoth, false); }},
    {"QVQB_INTERSECTALL", 16, 16, bgTransparent, [](QPainter& P) { VennDiagram(P, spBoth, true); }},
    {"QVQBGRIDTOOLBAR_UP", 2 * kToolbarGlyph, kToolbarGlyph, bgTransparent,
     [](QPainter& P) { ToolbarStrip(P, tgUp, kBlue); }},
    {"QVQBGRIDTOOLBAR_DOWN", 2 * kToolbarGlyph, kToolbarGlyph, bgTransparent,
     [](QPainter& P) { ToolbarStrip(P, tgDown, kBlue); }},
    {"QVQBGRIDTOOLBAR_INSERT", 2 * kToolbarGlyph, kToolbarGlyph, bgTransparent,
     [](QPainter& P) { ToolbarStrip(P, tgInsert, kGreen); }},
    {"QVQBGRIDTOOLBAR_DELETE", 2 * kToolbarGlyph, kToolbarGlyph, bgTransparent,
     [](QPainter& P) { ToolbarStrip(P, tgDelete, kRed); }},
    {"QVQBGRIDTOOLBAR_COLLAPSE", 4, 14, bgTransparent,
     [](QPainter& P) { ToolbarShowGlyph(P, true); }},
    {"QVQBGRIDTOOLBAR_EXPAND", 4, 14, bgTransparent,
     [](QPainter& P) { ToolbarShowGlyph(P, false); }},
};

bool Draw(const TPicture& APicture, const QString& AFolder) {
    QImage image(APicture.Width, APicture.Height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill is needed for transparent pictures as well.
    image.fill(APicture.Background == bgWhite ? Qt::white : Qt::transparent);
    {
        // The block ends the painter before the image is replaced or saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        APicture.Draw(painter);
    }
    if (APicture.Background == bgWhite)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Returns false if the file cannot be written, for instance because the folder does not exist;
    // save() does not create it.
    return image.save(AFolder + QLatin1Char('/') + QLatin1String(APicture.Name) + ".png", "PNG");
}

} // namespace

// Returns 0 on success, 1 at the first picture that cannot be written (earlier files stay) and 2
// on wrong usage. No application object is made: painting shapes on a QImage works without one,
// whereas QPixmap or text would need it.
int main(int argc, char** argv) {
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: qvbitmaps <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const TPicture& picture : kPictures) {
        if (!Draw(picture, folder)) {
            err << "cannot write " << picture.Name << " into " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
