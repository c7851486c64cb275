#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"
#include "platform/core/StringList.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QScrollBar;

// Draws the row Rect of item Index on the list's Canvas.
using TDrawItemEvent = std::function<void(TObject *Sender, int Index, const QRect &Rect)>;

// The drop-down window of TPopupControl: a pop-up list that opens at a
// screen point, highlights the row under the pointer and closes on the next
// click anywhere. While it is open it holds the mouse; a click on a row
// picks the highlighted item, a click elsewhere only closes it. It never
// takes the keyboard focus from the window below; Escape closes it like a
// click outside.
class TPopupList : public QWidget, public TObject {
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };
    // Flag: the list was closed by a click on it with an item highlighted.
    using TChangeEvent = std::function<void(TObject *Sender, bool Flag)>;

    TPopupList();

    // Raised when a click on the list closes it.
    TChangeEvent OnChange;
    // Draws the items instead of the plain text rows.
    TDrawItemEvent OnDrawItem;
    // Raised whenever the list closes, however it was closed.
    TNotifyEvent OnClose;

    // Opens the list with its top-left corner at the screen point (pLeft,
    // pTop), pWidth wide, at most pHeight high but at least one row high.
    // When pWnd is given the list is kept inside its window rectangle. With
    // pFlag the client area, not the window, is pWidth wide, or as wide as
    // the longest item's text + 8 + pSize when that is more.
    void ShowPopup(int pLeft, int pTop, int pWidth, int pHeight, const QWidget *pWnd, bool pFlag,
                   int pSize);
    void HidePopup();
    bool Showing() const { return FShowing; }

    QStringList Items() const { return FItems; }
    // Copies Value; a highlighted item that no longer exists is dropped.
    void SetItems(const QStringList &Value);
    int ItemIndex() const { return FItemIndex; }
    // -1 clears the highlight; values below -1 or past the last item are
    // ignored. The item is scrolled into view.
    void SetItemIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    // Heights below 1 are refused.
    void SetItemHeight(int Value);
    int TopIndex() const { return FTopIndex; }
    // The number of whole rows that fit.
    int ShowItems() const { return FShowItems; }

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The area the rows are drawn in, in the window's coordinates: inside
    // the border and left of the scroll bar.
    QRect ClientRect() const;
    // The painter of the running OnDrawItem, with the list's font, the row's
    // text colour as pen and its background as brush; null otherwise.
    QPainter *Canvas() const { return FCanvas; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

private:
    int BorderWidth() const;
    void UpdateBorder();
    void UpdateShowItems();
    void UpdateScrollBar();
    void ScrollTo(int Value);
    // Top index Value limited to 0 .. max(0, count - whole rows).
    int ClampTopIndex(int Value) const;
    void HighlightAt(const QPoint &Pos);
    QRect RowRect(int Index) const;
    void DrawBorder(QPainter &Painter);
    void DrawItem(QPainter &Painter, int Index);

    TBorderStyle FBorderStyle = bsSingle;
    bool FCtl3D = false;
    TColor FColor = clWindow;
    int FTopIndex = 0;
    int FItemIndex = -1;
    int FItemHeight = 17;
    int FShowItems = 0;
    QStringList FItems;
    bool FShowing = false;
    QScrollBar *FScrollBar;
    QPainter *FCanvas = nullptr;
};

// A drop-down list placed on a form: it holds the items, the font and the
// events, and opens its TPopupList on Show. The attribute buttons and the
// font colour swatch pick their values with it.
class TPopupControl : public QObject, public TObject {
    Q_OBJECT

public:
    explicit TPopupControl(QObject *Owner = nullptr);
    ~TPopupControl() override;

    // Raised when a click on the open list picks an item.
    TNotifyEvent OnChange;
    // Draws the items on PopupList()->Canvas() instead of the plain rows.
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    // Opens the list (closing it first when it is open); see
    // TPopupList::ShowPopup. Gives true.
    bool Show(int pLeft, int pTop, int pWidth, int pHeight, const QWidget *pWnd, bool pFlag, int pSize);
    void Hide();
    bool Showing() const { return FShowing; }

    // The items; a change is copied to the list and clears its highlight.
    TStringList &Items() { return FItems; }
    void SetItems(const TStringList &Value) { FItems.Assign(Value); }
    QFont Font() const { return FFont; }
    // Also sets the row height to the font's text height + 4.
    void SetFont(const QFont &Value);
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    // A 3D border on a button-face background instead of a single line on
    // the window colour.
    bool Ctrl3D() const;
    void SetCtrl3D(bool Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value) { FOwnerDraw = Value; }

    TPopupList *PopupList() const { return FPopupList.get(); }

private:
    std::unique_ptr<TPopupList> FPopupList;
    TStringList FItems;
    QFont FFont;
    bool FShowing = false;
    bool FOwnerDraw = false;
};
