/*
 * Shows a byte source in a scrollable widget as offset, hex and text columns, with a blinking
 * caret, a selection, clipboard copy and byte search. Open swaps the shared source, resets the
 * THexSelection and recounts the layout. RecalcView then derives the whole cells shown from the
 * viewport, clamps FLeftIndex and FTopIndex, and syncs the scroll bars and the caret. Keys go
 * through FSel.KeyDown. Mouse presses and drags go through TrackPointer and DragStep, with a timer
 * that goes on extending the selection while the pointer is held outside. Search runs THexSearch
 * on the calling thread, handling events as it goes, and takes Escape as a cancel through an
 * application-wide event filter.
 */
#include "viewers/HexView.h"

#include "platform/core/ApplicationTitle.h"
#include "platform/core/TextFile.h"
#include "viewers/HexSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Copies up to this size also get a text form on the clipboard; larger ones
// carry the bytes only, as the text would be several times their size.
constexpr qint64 MaxCopyTextBytes = qint64(4) << 20;

// Rows scrolled by one wheel message.
constexpr qint64 WheelRows = 3;

// How often a long search lets the window handle its events.
constexpr qint64 SearchEventsMs = 30;

// The fallback font for proportional fonts; FontChanged also compares the current font against it,
// so the fallback is tried only once.
QFont DefaultFont()
{
    QFont Font(QStringLiteral("Courier New"), 10);
    Font.setStyleHint(QFont::TypeWriter);
    return Font;
}

// Clamps 64-bit content coordinates to ±2^24 before they become int pixel values, so rows far into
// a large source still give a rectangle off-screen rather than a wrapped int.
int Pixels(qint64 Value)
{
    return static_cast<int>(std::clamp<qint64>(Value, -(qint64(1) << 24), qint64(1) << 24));
}

}  // namespace

