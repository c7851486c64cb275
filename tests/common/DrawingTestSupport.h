#pragma once

#include "library/Hint.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>

// Drawing with the real fonts on a white image, and counting the pixels
// that came out.
class DrawingTest : public testing::Test {
protected:
    QImage Image{400, 200, QImage::Format_RGB32};

    void SetUp() override { Image.fill(Qt::white); }

    // Runs Drawing on the image with a black pen and a clear brush, as the
    // labels draw, and on a copy of Box; gives the copy as Drawing left it.
    QRect Paint(const QRect &Box, const std::function<void(QPainter &, QRect &)> &Drawing)
    {
        QPainter Canvas(&Image);
        Canvas.setPen(Qt::black);
        Canvas.setBrush(Qt::NoBrush);
        QRect R = Box;
        Drawing(Canvas, R);
        return R;
    }

    int Count(const QRect &Area, const std::function<bool(QColor)> &Test) const
    {
        int Result = 0;
        const QRect Inside = Area.intersected(Image.rect());
        for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y) {
            for (int X = Inside.left(); X <= Inside.right(); ++X)
                Result += Test(Image.pixelColor(X, Y)) ? 1 : 0;
        }
        return Result;
    }

    int Ink(const QRect &Area) const
    {
        return Count(Area, [](QColor C) { return C != QColor(Qt::white); });
    }

    int LineHeight() const { return TFontMarkupMetrics(QFont(), &Image).LineHeight(); }
};
