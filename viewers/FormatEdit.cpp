/*
 * A scroll-area widget that shows and edits the lines of a TEditList through a TFormatEditModel,
 * which keeps the caret, selection, marks, undo list and scroll position. The widget turns keys,
 * the wheel and scroll-bar moves into model calls, and paints what the model holds. Model
 * callbacks lead back into the widget: a view change resyncs the scroll bars and restarts the
 * caret blink, and a change recomputes the gutter width. Cell width, line height and the view size
 * in whole cells are measured again on each font change and resize. Painting walks the rows under
 * the clip, drawing the gutter and then the text through the model's highlighter.
 */
#include "viewers/FormatEdit.h"

#include "platform/plugins/Printers.h"
#include "viewers/FormatClipboardBlock.h"
#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatPainterCanvas.h"
#include "viewers/FormatPrinterTarget.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUNIHighlighter.h"
#include "viewers/FormatUtils.h"
#include "viewers/FormatWEBHighlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

namespace {

// Gutter width in pixels when line numbers are hidden: room for the mark symbol only.
constexpr int MarkStripWidth = 5;
// Lines scrolled by each wheel event, whatever the size of its delta.
constexpr int WheelLines = 3;
// Auto-scroll timer interval in milliseconds.
constexpr int AutoScrollMs = 20;

} // namespace

// Any type without a highlighter of its own, ftTxt included, gets the plain-text one.
std::unique_ptr<TFormatHighlighter> CreateFormatHighlighter(TFormatType Value)
{
    switch (Value) {
    case ftHtml:
        return std::make_unique<TFormatHTMLHighlighter>();
    case ftPas:
        return std::make_unique<TFormatPASHighlighter>();
    case ftUni:
        return std::make_unique<TFormatUNIHighlighter>();
    case ftWeb:
        return std::make_unique<TFormatWEBHighlighter>();
    case ftTxt:
        break;
    }
    return std::make_unique<TFormatTXTHighlighter>();
}

// A proportional request falls back to Courier New 10, then to the system fixed font. Any size
// outside 8 to 24 points becomes 10, so 7 or 25 gives 10; a font sized in pixels reports -1 and
// also gets 10.
QFont ChooseEditFont(const QFont &Requested, const std::function<bool(const QFont &)> &IsProportional)
{
    QFont Font = Requested;
    if (IsProportional(Font)) {
        Font = QFont(QStringLiteral("Courier New"), 10);
        // The system may stand in a proportional font for the name; then
        // its own fixed font is taken, and whatever that gives is kept.
        if (IsProportional(Font)) {
            Font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            Font.setPointSize(10);
        }
    }
    if (Font.pointSize() < 8 || Font.pointSize() >= 25)
        Font.setPointSize(10);
    return Font;
}