THexView::THexView(QWidget *Parent) : QAbstractScrollArea(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFont(DefaultFont());
    // Sets the cell size that RecalcView and sizeHint divide and multiply by.
    FontChanged();
    resize(185, 41);

    // Toggling at half the system flash time gives one full on/off cycle per flash period; the 100
    // ms floor covers a flash time of 0.
    FBlink.setInterval(std::max(100, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(&FBlink, &QTimer::timeout, this, [this] {
        FCaretShown = !FCaretShown;
        // Only the 2-pixel caret strip is repainted on each toggle.
        viewport()->update(Pixels(FCaret.X), Pixels(FCaret.Y), 2, Pixels(FLayout.CharHeight()));
    });
    FAutoScroll.setInterval(200);
    connect(&FAutoScroll, &QTimer::timeout, this, &THexView::AutoScroll);

    // Step and page actions and thumb drags reach the view by separate slots, since only actions
    // are turned into whole-row moves.
    for (const Qt::Orientation Orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar *Bar = Orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
        connect(Bar, &QScrollBar::actionTriggered, this,
                [this, Orientation](int Action) { ScrollBarAction(Orientation, Action); });
        connect(Bar, &QScrollBar::valueChanged, this,
                [this, Orientation](int Value) { ScrollBarMoved(Orientation, Value); });
    }
}

QSize THexView::sizeHint() const
{
    // Wide enough for every column of one row plus the frame, and ten rows high.
    return {Pixels(FLayout.CharCount() * FLayout.CharWidth() + 2 * frameWidth()),
            Pixels(10 * FLayout.CharHeight() + 2 * frameWidth())};
}

void THexView::LoadFromFile(const QString &FileName)
{
    // The previous file is closed first, so a file that cannot be opened
    // leaves the view empty.
    Open(nullptr);
    Open(std::make_shared<THexFileSource>(FileName));
}

void THexView::LoadFromSource(std::shared_ptr<THexByteSource> Source)
{
    Open(std::move(Source));
}

void THexView::Open(std::shared_ptr<THexByteSource> Source)
{
    // The layout is recounted for the new size before RecalcView clamps the scroll indices against
    // it.
    FSource = std::move(Source);
    FSel.Reset();
    FLayout.Recount(Size());
    RecalcView();
}

void THexView::Clear()
{
    // Unlike Reset, this keeps SelFlag, so the caret stays in the column it was in.
    FSource.reset();
    FSel.SelStart = 0;
    FSel.SelStartHex = 0;
    FSel.SelMark = -1;
    viewport()->update();
    ScrollToCaret();
}

qint64 THexView::Size() const
{
    return FSource ? FSource->Size() : 0;
}

void THexView::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // Changing the frame changes the viewport size, so the visible cells are counted again.
    setFrameStyle(Value == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    FSel.Reset();
    RecalcView();
}

void THexView::SetHexColumns(qint64 Value)
{
    if (!FLayout.SetHexColumns(Value))
        return;
    // Caret positions depend on the row width, so the caret goes back to byte 0 and the rows are
    // recounted.
    FSel.SetSelStart(0);
    FLayout.Recount(Size());
    RecalcView();
}

void THexView::SetHexCounterLen(qint64 Value)
{
    if (!FLayout.SetHexCounterLen(Value))
        return;
    RecalcView();
}

void THexView::SetColor(TColor &Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    viewport()->update();
}

void THexView::SetHideTextChar(const QByteArray &Value)
{
    // Only the first byte is kept, and the comparison is made after cutting, so a new value with
    // the same first byte causes no repaint.
    const QByteArray First = Value.left(1);
    if (First == FHideTextChar)
        return;
    FHideTextChar = First;
    viewport()->update();
}

void THexView::SetHideChars(const QByteArray &Value)
{
    if (Value == FHideChars)
        return;
    FHideChars = Value;
    viewport()->update();
}

qint64 THexView::MaxLeftIndex() const
{
    // 0 when the whole row fits, so no horizontal scrolling is possible then.
    return std::max<qint64>(0, FLayout.CharCount() - FShowChars);
}

qint64 THexView::MaxTopIndex() const
{
    return std::max<qint64>(0, FLayout.ItemCount() - FShowItems);
}

void THexView::SetLeftIndex(qint64 Value)
{
    // A value out of range is ignored here, while ScrollTo would clamp it.
    if (Value < 0 || Value > MaxLeftIndex())
        return;
    ScrollTo(Value, FTopIndex);
}

void THexView::SetTopIndex(qint64 Value)
{
    if (Value < 0 || Value > MaxTopIndex())
        return;
    ScrollTo(FLeftIndex, Value);
}

void THexView::ScrollTo(qint64 Left, qint64 Top)
{
    // Clamping first makes a request past either end scroll as far as possible instead of doing
    // nothing.
    Left = std::clamp<qint64>(Left, 0, MaxLeftIndex());
    Top = std::clamp<qint64>(Top, 0, MaxTopIndex());
    if (Left == FLeftIndex && Top == FTopIndex)
        return;
    FLeftIndex = Left;
    FTopIndex = Top;
    viewport()->update();
    UpdateScrollBars();
    PlaceCaret();
}

void THexView::FontChanged()
{
    // A proportional font would break the columns: the view falls back to
    // its own font once, and takes whatever the system gives for that.
    if (!QFontInfo(font()).fixedPitch() && !FChangingFont && font() != DefaultFont()) {
        // setFont sends a FontChange event; the guard makes changeEvent skip it, so this method
        // does not recurse.
        const QScopedValueRollback Guard(FChangingFont, true);
        setFont(DefaultFont());
    }
    const QFontMetrics Metrics(font());
    // The advance of W is used as the width of every cell, since the font is fixed-pitch.
    FLayout.SetCellSize(Metrics.horizontalAdvance(QLatin1Char('W')), Metrics.height());
    RecalcView();
}

void THexView::changeEvent(QEvent *Event)
{
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange && !FChangingFont)
        FontChanged();
}

void THexView::resizeEvent(QResizeEvent *Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    RecalcView();
}

void THexView::RecalcView()
{
    // Only whole cells count: a viewport 100 pixels wide with 8-pixel cells shows 12 characters.
    FShowChars = viewport()->width() / FLayout.CharWidth();
    FShowItems = viewport()->height() / FLayout.CharHeight();
    // After the viewport grows, the indices are pulled back so no empty space is left past the
    // end.
    FLeftIndex = std::min(FLeftIndex, MaxLeftIndex());
    FTopIndex = std::min(FTopIndex, MaxTopIndex());
    UpdateScrollBars();
    PlaceCaret();
    viewport()->update();
}

void THexView::UpdateScrollBars()
{
    // While set, ScrollBarMoved ignores the valueChanged signals that setRange and setValue fire,
    // so syncing the bars does not scroll the view again.
    const QScopedValueRollback Guard(FUpdatingScrollBars, true);
    const auto Update = [](QScrollBar *Bar, qint64 Index, qint64 Count, qint64 Shown) {
        const qint64 MaxIndex = std::max<qint64>(0, Count - Shown);
        Bar->setRange(0, ScrollMaximum(MaxIndex));
        Bar->setSingleStep(1);
        // Beyond ScrollLimit one bar position stands for several rows, so the page step shrinks in
        // proportion: Shown * ScrollLimit / Count, kept between 1 and ScrollLimit.
        const qint64 Page = MaxIndex <= ScrollLimit ? Shown : Shown * ScrollLimit / std::max<qint64>(1, Count);
        Bar->setPageStep(static_cast<int>(std::clamp<qint64>(Page, 1, ScrollLimit)));
        Bar->setValue(ScrollValueOfIndex(Index, MaxIndex));
    };
    Update(horizontalScrollBar(), FLeftIndex, FLayout.CharCount(), FShowChars);
    Update(verticalScrollBar(), FTopIndex, FLayout.ItemCount(), FShowItems);
}

void THexView::ScrollBarAction(Qt::Orientation Orientation, int Action)
{
    const bool Vertical = Orientation == Qt::Vertical;
    const qint64 Index = Vertical ? FTopIndex : FLeftIndex;
    const qint64 Page = Vertical ? FShowItems : FShowChars;
    const qint64 MaxIndex = Vertical ? MaxTopIndex() : MaxLeftIndex();
    qint64 Target = Index;
    // Actions are taken in rows and characters rather than bar units, so a step moves one row even
    // on a compressed bar.
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
        Target = Index + 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        Target = Index - 1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Target = Index + Page;
        break;
    case QAbstractSlider::SliderPageStepSub:
        Target = Index - Page;
        break;
    case QAbstractSlider::SliderToMinimum:
        Target = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        Target = MaxIndex;
        break;
    default:
        // Dragging the thumb arrives as a value.
        return;
    }
    Target = std::clamp<qint64>(Target, 0, MaxIndex);
    // Steps move by whole rows even where a bar position stands for many.
    if (Vertical)
        ScrollTo(FLeftIndex, Target);
    else
        ScrollTo(Target, FTopIndex);
    QScrollBar *Bar = Vertical ? verticalScrollBar() : horizontalScrollBar();
    // Inside actionTriggered the slider position decides what the bar applies next, so setting it
    // here replaces the bar's own step with the one for the row-based target.
    Bar->setSliderPosition(ScrollValueOfIndex(Target, MaxIndex));
}

