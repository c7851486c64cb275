/*
 * Drives TAttributePanel through mouse events on a shown window: its six attribute buttons open
 * value lists for info, state, priority and rating and month calendars for the two dates, and its
 * reset buttons set each attribute's reset value. A pick or reset is written into the entry that
 * SelectedEntry returns, if any, and the panel raises OnChange; the fixture counts the entry's and
 * the panel's changes. Tests seed the item, call ShowEntry to put its values on the buttons and
 * zero the counters, then click. The calendars expose their shown date through InDatePopupDate and
 * OutDatePopupDate and the outcome of the last press through PopupDayHit, which the tests read
 * directly. The macro is defined before QTest is included, as it only affects QTest's mouse
 * helpers when seen at that point.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "app/attributes/AttributePanel.h"
#include "app/attributes/DatePopupState.h"
#include "common/QtPrinters.h"

#include "app/attributes/EntryAttributes.h"
#include "app/attributes/MonthCalendar.h"
#include "app/main/EntryCard.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/GraphicButton.h"
#include "library/LanguageManager.h"
#include "library/PopupControl.h"
#include "library/PopupHintControl.h"

#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// 15 March 2023 and 31 March 2023 as day numbers.
constexpr int March15 = 45000;
// 16 days after March15.
constexpr int March31 = 45016;

// The panel on a window with one entry selected; the entry's and the
// panel's changes are counted.
class AttributePanelTest : public testing::Test {
protected:
    // The panel gets the first width the layout test checks, and Other sits well away from it as
    // the target for clicks outside a pop-up; the window must be exposed before any mouse event
    // can reach it.
    void SetUp() override
    {
        SetLanguage(lgGerman);
        Window.setGeometry(50, 50, 600, 500);
        Panel = new TAttributePanel(&Window);
        Panel->setGeometry(0, 0, 232, Panel->height());
        Other = new QPushButton(QStringLiteral("Anderswo"), &Window);
        Other->setGeometry(400, 450, 150, 30);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));

        // The handlers capture this, so they count into the fixture's fields for the whole test.
        Item.OnChange = [this](TObject *) { ++EntryChanges; };
        // Setting Selected to false makes the panel see no entry, the case where picks must stay
        // on the buttons.
        Panel->SelectedEntry = [this] { return Selected ? &Item : nullptr; };
        Panel->OnChange = [this](TObject *Sender) {
            // Every panel change must name the panel itself as sender.
            EXPECT_EQ(Sender, static_cast<TObject *>(Panel));
            ++PanelChanges;
        };
    }

    // Closes any pop-up a test left open so it does not outlive the window; the first four kinds
    // own lists and the two date kinds own calendars.
    void TearDown() override
    {
        for (int Kind = eaInfo; Kind <= eaRating; ++Kind)
            Panel->PopupListControl(Kind)->Hide();
        for (int Kind = eaInDate; Kind <= eaOutDate; ++Kind)
            Panel->PopupHintControl(Kind)->ClosePopup();
        SetLanguage(lgEnglish);
    }

    // Shows the entry's values on the buttons, as the main window does on
    // selecting it, and forgets the changes so far.
    void ShowEntry()
    {
        // Listed in kind order because Kind indexes the array below.
        const int Values[] = {Item.Info(),   Item.State(),  Item.Priority(),
                              Item.Rating(), Item.InDate(), Item.OutDate()};
        for (int Kind = 0; Kind < EntryAttributeCount; ++Kind)
            Panel->SetAttributeButton(Kind, Values[Kind]);
        EntryChanges = 0;
        PanelChanges = 0;
    }

    // A press and a release at the same point, which is what the buttons and pop-ups react to.
    static void Click(QWidget *Widget, const QPoint &At)
    {
        QTest::mousePress(Widget, Qt::LeftButton, {}, At);
        QTest::mouseRelease(Widget, Qt::LeftButton, {}, At);
    }

    void ClickButton(TGraphicButton *Button) { Click(Button, Button->rect().center()); }

    // The list opens as its own window, so the test waits for it to be exposed before picking from
    // it.
    TPopupList *OpenList(int Kind)
    {
        ClickButton(Panel->SpeedButton(Kind));
        TPopupList *List = Panel->PopupListControl(Kind)->PopupList();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(List));
        return List;
    }

    // Picks row Row of the open list as the user does: over it, then a click.
    static void PickRow(TPopupList *List, int Row)
    {
        // Thirty pixels into the client area, at the vertical middle of row Row; with an item
        // height of 18, row 3 lies at client top + 54 + 9.
        const QPoint At(List->ClientRect().left() + 30,
                        List->ClientRect().top() + Row * List->ItemHeight() + List->ItemHeight() / 2);
        // A move onto a neighbouring pixel and then onto the point gives the list a real move, so
        // it highlights the row before the click picks it.
        QTest::mouseMove(List, At + QPoint(1, 0));
        QTest::mouseMove(List, At);
        Click(List, At);
    }

    TPopupHint *OpenCalendar(int Kind)
    {
        ClickButton(Panel->SpeedButton(Kind));
        TPopupHint *Hint = Panel->PopupHintControl(Kind)->PopupHint();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Hint));
        return Hint;
    }

    // Clicks cell (Column, Row) of the open calendar of Kind.
    void ClickCell(int Kind, int Column, int Row)
    {
        // Cells are sized from the control's font as the panel sizes them; the extra pixel is the
        // pop-up's frame, since its first client pixel is (1, 1). With 30x20 cells, column 3 row 4
        // is clicked at (106, 91).
        const QSize Cell = TMonthCalendarLayout::CellSize(Panel->PopupHintControl(Kind)->Font());
        Click(Panel->PopupHintControl(Kind)->PopupHint(),
              QPoint(Column * Cell.width() + Cell.width() / 2 + 1, Row * Cell.height() + Cell.height() / 2 + 1));
    }

    // Window is the parent of Panel and Other, so both are deleted with it; Item starts with its
    // incoming date on March15.
    QWidget Window;
    TAttributePanel *Panel = nullptr;
    QPushButton *Other = nullptr;
    TThemeItem Item{March15};
    bool Selected = true;
    int EntryChanges = 0;
    int PanelChanges = 0;
};

// The two dates come first (tops 6 and 36), then info to rating (66 to 156), 30 pixels apart. At
// width 232 a speed button spans x 6..194 and its reset button x 201..225, leaving six pixels
// before the panel's right edge; both follow a resize to 300. Speed buttons are named
// SpeedButton1..6 in kind order.
TEST_F(AttributePanelTest, ButtonsStandInTheirOrderAndFollowThePanelsWidth)
{
    const int Tops[] = {66, 96, 126, 156, 6, 36};
    for (int Width : {232, 300}) {
        Panel->resize(Width, Panel->height());
        for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
            EXPECT_EQ(Panel->SpeedButton(Kind)->geometry(), QRect(6, Tops[Kind], Width - 43, 25)) << Kind;
            EXPECT_EQ(Panel->ClearSpeed(Kind)->geometry(), QRect(Width - 31, Tops[Kind], 25, 25)) << Kind;
            EXPECT_EQ(Panel->SpeedButton(Kind)->objectName(), QStringLiteral("SpeedButton%1").arg(Kind + 1));
            EXPECT_EQ(Panel->ClearSpeed(Kind)->toolTip(), "Zurücksetzen");
        }
    }
}

// ---------------------------------------------------------------- value lists

TEST_F(AttributePanelTest, ValueListOpensBelowItsButtonOnTheShownValue)
{
    Item.SetState(3);
    ShowEntry();
    TPopupList *List = OpenList(eaState);
    const TGraphicButton *Button = Panel->SpeedButton(eaState);
    EXPECT_TRUE(Panel->PopupListControl(eaState)->Showing());
    // The list's top-left is the button's bottom-left corner in screen coordinates.
    EXPECT_EQ(List->geometry().topLeft(), Button->mapToGlobal(QPoint(0, Button->height())));
    EXPECT_GE(List->ClientRect().width(), Button->width());
    // State has five values and priority four, so the lists hold that many rows.
    EXPECT_EQ(List->Items().size(), 5);
    // The shown state 3 is the highlighted row.
    EXPECT_EQ(List->ItemIndex(), 3);
    EXPECT_EQ(List->font(), Button->font());
    Panel->PopupListControl(eaState)->Hide();

    // Without a value no row is highlighted.
    TPopupList *Ratings = OpenList(eaRating);
    EXPECT_EQ(Ratings->Items().size(), 5);
    // Rating was never set on the item, so no row is highlighted.
    EXPECT_EQ(Ratings->ItemIndex(), -1);
    Panel->PopupListControl(eaRating)->Hide();
    EXPECT_EQ(OpenList(eaPriority)->Items().size(), 4);
}

TEST_F(AttributePanelTest, ValueRowsShowNameAndIconAndTheHighlightedRowInBlue)
{
    Item.SetState(3);
    ShowEntry();
    TPopupList *List = OpenList(eaState);
    const QImage Image = List->grab().toImage();
    const QRect Client = List->ClientRect();
    const int Height = List->ItemHeight();
    const auto RowColours = [&](int Row, int Left, int Right) {
        QSet<QRgb> Colours;
        for (int Y = Client.top() + Row * Height; Y < Client.top() + (Row + 1) * Height; ++Y) {
            for (int X = Client.left() + Left; X < Client.left() + Right; ++X)
                Colours.insert(Image.pixel(X, Y) & RGB_MASK);
        }
        return Colours;
    };
    // The highlight colour given to the list; only row 3, the shown value, may use it.
    const QRgb Highlight = ColorToQColor(0xDE975C).rgb() & RGB_MASK;
    const QRgb White = 0xFFFFFF;
    // The right end of each row is its background.
    for (int Row = 0; Row < 5; ++Row) {
        // Pixels 8 to 2 before the right end of a row hold only the row's background, white for
        // every row except the highlighted one.
        const QSet<QRgb> Tail = RowColours(Row, Client.width() - 8, Client.width() - 2);
        EXPECT_EQ(Tail, QSet<QRgb>{Row == 3 ? Highlight : White}) << Row;
    }
    // Every row has its icon at the left and its name after it.
    for (int Row = 0; Row < 5; ++Row) {
        // Columns 1..16 hold the 16-pixel icon (more than three colours) and columns 20..59 the
        // name (more than one colour).
        EXPECT_GT(RowColours(Row, 1, 17).size(), 3) << Row;
        EXPECT_GT(RowColours(Row, 20, 60).size(), 1) << Row;
    }
}

TEST_F(AttributePanelTest, PickingAValueShowsItAndStoresItInTheEntry)
{
    ShowEntry();
    PickRow(OpenList(eaState), 3);
    EXPECT_FALSE(Panel->PopupListControl(eaState)->Showing());
    EXPECT_EQ(Panel->SpeedButton(eaState)->Caption(), "Status: Erledigt");
    EXPECT_EQ(Panel->SpeedButton(eaState)->Tag(), 3);
    EXPECT_EQ(Item.State(), 3);
    // One pick raises exactly one change on the entry and one on the panel.
    EXPECT_EQ(EntryChanges, 1);
    EXPECT_EQ(PanelChanges, 1);

    PickRow(OpenList(eaInfo), 0);
    PickRow(OpenList(eaPriority), 3);
    PickRow(OpenList(eaRating), 4);
    EXPECT_EQ(Item.Info(), 0);
    EXPECT_EQ(Item.Priority(), 3);
    EXPECT_EQ(Item.Rating(), 4);
    EXPECT_EQ(Panel->SpeedButton(eaRating)->Caption(), "Bewertung: Ungenügend");
    // Each of the three later picks stores a new value, so the entry's count reaches four.
    EXPECT_EQ(EntryChanges, 4);
}

// Picking the value already stored leaves the entry without a change, yet the panel still raises
// its own.
TEST_F(AttributePanelTest, PickingTheShownValueRaisesNoEntryChangeButStillRefreshes)
{
    Item.SetPriority(2);
    ShowEntry();
    PickRow(OpenList(eaPriority), 2);
    EXPECT_EQ(Item.Priority(), 2);
    EXPECT_EQ(EntryChanges, 0);
    EXPECT_EQ(PanelChanges, 1);
}

// A click outside closes the list without a pick, so nothing is stored and no change is raised.
TEST_F(AttributePanelTest, ClickOutsideTheListPicksNothing)
{
    Item.SetInfo(1);
    ShowEntry();
    OpenList(eaInfo);
    Click(Other, Other->rect().center());
    EXPECT_FALSE(Panel->PopupListControl(eaInfo)->Showing());
    EXPECT_EQ(Item.Info(), 1);
    EXPECT_EQ(EntryChanges, 0);
    EXPECT_EQ(PanelChanges, 0);
}

// ---------------------------------------------------------------- reset

TEST_F(AttributePanelTest, ResetClearsAnAttributeButSetsTheIncomingDateToToday)
{
    Item.SetInfo(2);
    Item.SetState(3);
    Item.SetPriority(1);
    Item.SetRating(0);
    Item.SetOutDate(March31);
    ShowEntry();
    // The caption must show today's date written as the buttons write day numbers.
    const QString TodayText = DayNumberText(Today());
    const struct {
        int Kind;
        const char *Caption;
    } Cases[] = {{eaInfo, "Info:"},       {eaState, "Status:"}, {eaPriority, "Priorität:"},
                 {eaRating, "Bewertung:"}, {eaOutDate, "Ausgang:"}};
    for (const auto &Case : Cases) {
        ClickButton(Panel->ClearSpeed(Case.Kind));
        EXPECT_EQ(Panel->SpeedButton(Case.Kind)->Caption(), QString::fromUtf8(Case.Caption));
        EXPECT_EQ(Panel->SpeedButton(Case.Kind)->Tag(), -1);
    }
    EXPECT_EQ(Item.Info(), -1);
    EXPECT_EQ(Item.State(), -1);
    EXPECT_EQ(Item.Priority(), -1);
    EXPECT_EQ(Item.Rating(), -1);
    EXPECT_EQ(Item.OutDate(), -1);

    // The incoming date resets to today rather than to not set.
    ClickButton(Panel->ClearSpeed(eaInDate));
    EXPECT_EQ(Item.InDate(), Today());
    EXPECT_EQ(Panel->SpeedButton(eaInDate)->Caption(), "Eingang: " + TodayText);
    EXPECT_EQ(Panel->SpeedButton(eaInDate)->Tag(), Today());
    EXPECT_EQ(EntryChanges, 6);
    EXPECT_EQ(PanelChanges, 6);

    // A second reset finds nothing to change in the entry.
    ClickButton(Panel->ClearSpeed(eaInDate));
    ClickButton(Panel->ClearSpeed(eaState));
    EXPECT_EQ(EntryChanges, 6);
    EXPECT_EQ(PanelChanges, 8);
}

// With no selected entry a pick and a reset still change the buttons and raise the panel's change,
// but the item stays untouched.
TEST_F(AttributePanelTest, WithoutASelectedEntryAPickOnlyShowsOnTheButton)
{
    Selected = false;
    ShowEntry();
    PickRow(OpenList(eaState), 1);
    ClickButton(Panel->ClearSpeed(eaInDate));
    EXPECT_EQ(Panel->SpeedButton(eaState)->Caption(), "Status: Aktiv");
    EXPECT_EQ(Panel->SpeedButton(eaInDate)->Tag(), Today());
    EXPECT_EQ(Item.State(), -1);
    EXPECT_EQ(EntryChanges, 0);
    EXPECT_EQ(PanelChanges, 2);
}

TEST_F(AttributePanelTest, DisabledButtonsOpenNothing)
{
    ShowEntry();
    // While disabled, clicks on a speed button or a reset button do nothing; enabling again also
    // enables the reset buttons.
    Panel->SetButtonsEnabled(false);
    ClickButton(Panel->SpeedButton(eaState));
    ClickButton(Panel->ClearSpeed(eaInDate));
    EXPECT_FALSE(Panel->PopupListControl(eaState)->Showing());
    EXPECT_EQ(Item.InDate(), March15);
    EXPECT_EQ(PanelChanges, 0);
    Panel->SetButtonsEnabled(true);
    EXPECT_TRUE(Panel->ClearSpeed(eaInDate)->isEnabled());
}

// ---------------------------------------------------------------- calendars

TEST_F(AttributePanelTest, CalendarOpensOnTodayForNoDateElseOnTheDate)
{
    ShowEntry();
    OpenCalendar(eaOutDate);
    const TGraphicButton *Button = Panel->SpeedButton(eaOutDate);
    TPopupHintControl *Calendar = Panel->PopupHintControl(eaOutDate);
    EXPECT_TRUE(Calendar->Showing());
    // The outgoing date is not set, so its calendar opens on the current date.
    EXPECT_EQ(OutDatePopupDate, QDate::currentDate());
    EXPECT_EQ(Calendar->PopupHint()->geometry().topLeft(), Button->mapToGlobal(QPoint(0, Button->height())));
    // The pop-up is sized from the button's font, the same cell size ClickCell uses.
    EXPECT_EQ(Calendar->PopupHint()->size(),
              TMonthCalendarLayout::PopupSize(TMonthCalendarLayout::CellSize(Button->font())));
    Calendar->ClosePopup();

    OpenCalendar(eaInDate);
    // The incoming date March15 opens its calendar on 15 March 2023.
    EXPECT_EQ(InDatePopupDate, QDate(2023, 3, 15));
    EXPECT_EQ(Panel->PopupHintControl(eaInDate)->Font(), Panel->SpeedButton(eaInDate)->font());
    Panel->PopupHintControl(eaInDate)->ClosePopup();

    Item.SetOutDate(March31);
    ShowEntry();
    OpenCalendar(eaOutDate);
    EXPECT_EQ(OutDatePopupDate, QDate(2023, 3, 31));
}

TEST_F(AttributePanelTest, NavigationKeepsTheCalendarOpenAndADayIsStored)
{
    Item.SetOutDate(March31);
    // Bit 0 of Flags is set so the test can see it cleared when an outgoing date is stored.
    Item.SetFlags(1);
    ShowEntry();
    OpenCalendar(eaOutDate);
    // Column 7 of row 0 is the next-month arrow: 31 March becomes 30 April, clipped to April's
    // length, and the calendar stays open with nothing stored.
    ClickCell(eaOutDate, 7, 0);
    EXPECT_TRUE(Panel->PopupHintControl(eaOutDate)->Showing());
    EXPECT_EQ(OutDatePopupDate, QDate(2023, 4, 30));
    EXPECT_EQ(Item.OutDate(), March31);
    EXPECT_EQ(PanelChanges, 0);

    // April 2023 starts on a Saturday: the grid begins on Monday 27 March;
    // row 4, column 3 is Wednesday 12 April.
    ClickCell(eaOutDate, 3, 4);
    EXPECT_FALSE(Panel->PopupHintControl(eaOutDate)->Showing());
    EXPECT_EQ(Item.OutDate(), MonthCalendarDayNumber(QDate(2023, 4, 12)));
    // Storing the outgoing date cleared bit 0 of the entry's flags.
    EXPECT_EQ(Item.Flags() & 1, 0);
    EXPECT_EQ(Panel->SpeedButton(eaOutDate)->Caption(), "Ausgang: 12.04.2023");
    EXPECT_EQ(EntryChanges, 1);
    EXPECT_EQ(PanelChanges, 1);

    // The incoming date's calendar stores into the incoming date.
    OpenCalendar(eaInDate);
    // The incoming date is still 15 March 2023; March 2023 starts on a Wednesday, so the grid's
    // first Monday, column 1 of row 2, is 27 February.
    ClickCell(eaInDate, 1, 2);
    EXPECT_EQ(Item.InDate(), MonthCalendarDayNumber(QDate(2023, 2, 27)));
    EXPECT_EQ(Panel->SpeedButton(eaInDate)->Caption(), "Eingang: 27.02.2023");
}

TEST_F(AttributePanelTest, APressOnNoDayPicksNothing)
{
    Item.SetOutDate(March15);
    ShowEntry();
    OpenCalendar(eaOutDate);
    // Row 1 holds the day names and column 0 of it the week header; neither is a day, so both
    // presses leave the date and the entry alone.
    ClickCell(eaOutDate, 3, 1);  // the day names
    ClickCell(eaOutDate, 0, 1);  // "KW"
    EXPECT_TRUE(Panel->PopupHintControl(eaOutDate)->Showing());
    EXPECT_FALSE(PopupDayHit);
    EXPECT_EQ(OutDatePopupDate, QDate(2023, 3, 15));
    EXPECT_EQ(Item.OutDate(), March15);
    EXPECT_EQ(PanelChanges, 0);

    Click(Other, Other->rect().center());
    EXPECT_FALSE(Panel->PopupHintControl(eaOutDate)->Showing());
    EXPECT_EQ(Item.OutDate(), March15);
    EXPECT_EQ(EntryChanges, 0);
    EXPECT_EQ(PanelChanges, 0);
}

// The first pick leaves PopupDayHit true; opening again must reset it, or the lone release below
// would store the shown date.
TEST_F(AttributePanelTest, AnEarlierPickDoesNotCountForTheNextOpening)
{
    ShowEntry();
    OpenCalendar(eaInDate);
    ClickCell(eaInDate, 2, 4);
    ASSERT_EQ(PanelChanges, 1);
    EXPECT_TRUE(PopupDayHit);

    // A release without a press inside, such as the one that ends the click
    // on the button, must not store the shown date.
    OpenCalendar(eaInDate);
    // A release at (5, 5) with no press inside the pop-up.
    QTest::mouseRelease(Panel->PopupHintControl(eaInDate)->PopupHint(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Panel->PopupHintControl(eaInDate)->Showing());
    EXPECT_EQ(PanelChanges, 1);
}

}  // namespace
