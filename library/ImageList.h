#pragma once

#include <QObject>
#include <QPixmap>
#include <QVector>

class QPainter;

// A row of equally sized images, drawn by number. Controls that show its
// images keep a guarded pointer to it and forget it when it goes.
class TImageList : public QObject {
    Q_OBJECT

public:
    TImageList(int AWidth, int AHeight, QObject *Parent = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return FImages.size(); }

    // Adds Image, scaled to the list's size; its number.
    int Add(const QPixmap &Image);
    void Clear();

    // Draws image Index with its left top at (X, Y), greyed when not
    // Enabled; a number outside the list draws nothing.
    void Draw(QPainter &Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
    int FWidth;
    int FHeight;
    QVector<QPixmap> FImages;
};