void THexView::ScrollBarMoved(Qt::Orientation Orientation, int Value)
{
    if (FUpdatingScrollBars)
        return;
    const bool Vertical = Orientation == Qt::Vertical;
    const qint64 MaxIndex = Vertical ? MaxTopIndex() : MaxLeftIndex();
    // On a compressed bar, the value for the current index can be the one just received; skipping
    // it keeps a single-row step from snapping back to the first row of that bar position.
    if (ScrollValueOfIndex(Vertical ? FTopIndex : FLeftIndex, MaxIndex) == Value)
        return;
    const qint64 Target = IndexOfScrollValue(Value, MaxIndex);
    if (Vertical)
        ScrollTo(FLeftIndex, Target);
    else
        ScrollTo(Target, FTopIndex);
}

void THexView::wheelEvent(QWheelEvent *Event)
{
    // Only the sign of the vertical delta counts: each event moves three rows whatever its size.
    const int Delta = Event->angleDelta().y();
    if (Delta != 0)
        ScrollTo(FLeftIndex, FTopIndex + (Delta > 0 ? -WheelRows : WheelRows));
    Event->accept();
}

QString THexView::CharOf(unsigned char Byte) const
{
    const QString Shown = DecodeCp1252(QByteArray(1, static_cast<char>(Byte)));
    // A byte is hidden when it is below 32, when it decodes into U+0080..U+009F, or when it is
    // listed in FHideChars.
    const bool Control = Byte < 32 || (Shown[0].unicode() >= 0x80 && Shown[0].unicode() < 0xA0);
    if (Control || FHideChars.contains(static_cast<char>(Byte)))
        return DecodeCp1252(FHideTextChar.isEmpty() ? QByteArray(".") : FHideTextChar);
    return Shown;
}

