/*
 * Frames a panel in a thin grey line. The frame paints first; then the outline goes on the
 * one-pixel margin the constructor reserves.
 */
#include "app/main/Panel.h"

#include "platform/core/Colors.h"

#include <QPainter>

TPanel::TPanel(QWidget *Parent, bool Border) : QFrame(Parent), FBorder(Border)
{
    if (FBorder)
        setContentsMargins(1, 1, 1, 1);
}

void TPanel::paintEvent(QPaintEvent *Event)
{
    QFrame::paintEvent(Event);
    if (!FBorder)
        return;
    QPainter Painter(this);
    Painter.setPen(ColorToQColor(clGray));
    // Shrinking rect() by one keeps the one-pixel pen's right and bottom edges inside the widget.
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
