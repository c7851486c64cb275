#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QCursor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

// A click inside the panel at MousePoint (client coordinates). The panel
// closes afterwards unless the handler clears CloseFlag.
using TClickEvent = std::function<void(TObject *Sender, const QPoint &MousePoint, bool &CloseFlag)>;
// The panel is about to open at (pLeft, pTop) in screen coordinates.
using TShowEvent = std::function<void(TObject *Sender, int pLeft, int pTop, int pWidth, int pHeight)>;

// The window of TPopupHintControl: a free pop-up panel that its owner
// paints. While it is open it holds the mouse and the keyboard: a press
// outside closes it (and goes nowhere else), as does Escape; a click inside
// closes it too unless the OnClick handler keeps it open.
//
// Everything the panel reports is in client coordinates: (0, 0) is the
// first pixel inside the border, and OnPaint draws there.
class TPopupHint : public QWidget, public TObject {
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };
    using TMouseEvent = std::function<void(TObject *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent =
        std::function<void(TObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

    TPopupHint();

    TShowEvent OnShow;
    // Raised whenever the open panel closes, however it was closed.
    TNotifyEvent OnClose;
    TClickEvent OnClick;
    // Paints the client area on Canvas(); without it the area is filled
    // with Color().
    TNotifyEvent OnPaint;
    // Every press, also the one outside that closes the panel.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    // Every release that reaches the panel, after OnClick.
    TMouseEvent OnMouseUp;

    // Opens the panel at the screen point (pLeft, pTop) with the outer size
    // pWidth x pHeight, border included; an open panel is closed first.
    void ShowWindow(int pLeft, int pTop, int pWidth, int pHeight);
    void HideWindow();
    bool HintShowing() const { return FHintShowing; }

    // The client area in client coordinates.
    QRect ClientRect() const;
    // The painter of the running OnPaint, translated to the client area and
    // clipped to it, with the panel's font, a brush of its colour and a
    // black pen one pixel wide; null outside OnPaint.
    QPainter *Canvas() const { return FCanvas; }

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // A sunken two-pixel edge instead of a single black line.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // True: the client area is left as it is before OnPaint; false: it is
    // filled with Color() first.
    bool EraseBackground() const { return FEraseBackground; }
    void SetEraseBackground(bool Value);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    int BorderWidth() const;
    QPoint ToClient(const QPoint &WindowPoint) const;
    void DrawBorder(QPainter &Painter);

    TBorderStyle FBorderStyle = bsSingle;
    bool FCtl3D = false;
    TColor FColor = clInfoBk;
    bool FEraseBackground = false;
    bool FHintShowing = false;
    QPainter *FCanvas = nullptr;
};

// A pop-up panel placed on a form: it holds the panel's look and events and
// opens its TPopupHint on ShowPopup. The date fields open their month
// calendars in it.
class TPopupHintControl : public QObject, public TObject {
    Q_OBJECT

public:
    explicit TPopupHintControl(QObject *Owner = nullptr);
    ~TPopupHintControl() override;

    // The panel's events with this component as the sender.
    TClickEvent OnClick;
    TPopupHint::TMouseEvent OnMouseDown;
    TPopupHint::TMouseMoveEvent OnMouseMove;
    TPopupHint::TMouseEvent OnMouseUp;
    // Paints on Canvas(), which has Font() and a brush of Color(); without
    // it the panel shows a plain rectangle in Color().
    TNotifyEvent OnPaint;
    // Raised by ShowPopup before the panel opens.
    TNotifyEvent OnShow;
    // Raised by ClosePopup; a press outside or a click inside closes the
    // panel without it.
    TNotifyEvent OnClose;

    // Opens the panel; see TPopupHint::ShowWindow. Gives true.
    bool ShowPopup(int pLeft, int pTop, int pWidth, int pHeight);
    void ClosePopup();
    bool Showing() const { return FPopupHint->HintShowing(); }
    // Repaints the open panel.
    void Invalidate();

    TPopupHint *PopupHint() const { return FPopupHint.get(); }
    // The panel's painter during OnPaint; null otherwise.
    QPainter *Canvas() const { return FPopupHint->Canvas(); }

    TPopupHint::TBorderStyle BorderStyle() const { return FPopupHint->BorderStyle(); }
    void SetBorderStyle(TPopupHint::TBorderStyle Value) { FPopupHint->SetBorderStyle(Value); }
    TColor Color() const { return FPopupHint->Color(); }
    void SetColor(TColor Value) { FPopupHint->SetColor(Value); }
    bool Ctl3D() const { return FPopupHint->Ctl3D(); }
    void SetCtl3D(bool Value) { FPopupHint->SetCtl3D(Value); }
    bool EraseBackground() const { return FPopupHint->EraseBackground(); }
    void SetEraseBackground(bool Value) { FPopupHint->SetEraseBackground(Value); }
    QCursor Cursor() const { return FPopupHint->cursor(); }
    void SetCursor(const QCursor &Value) { FPopupHint->setCursor(Value); }
    QFont Font() const { return FFont; }
    void SetFont(const QFont &Value);
    // The tool tip of the panel, shown only while ShowHint() is true.
    QString Hint() const { return FHint; }
    void SetHint(const QString &Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

private:
    void UpdateToolTip();
    void Paint();

    std::unique_ptr<TPopupHint> FPopupHint;
    QFont FFont;
    QString FHint;
    bool FShowHint = false;
};
