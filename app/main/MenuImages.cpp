/*
 * Draws the pop-up menu's pictures by hand and pairs each with an icon-theme name. MenuImage
 * prepares a transparent, antialiased 16 x 16 canvas, and Draw picks the picture by its TMenuImage
 * value. Several pictures share pieces: Sheet draws a page, CurvedArrow draws undo and redo, and
 * Magnifier draws the search pictures. MenuIcon asks the icon theme first and falls back to
 * MenuImage.
 */
#include "app/main/MenuImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Folder(230, 180, 60);
const QColor Disk(50, 90, 170);
const QColor Arrow(30, 120, 60);
const QColor Lens(120, 170, 230);

void Sheet(QPainter &P, const QRectF &R)
{
    P.setPen(QPen(Ink, 1));
    P.setBrush(Paper);
    QPainterPath Path;
    Path.moveTo(R.left(), R.top());
    Path.lineTo(R.right() - 3, R.top());
    Path.lineTo(R.right(), R.top() + 3);
    Path.lineTo(R.right(), R.bottom());
    Path.lineTo(R.left(), R.bottom());
    Path.closeSubpath();
    P.drawPath(Path);
    for (qreal Y = R.top() + 4; Y < R.bottom() - 1; Y += 2.5)
        P.drawLine(QPointF(R.left() + 2, Y), QPointF(R.right() - 2, Y));
}

// Arc angles are in sixteenths of a degree, so 180 * 16 is a half turn over the top of a box that
// is 3 to 13 wide. Back starts at the right end and sweeps counter-clockwise to the left end; the
// other starts at the left end and sweeps clockwise to the right. The arrowhead sits where the
// stroke ends, at x 3 or x 13, and points down.
void CurvedArrow(QPainter &P, bool Back)
{
    P.setPen(QPen(Arrow, 2, Qt::SolidLine, Qt::RoundCap));
    P.setBrush(Qt::NoBrush);
    const QRectF Arc(3, 4, 10, 9);
    P.drawArc(Arc, Back ? 0 : 180 * 16, Back ? 180 * 16 : -180 * 16);
    P.setPen(Qt::NoPen);
    P.setBrush(Arrow);
    const qreal X = Back ? 3 : 13;
    const QPointF Tip[3] = {{X - 3, 8}, {X + 3, 8}, {X, 12.5}};
    P.drawPolygon(Tip, 3);
}

// Draws a 7-unit lens with its top-left at X, Y and a thicker round-capped handle 3.5 units long
// at its lower right. Callers shift X and Y to place the lens over a page.
void Magnifier(QPainter &P, qreal X, qreal Y)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(Lens);
    P.drawEllipse(QRectF(X, Y, 7, 7));
    P.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(X + 6.5, Y + 6.5), QPointF(X + 10, Y + 10));
}

