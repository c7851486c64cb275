#include "app/calendar/Vacations.h"

#include "library/core/DateTimeUtils.h"

#include <QStringList>

namespace {

// The rows of Thüringen: 2022 takes the first six, 2023 the last seven, so
// the Christmas period 2022/23 stands in both.
const char16_t *const ThueringenRows[] = {
    u"Winterferien 2022 Sa, 12.02.2022 - Sa, 19.02.2022",
    u"Osterferien 2022 \tMo, 11.04.2022 - Sa, 23.04.2022",
    u"Pfingstferien 2022 \tFr, 27.05.2022 - Fr, 27.05.2022",
    u"Sommerferien 2022 Mo, 18.07.2022 - Sa, 27.08.2022",
    u"Herbstferien 2022 Mo, 17.10.2022 - Sa, 29.10.2022",
    u"Weihnachtsferien 2022 Do, 22.12.2022 - Di, 03.01.2023",
    u"Weihnachtsferien 2022 Do, 22.12.2022 - Di, 03.01.2023",
    u"Winterferien 2023 Mo, 13.02.2023 - Fr, 17.02.2023",
    u"Osterferien 2023 Mo, 03.04.2023 - Sa, 15.04.2023",
    u"Pfingstferien 2023 Fr, 19.05.2023 - Fr, 19.05.2023",
    u"Sommerferien 2023 Mo, 10.07.2023 - Sa, 19.08.2023",
    u"Herbstferien 2023 Mo, 02.10.2023 - Sa, 14.10.2023",
    u"Weihnachtsferien 2023 Fr, 22.12.2023 - Fr, 05.01.2024",
};

struct TVacationYear {
    int Year;
    int First;
    int Count;
};

constexpr TVacationYear ThueringenYears[] = {{2022, 0, 6}, {2023, 6, 7}};

}  // namespace

bool ParseVacationRow(const QString &Row, TVacationItem &Item)
{
    const QStringList Fields = Row.split(QLatin1Char(' '));
    if (Fields.size() < 7)
        return false;
    const QString Format = QStringLiteral("dd.MM.yyyy");
    const QDate StartOf = QDate::fromString(Fields[3], Format);
    const QDate EndOf = QDate::fromString(Fields[6], Format);
    if (Fields[0].isEmpty() || !StartOf.isValid() || !EndOf.isValid())
        return false;
    Item = TVacationItem{StartOf, EndOf, Fields[0]};
    return true;
}

void TVacations::LoadVacations(int State, int Year)
{
    FVacationItems.clear();
    FVacationState.clear();
    if (State != gsThueringen)
        return;
    FVacationState = QStringLiteral("Thüringen");
    for (const TVacationYear &Rows : ThueringenYears) {
        if (Rows.Year != Year)
            continue;
        for (int I = Rows.First; I < Rows.First + Rows.Count; ++I) {
            TVacationItem Item;
            if (ParseVacationRow(QString::fromUtf16(ThueringenRows[I]), Item))
                FVacationItems.append(Item);
        }
    }
}

bool TVacations::FindVacation(QString &Name, const QDate &Date) const
{
    for (const TVacationItem &Item : FVacationItems) {
        if (Item.StartOf <= Date && Date <= Item.EndOf) {
            Name = Item.Name;
            return true;
        }
    }
    return false;
}
