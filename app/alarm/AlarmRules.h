#pragma once

#include <QList>
#include <QString>

class TThemeItem;
class TThemeItemList;

// The two options of the date alarm.
struct TAlarmOptions {
    // Entries whose outgoing date is today are announced.
    bool DateAlarm = false;
    // With DateAlarm, also those due tomorrow.
    bool DateAlarmEx = false;
};

// Bit of TThemeItem::Flags: the alarm has been given for the entry.
inline constexpr int AlarmGivenFlag = 1;

// True when Item is to be announced on the day Today (a day number): its
// alarm has not been given yet and its outgoing date is Today, or Today + 1
// with DateAlarmEx. Nothing is due while DateAlarm is off; an entry without
// outgoing date (-1) and one whose date has passed are never due.
bool IsAlarmDue(const TThemeItem &Item, int Today, const TAlarmOptions &Options);

// The entries of Items due on Today, in list order.
QList<TThemeItem *> DueEntries(const TThemeItemList &Items, int Today, const TAlarmOptions &Options);

// The text of the alarm bar for Due, with one link per entry numbered by
// its place in Due: "Ausgangsdatum erreicht: " followed by
// theme + ">" + link(name) for each, joined by ", "; empty when Due is.
// A "<" or ">" in a theme or name is shown as "‹" or "›", so that a name
// can neither make nor break a link.
QString AlarmLinkText(const QList<TThemeItem *> &Due);

// Text with "<" and ">" replaced by look-alikes that link text shows as
// they are.
QString NeutralizeLinkText(const QString &Text);
