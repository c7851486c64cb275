/*
 * Stores pixmaps of one size, fixed at construction with negative sizes taken as 0, and draws them
 * by index; a disabled image is greyed by the application style.
 */
#include "library/ImageList.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TImageList::TImageList(int AWidth, int AHeight, QObject *Parent)
    : QObject(Parent), FWidth(qMax(0, AWidth)), FHeight(qMax(0, AHeight))
{
}

int TImageList::Add(const QPixmap &Image)
{
    // A null pixmap is appended unscaled but still takes a number, so numbers always follow the
    // order of Add calls.
    if (Image.size() == QSize(FWidth, FHeight) || Image.isNull())
        FImages.append(Image);
    else
        FImages.append(Image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return FImages.size() - 1;
}

void TImageList::Clear()
{
    FImages.clear();
}

void TImageList::Draw(QPainter &Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (Index < 0 || Index >= FImages.size())
        return;
    const QPixmap &Image = FImages.at(Index);
    if (Enabled) {
        Canvas.drawPixmap(X, Y, Image);
        return;
    }
    QStyleOption Option;
    Option.palette = QApplication::palette();
    Canvas.drawPixmap(X, Y, QApplication::style()->generatedIconPixmap(QIcon::Disabled, Image, &Option));
}
