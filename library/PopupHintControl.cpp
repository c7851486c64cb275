/*
 * Shows a Qt::Popup panel whose contents a handler paints, and reports its mouse activity in
 * client coordinates. The panel draws its border, then shifts the painter by the border width, so
 * OnPaint and every reported point use (0, 0) as the first pixel inside the border. A release
 * inside raises OnClick, whose CloseFlag decides whether the panel closes. hideEvent raises
 * OnClose once for each opening. TPopupHintControl owns one panel, forwards its mouse events with
 * itself as sender, and paints through its own OnPaint or a plain fill.
 */
#include "library/PopupHintControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The width of a single-line border and of a sunken 3D edge.
constexpr int SingleBorder = 1;
constexpr int ClientEdge = 2;

}  // namespace

TPopupHint::TPopupHint()
    : QWidget(nullptr, Qt::Popup)
{
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
}

int TPopupHint::BorderWidth() const
{
    if (FBorderStyle == bsNone)
        return 0;
    return FCtl3D ? ClientEdge : SingleBorder;
}

QRect TPopupHint::ClientRect() const
{
    const int B = BorderWidth();
    // Anchored at 0,0 because the painter is translated by the border: a 100x50 panel with a 3D
    // edge gives 96x46.
    return QRect(0, 0, std::max(0, width() - 2 * B), std::max(0, height() - 2 * B));
}

QPoint TPopupHint::ToClient(const QPoint &WindowPoint) const
{
    const int B = BorderWidth();
    // With a single border, window point (5,5) becomes client point (4,4).
    return WindowPoint - QPoint(B, B);
}

void TPopupHint::ShowWindow(int pLeft, int pTop, int pWidth, int pHeight)
{
    if (FHintShowing)
        HideWindow();
    // The handler sees the requested rectangle. It gets copies, so it cannot change where the
    // panel opens.
    if (OnShow)
        OnShow(this, pLeft, pTop, pWidth, pHeight);
    setGeometry(pLeft, pTop, pWidth, pHeight);
    FHintShowing = true;
    show();
}

void TPopupHint::HideWindow()
{
    hide();
}

void TPopupHint::hideEvent(QHideEvent *Event)
{
    QWidget::hideEvent(Event);
    // Only a hide while open raises OnClose, and only once.
    if (!FHintShowing)
        return;
    FHintShowing = false;
    if (OnClose)
        OnClose(this);
}

void TPopupHint::SetBorderStyle(TBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    // Only a repaint is needed: ClientRect and ToClient read the border width each time.
    update();
}

void TPopupHint::SetCtl3D(bool Value)
{
    if (FCtl3D == Value)
        return;
    FCtl3D = Value;
    update();
}

void TPopupHint::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TPopupHint::SetEraseBackground(bool Value)
{
    if (FEraseBackground == Value)
        return;
    FEraseBackground = Value;
    // With this attribute Qt does not clear the window before painting, so the client area keeps
    // its previous contents.
    setAttribute(Qt::WA_OpaquePaintEvent, Value);
}

void TPopupHint::DrawBorder(QPainter &Painter)
{
    if (FBorderStyle == bsNone)
        return;
    if (FCtl3D) {
        // True draws the edge sunken.
        qDrawWinPanel(&Painter, rect(), palette(), true);
    } else {
        Painter.setPen(ColorToQColor(clWindowFrame));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPopupHint::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    DrawBorder(Painter);
    const int B = BorderWidth();
    // Translated first, so the clip below and all handler drawing use client coordinates.
    Painter.translate(B, B);
    Painter.setClipRect(ClientRect());
    Painter.setFont(font());
    Painter.setPen(QPen(ColorToQColor(clBlack), 1));
    Painter.setBrush(ColorToQColor(FColor));
    if (!FEraseBackground)
        Painter.fillRect(ClientRect(), ColorToQColor(FColor));
    if (OnPaint) {
        FCanvas = &Painter;
        OnPaint(this);
        FCanvas = nullptr;
    }
}

// A press outside reaches the panel because it holds the mouse: it closes
// the panel and is reported with its point outside the client area.
void TPopupHint::mousePressEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    if (!rect().contains(Pos))
        HideWindow();
    if (OnMouseDown) {
        const QPoint P = ToClient(Pos);
        OnMouseDown(this, Event->button(), Event->modifiers(), P.x(), P.y());
    }
}

