/*
 * Builds and runs the attribute panel: six wide value buttons with a reset button each, four
 * owner-drawn value lists and two month-calendar pop-ups. The constructor creates all of them as
 * children and wires them through lambdas that carry the attribute kind. A click on a wide button
 * opens the list or, for a date, the calendar beneath it, seeded from the button's Tag, which
 * holds the shown value. List changes, calendar picks and resets all end in Pick, which updates
 * the button, writes the selected entry and raises OnChange. The calendars keep their shown date
 * and press result in the DatePopupState globals, and the flag a press sets is read by the next
 * release.
 */
#include "app/attributes/DatePopupState.h"
#include "app/attributes/AttributePanel.h"

#include "app/attributes/AttributeButton.h"
#include "app/attributes/AttributeIcons.h"
#include "app/attributes/EntryAttributes.h"
#include "app/attributes/MonthCalendar.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/GraphicButton.h"
#include "library/PopupControl.h"
#include "library/PopupHintControl.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstddef>

namespace {

constexpr int Margin = 6;
constexpr int ButtonHeight = 25;
constexpr int ResetWidth = 25;
constexpr int ValueListHeight = 250;
// The wide buttons' tops by kind: the two dates come first.
constexpr std::array<int, EntryAttributeCount> ButtonTops = {66, 96, 126, 156, 6, 36};
// The lowest button's top plus its height and the margin: 156 + 25 + 6 = 187.
constexpr int PanelHeight = 156 + ButtonHeight + Margin;
// Value counts of info, state, priority and rating. They give the number of items in each list.
constexpr std::array<int, 4> ValueCounts = {5, 5, 4, 5};
constexpr TColor HighlightColor = 0xDE975C;

// Kinds number the per-button arrays directly.
std::size_t At(int Kind)
{
    return static_cast<std::size_t>(Kind);
}

// The calendars' index: 0 for the incoming, 1 for the outgoing date.
std::size_t CalendarAt(int Kind)
{
    // eaInDate (4) gives 0 and eaOutDate (5) gives 1. A non-date kind gives a negative offset,
    // which wraps to a huge index.
    return static_cast<std::size_t>(Kind - eaInDate);
}

QDate &CalendarPopupDate(int Kind)
{
    // Any kind but eaInDate gets the outgoing date's global.
    return Kind == eaInDate ? InDatePopupDate : OutDatePopupDate;
}

QFont ButtonFont()
{
    QFont Font(QStringLiteral("Segoe UI"));
    Font.setPixelSize(14);
    Font.setBold(true);
    return Font;
}

QFont PopupFont()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

}  // namespace

TAttributePanel::TAttributePanel(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("AttributePanel"));
    setFixedHeight(PanelHeight);
    CreateButtons();
    CreateValueLists();
    CreateCalendars();
}

// Both buttons of a row share its top. The reset button starts at 168, two pixels right of the
// wide button's initial 160-pixel width, and resizeEvent later moves both to fit the panel.
void TAttributePanel::CreateButtons()
{
    const QImage ResetGlyph = ResetButtonGlyph();
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
        const QString Number = QString::number(Kind + 1);
        auto *Button = new TGraphicButton(this);
        Button->setObjectName(QStringLiteral("SpeedButton") + Number);
        Button->setFont(ButtonFont());
        Button->setGeometry(Margin, ButtonTops[At(Kind)], 160, ButtonHeight);
        // Tag -1 means no value shown yet. ShowValueList and ShowCalendar read the Tag as the
        // current value.
        Button->SetTag(-1);
        Button->OnClick = [this, Kind](TObject *) { SpeedButtonClick(Kind); };
        FSpeedButtons[At(Kind)] = Button;

        auto *Reset = new TGraphicButton(this);
        Reset->setObjectName(QStringLiteral("ClearSpeed") + Number);
        Reset->setToolTip(QStringLiteral("Zurücksetzen"));
        Reset->setGeometry(168, ButtonTops[At(Kind)], ResetWidth, ButtonHeight);
        Reset->SetNumGlyph(2);
        Reset->SetGlyph(ResetGlyph);
        Reset->OnClick = [this, Kind](TObject *) { ClearSpeedClick(Kind); };
        FClearSpeeds[At(Kind)] = Reset;
    }
}

