/*
 * Turns attribute values into display names by indexing one fixed table per attribute kind, each
 * row pairing a German and an English name. NameOf checks the range and picks the language on
 * every call, so a language switch takes effect on the next lookup.
 */
#include "data/AttributeNames.h"

#include "data/DataConst.h"
#include "library/core/Language.h"

#include <array>
#include <cstddef>

namespace {

struct TAttributeName {
    const char16_t *German;
    const char16_t *English;
};

constexpr std::array<TAttributeName, InfoCount> InfoNames = {{
    {u"Neuerung", u"Innovation"},
    {u"Änderung", u"Modification"},
    {u"Hinweis", u"Note"},
    {u"Warnung", u"Warning"},
    {u"Fehler", u"Error"},
}};

constexpr std::array<TAttributeName, StateCount> StateNames = {{
    {u"Offen", u"Open"},
    {u"Aktiv", u"Active"},
    {u"Ruht", u"Rest"},
    {u"Erledigt", u"Done"},
    {u"Abgelehnt", u"Declined"},
}};

constexpr std::array<TAttributeName, PriorityCount> PriorityNames = {{
    {u"Ohne", u"Without"},
    {u"Niedrig", u"Low"},
    {u"Mittel", u"Medium"},
    {u"Hoch", u"High"},
}};

constexpr std::array<TAttributeName, RatingCount> RatingNames = {{
    {u"Sehr gut", u"Very good"},
    {u"Gut", u"Good"},
    {u"Befriedigend", u"Satisfying"},
    {u"Genügend", u"Enough"},
    {u"Ungenügend", u"Insufficient"},
}};

template <std::size_t N>
QString NameOf(const std::array<TAttributeName, N> &Names, int Value)
{
    // The sign is tested before the cast, since -1 cast to size_t would be huge; either way such
    // values give an empty text.
    if (Value < 0 || static_cast<std::size_t>(Value) >= N)
        return QString();
    const TAttributeName &Name = Names[static_cast<std::size_t>(Value)];
    // Example: StateNames with Value 3 gives "Erledigt" under lgGerman and "Done" otherwise.
    return QString::fromUtf16(Language() == lgGerman ? Name.German : Name.English);
}

}  // namespace

QString GetInfoName(int Value)
{
    return NameOf(InfoNames, Value);
}

QString GetStateName(int Value)
{
    return NameOf(StateNames, Value);
}

QString GetPriorityName(int Value)
{
    return NameOf(PriorityNames, Value);
}

QString GetRatingName(int Value)
{
    return NameOf(RatingNames, Value);
}