void Draw(QPainter &P, TMenuImage Image)
{
    switch (Image) {
    case miNewFile:
        Sheet(P, QRectF(3.5, 1.5, 9, 13));
        P.setPen(QPen(QColor(220, 160, 0), 1.5));
        P.drawLine(QPointF(12, 1), QPointF(12, 6));
        P.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
        break;
    case miOpenFile: {
        P.setPen(QPen(Ink, 1));
        P.setBrush(Folder.darker(115));
        P.drawRect(QRectF(1.5, 3.5, 12, 10));
        P.setBrush(Folder);
        const QPointF Front[4] = {{1.5, 13.5}, {4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}};
        P.drawPolygon(Front, 4);
        break;
    }
    case miSaveFile:
        P.setPen(QPen(Ink, 1));
        P.setBrush(Disk);
        P.drawRect(QRectF(1.5, 1.5, 13, 13));
        P.setBrush(Paper);
        P.drawRect(QRectF(4.5, 1.5, 7, 5));
        P.setBrush(QColor(200, 200, 200));
        P.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case miUndo:
        CurvedArrow(P, true);
        break;
    case miRedo:
        CurvedArrow(P, false);
        break;
    case miCut:
        P.setPen(QPen(Ink, 1.5));
        P.drawLine(QPointF(4, 1), QPointF(10, 10));
        P.drawLine(QPointF(12, 1), QPointF(6, 10));
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(QColor(190, 30, 30), 1.5));
        P.drawEllipse(QRectF(2, 10, 4.5, 4.5));
        P.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
        break;
    case miCopy:
        Sheet(P, QRectF(1.5, 1.5, 8, 10));
        Sheet(P, QRectF(6.5, 4.5, 8, 10));
        break;
    case miPaste:
        P.setPen(QPen(Ink, 1));
        P.setBrush(QColor(170, 120, 60));
        P.drawRect(QRectF(1.5, 2.5, 10, 12));
        P.setBrush(QColor(200, 200, 200));
        P.drawRect(QRectF(4.5, 1.5, 4, 3));
        Sheet(P, QRectF(6.5, 6.5, 8, 8));
        break;
    case miPrint:
        P.setPen(QPen(Ink, 1));
        P.setBrush(Paper);
        P.drawRect(QRectF(4.5, 1.5, 7, 5));
        P.setBrush(QColor(160, 160, 160));
        P.drawRect(QRectF(1.5, 6.5, 13, 6));
        P.setBrush(Paper);
        P.drawRect(QRectF(4.5, 10.5, 7, 4));
        P.setPen(QPen(Arrow, 1));
        P.drawPoint(QPointF(12.5, 8.5));
        break;
    case miFind:
        Magnifier(P, 2, 2);
        break;
    case miReplace:
        Sheet(P, QRectF(1.5, 1.5, 9, 12));
        Magnifier(P, 5, 5);
        break;
    case miFindIn:
        P.setPen(QPen(Ink, 1));
        P.setBrush(Paper);
        P.drawRect(QRectF(1.5, 1.5, 11, 12));
        P.setPen(QPen(Disk, 1.5));
        for (int Row = 0; Row < 3; ++Row)
            P.drawLine(QPointF(3.5, 4.5 + 3 * Row), QPointF(10, 4.5 + 3 * Row));
        Magnifier(P, 6, 6);
        break;
    case miOptions: {
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(110, 110, 120));
        // Draws eight teeth, one every 45 degrees. Each tooth is a 3 x 4 block drawn upright above
        // the origin after the origin moves to the centre (8, 8) and the painter rotates. Save and
        // restore undo each rotation, so the angles do not add up.
        for (int Tooth = 0; Tooth < 8; ++Tooth) {
            P.save();
            P.translate(8, 8);
            P.rotate(Tooth * 45);
            P.drawRect(QRectF(-1.5, -7.5, 3, 4));
            P.restore();
        }
        P.drawEllipse(QPointF(8, 8), 5.5, 5.5);
        P.setBrush(Paper);
        P.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    // miCount is the number of pictures, not a picture, so it draws nothing and leaves the canvas
    // transparent.
    case miCount:
        break;
    }
}

const char *ThemeName(TMenuImage Image)
{
    // The names are looked up by the enum value, so their order must match the order of
    // TMenuImage.
    static const char *const Names[miCount] = {
        "document-new", "document-open", "document-save", "edit-undo",   "edit-redo",
        "edit-cut",     "edit-copy",     "edit-paste",    "document-print", "edit-find",
        "edit-find-replace", "system-search", "preferences-system"};
    return Names[Image];
}

}  // namespace

QImage MenuImage(TMenuImage Image)
{
    QImage Result(16, 16, QImage::Format_ARGB32_Premultiplied);
    Result.fill(Qt::transparent);
    QPainter P(&Result);
    P.setRenderHint(QPainter::Antialiasing);
    Draw(P, Image);
    return Result;
}

QIcon MenuIcon(TMenuImage Image)
{
    return QIcon::fromTheme(QString::fromLatin1(ThemeName(Image)), QIcon(QPixmap::fromImage(MenuImage(Image))));
}