TFormatEdit::TFormatEdit(QWidget *Parent)
    : QAbstractScrollArea(Parent), FLines(std::make_unique<TEditList>()),
      FModel(std::make_unique<TFormatEditModel>(*FLines))
{
    // The model's longest-line bound comes from the store, which knows it without decoding any
    // line.
    FModel->SetLongestLineBound([this] { return FLines->Store().LengthBound(); });
    FLines->OnLoadFromStream = [this](TObject *) { FModel->LinesLoading(); };
    FLines->OnSaveToStream = [this](TObject *) { FModel->UndoList().Clear(); };
    // The gutter width follows the line count, so any change may widen or narrow it.
    FModel->OnChange = [this] {
        UpdateGutterWidth();
        if (OnChange)
            OnChange(this);
    };
    FModel->OnSelectionChange = [this] {
        if (OnSelectionChange)
            OnSelectionChange(this);
    };
    FModel->OnMark = [this] {
        if (OnMark)
            OnMark(this);
    };
    FModel->OnViewChange = [this] { ViewChanged(); };

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent fills every row it draws itself, so no background fill is needed first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(QFont(QStringLiteral("Courier New"), 10));

    // Blink half-period from the platform flash time, at least 100 ms: a 1000 ms flash time
    // toggles every 500 ms, and a flash time of 0 toggles every 100 ms.
    FCaretTimer.setInterval(std::max(100, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(&FCaretTimer, &QTimer::timeout, this, [this] {
        FCaretVisible = !FCaretVisible;
        viewport()->update();
    });
    FAutoScrollTimer.setInterval(AutoScrollMs);
    connect(&FAutoScrollTimer, &QTimer::timeout, this, &TFormatEdit::AutoScroll);
    // Puts the default font through the fixed-width rule and measures the cells.
    FontChanged();
}

TFormatEdit::~TFormatEdit()
{
    // The model goes first, while FLines, which it was built on, still exists.
    FModel.reset();
}

void TFormatEdit::SetLines(const TStringList &Value)
{
    FLines->Assign(Value);
}

void TFormatEdit::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    setFrameShape(Value == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TFormatEdit::SetFormatType(TFormatType Value)
{
    if (Value == FFormatType)
        return;
    FFormatType = Value;
    FModel->SetHighlighter(CreateFormatHighlighter(Value));
}

void TFormatEdit::SetReadOnly(bool Value)
{
    FModel->SetReadOnly(Value);
    viewport()->update();
}

void TFormatEdit::SetColor(TColor &Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    viewport()->update();
}

void TFormatEdit::SetMarkStyle(TMarkStyle Value)
{
    if (Value == FMarkStyle)
        return;
    FMarkStyle = Value;
    viewport()->update();
}

void TFormatEdit::SetEditChars(int Value)
{
    if (Value == FEditChars)
        return;
    FEditChars = Value;
    viewport()->update();
}

void TFormatEdit::SetShowLineNumbers(bool Value)
{
    if (Value == FShowLineNumbers)
        return;
    FShowLineNumbers = Value;
    UpdateGutterWidth();
    MeasureView();
}

void TFormatEdit::SetCharCount(int Value)
{
    FModel->SetCharCount(Value);
    MeasureView();
}

void TFormatEdit::SetTopIndex(int Value)
{
    if (FModel->SetTopIndex(Value))
        ViewChanged();
}

void TFormatEdit::SetLeftIndex(int Value)
{
    if (FModel->SetLeftIndex(Value))
        ViewChanged();
}

void TFormatEdit::ScrollCaret()
{
    FModel->ScrollToCaret();
    ViewChanged();
}

void TFormatEdit::UpdateGutterWidth()
{
    // The digits of the line count plus a 15-pixel margin: 1200 lines in a font with 7-pixel
    // digits gives 43.
    const int Width = FShowLineNumbers
                          ? QFontMetrics(font()).horizontalAdvance(QString::number(FLines->Count())) + 15
                          : MarkStripWidth;
    // Remeasuring only on a real change keeps each edit from resetting the scroll bars.
    if (Width == FLeftFrame)
        return;
    FLeftFrame = Width;
    MeasureView();
}

void TFormatEdit::MeasureView()
{
    const QFontMetrics Metrics(font());
    // The cell width is taken from 'W'. Both sizes are at least 1 because painting and mouse
    // mapping divide by them.
    FCharWidth = std::max(1, Metrics.horizontalAdvance(u'W'));
    FItemHeight = std::max(1, Metrics.height() + 2);
    // Whole cells only: an 805-pixel viewport with a 5-pixel gutter and 8-pixel cells shows 100
    // columns.
    FModel->SetViewSize((viewport()->width() - FLeftFrame) / FCharWidth,
                        viewport()->height() / FItemHeight);
    UpdateScrollBars();
}

void TFormatEdit::UpdateScrollBars()
{
    // Setting the values below scrolls the area and calls scrollContentsBy. The flag keeps that
    // from writing values back into the model halfway through the update.
    FSyncingScrollBars = true;
    QScrollBar *V = verticalScrollBar();
    V->setRange(0, FModel->MaxTopIndex());
    V->setPageStep(FModel->ShowItems());
    V->setSingleStep(1);
    V->setValue(FModel->TopIndex());
    QScrollBar *H = horizontalScrollBar();
    H->setRange(0, FModel->MaxLeftIndex());
    H->setPageStep(FModel->ShowChars());
    H->setSingleStep(1);
    H->setValue(FModel->LeftIndex());
    FSyncingScrollBars = false;
    viewport()->update();
}

void TFormatEdit::ViewChanged()
{
    UpdateScrollBars();
    RestartCaretBlink();
    if (OnCaret)
        OnCaret(this, FModel->Caret().x(), FModel->Caret().y());
}

void TFormatEdit::FontChanged()
{
    // setFont below sends a FontChange event that leads back here. The flag stops that re-entry,
    // and measuring happens once at the end.
    if (FInFontChange)
        return;
    FInFontChange = true;
    const QFont Wanted = ChooseEditFont(font(), IsProportionalFont);
    if (Wanted != font())
        setFont(Wanted);
    FInFontChange = false;
    MeasureView();
}

void TFormatEdit::changeEvent(QEvent *Event)
{
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FontChanged();
}

void TFormatEdit::resizeEvent(QResizeEvent *Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    MeasureView();
}

// Both deltas are ignored: the model takes the bars' absolute values and the whole viewport is
// repainted.
void TFormatEdit::scrollContentsBy(int, int)
{
    if (FSyncingScrollBars)
        return;
    FModel->SetTopIndex(verticalScrollBar()->value());
    FModel->SetLeftIndex(horizontalScrollBar()->value());
    viewport()->update();
}

void TFormatEdit::wheelEvent(QWheelEvent *Event)
{
    const int Delta = Event->angleDelta().y();
    if (Delta == 0) {
        Event->ignore();
        return;
    }
    // A positive delta, the wheel turned forward, moves up by WheelLines; the model decides
    // whether the top index actually changes.
    SetTopIndex(FModel->TopIndex() + (Delta > 0 ? -WheelLines : WheelLines));
    Event->accept();
}

void TFormatEdit::paintEvent(QPaintEvent *Event)
{
    QPainter Painter(viewport());
    const QRect Clip = Event->rect();
    // The rows under the clip rectangle plus one extra for a partly covered row at the bottom;
    // rows outside the view are skipped by the painters.
    const int First = FModel->TopIndex() + Clip.top() / FItemHeight;
    const int Last = FModel->TopIndex() + Clip.bottom() / FItemHeight + 1;
    TFormatPainterCanvas Canvas(Painter, font(), FCharWidth);
    for (int i = First; i <= Last; ++i) {
        PaintGutterLine(Painter, i);
        PaintLine(Painter, Canvas, i);
    }
    // The caret is drawn last, over the text.
    PaintCaret(Painter);
}

void TFormatEdit::PaintLine(QPainter &Painter, TFormatPainterCanvas &Canvas, int Index)
{
    const int Top = FModel->TopIndex();
    // Rows up to Top + ShowItems are drawn, one past the whole rows, so a partly visible last row
    // is painted too.
    if (Index < Top || Index > Top + FModel->ShowItems())
        return;
    const TIntegerList &Marks = FModel->Marks();
    // Mark word of the line: bit 0 draws the gutter symbol and bit 1 gives the line the mark
    // colour. A negative word goes to the highlighter as its options.
    const int Word = Index < Marks.Count() ? Marks.Value(Index) : 0;
    const TColor Background = IsBitSet(Word, 1) ? FMarkLineColor : QColorToColor(palette().color(QPalette::Base));
    const TColor FontColor = QColorToColor(palette().color(QPalette::Text));
    const int Y = (Index - Top) * FItemHeight;
    const TRect R{FLeftFrame, Y, viewport()->width(), Y + FItemHeight};
    Canvas.SetBrushColor(Background);
    Canvas.SetFontColor(FontColor);
    if (Index < FLines->Count()) {
        const int Options = Word < 0 ? Word : 0;
        const QString T = ReplaceControlChars(FLines->Strings(Index));
        const int Left = FModel->LeftIndex();
        QPoint A;
        QPoint B;
        TFormatHighlighter &H = FModel->Highlighter();
        if (FModel->Selection().Get(A, B) && Index >= A.y() && Index <= B.y()) {
            // Which part of the selection this line holds: all of it, its first line, its last
            // line, or a line in between.
            const int Flags = A.y() == B.y() ? sfWithin : Index == A.y() ? sfFirst : Index == B.y() ? sfLast : sfInner;
            // The selection columns are shifted by the same left scroll as the line's text.
            H.DrawSelText(Canvas, Background, FontColor, FCharWidth, FItemHeight, R, Left + 1, T, Options,
                          FSelectColor, FSelectFontColor, A.x() - Left, B.x() - Left, Flags, FModel->SelBlock());
        } else {
            H.DrawText(Canvas, Background, FontColor, FCharWidth, FItemHeight, R, Left + 1, T, Options, false);
        }
    } else {
        // Rows past the last line are only filled with the background.
        Canvas.FillRect(R);
    }
    // The margin line at column FEditChars is drawn only when it falls between the gutter and the
    // right edge.
    const int X = (FEditChars - FModel->LeftIndex()) * FCharWidth + FLeftFrame;
    if (X >= FLeftFrame && X <= viewport()->width()) {
        Painter.setPen(palette().color(QPalette::Button));
        LineBetween(Painter, X, R.Top, X, R.Bottom - 1);
    }
}

void TFormatEdit::PaintGutterLine(QPainter &Painter, int Index)
{
    const int Top = FModel->TopIndex();
    if (Index < Top || Index > Top + FModel->ShowItems())
        return;
    const QColor Face = palette().color(QPalette::Button);
    const int Y = (Index - Top) * FItemHeight;
    Painter.fillRect(0, Y, FLeftFrame, FItemHeight, Face);
    const TIntegerList &Marks = FModel->Marks();
    if (Index < Marks.Count()) {
        if (IsBitSet(Marks.Value(Index), 0)) {
            constexpr int W = 8;
            constexpr int H = 8;
            // (3 - 8) / 2 is -2 in integer division, so the symbol's leftmost two pixels fall
            // outside the clip.
            const int X0 = (3 - W) / 2;
            const int Y0 = Y + (FItemHeight - H) / 2;
            Painter.save();
            Painter.setClipRect(0, Y, FLeftFrame, FItemHeight);
            Painter.setPen(Qt::black);
            Painter.setBrush(ColorToQColor(FMarkColor));
            switch (FMarkStyle) {
            case msEllipse:
                Painter.drawEllipse(X0, Y0, W - 2, H - 2);
                break;
            case msRectangle:
                Painter.drawRect(X0, Y0, W - 1, H - 1);
                break;
            case msTriangle: {
                // A triangle pointing right: (X0+2, Y0), (X0+6, Y0+4) and (X0+2, Y0+8).
                const QPoint Points[3] = {{X0 + W / 4, Y0}, {X0 + W / 4 + W / 2, Y0 + H / 2}, {X0 + W / 4, Y0 + H}};
                Painter.drawPolygon(Points, 3);
                break;
            }
            }
            Painter.restore();
        }
        if (FShowLineNumbers) {
            const QFontMetrics Metrics(font());
            const QString S = QString::number(Index + 1);
            // Right-aligns the number against the width of the mark count plus 10 pixels, so a
            // narrower number is shifted right by the difference.
            const int X = Metrics.horizontalAdvance(QString::number(Marks.Count())) - Metrics.horizontalAdvance(S) + 10;
            Painter.setFont(font());
            Painter.setPen(palette().color(QPalette::Text));
            Painter.drawText(X, Y + Metrics.ascent(), S);
        }
    }
    Painter.setPen(palette().color(QPalette::Base));
    // A separator two pixels inside the gutter's right edge.
    LineBetween(Painter, FLeftFrame - 2, Y, FLeftFrame - 2, Y + FItemHeight - 1);
}

void TFormatEdit::PaintCaret(QPainter &Painter)
{
    if (!hasFocus() || !FCaretVisible)
        return;
    const QPoint C = FModel->Caret();
    // The caret is hidden when its column is scrolled off to the left.
    const int X = (C.x() - FModel->LeftIndex()) * FCharWidth + FLeftFrame;
    if (X < FLeftFrame)
        return;
    const int Y = (C.y() - FModel->TopIndex()) * FItemHeight;
    Painter.fillRect(X, Y, 2, FItemHeight, palette().color(QPalette::Text));
}

void TFormatEdit::RestartCaretBlink()
{
    FCaretVisible = true;
    // Restarting the timer keeps the caret shown for a full half-period after each move.
    if (hasFocus())
        FCaretTimer.start();
}

void TFormatEdit::focusInEvent(QFocusEvent *Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    RestartCaretBlink();
    viewport()->update();
}

void TFormatEdit::focusOutEvent(QFocusEvent *Event)
{
    QAbstractScrollArea::focusOutEvent(Event);
    FCaretTimer.stop();
    FCaretVisible = false;
    viewport()->update();
}

void TFormatEdit::keyPressEvent(QKeyEvent *Event)
{
    // Only these four modifiers count, so flags such as the keypad one don't stop Ctrl+C from
    // matching.
    const Qt::KeyboardModifiers M =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (M == Qt::ControlModifier) {
        switch (Event->key()) {
        case Qt::Key_C:
            CopyToClipBoard();
            return;
        case Qt::Key_X:
            CutToClipBoard();
            return;
        case Qt::Key_V:
            PasteFromClipBoard();
            return;
        default:
            break;
        }
    }
    // Model commands come first; the typed text is fed in only when the model takes no command.
    if (FModel->KeyDown(Event->key(), Event->modifiers()))
        return;
    const QString Typed = Event->text();
    bool Handled = false;
    // Every character is passed on, even after an earlier one was handled.
    for (const QChar C : Typed)
        Handled = FModel->KeyPress(C, Event->modifiers()) || Handled;
    // Left to the parent: the scroll area would scroll the view on arrows
    // and page keys the control has no command for.
    if (!Handled)
        Event->ignore();
}

void TFormatEdit::CopyToClipBoard()
{
    if (!FModel->Selected())
        return;
    // With nothing selected, the clipboard is left as it was.
    SetClipboardBlock(FModel->SelBlock(), FModel->SelText());
}

void TFormatEdit::CutToClipBoard()
{
    CopyToClipBoard();
    FModel->DeleteSelText();
}

void TFormatEdit::PasteFromClipBoard()
{
    if (FModel->ReadOnly())
        return;
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasText())
        return;
    // The plain text is what gets inserted, as a column block only when the private block still
    // matches it.
    FModel->InsertAtCaret(Data->text(), IsBlockPaste(Data));
}

void TFormatEdit::Print(const QString &Title)
{
    const std::unique_ptr<TPrinter> Printer = CreatePrinter();
    TFormatPrinterTarget Target(*Printer);
    // Called with the last line's index before the whole list is printed.
    FModel->EnsureLineStates(FLines->Count() - 1);
    FModel->Highlighter().PrintText(Target, Title, FLines.get(), &FModel->Marks(), font().family(),
                                    font().pointSize(), QColorToColor(palette().color(QPalette::Text)));
}

// The caret position under a pixel: the line is clamped to the existing lines and the column to
// 0..CharCount, rounded to the nearer cell edge. With 8-pixel cells, x 13 past the gutter is cell
// 1, and being 5 ≥ 4 pixels into it gives column 2.
QPoint TFormatEdit::MouseToPoint(QPoint Pixel) const
{
    const int X = Pixel.x() - FLeftFrame;
    const int Line = std::clamp(Pixel.y() / FItemHeight + FModel->TopIndex(), 0, FLines->Count() - 1);
    int Column = std::clamp(X / FCharWidth + FModel->LeftIndex(), 0, FModel->CharCount());
    // Pixels over the gutter give a negative X and are never rounded up.
    if (Column < FModel->CharCount() && X >= 0 && X % FCharWidth >= FCharWidth / 2.0)
        ++Column;
    return QPoint(Column, Line);
}

// The cell under a pixel, truncated instead of rounded. When it lands on the selection's end point
// it moves one column right, but never past CharCount.
QPoint TFormatEdit::MouseToCell(QPoint Pixel) const
{
    const int X = Pixel.x() - FLeftFrame;
    const int Line = std::clamp(Pixel.y() / FItemHeight + FModel->TopIndex(), 0, FLines->Count() - 1);
    QPoint P(std::clamp(X / FCharWidth + FModel->LeftIndex(), 0, FModel->CharCount()), Line);
    const TEditSelection &Sel = FModel->Selection();
    if (P == MaxPoint(Sel.FromPoint, Sel.ToPoint) && P.x() < FModel->CharCount())
        P.rx()++;
    return P;
}