void TAttributePanel::CreateValueLists()
{
    for (int Kind = eaInfo; Kind <= eaRating; ++Kind) {
        auto *List = new TPopupControl(this);
        // Kinds 0 to 3 give the names PopupListControl1 to PopupListControl4.
        List->setObjectName(QStringLiteral("PopupListControl") + QString::number(Kind + 1));
        List->SetOwnerDraw(true);
        List->SetFont(PopupFont());
        List->SetItemHeight(17);
        // The items stay empty strings because the list is owner-drawn: PopupListDrawItem supplies
        // each item's text and icon from its index.
        for (int Value = 0; Value < ValueCounts[At(Kind)]; ++Value)
            List->Items().Add(QString());
        List->OnChange = [this, Kind](TObject *) { PopupListChange(Kind); };
        List->OnDrawItem = [this, Kind](TObject *, int Index, const QRect &Rect) {
            PopupListDrawItem(Kind, Index, Rect);
        };
        FPopupLists[At(Kind)] = List;
    }
}

void TAttributePanel::CreateCalendars()
{
    for (int Kind = eaInDate; Kind <= eaOutDate; ++Kind) {
        auto *Calendar = new TPopupHintControl(this);
        Calendar->setObjectName(QStringLiteral("PopupHintControl") + QString::number(Kind - eaInDate + 1));
        Calendar->SetBorderStyle(TPopupHint::bsSingle);
        Calendar->SetColor(clInfoBk);
        Calendar->SetFont(PopupFont());
        // Background erasing is off; PaintMonthCalendar fills every cell itself.
        Calendar->SetEraseBackground(false);
        Calendar->OnPaint = [this, Kind](TObject *) { CalendarPaint(Kind); };
        // A click inside keeps the pop-up open. The calendar closes only in CalendarMouseUp after
        // a day was picked, so the arrow cells can be pressed repeatedly.
        Calendar->OnClick = [](TObject *, const QPoint &, bool &CloseFlag) { CloseFlag = false; };
        Calendar->OnMouseDown = [this, Kind](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
            CalendarMouseDown(Kind, X, Y);
        };
        Calendar->OnMouseUp = [this, Kind](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            CalendarMouseUp(Kind);
        };
        FCalendars[CalendarAt(Kind)] = Calendar;
    }
}

TGraphicButton *TAttributePanel::SpeedButton(int Kind) const
{
    // at() throws std::out_of_range for a kind with no such control, unlike the unchecked indexing
    // in the handlers.
    return FSpeedButtons.at(At(Kind));
}

TGraphicButton *TAttributePanel::ClearSpeed(int Kind) const
{
    return FClearSpeeds.at(At(Kind));
}

TPopupControl *TAttributePanel::PopupListControl(int Kind) const
{
    return FPopupLists.at(At(Kind));
}

TPopupHintControl *TAttributePanel::PopupHintControl(int Kind) const
{
    return FCalendars.at(CalendarAt(Kind));
}

// The global :: is needed because this member hides the free function of the same name.
void TAttributePanel::SetAttributeButton(int Kind, int Value)
{
    if (Kind < 0 || Kind >= EntryAttributeCount)
        return;
    ::SetAttributeButton(*FSpeedButtons[At(Kind)], Kind, Value);
}

void TAttributePanel::SetButtonsEnabled(bool Enabled)
{
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
        FSpeedButtons[At(Kind)]->setEnabled(Enabled);
        FClearSpeeds[At(Kind)]->setEnabled(Enabled);
    }
}

void TAttributePanel::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // Example with width 250: the wide buttons become 250 - 25 - 18 = 207 wide, spanning 6 to 213.
    // The reset buttons move to 250 - 6 - 25 = 219, which leaves a 6-pixel gap and a 6-pixel right
    // margin.
    const int Width = width() - ResetWidth - 3 * Margin;
    const int ResetLeft = width() - Margin - ResetWidth;
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
        TGraphicButton *Button = FSpeedButtons[At(Kind)];
        Button->resize(Width, Button->height());
        FClearSpeeds[At(Kind)]->move(ResetLeft, ButtonTops[At(Kind)]);
    }
}

void TAttributePanel::SpeedButtonClick(int Kind)
{
    if (IsDateAttribute(Kind))
        ShowCalendar(Kind);
    else
        ShowValueList(Kind);
}

void TAttributePanel::ShowValueList(int Kind)
{
    const TGraphicButton *Button = FSpeedButtons[At(Kind)];
    TPopupControl *List = FPopupLists[At(Kind)];
    // The pop-up opens just under the button's lower-left corner, in screen coordinates, as wide
    // as the button.
    const QPoint P = Button->mapToGlobal(QPoint(0, Button->height()));
    List->SetFont(Button->font());
    // Preselects the value the button shows, which is -1 when none is set.
    List->SetItemIndex(Button->Tag());
    List->Show(P.x(), P.y(), Button->width(), ValueListHeight, nullptr, true, 0);
}

