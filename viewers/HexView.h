#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"
#include "viewers/HexByteSource.h"
#include "viewers/HexLayout.h"
#include "viewers/HexSelection.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QTimer>

#include <functional>
#include <memory>

// The clipboard format of copied bytes: exactly the bytes, nothing else.
inline constexpr char QuorbFormatMimeType[] = "application/x-quorbformat";

// A read-only hex dump of one file, kept open for reading while shown. Each
// row shows an offset, HexColumns() bytes as hex digits and the same bytes
// as characters. Bytes are read for the painted rows only, and positions
// are 64-bit, so files of any size can be shown. The user moves a caret in
// the hex or the character column, selects bytes with Shift and the mouse
// and copies them with Ctrl+C.
class THexView : public QAbstractScrollArea, public TObject {
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };

    // Copies larger than this are refused.
    static constexpr qint64 MaxCopyBytes = qint64(64) << 20;

    explicit THexView(QWidget *Parent = nullptr);

    // Shows FileName. The previous file is closed first; a file that cannot
    // be opened (or is no regular file) raises EInOutError with the reason
    // and leaves the view empty. The caret goes to byte 0 in the hex column.
    void LoadFromFile(const QString &FileName);
    // Shows the bytes of Source in the same way.
    void LoadFromSource(std::shared_ptr<THexByteSource> Source);
    // Closes the file; the view shows no data.
    void Clear();
    bool HasData() const { return FSource != nullptr; }
    // The number of bytes shown, 0 without a file.
    qint64 Size() const;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    qint64 HexColumns() const { return FLayout.HexColumns(); }
    // Values below 1 are ignored; the rows are counted again.
    void SetHexColumns(qint64 Value);
    qint64 HexCounterLen() const { return FLayout.HexCounterLen(); }
    void SetHexCounterLen(qint64 Value);

    TColor LeftColor() const { return FLeftColor; }
    void SetLeftColor(TColor Value) { SetColor(FLeftColor, Value); }
    TColor LeftFontColor() const { return FLeftFontColor; }
    void SetLeftFontColor(TColor Value) { SetColor(FLeftFontColor, Value); }
    TColor MiddleColor() const { return FMiddleColor; }
    void SetMiddleColor(TColor Value) { SetColor(FMiddleColor, Value); }
    TColor MiddleFontColor() const { return FMiddleFontColor; }
    void SetMiddleFontColor(TColor Value) { SetColor(FMiddleFontColor, Value); }
    TColor RightColor() const { return FRightColor; }
    void SetRightColor(TColor Value) { SetColor(FRightColor, Value); }
    TColor RightFontColor() const { return FRightFontColor; }
    void SetRightFontColor(TColor Value) { SetColor(FRightFontColor, Value); }
    TColor SelectColor() const { return FSelectColor; }
    void SetSelectColor(TColor Value) { SetColor(FSelectColor, Value); }
    TColor SelectFontColor() const { return FSelectFontColor; }
    void SetSelectFontColor(TColor Value) { SetColor(FSelectFontColor, Value); }

    // The character shown for bytes below 32 and for the bytes listed in
    // HideChars(); only the first character of a new value is kept, and an
    // empty value paints as ".".
    QByteArray HideTextChar() const { return FHideTextChar; }
    void SetHideTextChar(const QByteArray &Value);
    QByteArray HideChars() const { return FHideChars; }
    void SetHideChars(const QByteArray &Value);

    // The first visible character column and row. Values outside the range
    // that keeps the view filled are ignored.
    qint64 LeftIndex() const { return FLeftIndex; }
    void SetLeftIndex(qint64 Value);
    qint64 TopIndex() const { return FTopIndex; }
    void SetTopIndex(qint64 Value);
    // Whole character columns and rows in view.
    qint64 ShowChars() const { return FShowChars; }
    qint64 ShowItems() const { return FShowItems; }
    qint64 CharCount() const { return FLayout.CharCount(); }
    qint64 ItemCount() const { return FLayout.ItemCount(); }
    const THexLayout &Layout() const { return FLayout; }

    // The caret and the selection; the setters take effect only while a
    // file is shown and ignore positions outside 0 .. Size().
    TSelFlags SelFlag() const { return FSel.SelFlag; }
    void SetSelFlag(TSelFlags Value);
    qint64 SelStart() const { return FSel.SelStart; }
    void SetSelStart(qint64 Value);
    qint64 SelStartHex() const { return FSel.SelStartHex; }
    qint64 SelMark() const { return FSel.SelMark; }
    void SetSelMark(qint64 Value);
    bool Selected() const { return FSel.Selected(); }
    void SelectAll();
    // The caret's top left in the view, in pixels.
    TPoint64 Caret() const { return FCaret; }
    void ScrollToCaret();

    // Puts the selected bytes on the clipboard under QuorbFormatMimeType,
    // with a text form: hex digits from the hex column, characters from the
    // character column. More than MaxCopyBytes are refused with a message.
    void CopyToClipBoard();

    // The byte index under a point of the view, -1 when none.
    qint64 MouseToChar(const QPoint &Pt) const;
    // The byte at the 1-based position Index (below 1 reads the first);
    // 0 past the end and without a file.
    char GetChar(qint64 Index) const;
    // Up to Count bytes from the 1-based position Index.
    QByteArray GetText(qint64 Index, int Count) const;

    // The 1-based position of the first occurrence of F at position P or
    // later, and of the last one that ends at P or earlier; 0 when there is
    // none, -1 when the user cancelled with Escape (or when a search of this
    // view is still running). The window stays responsive while a long
    // search runs; the file is read a chunk at a time.
    qint64 InStr(qint64 P, const QByteArray &F);
    qint64 DownInStr(qint64 P, const QByteArray &F);

    // The caret or the selection changed through a key or the mouse.
    TNotifyEvent OnSelectionChange;
    // Tells the user something (a copy too large); a message box when unset.
    std::function<void(const QString &Text)> OnMessage;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Open(std::shared_ptr<THexByteSource> Source);
    void SetColor(TColor &Field, TColor Value);
    void FontChanged();
    void RecalcView();
    void UpdateScrollBars();
    void ScrollBarAction(Qt::Orientation Orientation, int Action);
    void ScrollBarMoved(Qt::Orientation Orientation, int Value);
    void ScrollTo(qint64 Left, qint64 Top);
    qint64 MaxLeftIndex() const;
    qint64 MaxTopIndex() const;

    // Places the caret before byte SelStart (hex position SelStartHex), or
    // shows it at another position while a press inside the selection holds.
    void PlaceCaret();
    void PlaceCaretAt(qint64 Index, qint64 Hex);
    // Brings the caret into view; gives whether that scrolled.
    bool CaretIntoView();
    bool CaretIntoViewAt(qint64 Index, qint64 Hex);
    void RestartBlink();
    void SelectionChanged();
    void ShowMessage(const QString &Text);

    QString CharOf(unsigned char Byte) const;
    // The content x of a view x, and the row of a view y.
    qint64 ContentX(qint64 X) const { return X + FLeftIndex * FLayout.CharWidth(); }
    qint64 RowAt(qint64 Y) const { return FloorDiv(Y, FLayout.CharHeight()) + FTopIndex; }
    // Sets the mouse index from a point over either column, or only over the
    // caret's column for a drag; elsewhere it keeps its last value, limited
    // to the file shown now.
    void TrackPointer(const QPoint &Pos, bool AnyColumn);
    void DragStep(const QPoint &Pos);
    void AutoScroll();
    bool OutsideCells(const QPoint &Pos) const;

    enum class TSearchDirection { Forward, Backward };
    qint64 Search(TSearchDirection Direction, qint64 Start, const QByteArray &F);

    std::shared_ptr<THexByteSource> FSource;
    THexLayout FLayout;
    THexSelection FSel;
    TPoint64 FCaret;
    TBorderStyle FBorderStyle = bsSingle;
    qint64 FLeftIndex = 0;
    qint64 FTopIndex = 0;
    qint64 FShowChars = 0;
    qint64 FShowItems = 0;
    QByteArray FHideTextChar = ".";
    QByteArray FHideChars;
    TColor FLeftColor = clWhite;
    TColor FLeftFontColor = clBlack;
    TColor FMiddleColor = 0xECEFF0;
    TColor FMiddleFontColor = clBlack;
    TColor FRightColor = 0xE1FFFF;
    TColor FRightFontColor = clBlack;
    TColor FSelectColor = 0xFF8000;
    TColor FSelectFontColor = clWhite;
    bool FUpdatingScrollBars = false;
    bool FChangingFont = false;

    // The caret blinks while the view has the focus.
    QTimer FBlink;
    bool FCaretShown = false;

    // A mouse gesture, from the left-button press to its release.
    struct TMouseState {
        bool LeftButton = false;
        qint64 Index = 0;
        qint64 Hex = 0;
        qint64 DragAnchor = 0;
        bool PressInSelection = false;
        bool DoubleClick = false;
        qint64 DoubleClickPos = 0;
        QPoint LastPos;
    } FMouse;
    // Repeats the drag step while the pointer is held beside the view.
    QTimer FAutoScroll;

    bool FSearching = false;
    bool FSearchCancelled = false;
};
