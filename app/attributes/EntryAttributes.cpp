/*
 * Maps the six entry attributes, numbered as TEntryAttribute, to checks, labels, display texts,
 * reset values and the setters of TThemeItem. Table attributes check a value against the sizes of
 * the name tables, and date attributes check it through DayNumberText. Every function accepts any
 * int kind, and for unknown kinds the results are -1, empty or no change.
 */
#include "app/attributes/EntryAttributes.h"

#include "app/main/EntryCard.h"
#include "data/AttributeNames.h"
#include "data/DataConst.h"
#include "data/ThemeItems.h"
#include "library/LanguageManager.h"

#include <array>
#include <cstddef>

namespace {

// Table sizes in kind order; indexed only for kinds 0 to 3.
constexpr std::array<int, 4> TableSizes = {InfoCount, StateCount, PriorityCount, RatingCount};

bool IsKnown(int Kind)
{
    // eaInfo is 0, so the known kinds are 0 to 5.
    return Kind >= eaInfo && Kind < EntryAttributeCount;
}

}  // namespace

bool IsDateAttribute(int Kind)
{
    return Kind == eaInDate || Kind == eaOutDate;
}

int AttributeValueOrNone(int Kind, int Value)
{
    if (!IsKnown(Kind) || Value < 0)
        return -1;
    // A date value counts as held when DayNumberText gives a non-empty text for it.
    if (IsDateAttribute(Kind))
        return DayNumberText(Value).isEmpty() ? -1 : Value;
    return Value < TableSizes[static_cast<std::size_t>(Kind)] ? Value : -1;
}

QString AttributeLabel(int Kind)
{
    static const char16_t *const Labels[EntryAttributeCount] = {
        u"Info:", u"Status:", u"Priorität:", u"Bewertung:", u"Eingang:", u"Ausgang:",
    };
    if (!IsKnown(Kind))
        return QString();
    // Labels is indexed by kind, so its order must follow TEntryAttribute. The German text is
    // handed to ResStr as its default.
    return ResStr(0, QString::fromUtf16(Labels[Kind]));
}

QString AttributeValueText(int Kind, int Value)
{
    // The check comes first, so the name getters and DayNumberText only see values the attribute
    // can hold.
    if (AttributeValueOrNone(Kind, Value) < 0)
        return QString();
    switch (Kind) {
    case eaInfo:
        return GetInfoName(Value);
    case eaState:
        return GetStateName(Value);
    case eaPriority:
        return GetPriorityName(Value);
    case eaRating:
        return GetRatingName(Value);
    default:
        // Both dates share this branch.
        return DayNumberText(Value);
    }
}

int AttributeResetValue(int Kind, int TodayDay)
{
    return Kind == eaInDate ? TodayDay : -1;
}

void SetEntryAttribute(TThemeItem &Item, int Kind, int Value)
{
    switch (Kind) {
    case eaInfo:
        Item.SetInfo(Value);
        break;
    case eaState:
        Item.SetState(Value);
        break;
    case eaPriority:
        Item.SetPriority(Value);
        break;
    case eaRating:
        Item.SetRating(Value);
        break;
    case eaInDate:
        Item.SetInDate(Value);
        break;
    case eaOutDate:
        Item.SetOutDate(Value);
        break;
    // Unknown kinds change nothing.
    default:
        break;
    }
}
