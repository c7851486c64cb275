#pragma once

#include <QDate>
#include <QString>

// Calendar arithmetic for the year calendar and the date pop-up: ISO weeks,
// leap years, month lengths, Easter and the German public holidays and
// observance days. An invalid QDate stands for a date that cannot be formed.

// The Monday of ISO week Week of Year; week 0 is the week before week 1.
QDate StartOfIsoWeek(int Week, int Year);

// The ISO week number (1..53); 0 for an invalid date.
int WeekOfYear(const QDate &Date);

bool IsLeapYear(int Year);

// The number of days of Month (1..12) in Year; 0 for another month number.
int DaysInMonth(int Year, int Month);

// Turns a weekday counted from Sunday 1 to Saturday 7 into the ISO weekday,
// Monday 1 to Sunday 7; 0 for a number outside 1..7.
int ToIsoDayOfWeek(int DayOfWeek);

// The day within its year, 1 January being 1; 0 for an invalid date.
int DayOfYear(const QDate &Date);

// Easter Sunday of the Gregorian calendar for the years 1 to 9999; an
// invalid date for other years.
QDate EasterSunday(int Year);

// The German federal states in the alphabetical order of their names, the
// state index of HolidayCode. -1 stands for no particular state: it gets
// every holiday that some state keeps. Other indexes get the holidays of the
// whole country only.
enum TGermanState {
    gsBadenWuerttemberg,
    gsBayern,
    gsBerlin,
    gsBrandenburg,
    gsBremen,
    gsHamburg,
    gsHessen,
    gsMecklenburgVorpommern,
    gsNiedersachsen,
    gsNordrheinWestfalen,
    gsRheinlandPfalz,
    gsSaarland,
    gsSachsen,
    gsSachsenAnhalt,
    gsSchleswigHolstein,
    gsThueringen
};

// What falls on Date in State: 1..21 a public holiday, -1..-20 an
// observance day, 0 nothing. A holiday that a state brought in later counts
// from its first year on.
int HolidayCode(int State, const QDate &Date);

// The German name of a holiday code: 1..21 public holidays, -1..-24
// observance days and the starts of the seasons (-21..-24, which
// HolidayCode never gives); empty for any other code.
QString HolidayName(int Code);
