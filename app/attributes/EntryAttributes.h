#pragma once

#include <QString>

class TThemeItem;

// The six attributes of an entry in the order of the attribute buttons:
// the four with a name table (as TAttributeKind numbers them), then the
// incoming and the outgoing date. A value is an index into the name table
// or a day number (days since 1899-12-30); -1 means not set.
enum TEntryAttribute { eaInfo, eaState, eaPriority, eaRating, eaInDate, eaOutDate };

inline constexpr int EntryAttributeCount = 6;

bool IsDateAttribute(int Kind);

// Value when attribute Kind can hold it: an index into the attribute's
// table, or a day number of a date in the years 1899 to 9999. Anything
// else, and any value of an unknown kind, is -1.
int AttributeValueOrNone(int Kind, int Value);

// "Info:", "Status:", "Priorität:", "Bewertung:", "Eingang:", "Ausgang:",
// unless the language library says otherwise.
QString AttributeLabel(int Kind);

// The name of a table value in the program's language, or a day number as
// short date; empty for a value the attribute cannot hold.
QString AttributeValueText(int Kind, int Value);

// The value a reset gives attribute Kind: today (TodayDay) for the incoming
// date, since every entry came in on some day; not set for the others.
int AttributeResetValue(int Kind, int TodayDay);

// Sets attribute Kind of Item to Value; the entry raises its change only
// when the value differs. A new outgoing date clears the alarm flag.
void SetEntryAttribute(TThemeItem &Item, int Kind, int Value);