void THexView::paintEvent(QPaintEvent *)
{
    // An empty hide character is replaced by a dot before painting.
    if (FHideTextChar.isEmpty())
        FHideTextChar = ".";
    QPainter Canvas(viewport());
    Canvas.setFont(font());
    const QFontMetrics Metrics(font());
    const int Ascent = Metrics.ascent();
    const qint64 CW = FLayout.CharWidth();
    const qint64 CH = FLayout.CharHeight();
    const qint64 Columns = FLayout.HexColumns();
    const qint64 L = FLeftIndex * CW;
    // Two rows more than the whole rows that fit, so the partly visible row at the bottom is
    // painted too.
    const qint64 Rows = FShowItems + 2;
    // The bytes of all painted rows in one read.
    const QByteArray Bytes = FSource ? FSource->ReadBytes(FTopIndex * Columns, Rows * Columns) : QByteArray();
    const QColor Left = ColorToQColor(FLeftColor);
    const QColor LeftFont = ColorToQColor(FLeftFontColor);
    const QColor Middle = ColorToQColor(FMiddleColor);
    const QColor MiddleFont = ColorToQColor(FMiddleFontColor);
    const QColor Right = ColorToQColor(FRightColor);
    const QColor RightFont = ColorToQColor(FRightFontColor);
    const QColor Select = ColorToQColor(FSelectColor);
    const QColor SelectFont = ColorToQColor(FSelectFontColor);
    const auto Cell = [&](qint64 X, qint64 Y, qint64 Width, const QColor &Back) {
        const QRect Box(Pixels(X), Pixels(Y), Pixels(Width), Pixels(CH));
        Canvas.fillRect(Box, Back);
        return Box;
    };
    const auto Text = [&](const QRect &Box, const QColor &Pen, const QString &S) {
        Canvas.setPen(Pen);
        Canvas.drawText(Box.left(), Box.top() + Ascent, S);
    };
    const qint64 HexLeft = FLayout.HexLeft() - L;
    const qint64 TextLeft = FLayout.TextLeft() - L;
    for (qint64 S = 0; S < Rows; ++S) {
        const qint64 Row = FTopIndex + S;
        const qint64 Y = S * CH;
        // The bytes in this row, 0 past the end: with 40 bytes read and 16 columns, row 2 holds 8.
        const qint64 Count = std::clamp<qint64>(Bytes.size() - S * Columns, 0, Columns);
        const QRect Offset = Cell(-L, Y, FLayout.HexLeft(), Left);
        // The offset is also written for the layout's last row even when that row holds no byte.
        if (Count > 0 || Row == FLayout.ItemCount() - 1)
            Text(Offset, LeftFont, FLayout.OffsetText(Row));
        for (qint64 C = 0; C < Columns; ++C) {
            const qint64 HexX = HexLeft + 3 * C * CW;
            const qint64 CharX = TextLeft + C * CW;
            if (C >= Count) {
                Cell(HexX, Y, 3 * CW, Middle);
                Cell(CharX, Y, CW, Right);
                continue;
            }
            const auto Byte = static_cast<unsigned char>(Bytes[S * Columns + C]);
            // Selection is tested by absolute byte index, so it does not depend on the scroll
            // position.
            const bool Selected = FSel.IsSelected(Row * Columns + C);
            Text(Cell(HexX, Y, 3 * CW, Selected ? Select : Middle), Selected ? SelectFont : MiddleFont,
                 QStringLiteral("%1").arg(Byte, 2, 16, QLatin1Char('0')).toUpper());
            Text(Cell(CharX, Y, CW, Selected ? Select : Right), Selected ? SelectFont : RightFont, CharOf(Byte));
        }
        // The two-cell gap after the hex digits, then the rest of the viewport to the right of the
        // text column.
        Cell(HexLeft + 3 * Columns * CW, Y, 2 * CW, Middle);
        const qint64 RestX = TextLeft + Columns * CW;
        if (RestX < viewport()->width())
            Cell(RestX, Y, viewport()->width() - RestX, Right);
    }
    if (hasFocus() && FCaretShown) {
        // Difference mode with white inverts what lies under the caret, so it shows on any
        // background colour.
        Canvas.setCompositionMode(QPainter::CompositionMode_Difference);
        Canvas.fillRect(QRect(Pixels(FCaret.X), Pixels(FCaret.Y), 2, Pixels(CH)), Qt::white);
    }
}

