/*
 * Fits a bitmap into a rectangle: FitBitmapRect computes the centred target, DrawBitmapFit draws
 * into it, and FillImageMargins paints around the result.
 */
#include "app/preview/ImageFit.h"

#include <QImage>
#include <QPainter>

#include <cmath>

QRect FitBitmapRect(const QRect &Rect, int BitmapWidth, int BitmapHeight)
{
    const int W = Rect.width();
    const int H = Rect.height();
    if (BitmapWidth <= 0 || BitmapHeight <= 0)
        return QRect(Rect.topLeft(), QSize(0, 0));
    if (BitmapWidth <= W && BitmapHeight <= H)
        return QRect(Rect.left() + (W - BitmapWidth) / 2, Rect.top() + (H - BitmapHeight) / 2, BitmapWidth,
                     BitmapHeight);
    const long double Aspect = static_cast<long double>(BitmapWidth) / BitmapHeight;
    int NW = W;
    int NH = H;
    // Whichever side limits the fit keeps its full length; e.g. a 400×100 bitmap in a 200×100
    // rectangle has Aspect 4, and 100 is not below 50, so NH becomes 50 and the result is 200×50,
    // moved down by 25.
    if (H < W / Aspect)
        NW = static_cast<int>(std::nearbyint(H * Aspect));
    else
        NH = static_cast<int>(std::nearbyint(W / Aspect));
    return QRect(Rect.left() + (W - NW) / 2, Rect.top() + (H - NH) / 2, NW, NH);
}

void DrawBitmapFit(QPainter &Canvas, const QRect &Rect, const QImage &Image, QRect &Drawn)
{
    Drawn = FitBitmapRect(Rect, Image.width(), Image.height());
    // Equal size means nothing was shrunk, so the image is copied pixel for pixel.
    if (Drawn.size() == Image.size()) {
        Canvas.drawImage(Drawn.topLeft(), Image);
        return;
    }
    Canvas.save();
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.drawImage(Drawn, Image);
    Canvas.restore();
}

void FillImageMargins(QPainter &Canvas, const QRect &Drawn, int Width, int Height)
{
    const QBrush Brush = Canvas.brush();
    const auto Fill = [&](int Left, int Top, int Right, int Bottom) {
        if (Right > Left && Bottom > Top)
            Canvas.fillRect(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)), Brush);
    };
    const int Right = Drawn.left() + Drawn.width();
    const int Bottom = Drawn.top() + Drawn.height();
    Fill(0, 0, Width, Drawn.top());
    Fill(Right, Drawn.top(), Width, Bottom);
    Fill(0, Bottom, Width, Height);
    Fill(0, Drawn.top(), Drawn.left(), Bottom);
}
