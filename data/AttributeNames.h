#pragma once

#include <QString>

// The display names of the entry attributes: info kind, status, priority
// and rating, German when the program-wide Language() is lgGerman, English
// otherwise. A value is an index into its table (InfoCount, StateCount,
// PriorityCount, RatingCount of data/PVConst.h); a value outside the table,
// -1 (not set) included, has no name and gives an empty text.
QString GetInfoName(int Value);
QString GetStateName(int Value);
QString GetPriorityName(int Value);
QString GetRatingName(int Value);