void THexView::PlaceCaret()
{
    PlaceCaretAt(FSel.SelStart, FSel.SelStartHex);
}

void THexView::PlaceCaretAt(qint64 Index, qint64 Hex)
{
    // The content point is turned into viewport pixels; Y is snapped to its row and moved by
    // FTopIndex rows. The blink restarts only when the caret really moved.
    const TPoint64 Content = FLayout.CaretPoint(FSel.SelFlag, Index, Hex);
    const TPoint64 Caret{Content.X - FLeftIndex * FLayout.CharWidth(),
                         (Content.Y / FLayout.CharHeight() - FTopIndex) * FLayout.CharHeight()};
    if (Caret.X != FCaret.X || Caret.Y != FCaret.Y) {
        FCaret = Caret;
        if (hasFocus())
            RestartBlink();
    }
}

bool THexView::CaretIntoView()
{
    return CaretIntoViewAt(FSel.SelStart, FSel.SelStartHex);
}

// Checks left, top, right and bottom in that order, scrolling at most once for each, and returns
// whether any scroll happened. Left example: FLeftIndex 10, 8-pixel cells, caret X -20 gives
// floor((80 - 20) / 8) = 7. The right check leaves two cells of margin.
bool THexView::CaretIntoViewAt(qint64 Index, qint64 Hex)
{
    const qint64 CW = FLayout.CharWidth();
    const qint64 CH = FLayout.CharHeight();
    const qint64 Width = viewport()->width();
    const qint64 Height = viewport()->height();
    bool Scrolled = false;
    // Each step scrolls at most once; one that would not move ends the walk.
    const auto Step = [&](qint64 Left, qint64 Top) {
        if (Left == FLeftIndex && Top == FTopIndex)
            return false;
        FLeftIndex = Left;
        FTopIndex = Top;
        viewport()->update();
        UpdateScrollBars();
        PlaceCaretAt(Index, Hex);
        Scrolled = true;
        return true;
    };
    PlaceCaretAt(Index, Hex);
    if (FCaret.X < 0 && !Step(std::max<qint64>(0, FloorDiv(FLeftIndex * CW + FCaret.X, CW)), FTopIndex))
        return Scrolled;
    if (FCaret.Y < 0 && !Step(FLeftIndex, std::max<qint64>(0, FTopIndex + FloorDiv(FCaret.Y, CH))))
        return Scrolled;
    if (FCaret.X > Width
        && !Step(std::max<qint64>(0, std::min(MaxLeftIndex(), FCaret.X / CW + FLeftIndex + 2 - FShowChars)),
                 FTopIndex))
        return Scrolled;
    if (FCaret.Y + CH > Height)
        Step(FLeftIndex, std::max<qint64>(0, std::min(MaxTopIndex(), FCaret.Y / CH + FTopIndex - FShowItems + 1)));
    return Scrolled;
}

void THexView::ScrollToCaret()
{
    // CaretIntoView already places the caret when it scrolls; otherwise the caret is placed here.
    if (!CaretIntoView())
        PlaceCaret();
    viewport()->update();
}

void THexView::RestartBlink()
{
    FCaretShown = true;
    FBlink.start();
    viewport()->update();
}

void THexView::focusInEvent(QFocusEvent *Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    RestartBlink();
}

void THexView::focusOutEvent(QFocusEvent *Event)
{
    QAbstractScrollArea::focusOutEvent(Event);
    // The caret is hidden while another widget has the focus, since paintEvent draws it only with
    // focus and FCaretShown.
    FBlink.stop();
    FCaretShown = false;
    viewport()->update();
}

void THexView::SelectionChanged()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void THexView::SetSelFlag(TSelFlags Value)
{
    if (Value == FSel.SelFlag)
        return;
    FSel.SelFlag = Value;
    ScrollToCaret();
}

void THexView::SetSelStart(qint64 Value)
{
    // Out-of-range and unchanged values are ignored; a new caret drops the anchor.
    if (!FSource || Value < 0 || Value > Size() || Value == FSel.SelStart)
        return;
    FSel.SetSelStart(Value);
    FSel.SelMark = -1;
    ScrollToCaret();
}

void THexView::SetSelMark(qint64 Value)
{
    if (!FSource || Value < 0 || Value > Size() || Value == FSel.SelMark)
        return;
    FSel.SelMark = Value;
    ScrollToCaret();
}

