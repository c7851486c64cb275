/*
 * Paints the main window's row markers and button faces into transparent, antialiased,
 * premultiplied ARGB images. RowMarker scales one design to any square size, so SmallRowMarker and
 * LargeRowMarker differ only in size. Glyph draws each button face on a fixed 16 x 16 grid.
 * ButtonIcon pairs each glyph with an icon-theme name and passes our drawing to QIcon::fromTheme
 * as the fallback, so the drawing is used only when the theme lacks that name.
 */
#include "app/main/MainImages.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

namespace {

const QColor MarkerColor(0x5C, 0x97, 0xDE);

// Every coordinate is a fraction of Size, so the design keeps its proportions: for Size 40 the
// outline pen is 40 / 16 = 2.5 wide and the disc runs from 2.4 to 37.6 on each axis.
QImage RowMarker(int Size)
{
    QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    const double S = Size;
    P.setPen(QPen(MarkerColor.darker(130), S / 16.0));
    P.setBrush(MarkerColor);
    P.drawEllipse(QRectF(S * 0.06, S * 0.06, S * 0.88, S * 0.88));
    P.setPen(Qt::NoPen);
    P.setBrush(Qt::white);
    P.drawPolygon(QPolygonF({QPointF(S * 0.38, S * 0.26), QPointF(S * 0.72, S * 0.5), QPointF(S * 0.38, S * 0.74)}));
    return Image;
}

// Coordinates assume the 16 x 16 image made here; changing the size means rescaling every point
// below.
QImage Glyph(TButtonGlyph Kind)
{
    QImage Image(16, 16, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Kind) {
    case bgAdd:
        P.setPen(QPen(QColor(30, 150, 50), 3, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        P.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case bgEdit:
        P.setPen(QPen(QColor(60, 60, 60), 1));
        P.setBrush(QColor(240, 170, 60));
        P.drawPolygon(QPolygonF({QPointF(2, 14), QPointF(3, 10.5), QPointF(11.5, 2), QPointF(14, 4.5),
                                 QPointF(5.5, 13)}));
        break;
    case bgDelete:
        P.setPen(QPen(QColor(210, 35, 35), 3, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        P.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case bgUp:
    case bgDown: {
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(50, 110, 210));
        QPolygonF Arrow({QPointF(6, 14), QPointF(10, 14), QPointF(10, 8), QPointF(14, 8), QPointF(8, 1.5),
                         QPointF(2, 8), QPointF(6, 8)});
        if (Kind == bgDown)
            Arrow = QTransform(1, 0, 0, -1, 0, 16).map(Arrow);
        P.drawPolygon(Arrow);
        break;
    }
    case bgPreview:
        P.setPen(QPen(QColor(60, 60, 60), 1.2));
        P.setBrush(Qt::white);
        P.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        P.setBrush(QColor(50, 110, 210));
        P.drawEllipse(QRectF(5.5, 5, 5, 5));
        break;
    }
    return Image;
}

const char *ThemeName(TButtonGlyph Kind)
{
    switch (Kind) {
    case bgAdd:
        return "list-add";
    case bgEdit:
        return "document-edit";
    case bgDelete:
        return "list-remove";
    case bgUp:
        return "go-up";
    case bgDown:
        return "go-down";
    case bgPreview:
        // Falls out of the switch, so the function returns a name on every path, including a value
        // outside the enum.
        break;
    }
    return "document-print-preview";
}

}  // namespace

QImage SmallRowMarker()
{
    return RowMarker(16);
}

QImage LargeRowMarker()
{
    return RowMarker(40);
}

QIcon ButtonIcon(TButtonGlyph Kind)
{
    return QIcon::fromTheme(QString::fromLatin1(ThemeName(Kind)), QIcon(QPixmap::fromImage(Glyph(Kind))));
}
