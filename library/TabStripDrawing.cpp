/*
 * Draws tab outlines, small framed buttons and captions with QPainter, and builds a fixed set of
 * pictures pixel by pixel on first use. Each picture starts filled with magenta. The button
 * routines clear those pixels through Keyed before drawing, so a picture from TabStripPicture can
 * go straight to DrawTabButton. Every shape is placed as offsets from the TEdges of its rectangle.
 */
#include "library/TabStripDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// NewPicture fills with this colour, and Keyed clears each pixel whose RGB part equals it.
const QRgb KeyColor = qRgb(255, 0, 255);

struct TEdges {
    int L, T, R, B;
};

// R and B lie one past the last column and row: left 10 with width 20 gives R 30, where
// QRect::right() gives 29.
TEdges EdgesOf(const QRect &Rect)
{
    return {Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()};
}

void SetPen(QPainter &Canvas, TColor Color)
{
    Canvas.setPen(QPen(ColorToQColor(Color), 0));
}

void Polyline(QPainter &Canvas, std::initializer_list<QPoint> Points)
{
    Canvas.drawPolyline(QPolygon(QList<QPoint>(Points)));
}

void Polygon(QPainter &Canvas, std::initializer_list<QPoint> Points)
{
    Canvas.drawPolygon(QPolygon(QList<QPoint>(Points)));
}

// Picture with its magenta pixels made see-through.
QImage Keyed(const QImage &Picture)
{
    // ARGB32 lets each scan line be walked as QRgb words; a matching pixel becomes 0, which is
    // fully transparent.
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto *Line = reinterpret_cast<QRgb *>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X)
            if ((Line[X] & 0xFFFFFF) == (KeyColor & 0xFFFFFF))
                Line[X] = 0;
    }
    return Result;
}

void FramedButton(QPainter &Canvas, const QRect &Rect, const QImage &Picture, TColor Face)
{
    const TEdges E = EdgesOf(Rect);
    Canvas.fillRect(Rect, ColorToQColor(Face));
    SetPen(Canvas, clBtnHighlight);
    Polyline(Canvas, {{E.L, E.B}, {E.L, E.T}, {E.R, E.T}});
    SetPen(Canvas, clBtnShadow);
    Polyline(Canvas, {{E.R - 1, E.T + 1}, {E.R - 1, E.B - 1}, {E.L, E.B - 1}});
    SetPen(Canvas, clBtnText);
    // This dark line runs along R and B and ends at L - 1, so it lies one pixel outside Rect on
    // the right, the bottom and the lower left.
    Polyline(Canvas, {{E.R, E.T}, {E.R, E.B}, {E.L - 1, E.B}});
    if (Picture.isNull())
        return;
    // A Rect 16 wide with an 8-pixel picture gives X = L + 4; a picture wider than Rect overhangs
    // both sides.
    const int X = E.L + (std::abs(E.R - E.L) - Picture.width()) / 2;
    const int Y = E.T + (std::abs(E.B - E.T) - Picture.height()) / 2;
    Canvas.drawImage(X, Y, Keyed(Picture));
}

// Every picture is drawn on magenta, the colour left out when it is drawn.
QImage NewPicture(int Width, int Height)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(KeyColor);
    return Image;
}

QImage Dither(QRgb Light, QRgb Dark)
{
    QImage Image = NewPicture(8, 8);
    // Even X + Y takes Light and odd takes Dark, so no magenta is left and the whole tile stays
    // opaque.
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            Image.setPixel(X, Y, (X + Y) % 2 ? Dark : Light);
    return Image;
}

// A filled triangle, Size pixels high (odd), pointing left or right,
// centred on a Side x Side picture.
QImage Arrow(int Side, int Size, bool Left, QRgb Color)
{
    QImage Image = NewPicture(Side, Side);
    // Side 8, Size 7 gives Half 3, Top 0, Start 2 and row widths 1, 2, 3, 4, 3, 2, 1. The widest
    // row covers columns 2..5, with the base at 2 pointing right or at 5 pointing left. Side 16,
    // Size 9 fills rows 3..11 and columns 5..9.
    const int Half = Size / 2;
    const int Top = (Side - Size) / 2;
    const int Start = (Side - Half - 1) / 2;
    for (int Row = 0; Row < Size; ++Row) {
        const int Width = std::min(Row, Size - 1 - Row) + 1;
        for (int Column = 0; Column < Width; ++Column)
            Image.setPixel(Left ? Start + Half - Column : Start + Column, Top + Row, Color);
    }
    return Image;
}