void THexView::SelectAll()
{
    if (!FSource)
        return;
    FSel.SelectAll(Size());
    viewport()->update();
    PlaceCaret();
    SelectionChanged();
}

void THexView::keyPressEvent(QKeyEvent *Event)
{
    if (!FSource) {
        Event->ignore();
        return;
    }
    // An Unmoved Shift key is still accepted, so it does not pass to the parent.
    switch (FSel.KeyDown(Event->key(), Event->modifiers(), Size(), FLayout.HexColumns(), FShowItems)) {
    case THexKeyResult::Ignored:
        Event->ignore();
        return;
    case THexKeyResult::Unmoved:
        break;
    case THexKeyResult::Copy:
        CopyToClipBoard();
        break;
    case THexKeyResult::SelectAll:
        viewport()->update();
        PlaceCaret();
        SelectionChanged();
        break;
    case THexKeyResult::Changed:
        ScrollToCaret();
        SelectionChanged();
        break;
    }
    Event->accept();
}

void THexView::TrackPointer(const QPoint &Pos, bool AnyColumn)
{
    if (!FSource)
        return;
    // A press may switch columns (AnyColumn); a drag stays in the column it started in. A miss
    // keeps the previous FMouse position, then clamped to the current size.
    const qint64 X = ContentX(Pos.x());
    const qint64 Row = RowAt(Pos.y());
    const qint64 Bytes = Size();
    qint64 Hit = 0;
    if ((AnyColumn || FSel.SelFlag == sfHEX) && FLayout.HexHit(X, Row, Bytes, Hit)) {
        FSel.SelFlag = sfHEX;
        FMouse.Hex = Hit;
        FMouse.Index = THexSelection::ByteOfHex(Hit);
    } else if ((AnyColumn || FSel.SelFlag == sfTXT) && FLayout.TextHit(X, Row, Bytes, Hit)) {
        FSel.SelFlag = sfTXT;
        FMouse.Index = Hit;
        FMouse.Hex = 3 * Hit;
    }
    // What an earlier gesture left may lie beyond the file shown now.
    FMouse.Index = std::clamp<qint64>(FMouse.Index, 0, Bytes);
    FMouse.Hex = std::clamp<qint64>(FMouse.Hex, 0, 3 * Bytes);
}

void THexView::mousePressEvent(QMouseEvent *Event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    FMouse.LeftButton = Event->button() == Qt::LeftButton;
    if (!FMouse.LeftButton) {
        QAbstractScrollArea::mousePressEvent(Event);
        return;
    }
    const QPoint Pos = Event->position().toPoint();
    FMouse.LastPos = Pos;
    TrackPointer(Pos, true);
    // High() counts as inside, so a press on either end of the selection keeps it. The selection
    // then changes only on release, while the caret alone follows the drag.
    FMouse.PressInSelection =
        FSel.SelMark > -1 && FSel.Low() <= FMouse.Index && FMouse.Index <= FSel.High();
    if (FMouse.PressInSelection) {
        PlaceCaretAt(FMouse.Index, FMouse.Hex);
        FMouse.DragAnchor = FMouse.Index;
    } else {
        FSel.SelStartHex = FMouse.Hex;
        FSel.SelStart = FMouse.Index;
        viewport()->update();
        PlaceCaret();
        // A plain press anchors at the caret; if the release comes without a move, mark equals
        // start and the anchor is removed.
        FSel.SelMark = FSel.SelStart;
        FMouse.DragAnchor = FSel.SelStart;
    }
    SelectionChanged();
    Event->accept();
}

bool THexView::OutsideCells(const QPoint &Pos) const
{
    return Pos.x() < 0 || Pos.x() >= FShowChars * FLayout.CharWidth() || Pos.y() < 0
           || Pos.y() >= FShowItems * FLayout.CharHeight();
}

