#include "gui/widgets/imagelists.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

// Every picture is painted in code. A drawing works in a square of "logical" units (24 for the
// menu list, 16 for the tree marks and the button glyphs, 32 for the program's icon) and is
// rendered at whole multiples of that size, so lines placed on half units stay on the pixel grid
// both at 1x and at 2x.
//
// The lists are built on first use and kept in function-local statics (C++ makes their
// initialisation thread-safe). QPixmap and QIcon need a QGuiApplication: call these functions
// only after one exists.

namespace memoral {

ImageList::ImageList(QSize size, std::vector<QIcon> icons)
    : size_(size)
    , icons_(std::move(icons))
{
}

QIcon ImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    return icons_[static_cast<std::size_t>(index)];
}

namespace {

using Draw = void (*)(QPainter&);

// Palette: a few saturated fills, each with a darker shade for its outline.
const QColor kInk(0x45, 0x52, 0x66);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperFold(0xdc, 0xe3, 0xec);
const QColor kPaperLine(0x9f, 0xae, 0xc2);
const QColor kBlue(0x34, 0x7d, 0xe8);
const QColor kBlueDark(0x1f, 0x55, 0xb0);
const QColor kBlueLight(0xd6, 0xe7, 0xff);
const QColor kGreen(0x2e, 0xaa, 0x5c);
const QColor kGreenDark(0x1c, 0x78, 0x40);
const QColor kRed(0xe5, 0x3e, 0x3e);
const QColor kRedDark(0xa8, 0x22, 0x22);
const QColor kOrange(0xf5, 0x8f, 0x1f);
const QColor kOrangeDark(0xb8, 0x60, 0x0c);
const QColor kYellow(0xf7, 0xc5, 0x31);
const QColor kYellowDark(0xb8, 0x85, 0x0a);
const QColor kFolder(0xf6, 0xc4, 0x52);
const QColor kFolderBack(0xe3, 0xa3, 0x2e);
const QColor kFolderDark(0xa8, 0x6f, 0x10);
const QColor kSteel(0x72, 0x83, 0x9b);
const QColor kSteelDark(0x47, 0x55, 0x6a);
const QColor kSteelLight(0xdd, 0xe3, 0xeb);
const QColor kWood(0xb8, 0x74, 0x38);
const QColor kWoodDark(0x77, 0x45, 0x1c);
const QColor kPurple(0x8e, 0x6c, 0xd8);
const QColor kPurpleDark(0x5e, 0x43, 0xa6);

QPen Stroke(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A 1-unit outline with mitred corners keeps rectangles crisp.
QPen Outline(const QColor& color)
{
    return QPen(color, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void Fill(QPainter& p, const QPainterPath& path, const QColor& fill, const QPen& pen)
{
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QPainterPath RoundRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Circle(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// A sheet of paper with a folded top-right corner; edges on half units.
void Sheet(QPainter& p, QRectF r, qreal fold, const QColor& fill = kPaper,
    const QColor& edge = kInk, const QColor& foldFill = kPaperFold)
{
    Fill(p,
        Polygon({ r.topLeft(), { r.right() - fold, r.top() }, { r.right(), r.top() + fold },
            r.bottomRight(), r.bottomLeft() }),
        fill, Outline(edge));
    Fill(p,
        Polygon({ { r.right() - fold, r.top() }, { r.right() - fold, r.top() + fold },
            { r.right(), r.top() + fold } }),
        foldFill, QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
}

void TextLines(QPainter& p, qreal left, qreal right, std::initializer_list<qreal> ys,
    const QColor& color = kPaperLine)
{
    p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : ys)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// A round badge with a white plus, for the "add" variants.
void PlusBadge(QPainter& p, QPointF c, qreal r)
{
    Fill(p, Circle(c, r), kGreen, QPen(kPaper, 1.5));
    p.setPen(QPen(kPaper, 2.0, Qt::SolidLine, Qt::FlatCap));
    const qreal arm = r - 2.0;
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

// A cross drawn twice, dark then light, so it has an outline on any background.
void Cross(QPainter& p, QRectF r, qreal width)
{
    for (const auto& [color, w] : { std::pair { kRedDark, width + 2.0 }, { kRed, width } }) {
        p.setPen(Stroke(color, w));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
}

void Check(QPainter& p, QPointF a, QPointF b, QPointF c, qreal width, const QColor& color,
    const QColor& edge)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    p.setBrush(Qt::NoBrush);
    if (edge.isValid()) {
        p.setPen(Stroke(edge, width + 2.0));
        p.drawPath(path);
    }
    p.setPen(Stroke(color, width));
    p.drawPath(path);
}

// An arc of a circle ending in an arrowhead that sits on the circle and points along the sweep.
void ArcArrow(QPainter& p, QPointF c, qreal r, qreal startDeg, qreal sweepDeg, qreal width,
    qreal head, const QColor& color)
{
    const qreal dir = sweepDeg > 0 ? 1.0 : -1.0;
    const qreal headDeg = qRadiansToDegrees(head / r) * dir;
    const qreal endDeg = startDeg + sweepDeg;
    const qreal baseDeg = endDeg - headDeg;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    // Run a little into the head so no seam shows between the two.
    arc.arcTo(box, startDeg, sweepDeg - headDeg * 0.7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);

    // Angles count counter-clockwise while screen y grows downwards, hence the minus on sine.
    const auto onCircle = [&](qreal deg, qreal radius) {
        const qreal t = qDegreesToRadians(deg);
        return QPointF(c.x() + radius * std::cos(t), c.y() - radius * std::sin(t));
    };
    const qreal spread = head * 0.85;
    p.setPen(Stroke(color, 0.8));
    p.setBrush(color);
    p.drawPath(Polygon(
        { onCircle(endDeg, r), onCircle(baseDeg, r + spread), onCircle(baseDeg, r - spread) }));
}

// A question mark: a bowl, a stem and a dot, centred on x; height is from bowl top to dot.
void QuestionMark(QPainter& p, QPointF top, qreal height, qreal width, const QColor& color)
{
    const qreal r = height * 0.24;
    const QRectF bowl(top.x() - r, top.y(), 2 * r, 2 * r);
    QPainterPath path;
    path.arcMoveTo(bowl, 165);
    path.arcTo(bowl, 165, -215);
    const QPointF stem(top.x(), top.y() + height * 0.70);
    path.quadTo(QPointF(top.x(), top.y() + 2 * r + height * 0.02), stem);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(top.x(), top.y() + height - width * 0.55), width * 0.62, width * 0.62);
}

// A straight arrow pointing up, centred on x; mirrored by the callers for the other directions.
QPainterPath UpArrow(
    qreal cx, qreal top, qreal bottom, qreal headHalf, qreal shaftHalf, qreal headLength)
{
    const qreal base = top + headLength;
    return Polygon({ { cx, top }, { cx + headHalf, base }, { cx + shaftHalf, base },
        { cx + shaftHalf, bottom }, { cx - shaftHalf, bottom }, { cx - shaftHalf, base },
        { cx - headHalf, base } });
}

QPainterPath Star(QPointF c, qreal outer, qreal inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const qreal r = i % 2 == 0 ? outer : inner;
        points << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

void ClosedFolder(QPainter& p)
{
    Fill(p,
        Polygon({ { 2.5, 4.5 }, { 8.5, 4.5 }, { 10.5, 6.5 }, { 20.5, 6.5 }, { 20.5, 19.5 },
            { 2.5, 19.5 } }),
        kFolderBack, Outline(kFolderDark));
    Fill(p, Polygon({ { 2.5, 8.5 }, { 20.5, 8.5 }, { 20.5, 19.5 }, { 2.5, 19.5 } }), kFolder,
        Outline(kFolderDark));
}

// ---- ImageList1, 24 units ----

void DrawNewQuestion(QPainter& p)
{
    Sheet(p, QRectF(QPointF(3.5, 1.5), QPointF(17.5, 21.5)), 5);
    TextLines(p, 6, 12, { 8.5 });
    TextLines(p, 6, 15, { 11.5, 14.5 });
    PlusBadge(p, QPointF(17, 17), 6);
}

void DrawPencil(QPainter& p)
{
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    const qreal h = 3.0; // half the width of the pencil
    // Wooden cone, graphite point, body, metal band, eraser: from the point to the back.
    Fill(p, Polygon({ { -12.5, 0 }, { -7, -h }, { -7, h } }), QColor(0xf6, 0xdc, 0xae),
        Stroke(kWoodDark, 1));
    Fill(p, Polygon({ { -12.5, 0 }, { -10.3, -1.2 }, { -10.3, 1.2 } }), kInk, Stroke(kInk, 0.8));
    Fill(p, Polygon({ { -7, -h }, { 5, -h }, { 5, h }, { -7, h } }), kYellow,
        Stroke(kYellowDark, 1));
    p.setPen(QPen(kYellowDark, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(-7, 0), QPointF(5, 0));
    Fill(p, Polygon({ { 5, -h }, { 7.5, -h }, { 7.5, h }, { 5, h } }), kSteelLight,
        Stroke(kSteelDark, 1));
    QPainterPath eraser;
    eraser.moveTo(7.5, -h);
    eraser.lineTo(10, -h);
    eraser.quadTo(11.5, -h, 11.5, -h + 1.5);
    eraser.lineTo(11.5, h - 1.5);
    eraser.quadTo(11.5, h, 10, h);
    eraser.lineTo(7.5, h);
    eraser.closeSubpath();
    Fill(p, eraser, QColor(0xf2, 0x8b, 0x9a), Stroke(QColor(0xa8, 0x45, 0x55), 1));
    p.restore();
}

void DrawDelete(QPainter& p)
{
    Cross(p, QRectF(QPointF(6, 6), QPointF(18, 18)), 3.5);
}

void DrawCopy(QPainter& p)
{
    Sheet(p, QRectF(QPointF(2.5, 1.5), QPointF(14.5, 16.5)), 4, kBlueLight, kBlueDark,
        QColor(0xaf, 0xcc, 0xf5));
    Sheet(p, QRectF(QPointF(8.5, 6.5), QPointF(20.5, 21.5)), 4, kPaper, kBlueDark,
        QColor(0xaf, 0xcc, 0xf5));
    TextLines(p, 11, 18, { 12.5, 15.5, 18.5 }, QColor(0x7f, 0xa8, 0xe6));
}

void DrawMoveUp(QPainter& p)
{
    Fill(p, UpArrow(12, 2.5, 21.5, 9.5, 4.5, 9), kBlue, Outline(kBlueDark));
}

void DrawMoveDown(QPainter& p)
{
    p.save();
    p.translate(0, 24);
    p.scale(1, -1);
    DrawMoveUp(p);
    p.restore();
}

void DrawResetScore(QPainter& p)
{
    ArcArrow(p, QPointF(12, 12), 8.5, 110, 300, 2.4, 4.2, kBlue);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2.0));
    p.drawEllipse(QPointF(12, 12), 2.6, 4.0);
}

void DrawPlay(QPainter& p)
{
    Fill(p, Polygon({ { 6.5, 3.5 }, { 20.5, 12 }, { 6.5, 20.5 } }), kGreen, Stroke(kGreenDark, 1));
}

void DrawStop(QPainter& p)
{
    Fill(p, RoundRect(QRectF(4.5, 4.5, 15, 15), 2.5), kRed, Outline(kRedDark));
}

void Window(QPainter& p, QRectF r)
{
    Fill(p, Polygon({ r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() }), kPaper,
        Outline(kBlueDark));
    Fill(p,
        Polygon(
            { r.topLeft(), r.topRight(), { r.right(), r.top() + 4 }, { r.left(), r.top() + 4 } }),
        kBlue, Outline(kBlueDark));
}

void DrawRestoreWindow(QPainter& p)
{
    Window(p, QRectF(QPointF(2.5, 2.5), QPointF(21.5, 15.5)));
    Fill(p, UpArrow(15, 9.5, 22.5, 5.5, 2.5, 6), kGreen, Outline(kGreenDark));
}

void DrawSeveral(QPainter& p)
{
    Sheet(p, QRectF(QPointF(6.5, 0.5), QPointF(21.5, 16.5)), 0, kPaperFold, kSteelDark);
    Sheet(p, QRectF(QPointF(4.5, 2.5), QPointF(19.5, 18.5)), 0, kSteelLight, kSteelDark);
    Sheet(p, QRectF(QPointF(2.5, 4.5), QPointF(17.5, 22.5)), 0, kPaper, kSteelDark);
    for (qreal y : { 9.0, 13.5, 18.0 }) {
        Check(
            p, QPointF(4.8, y), QPointF(6.3, y + 1.5), QPointF(9, y - 1.5), 1.6, kGreen, QColor());
        TextLines(p, 11, 15, { y + 0.5 }, kPaperLine);
    }
}

void DrawGear(QPainter& p)
{
    const QPointF c(12, 12);
    const qreal body = 7.6;
    const qreal outer = 10.6;
    QPolygonF points;
    for (int k = 0; k < 8; ++k) {
        const qreal a = 22.5 + 45.0 * k;
        for (const auto& [r, da] :
            { std::pair { body, -15.0 }, { outer, -9.0 }, { outer, 9.0 }, { body, 15.0 } }) {
            const qreal t = qDegreesToRadians(a + da);
            points << QPointF(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
        }
    }
    QPainterPath gear;
    gear.addPolygon(points);
    gear.closeSubpath();
    gear.addEllipse(c, 3.2, 3.2);
    gear.setFillRule(Qt::OddEvenFill);
    Fill(p, gear, kSteel, Stroke(kSteelDark, 1));
}

void DrawSave(QPainter& p)
{
    Fill(p, Polygon({ { 3.5, 3.5 }, { 17.5, 3.5 }, { 20.5, 6.5 }, { 20.5, 20.5 }, { 3.5, 20.5 } }),
        kBlue, Outline(kBlueDark));
    Fill(p, Polygon({ { 7.5, 3.5 }, { 16.5, 3.5 }, { 16.5, 9.5 }, { 7.5, 9.5 } }), kSteelLight,
        Outline(kBlueDark));
    p.setPen(Qt::NoPen);
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(13, 5, 2, 3));
    Fill(p, Polygon({ { 6.5, 12.5 }, { 17.5, 12.5 }, { 17.5, 20.5 }, { 6.5, 20.5 } }), kPaper,
        Outline(kBlueDark));
    TextLines(p, 8, 16, { 15.5, 17.5 });
}

void DrawHelp(QPainter& p)
{
    Fill(p, Circle(QPointF(12, 12), 10), kBlue, Stroke(kBlueDark, 1));
    QuestionMark(p, QPointF(12, 5.2), 13.6, 2.6, kPaper);
}

void DrawCheckedBox(QPainter& p)
{
    Fill(p, RoundRect(QRectF(3.5, 3.5, 17, 17), 2.5), kPaper, Outline(kSteelDark));
    Check(p, QPointF(7, 12), QPointF(10.5, 15.8), QPointF(17.5, 7.5), 2.6, kGreen, QColor());
}

void DrawWhatsNew(QPainter& p)
{
    Sheet(p, QRectF(QPointF(3.5, 2.5), QPointF(17.5, 21.5)), 0);
    TextLines(p, 6, 12, { 7.5, 10.5 });
    TextLines(p, 6, 15, { 13.5, 16.5, 19.5 });
    Fill(p, Star(QPointF(16.5, 7.5), 7, 3), kYellow, Stroke(kYellowDark, 1));
}

void DrawUpdate(QPainter& p)
{
    ArcArrow(p, QPointF(12, 12), 8, 100, 150, 2.6, 4.2, kGreen);
    ArcArrow(p, QPointF(12, 12), 8, 280, 150, 2.6, 4.2, kGreen);
}

void Magnifier(QPainter& p, QPointF c, qreal r, qreal ring, QPointF handleEnd, qreal handle)
{
    const QPointF dir = (handleEnd - c) / std::hypot(handleEnd.x() - c.x(), handleEnd.y() - c.y());
    p.setPen(Stroke(kSteelDark, handle));
    p.drawLine(c + dir * (r + ring * 0.5), handleEnd);
    p.setPen(QPen(kSteelDark, ring));
    p.setBrush(QColor(0xe8, 0xf3, 0xff, 0xe0));
    p.drawEllipse(c, r, r);
    // A glint on the glass.
    p.setPen(Stroke(kPaper, ring * 0.6));
    p.setBrush(Qt::NoBrush);
    const QRectF glint(c.x() - r * 0.6, c.y() - r * 0.6, r * 1.2, r * 1.2);
    p.drawArc(glint, 100 * 16, 70 * 16);
}

void DrawCheckUpdate(QPainter& p)
{
    const QPointF c(10.5, 10.5);
    Fill(p, Circle(c, 8.5), QColor(0x5c, 0xa8, 0xf0), Stroke(kBlueDark, 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlueDark, 1));
    p.drawEllipse(c, 3.6, 8.5);
    p.drawLine(QPointF(2, c.y()), QPointF(19, c.y()));
    p.drawLine(QPointF(c.x(), 2), QPointF(c.x(), 19));
    Magnifier(p, QPointF(16.5, 16.5), 3.6, 1.8, QPointF(21.5, 21.5), 3);
}

void DrawOpen(QPainter& p)
{
    Fill(p,
        Polygon({ { 2.5, 4.5 }, { 8.5, 4.5 }, { 10.5, 6.5 }, { 18.5, 6.5 }, { 18.5, 19.5 },
            { 2.5, 19.5 } }),
        kFolderBack, Outline(kFolderDark));
    Fill(p, Polygon({ { 6.5, 10.5 }, { 22.5, 10.5 }, { 18.5, 19.5 }, { 2.5, 19.5 } }), kFolder,
        Stroke(kFolderDark, 1));
}

void DrawMerge(QPainter& p)
{
    ClosedFolder(p);
    PlusBadge(p, QPointF(18, 17), 5.5);
}

void DrawToTray(QPainter& p)
{
    Fill(p,
        Polygon({ { 2.5, 13.5 }, { 7.5, 13.5 }, { 9.5, 16.5 }, { 14.5, 16.5 }, { 16.5, 13.5 },
            { 21.5, 13.5 }, { 21.5, 21.5 }, { 2.5, 21.5 } }),
        kSteel, Stroke(kSteelDark, 1));
    p.save();
    p.translate(0, 17);
    p.scale(1, -1);
    Fill(p, UpArrow(12, 0, 15.5, 6.5, 2.5, 6.5), kBlue, Outline(kBlueDark));
    p.restore();
}

void DrawExit(QPainter& p)
{
    // Door frame, the leaf swung open towards the viewer, and the way out.
    Fill(p, Polygon({ { 2.5, 2.5 }, { 13.5, 2.5 }, { 13.5, 21.5 }, { 2.5, 21.5 } }), kSteelLight,
        Outline(kSteelDark));
    Fill(p, Polygon({ { 2.5, 2.5 }, { 9.5, 4.5 }, { 9.5, 22.5 }, { 2.5, 21.5 } }), kWood,
        Stroke(kWoodDark, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8, 13), 1, 1);
    p.save();
    p.translate(22.5, 12);
    p.rotate(90);
    Fill(p, UpArrow(0, 0, 11, 5.5, 2.5, 5), kRed, Stroke(kRedDark, 1));
    p.restore();
}

void DrawBlankSheet(QPainter& p)
{
    Sheet(p, QRectF(QPointF(4.5, 2.5), QPointF(19.5, 21.5)), 5);
}

void DrawDot(QPainter& p)
{
    Fill(p, Circle(QPointF(12, 12), 4.5), kSteel, Stroke(kSteelDark, 1));
}

void DrawBookmark(QPainter& p)
{
    Fill(p, Polygon({ { 7.5, 2.5 }, { 16.5, 2.5 }, { 16.5, 21.5 }, { 12, 17 }, { 7.5, 21.5 } }),
        kPurple, Stroke(kPurpleDark, 1));
}

constexpr std::array<Draw, 25> kList1 = {
    DrawNewQuestion, // 0
    DrawPencil, // 1
    DrawDelete, // 2
    DrawCopy, // 3
    DrawMoveUp, // 4
    DrawMoveDown, // 5
    DrawResetScore, // 6
    DrawPlay, // 7
    DrawStop, // 8
    DrawRestoreWindow, // 9
    DrawSeveral, // 10
    DrawGear, // 11
    DrawSave, // 12
    DrawHelp, // 13
    DrawCheckedBox, // 14
    DrawWhatsNew, // 15
    DrawUpdate, // 16
    DrawCheckUpdate, // 17
    DrawOpen, // 18
    DrawMerge, // 19
    DrawToTray, // 20
    DrawExit, // 21
    DrawBlankSheet, // 22
    DrawDot, // 23
    DrawBookmark, // 24
};

// ---- ImageList2, 16 units ----

void DrawNone(QPainter&) { }

void DrawHitMark(QPainter& p)
{
    Fill(p, Polygon({ { 4.5, 2.5 }, { 13, 8 }, { 4.5, 13.5 } }), kOrange, Stroke(kOrangeDark, 1));
}

// ---- Button glyphs, 16 units ----

void DrawSearch(QPainter& p)
{
    Magnifier(p, QPointF(6.5, 6.5), 4.3, 1.8, QPointF(14, 14), 2.8);
}

void PadlockBody(QPainter& p)
{
    Fill(p, RoundRect(QRectF(2.5, 7.5, 11, 7), 1.5), kYellow, Outline(kYellowDark));
    p.setPen(Qt::NoPen);
    p.setBrush(kWoodDark);
    p.drawEllipse(QPointF(8, 10.3), 1.2, 1.2);
    p.drawRect(QRectF(7.4, 10.5, 1.2, 2.3));
}

void DrawEncipher(QPainter& p)
{
    QPainterPath shackle(QPointF(5, 8));
    shackle.lineTo(5, 5);
    shackle.arcTo(QRectF(5, 2, 6, 6), 180, -180);
    shackle.lineTo(11, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSteelDark, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    PadlockBody(p);
}

void DrawDecipher(QPainter& p)
{
    // The shackle is lifted and its left leg pulled out of the body.
    QPainterPath shackle(QPointF(11, 8));
    shackle.lineTo(11, 3.8);
    shackle.arcTo(QRectF(5, 0.8, 6, 6), 0, 180);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSteelDark, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    PadlockBody(p);
}

void DrawSwap(QPainter& p)
{
    Fill(p, UpArrow(5, 1.5, 14.5, 3.5, 1.5, 5), kBlue, Stroke(kBlueDark, 1));
    p.save();
    p.translate(0, 16);
    p.scale(1, -1);
    Fill(p, UpArrow(11, 1.5, 14.5, 3.5, 1.5, 5), kGreen, Stroke(kGreenDark, 1));
    p.restore();
}

void DrawOk(QPainter& p)
{
    Check(p, QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4), 2.4, kGreen, kGreenDark);
}

void DrawCancel(QPainter& p)
{
    Cross(p, QRectF(QPointF(4, 4), QPointF(12, 12)), 2.4);
}

void DrawApply(QPainter& p)
{
    Check(p, QPointF(1.5, 8), QPointF(4.5, 11.5), QPointF(10, 4), 2.0, kGreen, kGreenDark);
    Check(p, QPointF(6.5, 10), QPointF(8, 11.5), QPointF(14.5, 4), 2.0, kGreen, kGreenDark);
}

void DrawAccept(QPainter& p)
{
    QPainterPath bow;
    bow.addEllipse(QPointF(5, 8), 4.5, 4.5);
    bow.addEllipse(QPointF(4, 8), 1.6, 1.6);
    bow.setFillRule(Qt::OddEvenFill);
    const QPainterPath blade
        = Polygon({ { 8.5, 6.5 }, { 15.5, 6.5 }, { 15.5, 12.5 }, { 13.5, 12.5 }, { 13.5, 9.5 },
            { 12.5, 9.5 }, { 12.5, 11.5 }, { 10.5, 11.5 }, { 10.5, 9.5 }, { 8.5, 9.5 } });
    Fill(p, bow.united(blade), kYellow, Stroke(kYellowDark, 1));
}

constexpr std::array<Draw, 8> kGlyphs = {
    DrawSearch,
    DrawEncipher,
    DrawDecipher,
    DrawSwap,
    DrawOk,
    DrawCancel,
    DrawApply,
    DrawAccept,
};

// ---- The program's icon, 32 units ----

void Bell(QPainter& p, QPointF c, qreal size, const QColor& fill, const QPen& pen)
{
    const qreal w = size * 0.5; // half the width of the rim
    const qreal h = size * 0.5;
    QPainterPath bell(QPointF(c.x() - w, c.y() + h * 0.55));
    bell.quadTo(c.x() - w * 0.65, c.y() + h * 0.3, c.x() - w * 0.65, c.y() - h * 0.1);
    bell.cubicTo(c.x() - w * 0.65, c.y() - h * 1.05, c.x() + w * 0.65, c.y() - h * 1.05,
        c.x() + w * 0.65, c.y() - h * 0.1);
    bell.quadTo(c.x() + w * 0.65, c.y() + h * 0.3, c.x() + w, c.y() + h * 0.55);
    bell.closeSubpath();
    bell.addEllipse(QPointF(c.x(), c.y() + h * 0.8), size * 0.15, size * 0.15);
    bell.setFillRule(Qt::WindingFill);
    Fill(p, bell, fill, pen);
}

// A second card peeking out behind the first says "a deck of questions"; the bell is the quiz
// that rings when it is time to answer.
void DrawApplication(QPainter& p)
{
    p.save();
    p.translate(16, 15);
    p.rotate(12);
    Fill(p, RoundRect(QRectF(-10, -12.5, 20, 25), 3), QColor(0x9c, 0xc2, 0xf7),
        Stroke(kBlueDark, 1));
    p.restore();
    Fill(p, RoundRect(QRectF(3.5, 2.5, 20, 25), 3), kBlue, Stroke(kBlueDark, 1));
    QuestionMark(p, QPointF(13.5, 6.5), 17, 3.6, kPaper);
    Fill(p, Circle(QPointF(24, 24), 7.2), kOrange, QPen(kPaper, 1.5));
    Bell(p, QPointF(24, 23.6), 8, kPaper, Stroke(kPaper, 0.5));
}

// At 16 pixels the badge would be a smudge: one card, and the bell alone with an outline.
void DrawApplicationSmall(QPainter& p)
{
    Fill(p, RoundRect(QRectF(1.5, 0.5, 11, 14), 1.5), kBlue, Outline(kBlueDark));
    QuestionMark(p, QPointF(7, 2.5), 10, 2.0, kPaper);
    Bell(p, QPointF(12, 11.3), 7.5, kOrange, Stroke(kOrangeDark, 1));
}

QImage Render(Draw draw, int logical, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = static_cast<qreal>(pixels) / logical;
    p.scale(scale, scale);
    draw(p);
    return image;
}

// The disabled look: grey by luminance, pushed towards white and half transparent.
QImage Greyed(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int grey = qGray(c);
            const int light = grey + (255 - grey) * 2 / 5;
            // Rounded up, so faint edge pixels keep the outline of the original.
            line[x] = qRgba(light, light, light, (qAlpha(c) * 11 + 19) / 20);
        }
    }
    return image;
}

QIcon MakeIcon(Draw draw, int logical, std::initializer_list<int> sizes, bool greyed = false)
{
    QIcon icon;
    for (int size : sizes) {
        QImage image = Render(draw, logical, size);
        icon.addPixmap(QPixmap::fromImage(greyed ? Greyed(image) : image));
    }
    return icon;
}

ImageList BuildList1()
{
    std::vector<QIcon> icons;
    for (Draw draw : kList1)
        icons.push_back(MakeIcon(draw, 24, { 24, 48 }));
    // 25..30: the disabled twins of 1..6.
    for (std::size_t i = 1; i <= 6; ++i)
        icons.push_back(MakeIcon(kList1[i], 24, { 24, 48 }, true));
    return ImageList(QSize(24, 24), std::move(icons));
}

} // namespace

const ImageList& ImageList1()
{
    static const ImageList list = BuildList1();
    return list;
}

const ImageList& ImageList2()
{
    static const ImageList list(QSize(16, 16),
        { MakeIcon(DrawNone, 16, { 16, 32 }), MakeIcon(DrawHitMark, 16, { 16, 32 }) });
    return list;
}

QIcon ButtonGlyph(Glyph glyph)
{
    static const std::array<QIcon, kGlyphs.size()> icons = [] {
        std::array<QIcon, kGlyphs.size()> built;
        for (std::size_t i = 0; i < kGlyphs.size(); ++i)
            built[i] = MakeIcon(kGlyphs[i], 16, { 16, 24, 32, 48, 64 });
        return built;
    }();
    const auto index = static_cast<std::size_t>(glyph);
    if (index >= icons.size())
        return QIcon();
    return icons[index];
}

QIcon ApplicationIcon()
{
    static const QIcon icon = [] {
        QIcon built = MakeIcon(DrawApplication, 32, { 24, 32, 48, 64, 128, 256 });
        built.addPixmap(QPixmap::fromImage(Render(DrawApplicationSmall, 16, 16)));
        return built;
    }();
    return icon;
}

} // namespace memoral