void TAttributePanel::PopupListDrawItem(int Kind, int Index, const QRect &Rect)
{
    TPopupControl *List = FPopupLists[At(Kind)];
    QPainter *Canvas = List->PopupList()->Canvas();
    // There is no canvas outside the list's painting.
    if (!Canvas)
        return;
    Canvas->fillRect(Rect, ColorToQColor(Index == List->ItemIndex() ? HighlightColor : clWhite));
    const QFontMetrics Metrics(Canvas->font());
    const int TextTop = Rect.top() + (Rect.height() - Metrics.height()) / 2;
    // The text starts 20 pixels in, to the right of the 16-pixel icon drawn at left + 1.
    Canvas->drawText(Rect.left() + 20, TextTop + Metrics.ascent(), AttributeValueText(Kind, Index));
    // With the item height of 17 the icon's top is top + (17 - 16) / 2 + 1 = top + 1.
    Canvas->drawImage(Rect.left() + 1, Rect.top() + (Rect.height() - AttributeIconSize) / 2 + 1,
                      AttributeIcon(Kind, Index));
}

void TAttributePanel::PopupListChange(int Kind)
{
    const int Value = FPopupLists[At(Kind)]->ItemIndex();
    // A negative index means no item is selected, and then nothing is picked.
    if (Value < 0)
        return;
    Pick(Kind, Value);
}

QSize TAttributePanel::CalendarCellSize(int Kind) const
{
    return TMonthCalendarLayout::CellSize(FCalendars[CalendarAt(Kind)]->Font());
}

void TAttributePanel::ShowCalendar(int Kind)
{
    const TGraphicButton *Button = FSpeedButtons[At(Kind)];
    TPopupHintControl *Calendar = FCalendars[CalendarAt(Kind)];
    const QPoint P = Button->mapToGlobal(QPoint(0, Button->height()));
    // The shown date comes from the button's day number, or today when none is set. The day flag
    // is cleared so that a stale pick cannot close the new pop-up.
    CalendarPopupDate(Kind) = MonthCalendarStartDate(Button->Tag());
    PopupDayHit = false;
    // The font must be set before CalendarCellSize, which measures the cells from the calendar's
    // font.
    Calendar->SetFont(Button->font());
    const QSize Size = TMonthCalendarLayout::PopupSize(CalendarCellSize(Kind));
    Calendar->ShowPopup(P.x(), P.y(), Size.width(), Size.height());
}

void TAttributePanel::CalendarPaint(int Kind)
{
    QPainter *Canvas = FCalendars[CalendarAt(Kind)]->Canvas();
    if (!Canvas)
        return;
    const QSize Cell = CalendarCellSize(Kind);
    PaintMonthCalendar(*Canvas, Cell.width(), Cell.height(), CalendarPopupDate(Kind));
}

void TAttributePanel::CalendarMouseDown(int Kind, int X, int Y)
{
    TPopupHintControl *Calendar = FCalendars[CalendarAt(Kind)];
    // The press outside that closes the calendar arrives here too.
    if (!Calendar->Showing()) {
        PopupDayHit = false;
        return;
    }
    const QSize Cell = CalendarCellSize(Kind);
    // The hit test also moves the shown month or year when an arrow was pressed, and returns true
    // only for a picked day. Invalidate repaints the new state.
    PopupDayHit = MonthCalendarHitTest(X, Y, Cell.width(), Cell.height(), CalendarPopupDate(Kind));
    Calendar->Invalidate();
}

void TAttributePanel::CalendarMouseUp(int Kind)
{
    // Only a release after a press that picked a day closes the calendar and stores the date.
    if (!PopupDayHit)
        return;
    FCalendars[CalendarAt(Kind)]->ClosePopup();
    Pick(Kind, MonthCalendarDayNumber(CalendarPopupDate(Kind)));
}

void TAttributePanel::ClearSpeedClick(int Kind)
{
    // A reset sets the incoming date to today and clears every other attribute to -1.
    Pick(Kind, AttributeResetValue(Kind, Today()));
}

void TAttributePanel::Pick(int Kind, int Value)
{
    ::SetAttributeButton(*FSpeedButtons[At(Kind)], Kind, Value);
    if (TThemeItem *Item = SelectedEntry ? SelectedEntry() : nullptr)
        SetEntryAttribute(*Item, Kind, Value);
    if (OnChange)
        OnChange(this);
}
