/*
 * Shows a list of text rows in a borderless Qt::Popup window, highlights the row under the pointer
 * and reports the pick when it is clicked. TPopupList keeps three linked values, FTopIndex,
 * FShowItems and FItemIndex. Any change to the size, border, items or row height goes through
 * UpdateShowItems, which recomputes them and then syncs the scroll bar, shown only when rows
 * overflow. A press closes the list; hideEvent raises OnClose once for each opening, and OnChange
 * follows for presses on the rows. TPopupControl owns one list, copies its items and font into it
 * on each Show, and forwards its events with itself as sender.
 */
#include "library/PopupControl.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The width of a single-line border and of a 3D dialog frame.
constexpr int SingleBorder = 1;
constexpr int DialogFrame = 3;

// The window rectangle of Widget in screen coordinates.
QRect ScreenRect(const QWidget *Widget)
{
    // A top-level window's frameGeometry includes its window frame; a child widget instead maps
    // its own origin to screen coordinates.
    if (Widget->isWindow())
        return Widget->frameGeometry();
    return QRect(Widget->mapToGlobal(QPoint(0, 0)), Widget->size());
}

}  // namespace

TPopupList::TPopupList()
    : QWidget(nullptr, Qt::Popup)
    , FScrollBar(new QScrollBar(Qt::Vertical, this))
{
    // The press outside that closes the popup is not replayed to the widget below it.
    setAttribute(Qt::WA_NoMouseReplay);
    // Tracking delivers mouseMoveEvent without a held button, which drives the hover highlight.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    // Hidden until UpdateShowItems finds more rows than fit.
    FScrollBar->hide();
    // The bar's value is a top row index. UpdateScrollBar blocks this signal, so only user
    // scrolling reaches ScrollTo.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int Value) { ScrollTo(Value); });
}

int TPopupList::BorderWidth() const
{
    if (FBorderStyle == bsNone)
        return 0;
    return FCtl3D ? DialogFrame : SingleBorder;
}

QRect TPopupList::ClientRect() const
{
    const int B = BorderWidth();
    // A hidden bar takes no width, so the client width depends on the visibility UpdateShowItems
    // sets.
    const int ScrollWidth = FScrollBar->isHidden() ? 0 : FScrollBar->width();
    return QRect(B, B, std::max(0, width() - 2 * B - ScrollWidth), std::max(0, height() - 2 * B));
}

void TPopupList::UpdateBorder()
{
    const int B = BorderWidth();
    // The bar is sized from the style's extent even while hidden, so it is already placed when it
    // appears.
    const int ScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBar);
    FScrollBar->setGeometry(width() - B - ScrollWidth, B, ScrollWidth, std::max(0, height() - 2 * B));
}

void TPopupList::ShowPopup(int pLeft, int pTop, int pWidth, int pHeight, const QWidget *pWnd,
                           bool pFlag, int pSize)
{
    if (FShowing)
        HidePopup();
    const int B = 2 * BorderWidth();
    const int Count = FItems.size();
    // The height is cut to whole rows plus both borders. For example, pHeight 100, row 17 and
    // single border: 100/17 = 5 rows, giving 85 + 2 = 87.
    int H = (pHeight / FItemHeight) * FItemHeight + B;
    // With few items it shrinks to fit them: 3 items give 51 + 2 = 53.
    if (Count * FItemHeight + B < H)
        H = Count * FItemHeight + B;
    // At least one row high, even with no items: 17 + 2 = 19.
    H = std::max(H, FItemHeight + B);

    int W = pWidth;
    if (pFlag) {
        const QFontMetrics Metrics(font());
        for (const QString &Item : std::as_const(FItems))
            W = std::max(W, Metrics.horizontalAdvance(Item) + 8 + pSize);
    }

    if (pWnd) {
        const QRect Area = ScreenRect(pWnd);
        pLeft = std::max(pLeft, Area.left());
        // The right edge is checked last, so a list wider than the area ends flush with its right
        // edge. Area 0..200 with pLeft 150 and W 100 gives pLeft 100.
        if (pLeft + W > Area.left() + Area.width())
            pLeft = Area.left() + Area.width() - W;
        pTop = std::max(pTop, Area.top());
        if (pTop + H > Area.top() + Area.height())
            pTop = Area.top() + Area.height() - H;
    }

    // The geometry is set before UpdateShowItems so the row count and scroll bar use the final
    // height.
    setGeometry(pLeft, pTop, W, H);
    UpdateShowItems();
    if (pFlag)
        resize(W + width() - ClientRect().width(), H);
    // Set before show() so the hide that closes this opening raises OnClose.
    FShowing = true;
    show();
}

void TPopupList::HidePopup()
{
    hide();
}

void TPopupList::hideEvent(QHideEvent *Event)
{
    QWidget::hideEvent(Event);
    // Only a hide after ShowPopup raises OnClose, and only once.
    if (!FShowing)
        return;
    FShowing = false;
    if (OnClose)
        OnClose(this);
}

void TPopupList::SetItems(const QStringList &Value)
{
    FItems = Value;
    if (FItemIndex >= FItems.size())
        FItemIndex = -1;
    UpdateShowItems();
}

