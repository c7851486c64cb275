/*
 * Supplies the school holiday periods of one state and year from a built-in table of text rows.
 * ThueringenYears slices ThueringenRows into per-year runs. LoadVacations parses the run of the
 * requested year with ParseVacationRow into TVacationItem values, and FindVacation then searches
 * those values for a date. Loading replaces the previous content, so a lookup answers for the last
 * loaded state and year.
 */
#include "app/calendar/Vacations.h"

#include "library/core/DateTimeUtils.h"

#include <QStringList>

#include <iterator>

namespace {

// The rows of Thüringen, year by year. A Christmas period that runs into
// the next year stands in both years.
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

    u"Weihnachtsferien 2023 Fr, 22.12.2023 - Fr, 05.01.2024",
    u"Winterferien 2024 Mo, 12.02.2024 - Fr, 16.02.2024",
    u"Osterferien 2024 Mo, 25.03.2024 - Sa, 06.04.2024",
    u"Pfingstferien 2024 Fr, 10.05.2024 - Fr, 10.05.2024",
    u"Sommerferien 2024 Do, 20.06.2024 - Mi, 31.07.2024",
    u"Herbstferien 2024 Mo, 30.09.2024 - Sa, 12.10.2024",
    u"Weihnachtsferien 2024 Mo, 23.12.2024 - Fr, 03.01.2025",

    u"Weihnachtsferien 2024 Mo, 23.12.2024 - Fr, 03.01.2025",
    u"Winterferien 2025 Mo, 03.02.2025 - Sa, 08.02.2025",
    u"Osterferien 2025 Mo, 07.04.2025 - Sa, 19.04.2025",
    u"Pfingstferien 2025 Fr, 30.05.2025 - Fr, 30.05.2025",
    u"Sommerferien 2025 Sa, 28.06.2025 - Fr, 08.08.2025",
    u"Herbstferien 2025 Mo, 06.10.2025 - Sa, 18.10.2025",
    u"Weihnachtsferien 2025 Mo, 22.12.2025 - Sa, 03.01.2026",

    u"Weihnachtsferien 2025 Mo, 22.12.2025 - Sa, 03.01.2026",
    u"Winterferien 2026 Mo, 16.02.2026 - Sa, 21.02.2026",
    u"Osterferien 2026 Di, 07.04.2026 - Fr, 17.04.2026",
    u"Pfingstferien 2026 Fr, 15.05.2026 - Fr, 15.05.2026",
    u"Sommerferien 2026 Sa, 04.07.2026 - Fr, 14.08.2026",
    u"Herbstferien 2026 Mo, 12.10.2026 - Sa, 24.10.2026",
    u"Weihnachtsferien 2026 Mi, 23.12.2026 - Sa, 02.01.2027",

    u"Weihnachtsferien 2026 Mi, 23.12.2026 - Sa, 02.01.2027",
    u"Winterferien 2027 Mo, 01.02.2027 - Sa, 06.02.2027",
    u"Osterferien 2027 Mo, 22.03.2027 - Sa, 03.04.2027",
    u"Pfingstferien 2027 Fr, 07.05.2027 - Fr, 07.05.2027",
    u"Sommerferien 2027 Sa, 10.07.2027 - Fr, 20.08.2027",
    u"Herbstferien 2027 Sa, 09.10.2027 - Sa, 23.10.2027",
    u"Weihnachtsferien 2027 Do, 23.12.2027 - Fr, 31.12.2027",

    u"Winterferien 2028 Mo, 07.02.2028 - Sa, 12.02.2028",
    u"Osterferien 2028 Mo, 03.04.2028 - Sa, 15.04.2028",
    u"Pfingstferien 2028 Fr, 26.05.2028 - Fr, 26.05.2028",
    u"Sommerferien 2028 Sa, 22.07.2028 - Fr, 01.09.2028",
    u"Herbstferien 2028 Mo, 23.10.2028 - Fr, 03.11.2028",
    u"Weihnachtsferien 2028 Sa, 23.12.2028 - Fr, 05.01.2029",

    u"Weihnachtsferien 2028 Sa, 23.12.2028 - Fr, 05.01.2029",
};

// One year's slice of ThueringenRows: First is the index of its first row and Count is the number
// of rows.
struct TVacationYear {
    int Year;
    int First;
    int Count;
};

// Each First is the previous First plus the previous Count. For example, 2023 starts at 0 + 6 = 6
// and covers rows 6 to 12, the first of which is the Christmas period carried over from 2022.
constexpr TVacationYear ThueringenYears[] = {
    {2022, 0, 6},  {2023, 6, 7},  {2024, 13, 7}, {2025, 20, 7},
    {2026, 27, 7}, {2027, 34, 7}, {2028, 41, 6}, {2029, 47, 1},
};

// The table's size must equal the end of the last slice, 47 + 1. Adding or removing rows therefore
// means updating the slices and this count together.
static_assert(std::size(ThueringenRows) == 48);

}  // namespace

bool ParseVacationRow(const QString &Row, TVacationItem &Item)
{
    // Splitting "Winterferien 2022 Sa, 12.02.2022 - Sa, 19.02.2022" at single blanks puts the name
    // in field 0 and the dates in fields 3 and 6. A tab after the year stays inside field 2 and
    // does not shift them. An extra blank adds an empty field and moves the dates to other
    // indices.
    const QStringList Fields = Row.split(QLatin1Char(' '));
    // A row with fewer than seven fields cannot hold both dates, so it is rejected before any
    // index is read.
    if (Fields.size() < 7)
        return false;
    const QString Format = QStringLiteral("dd.MM.yyyy");
    const QDate StartOf = QDate::fromString(Fields[3], Format);
    const QDate EndOf = QDate::fromString(Fields[6], Format);
    if (Fields[0].isEmpty() || !StartOf.isValid() || !EndOf.isValid())
        return false;
    // Item is written only on success, so a rejected row leaves it untouched.
    Item = TVacationItem{StartOf, EndOf, Fields[0]};
    return true;
}

void TVacations::LoadVacations(int State, int Year)
{
    // Both are cleared first, so an unsupported state or year ends with no periods and an empty
    // state name.
    FVacationItems.clear();
    FVacationState.clear();
    if (State != gsThueringen)
        return;
    FVacationState = QStringLiteral("Thüringen");
    // Every slice is scanned, and only those of Year are parsed. Rows that fail to parse are
    // skipped.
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
        // Both ends are inclusive, so a one-day period such as a Pfingstferien row matches its
        // single day.
        if (Item.StartOf <= Date && Date <= Item.EndOf) {
            Name = Item.Name;
            return true;
        }
    }
    return false;
}
