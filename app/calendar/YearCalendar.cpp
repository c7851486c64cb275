/*
 * Implements the scrolling year calendar widget. The scroll area hosts a TPaintTable surface whose
 * paint and mouse callbacks are routed to the PaintTable1 handlers here. Painting asks
 * TYearCalendarLayout for the sheets inside the current paint rectangle and draws them with the
 * day marks and the lazily loaded school holidays of the shown year. A press selects a day into
 * the shared CalendarDate, a move shows a hint or starts a drag of that date, and a double-click
 * reports a day's entries. Wheel steps scroll and turn the year at either end.
 */
#include "app/calendar/YearCalendar.h"

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarHint.h"
#include "app/editor/EditActions.h"
#include "library/Hint.h"
#include "library/PaintTable.h"
#include "library/core/DateTimeUtils.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The range of years that SetCalendarYear and the wheel paging can reach.
constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;
// Pixels per wheel step, and the rotation of one step.
constexpr int WheelScroll = 15;
constexpr int WheelStep = 120;
// How far the pointer moves with the button down before a drag begins.
constexpr int DragDistance = 5;
// The hint stands above the pointer for 3 seconds.
constexpr int HintAbove = 4;
constexpr unsigned HintTime = 3000;

QFont CalendarFont()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

}  // namespace

// The layout is built before the sheet font because the font is fitted to the layout's cell
// height. This relies on the order of the members in the class.
TYearCalendar::TYearCalendar(QWidget *Parent)
    : QScrollArea(Parent)
    , PaintTable1(new TPaintTable)
    , Hint1(new THint(this))
    , FLayout(TYearCalendarLayout::CellSizeForFont(CalendarFont()))
    , FSheetFont(SheetFont(CalendarFont(), FLayout.CellSize().height()))
    , FYear(QDate::currentDate().year())
    , FState(gsThueringen)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(WheelScroll);

    PaintTable1->setObjectName(QStringLiteral("PaintTable1"));
    PaintTable1->setFont(CalendarFont());
    PaintTable1->setFixedSize(FLayout.Size());
    // The filter sees each paint event before PaintTable1 handles it, so FPaintRect is current
    // when OnPaint runs.
    PaintTable1->installEventFilter(this);
    PaintTable1->OnPaint = [this](TObject *) { PaintTable1Paint(); };
    PaintTable1->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        PaintTable1MouseDown(Button, X, Y);
    };
    PaintTable1->OnMouseMove = [this](TObject *, Qt::KeyboardModifiers, int X, int Y) { PaintTable1MouseMove(X, Y); };
    PaintTable1->OnMouseUp = [this](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        PaintTable1MouseUp();
    };
    PaintTable1->OnMouseLeave = [this](TObject *) { PaintTable1MouseLeave(); };
    PaintTable1->OnDblClick = [this](TObject *) { PaintTable1DblClick(); };
    setWidget(PaintTable1);
    resize(BoxWidth(), height());
}

TYearCalendar::~TYearCalendar() = default;

void TYearCalendar::SetCalendarYear(int Value)
{
    // Out-of-range years are clamped rather than rejected; for example, 10000 becomes 9999.
    FYear = std::clamp(Value, FirstYear, LastYear);
    UpdateDayMarks();
}

void TYearCalendar::SetCalendarState(int Value)
{
    // Only a repaint is needed, because the next paint or hint loads the holidays of the new
    // state.
    if (FState == Value)
        return;
    FState = Value;
    PaintTable1->update();
}

void TYearCalendar::UpdateDayMarks()
{
    FMarks = ComputeDayMarks(EntryList(), FYear);
    PaintTable1->update();
}

void TYearCalendar::ScrollToMonth(int Month)
{
    verticalScrollBar()->setValue(FLayout.ScrollTopFor(Month));
}

int TYearCalendar::BoxWidth() const
{
    return FLayout.Size().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

void TYearCalendar::PlaceOnPanel(const QSize &PanelSize, int Top)
{
    const int Width = BoxWidth();
    // The height is clamped at 0 when Top leaves less than 4 pixels.
    setGeometry((PanelSize.width() - Width) / 2, Top, Width, std::max(PanelSize.height() - Top - 4, 0));
}

QList<TThemeItem *> TYearCalendar::EntryList() const
{
    return Entries ? Entries() : QList<TThemeItem *>();
}

void TYearCalendar::LoadVacations()
{
    // The cached year and state avoid reparsing the table on every paint and hover. The initial
    // FVacationYear of 0 lies below FirstYear, so the first call loads.
    if (FVacationYear == FYear && FVacationStateLoaded == FState)
        return;
    FVacations.LoadVacations(FState, FYear);
    FVacationYear = FYear;
    FVacationStateLoaded = FState;
}

void TYearCalendar::HideHint()
{
    Hint1->HideHint();
    FLastHintDate = QDate();
    FLastHintText.clear();
}

bool TYearCalendar::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only the rectangle is recorded; the event still goes on to PaintTable1.
    if (Watched == PaintTable1 && Event->type() == QEvent::Paint)
        FPaintRect = static_cast<QPaintEvent *>(Event)->rect();
    return QScrollArea::eventFilter(Watched, Event);
}

void TYearCalendar::showEvent(QShowEvent *Event)
{
    QScrollArea::showEvent(Event);
    // Scrolls to the current month only the first time the calendar is shown, not on later shows.
    if (!FScrolledToStart) {
        FScrolledToStart = true;
        ScrollToMonth(QDate::currentDate().month());
    }
}

