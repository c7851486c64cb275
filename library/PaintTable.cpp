/*
 * Turns widget events into the assignable handlers. Painting lends a stack painter to OnPaint,
 * mouse events pass client coordinates, and a click is made from a left press followed by its
 * release inside the widget.
 */
#include "library/PaintTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool IsArrowKey(int Key)
{
    return Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
}

}  // namespace

TPaintTable::TPaintTable(QWidget *Parent)
    : QWidget(Parent)
{
    // Tracking lets OnMouseMove fire while no button is held.
    setMouseTracking(true);
    resize(105, 105);
}

void TPaintTable::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TPaintTable::paintEvent(QPaintEvent *)
{
    // Without a handler no painter is made, so nothing at all is drawn.
    if (!OnPaint)
        return;
    QPainter Painter(this);
    Painter.setFont(font());
    Painter.setBrush(ColorToQColor(FColor));
    // The painter lives on this stack frame, so Canvas is cleared again before it goes away.
    FCanvas = &Painter;
    OnPaint(this);
    FCanvas = nullptr;
}

void TPaintTable::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton)
        FClicked = true;
    if (OnMouseDown) {
        const QPoint P = Event->position().toPoint();
        OnMouseDown(this, Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

// The second press of a double click comes as this event alone: it is a
// press whose release makes no click.
void TPaintTable::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    if (OnMouseDown) {
        const QPoint P = Event->position().toPoint();
        OnMouseDown(this, Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

void TPaintTable::mouseMoveEvent(QMouseEvent *Event)
{
    if (OnMouseMove) {
        const QPoint P = Event->position().toPoint();
        OnMouseMove(this, Event->modifiers(), P.x(), P.y());
    }
}

void TPaintTable::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint P = Event->position().toPoint();
    if (Event->button() == Qt::LeftButton && FClicked) {
        FClicked = false;
        // A release outside the widget clears the press but raises no click.
        if (rect().contains(P) && OnClick)
            OnClick(this);
    }
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), P.x(), P.y());
}

void TPaintTable::leaveEvent(QEvent *)
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TPaintTable::keyPressEvent(QKeyEvent *Event)
{
    int Key = Event->key();
    if (OnKeyDown)
        OnKeyDown(this, Key, Event->modifiers());
    // The arrow test reads the event's own key, so an arrow stays accepted whatever the handler
    // left in Key. Other keys are ignored and pass on to the parent.
    if (Key == 0 || IsArrowKey(Event->key()))
        Event->accept();
    else
        Event->ignore();
}
