/*
 * Checks that the four attribute-name lookups give German names under German, English names under
 * every other language tried, and an empty string for the indexes just outside each table.
 */
#include "data/AttributeNames.h"

#include "library/core/Language.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One lookup with its expected names in index order; Name labels failures.
struct TNameTable {
    const char *Name;
    std::function<QString(int)> Get;
    QStringList German;
    QStringList English;
};

TEST(AttributeNames, GermanForGermanEnglishForEveryOtherLanguage)
{
    const TNameTable Tables[] = {
        {"Info", GetInfoName,
         {"Neuerung", "Änderung", "Hinweis", "Warnung", "Fehler"},
         {"Innovation", "Modification", "Note", "Warning", "Error"}},
        {"State", GetStateName,
         {"Offen", "Aktiv", "Ruht", "Erledigt", "Abgelehnt"},
         {"Open", "Active", "Rest", "Done", "Declined"}},
        {"Priority", GetPriorityName, {"Ohne", "Niedrig", "Mittel", "Hoch"}, {"Without", "Low", "Medium", "High"}},
        {"Rating", GetRatingName,
         {"Sehr gut", "Gut", "Befriedigend", "Genügend", "Ungenügend"},
         {"Very good", "Good", "Satisfying", "Enough", "Insufficient"}},
    };
    for (const TLanguage Lang : {lgGerman, lgEnglish, lgFrench, lgChinese}) {
        SetLanguage(Lang);
        for (const TNameTable &Table : Tables) {
            // French and Chinese are expected to fall back to the English list.
            const QStringList &Names = Lang == lgGerman ? Table.German : Table.English;
            for (int i = 0; i < Names.size(); ++i)
                EXPECT_EQ(Table.Get(i), Names[i]) << Table.Name << " " << i << " language " << int(Lang);
            // -1 and the table's size are the first indexes outside the table on either side.
            EXPECT_EQ(Table.Get(-1), QString()) << Table.Name;
            EXPECT_EQ(Table.Get(int(Names.size())), QString()) << Table.Name;
        }
    }
    // Leaves the language at English for the tests that run after this one in the same process.
    SetLanguage(lgEnglish);
}

}  // namespace
