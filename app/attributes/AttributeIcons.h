#pragma once

#include <QImage>

// The 16 x 16 icons of the entry attributes, one per value of each table,
// drawn here: info kinds as signs, states as symbols, priorities as arrows
// and ratings as school marks 1 to 5 from green to red.
enum TAttributeKind { akInfo, akState, akPriority, akRating };

inline constexpr int AttributeIconSize = 16;

// The icon of Value of the attribute Kind; a null image for a kind or value
// outside the tables, -1 (not set) included.
QImage AttributeIcon(int Kind, int Value);

// The icons of the incoming and the outgoing date: a calendar sheet with a
// blue or a red head, the colours of the two dates on the entry cards.
QImage InDateIcon();
QImage OutDateIcon();
