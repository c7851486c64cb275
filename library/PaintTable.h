#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QWidget>

#include <functional>

class QPainter;

// A surface that paints nothing itself and hands its canvas to OnPaint.
// Its background is never filled: without a handler it shows what lies
// behind it. It wants the arrow keys, so they reach OnKeyDown instead of
// moving the focus.
class TPaintTable : public QWidget, public TObject {
    Q_OBJECT

public:
    using TMouseEvent = std::function<void(TObject *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent =
        std::function<void(TObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
    // Key is a Qt::Key value; a handler that sets it to 0 has handled it.
    using TKeyEvent = std::function<void(TObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

    explicit TPaintTable(QWidget *Parent = nullptr);

    TNotifyEvent OnPaint;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;

    // The painter of the running OnPaint, with the surface's font and a
    // brush of its colour; null outside OnPaint.
    QPainter *Canvas() const { return FCanvas; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    QPainter *FCanvas = nullptr;
    TColor FColor = clBtnFace;
    // The left button went down here; its release inside is a click.
    bool FClicked = false;
};
