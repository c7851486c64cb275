#pragma once

#include "app/calendar/DayMarks.h"
#include "app/calendar/Vacations.h"
#include "app/calendar/YearCalendarLayout.h"
#include "platform/core/Classes.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>

class QMimeData;
class THint;
class TPaintTable;
class TThemeItem;

// The year calendar below the attribute buttons: the twelve month sheets
// of one year in a scroll box, with week numbers, holidays, the school
// holidays of one state, today, the selected day (the program's
// CalendarDate) and the days on which entries come in or go out.
//
// - A press on a day, with any button, selects it. Moving more than
//   5 pixels with the left button down drags the selected date as text
//   ("dd.MM.yyyy") from the surface PaintTable1, which the entry editor
//   accepts.
// - Hovering shows a hint with the date and what falls on it; over a
//   marked corner the entries that come in or go out that day.
// - A double-click on a marked day hands that day's entries to
//   OnDayEntries.
// - The wheel scrolls by 15 pixels a step and pages to the next or the
//   previous year past the end or the start.
class TYearCalendar : public QScrollArea, public TObject {
    Q_OBJECT

public:
    explicit TYearCalendar(QWidget *Parent = nullptr);
    ~TYearCalendar() override;

    TPaintTable *PaintTable1;
    THint *Hint1;

    // The entries of the open document in document order; none when unset.
    std::function<QList<TThemeItem *>()> Entries;
    // The entries of a double-clicked day, sorted by theme and incoming
    // date; never called with an empty list.
    std::function<void(const QList<TThemeItem *> &DayEntries)> OnDayEntries;
    // A double-click beside the sheets asks for the panel width that just
    // fits the calendar.
    std::function<void(int PanelWidth)> OnFitWidth;

    // The year shown (1900..9999); today's year at the start. Setting it
    // rebuilds the day marks.
    int CalendarYear() const { return FYear; }
    void SetCalendarYear(int Value);
    // The state index for public and school holidays; Thüringen at the
    // start.
    int CalendarState() const { return FState; }
    void SetCalendarState(int Value);
    const TDayMarks &DayMarks() const { return FMarks; }
    const TVacations &Vacations() const { return FVacations; }
    const TYearCalendarLayout &Layout() const { return FLayout; }

    // Rebuilds the day marks from Entries for the shown year and repaints;
    // to be called after every change of the document's entries.
    void UpdateDayMarks();

    // Scrolls so that the sheet before Month is at the top.
    void ScrollToMonth(int Month);
    // The width that shows the sheets beside the scroll bar.
    int BoxWidth() const;
    // Centres the calendar on a panel of PanelSize, from Top down to
    // 4 pixels above the panel's bottom.
    void PlaceOnPanel(const QSize &PanelSize, int Top);

protected:
    void wheelEvent(QWheelEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Drags Data from PaintTable1 until the drop or the cancel.
    virtual void ExecuteDrag(std::unique_ptr<QMimeData> Data);

private:
    QList<TThemeItem *> EntryList() const;
    void LoadVacations();
    void HideHint();

    void PaintTable1Paint();
    void PaintTable1MouseDown(Qt::MouseButton Button, int X, int Y);
    void PaintTable1MouseMove(int X, int Y);
    void PaintTable1MouseUp();
    void PaintTable1MouseLeave();
    void PaintTable1DblClick();
    void ScrollBox1MouseWheelDown();
    void ScrollBox1MouseWheelUp();
    void StartDrag();

    TYearCalendarLayout FLayout;
    QFont FSheetFont;
    int FYear;
    int FState;
    TDayMarks FMarks;
    TVacations FVacations;
    int FVacationYear = 0;
    int FVacationStateLoaded = -2;
    // The area the running paint covers.
    QRect FPaintRect;
    bool FScrolledToStart = false;
    // The left button went down on a day and is not yet up, or a drag
    // from it has not yet begun.
    bool FLeftDown = false;
    QPoint FDownPos;
    QDate FLastHintDate;
    QString FLastHintText;
    // Wheel rotation not yet turned into whole steps.
    int FWheelDelta = 0;
};
