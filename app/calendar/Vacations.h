#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One school holiday period: its first and last day and its name, such as
// "Winterferien".
struct TVacationItem {
    QDate StartOf;
    QDate EndOf;
    QString Name;
};

using TVacationItems = QList<TVacationItem>;

// The school holidays of one German state in one year, from the built-in
// table. The table knows Thüringen (state index 15) from 2022 to 2028 (and
// the Christmas days of 2028 that reach into 2029); any other state or year
// has none, so a year past the table's end never shows the periods of
// another year.
class TVacations {
public:
    // Replaces the loaded periods by those of State in Year. The Christmas
    // period belongs to both years it touches.
    void LoadVacations(int State, int Year);

    // The name of the loaded state; empty when none is loaded.
    const QString &VacationState() const { return FVacationState; }
    const TVacationItems &VacationItems() const { return FVacationItems; }

    // The first loaded period that contains Date: true, and Name becomes
    // its name. Otherwise false, and Name stays as it was.
    bool FindVacation(QString &Name, const QDate &Date) const;

private:
    QString FVacationState;
    TVacationItems FVacationItems;
};

// A row of the built-in table, "Name Year Wd, dd.mm.yyyy - Wd, dd.mm.yyyy",
// split at single blanks: the name is field 1, the first day field 4 and
// the last day field 7. The dates are read in this form whatever the
// locale. A row that does not give a name and two dates gives none.
bool ParseVacationRow(const QString &Row, TVacationItem &Item);
