/*
 * Tests the year calendar widget on a side panel, driving it with Qt Test mouse input, which this
 * define routes through the window system layer. The fixture places a drag-recording calendar on a
 * fixed-size panel. It feeds the calendar entries through the Entries callback and records the
 * lists and widths handed to OnDayEntries and OnFitWidth. Each test then checks selection,
 * dragging, hints, school holidays, double-clicks, wheel paging across years and painted pixels.
 * The global CalendarDate is reset to 1 June 2023 before the calendar is built.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "app/calendar/YearCalendar.h"

#include "app/calendar/CalendarDate.h"
#include "data/ThemeItems.h"
#include "library/Hint.h"
#include "library/PaintTable.h"
#include "library/core/DateTimeUtils.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Where the attribute buttons end on the editor's side panel.
constexpr int CalendarTop = 187;
const QSize PanelSize(232, 620);

// Counts days from 30 December 1899, so that date gives 0 and 31 December 1899 gives 1; the item
// constructor and SetOutDate take dates in this form.
int DayNumber(const QDate &Date)
{
    return static_cast<int>(Date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

// The calendar with the drag recorded instead of run.
class TRecordingCalendar : public TYearCalendar {
public:
    using TYearCalendar::TYearCalendar;
    // The text of each drag's mime data, in the order the drags started.
    QStringList Drags;

protected:
    // Stores the text instead of running a drag loop, so the press and move that start a drag
    // return at once and the test can check what would have been dragged.
    void ExecuteDrag(std::unique_ptr<QMimeData> Data) override { Drags.append(Data->text()); }
};

class YearCalendarWidgetTest : public testing::Test {
protected:
    QWidget Panel;
    TRecordingCalendar *Calendar = nullptr;
    // Owns the entries; List holds the same pointers without owning them and is what the Entries
    // callback returns.
    std::vector<std::unique_ptr<TThemeItem>> Items;
    QList<TThemeItem *> List;
    // One list per OnDayEntries call, in call order.
    QList<QList<TThemeItem *>> DayLists;
    QList<int> FitWidths;

    void SetUp() override
    {
        CalendarDate = QDate(2023, 6, 1);
        Panel.resize(PanelSize);
        Calendar = new TRecordingCalendar(&Panel);
        Calendar->PlaceOnPanel(Panel.size(), CalendarTop);
        // The calendar pulls entries through this callback whenever it needs them, so later
        // appends to List are seen without rewiring.
        Calendar->Entries = [this] { return List; };
        Calendar->OnDayEntries = [this](const QList<TThemeItem *> &Day) { DayLists.append(Day); };
        Calendar->OnFitWidth = [this](int Width) { FitWidths.append(Width); };
        // Fixes the year, so the layout and holidays do not depend on the date the tests run.
        Calendar->SetCalendarYear(2023);
        Panel.show();
        // Mouse and paint checks need a mapped window; the test stops here if the panel never
        // becomes exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    }

    // Hides the hint so it does not outlive the fixture that owns the calendar.
    void TearDown() override { Calendar->Hint1->HideHint(); }

    // Creates an entry coming in on In and, if Out is valid, going out on Out. It then rebuilds
    // the day marks, which Add does after every entry so each test sees current marks.
    TThemeItem *Add(const QString &Name, const QString &Theme, const QDate &In, const QDate &Out = {})
    {
        auto Item = std::make_unique<TThemeItem>(DayNumber(In));
        Item->SetName(Name);
        Item->SetTheme(Theme);
        // An invalid Out date becomes -1, which means no out date.
        Item->SetOutDate(Out.isValid() ? DayNumber(Out) : -1);
        Items.push_back(std::move(Item));
        List.append(Items.back().get());
        Calendar->UpdateDayMarks();
        return Items.back().get();
    }

    // Scrolls Date's sheet to the top and gives its cell on PaintTable1.
    QRect Show(const QDate &Date)
    {
        // The cell is taken before scrolling; it is in PaintTable1 coordinates, which scrolling
        // does not change.
        const QRect Cell = Calendar->Layout().DayRect(Date);
        Calendar->verticalScrollBar()->setValue(Calendar->Layout().SheetRect(Date.month()).top());
        return Cell;
    }

    QScrollBar *Bar() const { return Calendar->verticalScrollBar(); }

    // The surface leaves the wheel to the scroll box's viewport; Qt hands
    // only events from the window system on to the parent, so the test
    // sends it to the viewport itself.
    void Wheel(int Delta)
    {
        const QPoint At(50, 50);
        QWheelEvent Event(At, Calendar->viewport()->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Calendar->viewport(), &Event);
        // The calendar must take the wheel itself; if it is left unaccepted, the event would go on
        // to the panel.
        EXPECT_TRUE(Event.isAccepted());
    }
};

TEST_F(YearCalendarWidgetTest, FitsTheSidePanelAndStartsAtThePreviousMonth)
{
    EXPECT_EQ(Calendar->objectName(), QStringLiteral("ScrollBox1"));
    EXPECT_EQ(Calendar->PaintTable1->objectName(), QStringLiteral("PaintTable1"));
    EXPECT_EQ(Calendar->geometry().top(), CalendarTop);
    // The calendar runs down to 5 pixels above the bottom of the panel.
    EXPECT_EQ(Calendar->geometry().bottom(), PanelSize.height() - 5);
    EXPECT_LE(Calendar->width(), PanelSize.width());
    EXPECT_EQ(Calendar->viewport()->width(), Calendar->PaintTable1->width());
    const int Month = QDate::currentDate().month();
    // The start position is the top of the current month's sheet, clamped when that sheet lies too
    // far down to reach the top.
    EXPECT_EQ(Bar()->value(), std::min(Calendar->Layout().ScrollTopFor(Month), Bar()->maximum()));
    EXPECT_EQ(Calendar->CalendarState(), gsThueringen);
}

TEST_F(YearCalendarWidgetTest, APressSelectsTheDayWithAnyButton)
{
    const QRect March15 = Show(QDate(2023, 3, 15));
    QTest::mouseClick(Calendar->PaintTable1, Qt::LeftButton, {}, March15.center());
    EXPECT_EQ(CalendarDate, QDate(2023, 3, 15));
    // One cell width to the right is the next day, 16 March; the right button selects it just as
    // the left does.
    QTest::mouseClick(Calendar->PaintTable1, Qt::RightButton, {}, March15.center() + QPoint(Calendar->Layout().CellSize().width(), 0));
    EXPECT_EQ(CalendarDate, QDate(2023, 3, 16));
    // A point 5 pixels from the left edge lies beside the day cells, so the selection stays on 16
    // March.
    QTest::mouseClick(Calendar->PaintTable1, Qt::LeftButton, {}, QPoint(5, March15.center().y()));
    EXPECT_EQ(CalendarDate, QDate(2023, 3, 16));
    EXPECT_TRUE(Calendar->Drags.isEmpty());
}

TEST_F(YearCalendarWidgetTest, DraggingADayDragsItsDateOnce)
{
    const QPoint Day = Show(QDate(2023, 3, 15)).center();
    QTest::mousePress(Calendar->PaintTable1, Qt::LeftButton, {}, Day);
    // This first small move does not yet count as a drag.
    QTest::mouseMove(Calendar->PaintTable1, Day + QPoint(3, -5));
    EXPECT_TRUE(Calendar->Drags.isEmpty());
    QTest::mouseMove(Calendar->PaintTable1, Day + QPoint(6, 0));
    // The drag carries the day as dd.MM.yyyy text, and the hint is hidden while it runs.
    EXPECT_EQ(Calendar->Drags, QStringList({"15.03.2023"}));
    EXPECT_FALSE(Calendar->Hint1->Showing());

    // The drop took the release: moving on is hovering, not dragging again.
    QTest::mouseMove(Calendar->PaintTable1, Day + QPoint(0, 12));
    EXPECT_EQ(Calendar->Drags.size(), 1);
    EXPECT_TRUE(Calendar->Hint1->Showing());
    // Qt Test still holds the button down; later tests begin without it.
    QTest::mouseRelease(Calendar->PaintTable1, Qt::LeftButton, {}, Day + QPoint(0, 12));
}

TEST_F(YearCalendarWidgetTest, HintShowsTheDayOrTheEntriesOfAMarkedCorner)
{
    Add("Rechnung <Müller>", "Büro", QDate(2023, 1, 2));
    Add("Anruf", "Büro", QDate(2023, 1, 2));
    const QRect Cell = Show(QDate(2023, 1, 2));
    QTest::mouseMove(Calendar->PaintTable1, Cell.center());
    ASSERT_TRUE(Calendar->Hint1->Showing());
    // A plain cell shows the date in bold and the school holiday of the day.
    EXPECT_EQ(Calendar->Hint1->Caption(), "<B>Datum: 02.01.2023</B><BR>Weihnachtsferien in Thüringen");

    // The bottom-right corner of a cell with entries lists the entries coming in that day instead
    // of the holiday. A '<' in a name is written as '<<' in the caption markup.
    const QPoint Corner = Cell.bottomRight() - QPoint(1, 1);
    QTest::mouseMove(Calendar->PaintTable1, Corner);
    EXPECT_EQ(Calendar->Hint1->Caption(),
              "<B>Datum: 02.01.2023</B><BR><C=BLUE><U>Eingang:</U></C><BR>Rechnung <<Müller><BR>Anruf");

    // The same text on the same day is not shown again.
    Calendar->Hint1->HideHint();
    QTest::mouseMove(Calendar->PaintTable1, Corner + QPoint(1, 0));
    EXPECT_FALSE(Calendar->Hint1->Showing());
    // The next day, one cell to the right, has a new text and shows again.
    QTest::mouseMove(Calendar->PaintTable1, Cell.center() + QPoint(Cell.width(), 0));
    ASSERT_TRUE(Calendar->Hint1->Showing());
    EXPECT_EQ(Calendar->Hint1->Caption(), "<B>Datum: 03.01.2023</B><BR>Weihnachtsferien in Thüringen");

    // Off the days, and off the calendar, the hint goes.
    QTest::mouseMove(Calendar->PaintTable1, QPoint(4, Cell.center().y()));
    EXPECT_FALSE(Calendar->Hint1->Showing());
    QTest::mouseMove(Calendar->PaintTable1, Cell.center());
    EXPECT_TRUE(Calendar->Hint1->Showing());
    QTest::mouseMove(&Panel, QPoint(5, 5));
    EXPECT_FALSE(Calendar->Hint1->Showing());
}

TEST_F(YearCalendarWidgetTest, SchoolHolidaysFollowTheStateAndTheYear)
{
    const QRect Cell = Show(QDate(2023, 1, 2));
    // Painting loads the school holidays; seven items are expected for the default state in 2023.
    for (int I = 0; I < 3; ++I)
        Calendar->PaintTable1->grab();
    EXPECT_EQ(Calendar->Vacations().VacationItems().size(), 7);

    // With another state there are no items, and the line after the date stays empty.
    Calendar->SetCalendarState(gsBayern);
    QTest::mouseMove(Calendar->PaintTable1, Cell.center());
    EXPECT_EQ(Calendar->Hint1->Caption(), "<B>Datum: 02.01.2023</B><BR>");
    EXPECT_TRUE(Calendar->Vacations().VacationItems().isEmpty());

    Calendar->SetCalendarState(gsThueringen);
    Calendar->SetCalendarYear(2024);
    QTest::mouseMove(Calendar->PaintTable1, Calendar->Layout().DayRect(QDate(2024, 1, 2)).center());
    EXPECT_EQ(Calendar->Hint1->Caption(), "<B>Datum: 02.01.2024</B><BR>Weihnachtsferien in Thüringen");

    // For 2030 no holiday text is shown, though the state has one for 2024.
    Calendar->SetCalendarYear(2030);
    QTest::mouseMove(Calendar->PaintTable1, Calendar->Layout().DayRect(QDate(2030, 1, 2)).center());
    EXPECT_EQ(Calendar->Hint1->Caption(), "<B>Datum: 02.01.2030</B><BR>");
}

TEST_F(YearCalendarWidgetTest, DoubleClickListsTheEntriesOfAMarkedDay)
{
    const QDate Day(2023, 3, 15);
    TThemeItem *Late = Add("spät", "beta", QDate(2023, 3, 1), Day);
    // Both entries go out on Day; the one coming in on Day is listed first, then Early (in on 1
    // February) before Late (in on 1 March).
    TThemeItem *Early = Add("früh", "Beta", QDate(2023, 2, 1), Day);
    TThemeItem *First = Add("zuerst", "alpha", Day);
    // An entry on another day must not appear in Day's list.
    Add("anderer Tag", "alpha", QDate(2023, 3, 16));

    const QRect Cell = Show(Day);
    // Two cells to the right is 17 March, which has no entries, so no list is handed on.
    QTest::mouseDClick(Calendar->PaintTable1, Qt::LeftButton, {}, Cell.center() + QPoint(Cell.width() * 2, 0));
    EXPECT_TRUE(DayLists.isEmpty());
    QTest::mouseDClick(Calendar->PaintTable1, Qt::LeftButton, {}, Cell.center());
    ASSERT_EQ(DayLists.size(), 1);
    EXPECT_EQ(DayLists[0], QList<TThemeItem *>({First, Early, Late}));
    EXPECT_EQ(CalendarDate, Day);
    EXPECT_TRUE(Calendar->Drags.isEmpty());
}

TEST_F(YearCalendarWidgetTest, WheelStepsScrollAndPageThroughTheYears)
{
    Add("Neujahr 2024", "T", QDate(2024, 1, 1));
    // Entries outside the shown year get no day mark.
    EXPECT_FALSE(Calendar->DayMarks().In(QDate(2024, 1, 1)));
    Bar()->setValue(0);

    Wheel(-120);
    // One notch of 120 scrolls 15 pixels.
    EXPECT_EQ(Bar()->value(), 15);
    // A touchpad's small deltas add up to whole steps.
    Wheel(-40);
    Wheel(-40);
    EXPECT_EQ(Bar()->value(), 15);
    Wheel(-40);
    EXPECT_EQ(Bar()->value(), 30);
    // A change of direction drops the partial sum, so -80, +40, -80 never reach a whole step.
    Wheel(-80);
    Wheel(40);
    Wheel(-80);
    EXPECT_EQ(Bar()->value(), 30);
    // Two notches up from 30 reach the top.
    Wheel(240);
    EXPECT_EQ(Bar()->value(), 0);

    Bar()->setValue(Bar()->maximum() - 5);
    // A step that would pass the end stops at the maximum and stays in the year; only the next
    // step at the end pages to 2024 at its top and marks its entries.
    Wheel(-120);
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_EQ(Calendar->CalendarYear(), 2023);
    Wheel(-120);
    EXPECT_EQ(Calendar->CalendarYear(), 2024);
    EXPECT_EQ(Bar()->value(), 0);
    EXPECT_TRUE(Calendar->DayMarks().In(QDate(2024, 1, 1)));

    // Paging back up lands at the bottom of 2023, where the 2024 entry is unmarked again.
    Wheel(120);
    EXPECT_EQ(Calendar->CalendarYear(), 2023);
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    EXPECT_FALSE(Calendar->DayMarks().In(QDate(2024, 1, 1)));
}

TEST_F(YearCalendarWidgetTest, DoubleClickBesideTheSheetsFitsThePanelToThem)
{
    // The panel and the box are made wider than the sheets, so there is empty viewport space to
    // their right.
    Panel.resize(PanelSize.width() + 60, PanelSize.height());
    Calendar->resize(Calendar->BoxWidth() + 40, Calendar->height());
    const QPoint Beside(Calendar->PaintTable1->width() + 20, 30);
    QTest::mouseDClick(Calendar->viewport(), Qt::LeftButton, {}, Beside);
    ASSERT_FALSE(FitWidths.isEmpty());
    // The width handed on is the box's frame (box width minus viewport width) plus the sheets'
    // width plus 8, which equals BoxWidth() + 8.
    EXPECT_EQ(FitWidths.last(), Calendar->width() - Calendar->viewport()->width() + Calendar->PaintTable1->width() + 8);
    EXPECT_EQ(FitWidths.last(), Calendar->BoxWidth() + 8);
}

QColor Pixel(const QImage &Image, int X, int Y)
{
    return Image.pixelColor(X, Y);
}

// Counts the pixels of Area that equal Color exactly; Area's right and bottom edges are included.
int CountColor(const QImage &Image, const QRect &Area, const QColor &Color)
{
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += Image.pixelColor(X, Y) == Color ? 1 : 0;
    }
    return Count;
}

TEST_F(YearCalendarWidgetTest, DrawsSheetsWithHolidaysSchoolHolidaysSelectionAndMarks)
{
    Add("Eingang", "T", QDate(2023, 10, 9));
    // This entry goes out on 10 October, so that day gets an out mark and 9 October an in mark.
    Add("Ausgang", "T", QDate(2023, 1, 1), QDate(2023, 10, 10));
    CalendarDate = QDate(2023, 10, 20);
    // The selection on 20 October is painted before grabbing.
    Calendar->PaintTable1->update();
    const QRect Sheet = Calendar->Layout().SheetRect(10);
    const QImage Image = Calendar->PaintTable1->grab(Sheet).toImage();
    // Maps a day's cell from PaintTable1 coordinates into the grabbed sheet image.
    auto Local = [&](const QDate &Date) { return Calendar->Layout().DayRect(Date).translated(-Sheet.topLeft()); };

    EXPECT_EQ(Pixel(Image, 1, 1), QColor(0xCD, 0xCD, 0xCD));
    const QRect Reformation = Local(QDate(2023, 10, 31));
    // 31 October, a holiday in the default state, draws red digits; 30 October, a Monday, draws
    // only black.
    EXPECT_GT(CountColor(Image, Reformation, Qt::red), 5);
    const QRect Monday = Local(QDate(2023, 10, 30));
    EXPECT_EQ(CountColor(Image, Monday, Qt::red), 0);
    EXPECT_GT(CountColor(Image, Monday, Qt::black), 5);

    EXPECT_EQ(Pixel(Image, Local(QDate(2023, 10, 4)).left() + 1, Local(QDate(2023, 10, 4)).top() + 1),
              QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(Pixel(Image, Monday.left() + 1, Monday.top() + 1), QColor(0xF9, 0xF9, 0xF9));

    const QRect Selected = Local(QDate(2023, 10, 20));
    // The selection colour fills the cell's first two columns at mid height.
    EXPECT_EQ(Pixel(Image, Selected.left(), Selected.center().y()), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(Pixel(Image, Selected.left() + 1, Selected.center().y()), QColor(0xC0, 0xC0, 0xC0));

    const QRect In = Local(QDate(2023, 10, 9));
    // An in mark sits in the cell's bottom-right corner and an out mark in its top-right corner,
    // each without the other.
    EXPECT_EQ(Pixel(Image, In.right() - 1, In.bottom() - 1), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(Pixel(Image, In.right() - 1, In.top() + 1), QColor(0xFF, 0x00, 0xFF));
    const QRect Out = Local(QDate(2023, 10, 10));
    EXPECT_EQ(Pixel(Image, Out.right() - 1, Out.top() + 1), QColor(0xFF, 0x00, 0xFF));
    EXPECT_NE(Pixel(Image, Out.right() - 1, Out.bottom() - 1), QColor(0x80, 0x80, 0x80));

    // Setting this variable saves a picture of the whole panel scrolled to October.
    const QString Png = qEnvironmentVariable("YEAR_CALENDAR_PNG");
    if (!Png.isEmpty()) {
        Bar()->setValue(Calendar->Layout().ScrollTopFor(10));
        Panel.grab().save(Png);
    }
}

}  // namespace