void TYearCalendar::PaintTable1Paint()
{
    QPainter *Canvas = PaintTable1->Canvas();
    LoadVacations();
    TSheetView View;
    View.Selected = CalendarDate;
    View.Today = QDate::currentDate();
    View.State = FState;
    View.Vacations = &FVacations;
    View.Marks = &FMarks;
    Canvas->setFont(FSheetFont);
    // Only sheets that intersect the paint rectangle are rebuilt and drawn.
    for (const int Month : FLayout.SheetsIn(FPaintRect))
        PaintCalendarSheet(*Canvas, FLayout.SheetCells(FYear, Month, View), View.Colors);
}

void TYearCalendar::PaintTable1MouseDown(Qt::MouseButton Button, int X, int Y)
{
    if (Hint1->Showing())
        HideHint();
    QRect Cell;
    // DayAt writes CalendarDate only on a hit, so a press beside the days keeps the selection. The
    // press position is stored either way, for drags and double-clicks.
    if (FLayout.DayAt(QPoint(X, Y), FYear, CalendarDate, Cell))
        PaintTable1->update();
    FLeftDown = Button == Qt::LeftButton;
    FDownPos = QPoint(X, Y);
}

void TYearCalendar::PaintTable1MouseUp()
{
    FLeftDown = false;
}

void TYearCalendar::PaintTable1MouseMove(int X, int Y)
{
    if (FLeftDown) {
        // A move of more than 5 pixels on either axis starts the drag. Smaller moves with the
        // button down show no hint.
        if (std::abs(X - FDownPos.x()) > DragDistance || std::abs(Y - FDownPos.y()) > DragDistance)
            StartDrag();
        return;
    }
    QDate Day;
    QRect Cell;
    if (!FLayout.DayAt(QPoint(X, Y), FYear, Day, Cell)) {
        HideHint();
        return;
    }
    LoadVacations();
    const QString Text =
        CalendarHintText(Day, DayCornerAt(Cell, QPoint(X, Y)), FMarks, EntryList(), FVacations);
    // The hint is shown again only when the day or its text changes, for example when the pointer
    // enters a marked corner of the same day.
    if (Day == FLastHintDate && Text == FLastHintText)
        return;
    Hint1->ShowHint(PaintTable1->mapToGlobal(QPoint(X, Y)), Text, HintAbove, HintTime);
    FLastHintDate = Day;
    FLastHintText = Text;
}

void TYearCalendar::PaintTable1MouseLeave()
{
    if (Hint1->Showing())
        HideHint();
}

void TYearCalendar::PaintTable1DblClick()
{
    if (Hint1->Showing())
        HideHint();
    QDate Day;
    QRect Cell;
    // The double-click callback carries no position, so the day comes from the press that preceded
    // it.
    if (!FLayout.DayAt(FDownPos, FYear, Day, Cell))
        return;
    PaintTable1->update();
    // Only a day with an incoming or outgoing mark can have entries to report.
    if (!FMarks.In(Day) && !FMarks.Out(Day))
        return;
    const QList<TThemeItem *> List = DayEntries(EntryList(), Day);
    if (!List.isEmpty() && OnDayEntries)
        OnDayEntries(List);
}

void TYearCalendar::StartDrag()
{
    HideHint();
    auto Data = std::make_unique<QMimeData>();
    Data->setText(ShortDateText(CalendarDate));
    ExecuteDrag(std::move(Data));
    // The release that ends a drag goes to the drop target, not here.
    FLeftDown = false;
}

void TYearCalendar::ExecuteDrag(std::unique_ptr<QMimeData> Data)
{
    auto *Drag = new QDrag(PaintTable1);
    // Ownership of the mime data passes to the QDrag, which is parented to PaintTable1.
    Drag->setMimeData(Data.release());
    Drag->exec(Qt::CopyAction);
}

void TYearCalendar::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // This handler sees double-clicks on the scroll area itself, outside PaintTable1. The width it
    // reports is the frame and scroll bar around the viewport, plus the table's width, plus 8
    // pixels.
    Event->accept();
    if (OnFitWidth)
        OnFitWidth(width() - viewport()->width() + PaintTable1->width() + 8);
}

void TYearCalendar::wheelEvent(QWheelEvent *Event)
{
    const int Delta = Event->angleDelta().y();
    // A change of direction drops the leftover rotation, so a partial step in one direction never
    // eats into the first step the other way.
    if ((Delta > 0 && FWheelDelta < 0) || (Delta < 0 && FWheelDelta > 0))
        FWheelDelta = 0;
    FWheelDelta += Delta;
    // Fine-grained wheels add up: three events of 40 make one step of 120, and one event of 240
    // makes two steps.
    for (; FWheelDelta >= WheelStep; FWheelDelta -= WheelStep)
        ScrollBox1MouseWheelUp();
    for (; FWheelDelta <= -WheelStep; FWheelDelta += WheelStep)
        ScrollBox1MouseWheelDown();
    Event->accept();
}

void TYearCalendar::ScrollBox1MouseWheelDown()
{
    QScrollBar *Bar = verticalScrollBar();
    // At the bottom, the next year opens at its top, so scrolling down passes from December into
    // January.
    if (Bar->value() != Bar->maximum()) {
        Bar->setValue(Bar->value() + WheelScroll);
    } else if (FYear < LastYear) {
        SetCalendarYear(FYear + 1);
        Bar->setValue(0);
    }
    PaintTable1->update();
}

void TYearCalendar::ScrollBox1MouseWheelUp()
{
    QScrollBar *Bar = verticalScrollBar();
    // At the top, the previous year opens at its bottom.
    if (Bar->value() != 0) {
        Bar->setValue(Bar->value() - WheelScroll);
    } else if (FYear > FirstYear) {
        SetCalendarYear(FYear - 1);
        Bar->setValue(Bar->maximum());
    }
    PaintTable1->update();
}