QImage CloseCross()
{
    QImage Image = NewPicture(16, 16);
    // Two 2-pixel strokes inside columns and rows 4..11. The std::min and std::max keep the extra
    // pixel in that square, so on row 11 it lands on the first pixel and each stroke ends 1 pixel
    // thick.
    for (int I = 4; I < 12; ++I) {
        Image.setPixel(I, I, qRgb(0, 0, 0));
        Image.setPixel(std::min(I + 1, 11), I, qRgb(0, 0, 0));
        Image.setPixel(15 - I, I, qRgb(0, 0, 0));
        Image.setPixel(std::max(14 - I, 4), I, qRgb(0, 0, 0));
    }
    return Image;
}

QImage CompBar()
{
    QImage Image = NewPicture(18, 9);
    // White dots at columns 0, 3, ... 15 and rows 1, 3, 5, 7, each with a grey pixel down and to
    // the right; the rest stays magenta.
    for (int X = 0; X < 18; X += 3)
        for (int Y = 1; Y < 8; Y += 2) {
            Image.setPixel(X, Y, qRgb(255, 255, 255));
            Image.setPixel(X + 1, Y + 1 < 9 ? Y + 1 : Y, qRgb(128, 128, 128));
        }
    return Image;
}

QImage DrawPicture(TTabPicture Picture)
{
    const QRgb Black = qRgb(0, 0, 0);
    const QRgb Grey = qRgb(128, 128, 128);
    switch (Picture) {
    case tbDither:
        return Dither(qRgb(255, 255, 255), qRgb(192, 192, 192));
    case tbArrowLeft:
        return Arrow(8, 7, true, Black);
    case tbArrowRight:
        return Arrow(8, 7, false, Black);
    case tbModernDither:
        return Dither(qRgb(240, 240, 240), qRgb(224, 224, 224));
    case tbModernLeft:
        return Arrow(8, 7, true, Grey);
    case tbModernRight:
        return Arrow(8, 7, false, Grey);
    case tbLeftTabArrow:
        return Arrow(16, 9, true, Black);
    case tbRightTabArrow:
        return Arrow(16, 9, false, Black);
    case tbTabClose:
        return CloseCross();
    case tbCompBar:
        return CompBar();
    case tbCount:
        break;
    }
    return {};
}

// Same order as TTabPicture, because the name lookup turns an index here into the enum value.
const char *const PictureNames[tbCount] = {"DITHER",       "ARROWL",        "ARROWR",        "MODERNDITHER",
                                           "MODERNARROWL", "MODERNARROWR",  "LEFTTABARROW",  "RIGHTTABARROW",
                                           "TABCLOSE",     "COMPBAR"};

}  // namespace

void DrawTabShape(QPainter &Canvas, const QRect &Rect, int Position, bool Selected, TColor Color)
{
    const TEdges E = EdgesOf(Rect);
    if (Position == tpTop) {
        if (Selected) {
            Canvas.setBrush(ColorToQColor(Color));
            SetPen(Canvas, clBlack);
        } else {
            Canvas.setBrush(ColorToQColor(clBtnFace));
        }
        // Runs from B + 1, two rows past Rect, up to 2-pixel bevels at the top corners. Only a
        // selected tab sets the pen; otherwise the painter's current pen outlines it, and the
        // lines below draw over most of its left, top and right sides.
        Polygon(Canvas, {{E.L, E.B + 1}, {E.L, E.T + 2}, {E.L + 2, E.T}, {E.R - 3, E.T}, {E.R - 1, E.T + 2},
                         {E.R - 1, E.B + 1}});
        if (Selected)
            return;
        // Highlight goes on the left and top, the button-text colour on the right bevel and the
        // edge at R - 1, and shadow one column inside.
        SetPen(Canvas, clBtnHighlight);
        Polyline(Canvas, {{E.L, E.B}, {E.L, E.T + 2}, {E.L + 2, E.T}, {E.R - 3, E.T}, {E.R - 2, E.T + 1}});
        SetPen(Canvas, clBtnText);
        Polyline(Canvas, {{E.R - 2, E.T + 1}, {E.R - 1, E.T + 2}, {E.R - 1, E.B + 1}});
        SetPen(Canvas, clBtnShadow);
        Polyline(Canvas, {{E.R - 2, E.T + 2}, {E.R - 2, E.T + 2}, {E.R - 2, E.B + 1}});
    } else if (Position == tpBottom) {
        if (Selected) {
            Canvas.setBrush(ColorToQColor(Color));
            SetPen(Canvas, clBlack);
        } else {
            Canvas.setBrush(ColorToQColor(clBtnFace));
        }
        // Mirrored: runs from T - 1, one row above Rect, down to bevels that end on B - 1, the
        // last row.
        Polygon(Canvas, {{E.L, E.T - 1}, {E.L, E.B - 3}, {E.L + 2, E.B - 1}, {E.R - 3, E.B - 1}, {E.R - 1, E.B - 3},
                         {E.R - 1, E.T - 1}});
        if (Selected)
            return;
        SetPen(Canvas, clBtnHighlight);
        Polyline(Canvas, {{E.L, E.T}, {E.L, E.B - 2}});
        SetPen(Canvas, clBtnText);
        Polyline(Canvas, {{E.L + 1, E.B - 2}, {E.L + 2, E.B - 1}, {E.R - 3, E.B - 1}, {E.R - 1, E.B - 3},
                          {E.R - 1, E.T - 1}});
        SetPen(Canvas, clBtnShadow);
        Polyline(Canvas, {{E.L + 2, E.B - 2}, {E.R - 3, E.B - 2}, {E.R - 2, E.B - 3}, {E.R - 2, E.T - 1}});
    }
}

