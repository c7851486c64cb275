#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"
#include "platform/core/StringList.h"
#include "viewers/EditLineStore.h"
#include "viewers/FormatEditModel.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class TFormatPainterCanvas;

// The text formats, each drawn by its own highlighter.
enum TFormatType { ftTxt, ftHtml, ftPas, ftUni, ftWeb };

// The shape of the user mark in the gutter.
enum TMarkStyle { msEllipse, msRectangle, msTriangle };

// The highlighter of a format.
std::unique_ptr<TFormatHighlighter> CreateFormatHighlighter(TFormatType Value);

// The font the control takes for Requested: a proportional font gives way
// to "Courier New" 10, or to the system's fixed font where the system
// stands in a proportional one for that name; sizes outside 8 to 24 become
// 10.
QFont ChooseEditFont(const QFont &Requested, const std::function<bool(const QFont &)> &IsProportional);

// The text control's lines, kept compact (see TEditLineStore). Loading and
// saving go through LoadFromStream and SaveToStream, which first fire their
// events.
class TEditList : public TStringList {
public:
    TNotifyEvent OnLoadFromStream;
    TNotifyEvent OnSaveToStream;

    // Reads the whole device as text: UTF-8 when valid, else
    // Windows-1252, or as a byte-order mark says. The former lines are
    // gone first; when the device reports a read error the list is left
    // with no text. One change event follows.
    virtual void LoadFromStream(QIODevice &Stream);
    // Writes every line followed by CR LF, in UTF-8.
    virtual void SaveToStream(QIODevice &Stream);
    // A file that cannot be opened or read raises EInOutError with the
    // reason, and the list is left with no text.
    void LoadFromFile(const QString &FileName);
    void SaveToFile(const QString &FileName);

    const TEditLineStore &Store() const { return FStore; }

protected:
    int GetCount() const override { return FStore.Count(); }
    QString Get(int Index) const override { return FStore.Line(Index); }
    void Put(int Index, const QString &S) override { FStore.SetLine(Index, S); }
    TObject *GetObject(int Index) const override;
    void PutObject(int Index, TObject *AObject) override;
    void InsertItem(int Index, const QString &S, TObject *AObject) override;
    void DeleteItem(int Index) override;
    void ClearItems() override;
    void SetCapacity(int Capacity) override { FStore.Reserve(Capacity); }

private:
    TEditLineStore FStore;
    // One object per line, or none while every line's object is null.
    QVector<TObject *> FObjects;
};

