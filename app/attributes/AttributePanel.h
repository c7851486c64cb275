#pragma once

#include "platform/core/Classes.h"

#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

class TGraphicButton;
class TPopupControl;
class TPopupHintControl;
class TThemeItem;

// The six attribute buttons at the top of the editor's right-hand panel:
// the incoming and outgoing date, then info, status, priority and rating
// (kinds of TEntryAttribute). Each wide button shows its attribute's value
// and opens a list of the values or, for a date, a month calendar; the
// small button beside it resets the attribute. A pick or a reset is shown
// at once and stored into the selected entry.
//
// Component names: "SpeedButton" and "ClearSpeed" with the attribute number
// (kind + 1), "PopupListControl1".."PopupListControl4" and
// "PopupHintControl1" (incoming), "PopupHintControl2" (outgoing).
class TAttributePanel : public QWidget, public TObject {
    Q_OBJECT

public:
    explicit TAttributePanel(QWidget *Parent = nullptr);

    // The entry the buttons act on; null when none is selected, and then a
    // pick or reset shows only on its button.
    std::function<TThemeItem *()> SelectedEntry;
    // Raised after every pick or reset, also when the entry kept its value,
    // so that the window shows the entry anew.
    TNotifyEvent OnChange;

    // Shows Value on the button of attribute Kind; see SetAttributeButton of
    // PVAttributeButton.h.
    void SetAttributeButton(int Kind, int Value);
    void SetButtonsEnabled(bool Enabled);

    TGraphicButton *SpeedButton(int Kind) const;
    TGraphicButton *ClearSpeed(int Kind) const;
    // The value list of info, status, priority or rating.
    TPopupControl *PopupListControl(int Kind) const;
    // The month calendar of the incoming or the outgoing date.
    TPopupHintControl *PopupHintControl(int Kind) const;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void CreateButtons();
    void CreateValueLists();
    void CreateCalendars();

    void SpeedButtonClick(int Kind);
    void ShowValueList(int Kind);
    void ShowCalendar(int Kind);
    void PopupListChange(int Kind);
    void PopupListDrawItem(int Kind, int Index, const QRect &Rect);
    void CalendarPaint(int Kind);
    void CalendarMouseDown(int Kind, int X, int Y);
    void CalendarMouseUp(int Kind);
    void ClearSpeedClick(int Kind);
    // Shows Value on Kind's button, stores it into the entry and reports.
    void Pick(int Kind, int Value);
    QSize CalendarCellSize(int Kind) const;

    std::array<TGraphicButton *, 6> FSpeedButtons{};
    std::array<TGraphicButton *, 6> FClearSpeeds{};
    std::array<TPopupControl *, 4> FPopupLists{};
    std::array<TPopupHintControl *, 2> FCalendars{};
};
