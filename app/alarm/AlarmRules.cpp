/*
 * Decides which entries' date alarms are due on a given day and builds the alarm bar text with one
 * numbered link per due entry. DueEntries filters with IsAlarmDue. AlarmLinkText numbers the links
 * by position in the list it is given, so a clicked number indexes that same list.
 */
#include "app/alarm/AlarmRules.h"

#include "data/ThemeItems.h"

bool IsAlarmDue(const TThemeItem &Item, int Today, const TAlarmOptions &Options)
{
    if (!Options.DateAlarm || (Item.Flags() & AlarmGivenFlag) != 0)
        return false;
    const qint64 Date = Item.OutDate();
    if (Date < 0)
        return false;
    // Example: with Today 100, an entry dated 100 is due, one dated 101 only with DateAlarmEx, and
    // one dated 99 never.
    return Date == Today || (Options.DateAlarmEx && Date - 1 == Today);
}

QList<TThemeItem *> DueEntries(const TThemeItemList &Items, int Today, const TAlarmOptions &Options)
{
    QList<TThemeItem *> Result;
    for (int I = 0; I < Items.Count(); ++I) {
        if (IsAlarmDue(*Items[I], Today, Options))
            Result.append(Items[I]);
    }
    return Result;
}

QString NeutralizeLinkText(const QString &Text)
{
    QString Result = Text;
    // The single angle quotation marks look alike but are not tag brackets.
    Result.replace(u'<', QChar(0x2039));
    Result.replace(u'>', QChar(0x203A));
    return Result;
}

QString AlarmLinkText(const QList<TThemeItem *> &Due)
{
    QString Text;
    for (qsizetype N = 0; N < Due.size(); ++N) {
        if (!Text.isEmpty())
            Text += QStringLiteral(", ");
        // Tag J carries the entry's index N and wraps the bold name; the theme before it is plain
        // text followed by '>'.
        Text += NeutralizeLinkText(Due[N]->Theme()) + u'>' + QStringLiteral("<J") + QString::number(N) +
                QStringLiteral("><B>") + NeutralizeLinkText(Due[N]->Name()) + QStringLiteral("</B></J>");
    }
    if (Text.isEmpty())
        return Text;
    return QStringLiteral("Ausgangsdatum erreicht: ") + Text;
}