// The program's own scrolling text editor: lines on a fixed grid of
// character cells, drawn through the highlighter of its format, one marks
// word per line, stream and block selection, undo, its own clipboard block
// format, a gutter with line marks and numbers, find and print. The
// organiser uses it read-only for previews.
class TFormatEdit : public QAbstractScrollArea, public TObject {
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };
    using TCaretEvent = std::function<void(TObject *Sender, int X, int Y)>;

    explicit TFormatEdit(QWidget *Parent = nullptr);
    ~TFormatEdit() override;

    TEditList *Lines() const { return FLines.get(); }
    // The lines take over the contents of Value.
    void SetLines(const TStringList &Value);
    TFormatEditModel &Model() const { return *FModel; }

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TFormatType FormatType() const { return FFormatType; }
    void SetFormatType(TFormatType Value);
    bool ReadOnly() const { return FModel->ReadOnly(); }
    void SetReadOnly(bool Value);
    TColor SelectColor() const { return FSelectColor; }
    void SetSelectColor(TColor Value) { SetColor(FSelectColor, Value); }
    TColor SelectFontColor() const { return FSelectFontColor; }
    void SetSelectFontColor(TColor Value) { SetColor(FSelectFontColor, Value); }
    TColor MarkColor() const { return FMarkColor; }
    void SetMarkColor(TColor Value) { SetColor(FMarkColor, Value); }
    TColor MarkLineColor() const { return FMarkLineColor; }
    void SetMarkLineColor(TColor Value) { SetColor(FMarkLineColor, Value); }
    TMarkStyle MarkStyle() const { return FMarkStyle; }
    void SetMarkStyle(TMarkStyle Value);
    bool CanMark() const { return FCanMark; }
    void SetCanMark(bool Value) { FCanMark = Value; }
    int EditChars() const { return FEditChars; }
    void SetEditChars(int Value);
    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void SetShowLineNumbers(bool Value);
    int CharCount() const { return FModel->CharCount(); }
    void SetCharCount(int Value);

    // The measures of the grid.
    int CharWidth() const { return FCharWidth; }
    int ItemHeight() const { return FItemHeight; }
    int LeftFrame() const { return FLeftFrame; }
    int LeftIndex() const { return FModel->LeftIndex(); }
    int TopIndex() const { return FModel->TopIndex(); }
    int ShowChars() const { return FModel->ShowChars(); }
    int ShowItems() const { return FModel->ShowItems(); }
    void SetTopIndex(int Value);
    void SetLeftIndex(int Value);

    // Selection, caret and text; see TFormatEditModel.
    QPoint SelPoint() const { return FModel->Caret(); }
    void SetSelPoint(QPoint Value) { FModel->SetCaret(Value); }
    int SelStart() const { return FModel->SelStart(); }
    void SetSelStart(int Value) { FModel->SetSelStart(Value); }
    int SelLength() const { return FModel->SelLength(); }
    void SetSelLength(int Value) { FModel->SetSelLength(Value); }
    QString SelText() const { return FModel->SelText(); }
    void SetSelText(const QString &Value) { FModel->SetSelText(Value); }
    bool Selected() const { return FModel->Selected(); }
    bool SelBlock() const { return FModel->SelBlock(); }
    QPoint BlockStart() const { return FModel->BlockStart(); }
    QPoint BlockEnd() const { return FModel->BlockEnd(); }
    QString Text() const { return FModel->Text(); }
    void SetText(const QString &Value) { FModel->SetText(Value); }
    QString TextLine(int Index) const { return FModel->TextLine(Index); }
    void SetTextLine(int Index, const QString &Value) { FModel->SetTextLine(Index, Value); }
    bool Marks(int Index, int Bit) const { return FModel->GetMarks(Index, Bit); }
    void SetMarks(int Index, int Bit, bool Value) { FModel->SetMarks(Index, Bit, Value); }
    bool CanUndo() const { return FModel->CanUndo(); }
    bool CanRedo() const { return FModel->CanRedo(); }
    int MaxUndo() const { return FModel->UndoList().MaxUndo(); }
    void SetMaxUndo(int Value) { FModel->UndoList().SetMaxUndo(Value); }

    void New() { FModel->New(); }
    void SelectAll() { FModel->SelectAll(); }
    void SelectBlock(QPoint FromPoint, QPoint ToPoint) { FModel->SelectBlock(FromPoint, ToPoint); }
    bool IsTextEmpty() const { return FModel->IsTextEmpty(); }
    int PointToPos(QPoint P) const { return FModel->PointToPos(P); }
    QPoint PosToPoint(int Pos) const { return FModel->PosToPoint(Pos); }
    void ScrollCaret();

    void Undo() { FModel->Undo(); }
    void Redo() { FModel->Redo(); }
    void DeleteSelText() { FModel->DeleteSelText(); }
    void CopySelText(QPoint Cp) { FModel->CopySelText(Cp); }
    void MoveSelText(QPoint Cp) { FModel->MoveSelText(Cp); }
    void InsertText(const QString &Str, int Pos) { FModel->InsertText(Str, Pos); }
    void DeleteText(int Pos, int Len) { FModel->DeleteText(Pos, Len); }
    void InsertLineText(const QString &Str, int X, int Y) { FModel->InsertLineText(Str, X, Y); }
    void DeleteLineText(int X, int Y, int Len) { FModel->DeleteLineText(X, Y, Len); }
    void BeginUpdate(bool Flag) { FModel->BeginUpdate(Flag); }
    void EndUpdate(bool Flag) { FModel->EndUpdate(Flag); }

    // The clipboard: plain text and the control's block format together.
    void CopyToClipBoard();
    void CutToClipBoard();
    void PasteFromClipBoard();
    int FindText(const QString &SearchStr, int StartPos, int Length) const
    {
        return FModel->FindText(SearchStr, StartPos, Length);
    }
    // Prints the whole text through the highlighter on the default printer.
    // Raises an Exception when printing is not available.
    void Print(const QString &Title);

    // The text cell of a pixel: the nearest character boundary, clamped to
    // the text.
    QPoint MouseToPoint(QPoint Pixel) const;
    // The cell under a pixel; the cell just right of a stream selection
    // counts as outside it.
    QPoint MouseToCell(QPoint Pixel) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnMark;
    TCaretEvent OnCaret;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void wheelEvent(QWheelEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void SetColor(TColor &Field, TColor Value);
    // Measures the font and the client area, then the scroll bars.
    void MeasureView();
    void UpdateGutterWidth();
    void UpdateScrollBars();
    void ViewChanged();
    void FontChanged();
    void PaintLine(QPainter &Painter, TFormatPainterCanvas &Canvas, int Index);
    void PaintGutterLine(QPainter &Painter, int Index);
    void PaintCaret(QPainter &Painter);
    void RestartCaretBlink();
    // The pointer held at or beyond an edge: one step of auto-scrolling.
    void AutoScroll();
    void DragTo(QPoint Pixel);

    std::unique_ptr<TEditList> FLines;
    std::unique_ptr<TFormatEditModel> FModel;
    TBorderStyle FBorderStyle = bsSingle;
    TFormatType FFormatType = ftTxt;
    TColor FSelectColor = 0x800000;
    TColor FSelectFontColor = 0xFFFFFF;
    TColor FMarkColor = 0x0000FF;
    TColor FMarkLineColor = 0x00FFFF;
    TMarkStyle FMarkStyle = msEllipse;
    bool FCanMark = false;
    int FEditChars = 80;
    bool FShowLineNumbers = false;
    int FCharWidth = 8;
    int FItemHeight = 16;
    int FLeftFrame = 5;
    bool FInFontChange = false;
    bool FSyncingScrollBars = false;

    // The caret blinks while the control has the focus.
    QTimer FCaretTimer;
    bool FCaretVisible = false;

    // The mouse: a press holds the left button, a press inside a stream
    // selection drags it, Alt at the press makes a block selection, a
    // double-click makes the next press select a word.
    bool FLeftButtonDown = false;
    bool FDraggingSelection = false;
    bool FAltBlockSelect = false;
    bool FDoubleClicked = false;
    QPoint FSelAnchor;
    QPoint FSelEnd;
    QPoint FLastMouse;
    QTimer FAutoScrollTimer;
};