void TPopupList::SetItemIndex(int Value)
{
    if (Value == FItemIndex || Value < -1 || Value >= FItems.size())
        return;
    FItemIndex = Value;
    // An item outside the visible rows becomes the top row, clamped to keep the last page full: 20
    // items, 5 rows, index 18 gives top 15. Value -1 is below every top index, so clearing the
    // highlight scrolls to the top.
    if (FItemIndex < FTopIndex || FItemIndex > FTopIndex + FShowItems - 1)
        FTopIndex = ClampTopIndex(FItemIndex);
    UpdateScrollBar();
    update();
}

void TPopupList::SetItemHeight(int Value)
{
    if (Value < 1 || Value == FItemHeight)
        return;
    FItemHeight = Value;
    if (FShowing) {
        // The client height is rounded up to whole rows of the new height plus one, then capped by
        // the item count. Client 85 with new height 20 gives (4 + 1) * 20 = 100. With no items it
        // becomes 0.
        int ClientHeight = (ClientRect().height() / FItemHeight + 1) * FItemHeight;
        ClientHeight = std::min(ClientHeight, int(FItems.size()) * FItemHeight);
        resize(width(), ClientHeight + 2 * BorderWidth());
    }
    UpdateShowItems();
}

void TPopupList::SetBorderStyle(TBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    UpdateShowItems();
}

void TPopupList::SetCtl3D(bool Value)
{
    if (FCtl3D == Value)
        return;
    FCtl3D = Value;
    UpdateShowItems();
}

void TPopupList::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TPopupList::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    UpdateShowItems();
}

void TPopupList::UpdateShowItems()
{
    const int Count = FItems.size();
    // The client height does not depend on the scroll bar, so this test can run before the bar's
    // visibility changes.
    const bool NeedScroll = Count * FItemHeight > ClientRect().height();
    if (!NeedScroll)
        FTopIndex = 0;
    FScrollBar->setHidden(!NeedScroll);
    UpdateBorder();
    // Whole rows only. FItemHeight is at least 1, as SetItemHeight refuses smaller values.
    FShowItems = ClientRect().height() / FItemHeight;
    FTopIndex = ClampTopIndex(FTopIndex);
    UpdateScrollBar();
    update();
}

int TPopupList::ClampTopIndex(int Value) const
{
    // With 20 items and 5 rows, top indices run 0..15. When all items fit, the only value is 0.
    return std::clamp(Value, 0, std::max(0, int(FItems.size()) - FShowItems));
}

void TPopupList::UpdateScrollBar()
{
    // Blocks valueChanged so setRange and setValue do not call back into ScrollTo.
    const QSignalBlocker Blocker(FScrollBar);
    FScrollBar->setRange(0, std::max(0, int(FItems.size()) - FShowItems));
    FScrollBar->setPageStep(std::max(1, FShowItems));
    FScrollBar->setSingleStep(1);
    FScrollBar->setValue(FTopIndex);
}

void TPopupList::ScrollTo(int Value)
{
    Value = ClampTopIndex(Value);
    if (Value == FTopIndex)
        return;
    FTopIndex = Value;
    UpdateScrollBar();
    update();
}

void TPopupList::wheelEvent(QWheelEvent *Event)
{
    // Each wheel event scrolls one row in its direction, however large the delta.
    const int Delta = Event->angleDelta().y();
    if (Delta > 0)
        ScrollTo(FTopIndex - 1);
    else if (Delta < 0)
        ScrollTo(FTopIndex + 1);
    Event->accept();
}

void TPopupList::HighlightAt(const QPoint &Pos)
{
    const QRect Client = ClientRect();
    if (!Client.contains(Pos))
        return;
    // The row under Pos, counted from the top row. Points below the last item give N past the end
    // and change nothing.
    const int N = (Pos.y() - Client.top()) / FItemHeight + FTopIndex;
    if (N < 0 || N >= FItems.size() || N == FItemIndex)
        return;
    const int Old = FItemIndex;
    FItemIndex = N;
    // Only the old and new rows are repainted. For -1, RowRect lies above the client area.
    update(RowRect(Old));
    update(RowRect(N));
}

void TPopupList::mouseMoveEvent(QMouseEvent *Event)
{
    HighlightAt(Event->position().toPoint());
}

void TPopupList::mousePressEvent(QMouseEvent *Event)
{
    const QPoint Pos = Event->position().toPoint();
    const bool OnWindow = rect().contains(Pos);
    // Presses on the border are ignored and keep the list open. Presses outside the window arrive
    // here because the popup holds the mouse.
    if (OnWindow && !ClientRect().contains(Pos))
        return;
    if (OnWindow)
        HighlightAt(Pos);
    // Hidden before OnChange, so OnClose has already run when the pick is reported.
    HidePopup();
    if (OnWindow && OnChange)
        OnChange(this, FItemIndex > -1);
}

QRect TPopupList::RowRect(int Index) const
{
    const QRect Client = ClientRect();
    const int Row = Index - FTopIndex;
    return QRect(Client.left(), Client.top() + Row * FItemHeight, Client.width(), FItemHeight);
}