void THexView::DragStep(const QPoint &Pos)
{
    // Pointing above or left of the view does nothing once scrolled to that edge.
    if ((FLeftIndex == 0 && Pos.x() < 0) || (FTopIndex == 0 && Pos.y() < 0))
        return;
    TrackPointer(Pos, false);
    if (FMouse.PressInSelection) {
        if (!CaretIntoViewAt(FMouse.Index, FMouse.Hex))
            PlaceCaretAt(FMouse.Index, FMouse.Hex);
        FMouse.DragAnchor = FMouse.Index;
    } else {
        FSel.SelStartHex = FMouse.Hex;
        FSel.SelStart = FMouse.Index;
        if (!CaretIntoView()) {
            // The view is repainted only when the selection end moved since the last step.
            if (FSel.SelStart != FMouse.DragAnchor)
                viewport()->update();
            PlaceCaret();
        }
        FMouse.DragAnchor = FSel.SelStart;
    }
    SelectionChanged();
}

void THexView::mouseMoveEvent(QMouseEvent *Event)
{
    if (!FMouse.LeftButton) {
        QAbstractScrollArea::mouseMoveEvent(Event);
        return;
    }
    FMouse.LastPos = Event->position().toPoint();
    DragStep(FMouse.LastPos);
    // Held beside the view, the pointer keeps scrolling and extending the
    // selection, driven by the timer rather than by further moves.
    if (FMouse.LeftButton && OutsideCells(FMouse.LastPos)) {
        if (!FAutoScroll.isActive())
            FAutoScroll.start();
    } else {
        FAutoScroll.stop();
    }
    Event->accept();
}

void THexView::AutoScroll()
{
    // The timer stops itself once the button is up or the pointer is back over the cells.
    if (!FMouse.LeftButton || !OutsideCells(FMouse.LastPos)) {
        FAutoScroll.stop();
        return;
    }
    DragStep(FMouse.LastPos);
}

void THexView::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || !FMouse.LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(Event);
        return;
    }
    FAutoScroll.stop();
    if (FMouse.DoubleClick) {
        const qint64 Columns = FLayout.HexColumns();
        // Selects the row the caret was in before the double click: caret 37 with 16 columns gives
        // 32 .. min(Size, 48).
        FSel.SelMark = FMouse.DoubleClickPos - FMouse.DoubleClickPos % Columns;
        FSel.SetSelStart(std::min(Size(), FSel.SelMark + Columns));
        viewport()->update();
        PlaceCaret();
        FMouse.LeftButton = false;
        SelectionChanged();
        FMouse.DoubleClick = false;
        Event->accept();
        return;
    }
    if (!FMouse.PressInSelection && FSel.SelMark == FSel.SelStart)
        FSel.SelMark = -1;
    if (FMouse.PressInSelection) {
        // A click inside the selection without a drag removes the selection and leaves the caret
        // where the pointer was.
        FSel.SetSelStart(FMouse.Index);
        FSel.SelMark = -1;
        viewport()->update();
        PlaceCaret();
    }
    FMouse.LeftButton = false;
    SelectionChanged();
    Event->accept();
}

void THexView::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // The double click stands in for the second press: that press moves the
    // caret as usual, and its release selects the row the caret was in.
    if (Event->button() == Qt::LeftButton && FSource) {
        // The caret before this press is kept, since the press below moves it.
        FMouse.DoubleClickPos = FSel.SelStart;
        FMouse.DoubleClick = true;
    }
    mousePressEvent(Event);
}

qint64 THexView::MouseToChar(const QPoint &Pt) const
{
    if (!FSource)
        return -1;
    // -1 without a source or for a row outside the painted rows, which reach FShowItems + 1.
    const qint64 Screen = FloorDiv(Pt.y(), FLayout.CharHeight());
    if (Screen < 0 || Screen > FShowItems + 1)
        return -1;
    return FLayout.ByteAt(ContentX(Pt.x()), FTopIndex + Screen, Size());
}

char THexView::GetChar(qint64 Index) const
{
    if (!FSource)
        return 0;
    // Index counts from 1, so Index 1 reads byte 0; 0 is returned when nothing could be read.
    const QByteArray Byte = FSource->ReadBytes(std::max<qint64>(0, Index - 1), 1);
    return Byte.isEmpty() ? 0 : Byte[0];
}

QByteArray THexView::GetText(qint64 Index, int Count) const
{
    if (!FSource || Count <= 0)
        return {};
    // Also counts from 1; the start is clamped into the source, and ReadBytes decides how much of
    // Count it returns.
    return FSource->ReadBytes(std::clamp<qint64>(Index - 1, 0, Size()), Count);
}