// The second press of a double click: a press like any other, so that
// quick clicks on the same spot each count.
void TPopupHint::mouseDoubleClickEvent(QMouseEvent *Event)
{
    mousePressEvent(Event);
}

void TPopupHint::mouseMoveEvent(QMouseEvent *Event)
{
    if (OnMouseMove) {
        const QPoint P = ToClient(Event->position().toPoint());
        OnMouseMove(this, Event->modifiers(), P.x(), P.y());
    }
}

void TPopupHint::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    const QPoint P = ToClient(Pos);
    // A release after an outside press finds the panel already hidden, so it raises no OnClick.
    // CloseFlag defaults to closing.
    if (FHintShowing && rect().contains(Pos) && !size().isEmpty()) {
        bool CloseFlag = true;
        if (OnClick)
            OnClick(this, P, CloseFlag);
        if (CloseFlag)
            HideWindow();
    }
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), P.x(), P.y());
}

TPopupHintControl::TPopupHintControl(QObject *Owner)
    : QObject(Owner)
    , FPopupHint(std::make_unique<TPopupHint>())
{
    // Starts from the panel's own font, so Font() reports what the panel uses until SetFont.
    FFont = FPopupHint->font();
    FPopupHint->OnClick = [this](TObject *, const QPoint &MousePoint, bool &CloseFlag) {
        if (OnClick)
            OnClick(this, MousePoint, CloseFlag);
    };
    FPopupHint->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     int X, int Y) {
        if (OnMouseDown)
            OnMouseDown(this, Button, Shift, X, Y);
    };
    FPopupHint->OnMouseMove = [this](TObject *, Qt::KeyboardModifiers Shift, int X, int Y) {
        if (OnMouseMove)
            OnMouseMove(this, Shift, X, Y);
    };
    FPopupHint->OnMouseUp = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                   int X, int Y) {
        if (OnMouseUp)
            OnMouseUp(this, Button, Shift, X, Y);
    };
    // Painting goes through Paint, which falls back to a plain fill.
    FPopupHint->OnPaint = [this](TObject *) { Paint(); };
}

TPopupHintControl::~TPopupHintControl()
{
    // Cleared first so the panel no longer calls Paint while this object is torn down.
    FPopupHint->OnPaint = nullptr;
    FPopupHint.reset();
}

void TPopupHintControl::Paint()
{
    if (OnPaint)
        OnPaint(this);
    else
        Canvas()->fillRect(FPopupHint->ClientRect(), Canvas()->brush());
}

bool TPopupHintControl::ShowPopup(int pLeft, int pTop, int pWidth, int pHeight)
{
    // OnShow runs before the panel opens. The panel's own OnShow, not set here, follows inside
    // ShowWindow.
    if (OnShow)
        OnShow(this);
    FPopupHint->ShowWindow(pLeft, pTop, pWidth, pHeight);
    return true;
}

void TPopupHintControl::ClosePopup()
{
    // OnClose runs only here. Closes caused by the panel's own presses skip it.
    if (OnClose)
        OnClose(this);
    FPopupHint->HideWindow();
}

void TPopupHintControl::Invalidate()
{
    FPopupHint->update();
}

void TPopupHintControl::SetFont(const QFont &Value)
{
    FFont = Value;
    FPopupHint->setFont(Value);
}

void TPopupHintControl::SetHint(const QString &Value)
{
    if (FHint == Value)
        return;
    FHint = Value;
    UpdateToolTip();
}

void TPopupHintControl::SetShowHint(bool Value)
{
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    UpdateToolTip();
}

void TPopupHintControl::UpdateToolTip()
{
    // An empty tool tip hides the hint while ShowHint is false.
    FPopupHint->setToolTip(FShowHint ? FHint : QString());
}
