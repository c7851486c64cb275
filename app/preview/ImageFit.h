#pragma once

#include <QRect>

class QImage;
class QPainter;

// Draws Image centred in Rect, unscaled when it fits, else shrunk to fit
// with its aspect kept (the computed side rounded half to even). Drawn
// receives the rectangle covered.
void DrawBitmapFit(QPainter &Canvas, const QRect &Rect, const QImage &Image, QRect &Drawn);
// The rectangle that DrawBitmapFit covers.
QRect FitBitmapRect(const QRect &Rect, int BitmapWidth, int BitmapHeight);
// Fills the four areas of (0, 0, Width, Height) around Drawn with the
// painter's brush: above, to the right, below, to the left.
void FillImageMargins(QPainter &Canvas, const QRect &Drawn, int Width, int Height);