void DrawModernTabShape(QPainter &Canvas, const QRect &Rect, int Position, TColor FillColor, TColor LineColor)
{
    const TEdges E = EdgesOf(Rect);
    // The shape is filled using the painter's current pen, then redrawn as an open polyline in
    // LineColor. The side from the last point back to the first gets no frame line. Other
    // positions return before the brush is set.
    std::array<QPoint, 4> Points;
    if (Position == tpTop)
        Points = {QPoint(E.L, E.B), QPoint(E.L, E.T), QPoint(E.R - 1, E.T), QPoint(E.R - 1, E.B)};
    else if (Position == tpBottom)
        Points = {QPoint(E.L, E.T - 1), QPoint(E.L, E.B), QPoint(E.R - 1, E.B), QPoint(E.R - 1, E.T - 1)};
    else
        return;
    Canvas.setBrush(ColorToQColor(FillColor));
    Canvas.drawPolygon(Points.data(), int(Points.size()));
    SetPen(Canvas, LineColor);
    Canvas.drawPolyline(Points.data(), int(Points.size()));
}

void DrawTabButton(QPainter &Canvas, const QRect &Rect, const QImage &Picture)
{
    FramedButton(Canvas, Rect, Picture, clBtnFace);
}

void DrawModernTabButton(QPainter &Canvas, const QRect &Rect, const QImage &Picture, TColor FillColor)
{
    FramedButton(Canvas, Rect, Picture, FillColor);
}

void DrawTabText(QPainter &Canvas, const QRect &Rect, const QString &Text)
{
    const QColor Face = ColorToQColor(clBtnFace);
    // The brush is set before save(), so it stays the button face after the call, while restore()
    // undoes the opaque background that fills behind the text.
    Canvas.setBrush(Face);
    Canvas.save();
    Canvas.setBackgroundMode(Qt::OpaqueMode);
    Canvas.setBackground(Face);
    Canvas.drawText(Rect, Qt::AlignCenter, Text);
    Canvas.restore();
}

int TabTextWidth(const QPainter &Canvas, const QString &Text)
{
    if (Text.isEmpty())
        return 0;
    return std::max(0, QFontMetrics(Canvas.font()).boundingRect(QRect(), Qt::AlignLeft, Text).width());
}

const QImage &TabStripPicture(TTabPicture Picture)
{
    // Built once, on the first call, by running DrawPicture over every index. The references stay
    // valid until the program ends. Values outside the enum, tbCount included, get one shared null
    // image.
    static const std::array<QImage, tbCount> Pictures = [] {
        std::array<QImage, tbCount> Result;
        for (int Index = 0; Index < tbCount; ++Index)
            Result[Index] = DrawPicture(static_cast<TTabPicture>(Index));
        return Result;
    }();
    static const QImage None;
    return Picture >= 0 && Picture < tbCount ? Pictures[Picture] : None;
}

QImage TabStripPicture(const QString &Name)
{
    for (int Index = 0; Index < tbCount; ++Index)
        if (Name == QLatin1String(PictureNames[Index]))
            return TabStripPicture(static_cast<TTabPicture>(Index));
    return {};
}