void THexView::ShowMessage(const QString &Text)
{
    // A handler set in OnMessage replaces the modal box.
    if (OnMessage)
        OnMessage(Text);
    else
        QMessageBox(QMessageBox::NoIcon, ApplicationTitle(), Text, QMessageBox::Ok, this).exec();
}

void THexView::CopyToClipBoard()
{
    if (!FSource || FSel.SelMark == -1)
        return;
    // From is clamped to the size and Count to the bytes present, so a selection left from a
    // larger source copies only what exists.
    const qint64 From = std::min(Size(), FSel.Low());
    const qint64 Count = std::min(FSel.High() - FSel.Low(), Size() - From);
    if (Count > MaxCopyBytes) {
        const QLocale German(QLocale::German, QLocale::Germany);
        ShowMessage(QStringLiteral("Die Auswahl ist mit %1 Bytes zu groß für die Zwischenablage. "
                                   "Es können höchstens %2 Bytes (64 MB) auf einmal kopiert werden.")
                        .arg(German.toString(Count), German.toString(MaxCopyBytes)));
        return;
    }
    const QByteArray Bytes = FSource->ReadBytes(From, Count);
    // The clipboard takes ownership of the mime data through setMimeData. Hex text is uppercase
    // and spaced, e.g. 0A FF; text uses CharOf, so hidden bytes appear as the hide character.
    auto *Data = new QMimeData;
    Data->setData(QString::fromLatin1(QuorbFormatMimeType), Bytes);
    if (Count <= MaxCopyTextBytes) {
        QString Text;
        if (FSel.SelFlag == sfHEX) {
            Text = QString::fromLatin1(Bytes.toHex(' ').toUpper());
        } else {
            Text.reserve(Bytes.size());
            for (const char Byte : Bytes)
                Text += CharOf(static_cast<unsigned char>(Byte));
        }
        Data->setText(Text);
    }
    QGuiApplication::clipboard()->setMimeData(Data);
}

bool THexView::eventFilter(QObject *Watched, QEvent *Event)
{
    // Installed application-wide only while searching: Escape in any window cancels the search and
    // is swallowed.
    if (FSearching && Event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Escape) {
        FSearchCancelled = true;
        return true;
    }
    return QAbstractScrollArea::eventFilter(Watched, Event);
}

qint64 THexView::Search(TSearchDirection Direction, qint64 Start, const QByteArray &F)
{
    // Returns 0 without a source or pattern, and -1 when a search is already running, is
    // cancelled, or the view is destroyed. Otherwise it returns the 1-based match position, 0 when
    // there is no match, since Index -1 plus 1 is 0.
    if (!FSource || F.isEmpty())
        return 0;
    if (FSearching)
        return -1;
    // The source stays alive even if the view loads another file meanwhile.
    const std::shared_ptr<THexByteSource> Source = FSource;
    // processEvents may destroy the view during the search; Self then turns null, and no member is
    // touched after the search.
    const QPointer<THexView> Self(this);
    FSearching = true;
    FSearchCancelled = false;
    qApp->installEventFilter(this);
    QElapsedTimer Clock;
    Clock.start();
    THexSearch Searcher(*Source);
    // Events are handled at most every 30 ms of searching, and the search goes on only while the
    // view exists and Escape was not pressed.
    Searcher.KeepGoing = [&] {
        if (Clock.elapsed() >= SearchEventsMs) {
            QCoreApplication::processEvents();
            Clock.restart();
        }
        return Self && !FSearchCancelled;
    };
    const THexSearchResult Result =
        Direction == TSearchDirection::Forward ? Searcher.Forward(Start, F) : Searcher.Backward(Start, F);
    if (!Self)
        return -1;
    qApp->removeEventFilter(this);
    FSearching = false;
    if (Result.Cancelled)
        return -1;
    return Result.Index + 1;
}

qint64 THexView::InStr(qint64 P, const QByteArray &F)
{
    // P counts from 1; P = 1 starts at byte 0, and P below 1 is treated as 1.
    return Search(TSearchDirection::Forward, std::max<qint64>(1, P) - 1, F);
}

qint64 THexView::DownInStr(qint64 P, const QByteArray &F)
{
    // A match may end at position P at the latest: P 10 with a 3-byte pattern allows a last start
    // at 0-based 7, covering 1-based 8..10. Returns 0 when P is shorter than the pattern.
    if (P - F.size() < 0)
        return 0;
    return Search(TSearchDirection::Backward, P - F.size(), F);
}