void TPopupList::DrawBorder(QPainter &Painter)
{
    if (FBorderStyle == bsNone)
        return;
    if (FCtl3D) {
        Painter.fillRect(rect(), ColorToQColor(clBtnFace));
        qDrawWinPanel(&Painter, rect(), palette(), false);
    } else {
        Painter.setPen(ColorToQColor(clWindowFrame));
        Painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel because a one-pixel outline covers one pixel more than the
        // rectangle's size.
        Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TPopupList::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    DrawBorder(Painter);
    Painter.setClipRect(ClientRect());
    // The <= draws one extra row for the partly visible strip below the last whole row.
    for (int I = 0; I <= FShowItems; ++I)
        DrawItem(Painter, FTopIndex + I);
}

void TPopupList::DrawItem(QPainter &Painter, int Index)
{
    const QRect Client = ClientRect();
    const QRect Row = RowRect(Index);
    // Rows starting below the client area are skipped.
    if (Row.top() - Client.top() > Client.height())
        return;
    QColor Background = ColorToQColor(FColor);
    // Positions past the items are filled with the background, which paints the empty space below
    // the list.
    if (Index < 0 || Index >= FItems.size()) {
        Painter.fillRect(Row, Background);
        return;
    }
    QColor Text = ColorToQColor(clWindowText);
    if (Index == FItemIndex) {
        Text = ColorToQColor(clWhite);
        Background = ColorToQColor(clNavy);
    }
    Painter.save();
    // Intersected with the client clip from paintEvent, so owner drawing stays inside both the row
    // and the border.
    Painter.setClipRect(Row, Qt::IntersectClip);
    Painter.setFont(font());
    Painter.setPen(Text);
    Painter.setBrush(Background);
    if (OnDrawItem) {
        // Canvas() gives this painter only for the duration of the handler.
        FCanvas = &Painter;
        OnDrawItem(this, Index, Row);
        FCanvas = nullptr;
    } else {
        Painter.fillRect(Row, Background);
        // The text baseline sits 2 pixels below the row top plus the font ascent.
        Painter.drawText(Row.left() + 2, Row.top() + 2 + QFontMetrics(font()).ascent(), FItems.at(Index));
    }
    Painter.restore();
}

TPopupControl::TPopupControl(QObject *Owner)
    : QObject(Owner)
    , FPopupList(std::make_unique<TPopupList>())
{
    // Any change to the items copies them to the list and clears its highlight.
    FItems.OnChange = [this](TObject *) {
        FPopupList->SetItems(FItems.ToStringList());
        FPopupList->SetItemIndex(-1);
    };
    // Keeps FShowing false when the list closes itself on a press.
    FPopupList->OnClose = [this](TObject *) { FShowing = false; };
    FPopupList->OnChange = [this](TObject *, bool Flag) {
        // Only a press that picked an item reaches this control's OnChange.
        if (Flag && OnChange)
            OnChange(this);
    };
}

TPopupControl::~TPopupControl()
{
    // Cleared first so the list no longer calls back into this object while it is torn down.
    FPopupList->OnClose = nullptr;
    FPopupList.reset();
}

bool TPopupControl::Show(int pLeft, int pTop, int pWidth, int pHeight, const QWidget *pWnd, bool pFlag,
                         int pSize)
{
    if (FShowing)
        Hide();
    // Items and font are copied before OnShow, so OnShow sees the list as it will open.
    FPopupList->SetItems(FItems.ToStringList());
    FPopupList->setFont(FFont);
    if (OnShow)
        OnShow(this);
    if (OnDrawItem) {
        // The wrapper checks again because OnDrawItem may be cleared while the list is open.
        FPopupList->OnDrawItem = [this](TObject *, int Index, const QRect &Rect) {
            if (OnDrawItem)
                OnDrawItem(this, Index, Rect);
        };
    } else {
        FPopupList->OnDrawItem = nullptr;
    }
    FPopupList->ShowPopup(pLeft, pTop, pWidth, pHeight, pWnd, pFlag, pSize);
    FShowing = true;
    return true;
}

void TPopupControl::Hide()
{
    if (OnHide)
        OnHide(this);
    FPopupList->HidePopup();
    FShowing = false;
}

void TPopupControl::SetFont(const QFont &Value)
{
    FFont = Value;
    FPopupList->setFont(Value);
    // The row height follows the font: a text height of 13 gives 17.
    FPopupList->SetItemHeight(QFontMetrics(Value).height() + 4);
}

int TPopupControl::ItemHeight() const { return FPopupList->ItemHeight(); }
void TPopupControl::SetItemHeight(int Value) { FPopupList->SetItemHeight(Value); }
int TPopupControl::ItemIndex() const { return FPopupList->ItemIndex(); }
void TPopupControl::SetItemIndex(int Value) { FPopupList->SetItemIndex(Value); }
bool TPopupControl::Ctrl3D() const { return FPopupList->Ctl3D(); }

void TPopupControl::SetCtrl3D(bool Value)
{
    FPopupList->SetCtl3D(Value);
    // The 3D look uses the button-face background, the flat look the window colour.
    FPopupList->SetColor(Value ? clBtnFace : clWindow);
}
