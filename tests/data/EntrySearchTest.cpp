/*
 * Tests the entry search in two layers: the term helpers ContainsTerm, FoldCase and FindLogicOf on
 * a table of Unicode cases, then TEntrySearch over entries in a data folder fixture. A
 * TBodyTextCache turns RTF bodies into plain text and counts its conversions. The fixture's
 * searches share one cache, so counts add up within a test. Later tests check that a body is
 * converted only when the outcome needs it and reused until it changes, and that a loaded working
 * copy is keyed by content. They also cover conversion ahead on threads (BodiesToRead,
 * MissingBodies, Convert, Keep), sorting by theme then date, and filling the entry list in
 * search-result mode.
 */
#include "data/EntrySearch.h"

#include "DataTestSupport.h"
#include "data/BodyTextCache.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "platform/core/StringList.h"

#include <QStringList>

#include <memory>
#include <thread>
#include <vector>

namespace {

// ------------------------------------------------------------- text matching

struct TTextCase {
    const char16_t *Text;
    const char16_t *Term;
    // True when letter case must match; the term is then passed unfolded.
    bool LowerUpper;
    bool WholeWords;
    // The outcome Found must give for this row.
    bool Found;
};

// The text criterion as a search applies it: the body as it is, the term
// folded unless letter case must match. Without regard to case the outcome
// is that of folding the body too. A body kept in Latin-1 gives the outcome
// of the same body in UTF-16.
bool Found(const TTextCase &Case)
{
    const QString Text = QString::fromUtf16(Case.Text);
    const QString Term = QString::fromUtf16(Case.Term);
    // The form the cache keeps a body in, so that its Latin-1 path can be held to the UTF-16
    // outcome.
    const TPlainText Kept(Text);
    if (Case.LowerUpper) {
        const bool Found = ContainsTerm(Text, Term, Case.WholeWords);
        // Only bodies that fit Latin-1 have that form; the Cyrillic, Greek and emoji rows skip
        // this check.
        if (Kept.IsLatin1()) {
            EXPECT_EQ(ContainsTerm(Kept.Latin1(), Term, Case.WholeWords), Found) << Text.toStdString();
        }
        return Found;
    }
    // Without case the folded term is matched against the unfolded body with Qt::CaseInsensitive,
    // and the next line requires the outcome of folding both sides and matching exactly.
    const bool Found = ContainsTerm(Text, FoldCase(Term), Case.WholeWords, Qt::CaseInsensitive);
    EXPECT_EQ(Found, ContainsTerm(FoldCase(Text), FoldCase(Term), Case.WholeWords)) << Text.toStdString();
    if (Kept.IsLatin1()) {
        EXPECT_EQ(ContainsTerm(Kept.Latin1(), FoldCase(Term), Case.WholeWords, Qt::CaseInsensitive), Found)
            << Text.toStdString();
    }
    return Found;
}

TEST(EntrySearchText, FindsTheTermByCaseAndWholeWords)
{
    // Rows are body, term, exact case, whole words, expected. "Ärger" with "rger" fails as a whole
    // word because Ä is a letter, yet is found inside a word; "FUSS" misses "fuß" because folding
    // keeps the length, so ß never becomes ss.
    const TTextCase Cases[] = {
        {u"Das Rotkehlchen singt", u"ROT", false, false, true},
        {u"Das Rotkehlchen singt", u"ROT", false, true, false},
        {u"Das Rotkehlchen singt", u"ROT", true, false, false},
        {u"Die Ampel ist rot.", u"ROT", false, true, true},
        {u"Zeile rot1 und so", u"ROT", false, true, true},
        {u"rot", u"rot", true, true, true},
        {u"(rot)", u"rot", true, true, true},
        // Later occurrences count when the first stands inside a word.
        {u"Rotkehlchen, rot wie Blut", u"rot", false, true, true},
        {u"Rotkehlchen, Abendrot", u"rot", false, true, false},
        // Case folding and word characters are Unicode's.
        {u"Viel ärger als gedacht", u"ÄRGER", false, false, true},
        {u"Viel ärger als gedacht", u"ÄRGER", true, false, false},
        {u"ÜBER DEN FLUSS", u"über", false, true, true},
        {u"Ärger", u"rger", false, true, false},
        {u"Ärger", u"rger", false, false, true},
        {u"A\u0308rger", u"rger", false, true, false},
        {u"ÉTÉ à Paris", u"été", false, true, true},
        {u"МОСКВА зимой", u"москва", false, true, true},
        {u"ΟΔΟΣ ΚΑΙ ΟΔΌς", u"οδος", false, true, true},
        {u"Der FUẞ", u"fuß", false, true, true},
        {u"Der FUSS", u"fuß", false, true, false},
        {u"Wort 𐐀𐐁 Deseret", u"𐐨𐐩", false, true, true},
        {u"İstanbul", u"istanbul", false, false, false},
        {u"Zahl 𝐀bc", u"bc", false, true, false},
        {u"gewöhnlich", u"hnlich", false, true, false},
        // Half of a character beyond the 16-bit range is no word.
        {u" \U0001F600 ", u"\xD83D", true, true, false},
        {u" \U0001F600 ", u"\xDE00", true, true, false},
        {u" \U0001F600 ", u"\xDE00", true, false, true},
        {u"\U0001F600rot\U0001F600", u"rot", true, true, true},
        {u"Länge 5 µm", u"ΜM", false, true, true},
        {u"Länge 5 µm", u"μm", true, true, false},
        {u"Länge 5 µm", u"µm", true, true, true},
        {u"ÿ am Ende", u"Ÿ", false, true, true},
        {u"Maß ÷ ×", u"÷", false, false, true},
        {u"Stra\u00dfe", u"STRAẞE", false, true, true},
        // Digits and punctuation separate words.
        {u"Raum 12b", u"12", false, true, false},
        {u"Raum 12-b", u"12", false, true, true},
        {u"", u"rot", false, false, false},
        {u"rot", u"", false, false, false},
    };
    for (const TTextCase &Case : Cases)
        EXPECT_EQ(Found(Case), Case.Found)
            << QString::fromUtf16(Case.Text).toStdString() << " / " << QString::fromUtf16(Case.Term).toStdString()
            << " case " << Case.LowerUpper << " words " << Case.WholeWords;
}

// Folding must keep the UTF-16 length, so that a position found in the folded text is the same
// position in the body.
TEST(EntrySearchText, FoldingKeepsTheLengthSoPositionsAgree)
{
    // A lone high surrogate is no valid character; folding must pass it through and keep its
    // length.
    const QString LoneSurrogate = QStringLiteral("allein ") + QChar(0xD800) + QStringLiteral(" stehend");
    // ẞ and İ have full Unicode foldings longer than themselves, and Deseret letters take two
    // UTF-16 units; all must fold to the same length.
    for (const QString &Text : {QStringLiteral("ÄÖÜẞ İstanbul ΣΊΣΥΦΟΣ"), QStringLiteral("𐐀𐐁 Deseret"), LoneSurrogate}) {
        EXPECT_EQ(FoldCase(Text).size(), Text.size()) << Text.toStdString();
    }
    EXPECT_EQ(FoldCase(u"ÄRGER Über"), QStringLiteral("ärger über"));
    // Both letters lie beyond 16 bits, so each side is a surrogate pair of length two.
    EXPECT_EQ(FoldCase(u"𐐀"), QStringLiteral("𐐨"));
}

TEST(EntrySearchText, TheLogicIsAllOnlyForOne)
{
    // Only the stored value 1 means all criteria; any other number, negative or large, falls back
    // to any.
    EXPECT_EQ(FindLogicOf(0), flAnyCriterion);
    EXPECT_EQ(FindLogicOf(1), flAllCriteria);
    for (int Stored : {-1, 2, 7, 1000})
        EXPECT_EQ(FindLogicOf(Stored), flAnyCriterion) << Stored;
}

// ----------------------------------------------------------------- entries

// Entries with bodies of their own in the test's data folder.
class EntrySearchTest : public DataTest::DataDirTest {
protected:
    // Info and State default to -1, the value the tests use for an unset field. A non-empty body
    // is wrapped in an RTF header declaring code page 1252, so that \' escapes decode through it;
    // an empty body sets no rich text. The list takes ownership, and the returned pointer stays
    // valid while the entry is in it.
    TThemeItem *AddEntry(const QString &Name, const QString &Body, int Info = -1, int State = -1,
                         const QString &Theme = QStringLiteral("Arbeit"), int InDate = 45000)
    {
        auto Item = std::make_unique<TThemeItem>(InDate);
        Item->SetName(Name);
        Item->SetTheme(Theme);
        Item->SetInfo(Info);
        Item->SetState(State);
        if (!Body.isEmpty())
            Item->SetRichText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0 ") + Body + QStringLiteral("\\par}"));
        TThemeItem *Result = Item.get();
        Items.Items.Add(std::move(Item));
        return Result;
    }

    // Each call builds a new TEntrySearch on the fixture's cache, so conversions add up across
    // calls. Each result's string must equal its entry's name.
    QStringList Search(const TFindCriteria &Criteria)
    {
        TStringList Results;
        TEntrySearch(Criteria, Cache).Find(Items.Items, Results);
        QStringList Names;
        for (int Index = 0; Index < Results.Count(); ++Index) {
            EXPECT_EQ(Results.Strings(Index), static_cast<TThemeItem *>(Results.Objects(Index))->Name());
            Names << Results.Strings(Index);
        }
        return Names;
    }

    static TFindCriteria TextCriteria(const QString &Text, bool WholeWords = false)
    {
        TFindCriteria Criteria;
        Criteria.Text = Text;
        Criteria.WholeWords = WholeWords;
        return Criteria;
    }

    TThemeItems Items;
    // Shared by every Search of a test; its Conversions and Count are checked after a series of
    // searches.
    TBodyTextCache Cache;
};

TEST_F(EntrySearchTest, SearchesThePlainTextOfTheBodiesInListOrder)
{
    // The bold group splits the word in the RTF but not in the plain text "Rotkehlchen", so ROT is
    // found only when whole words are not required.
    AddEntry("Vogel", "Das {\\b Rot}kehlchen");
    AddEntry("Farbe", "Die Ampel ist {\\i rot}.");
    AddEntry("Leer", QString());
    // \'e4 decodes through code page 1252, giving the ä that the folded "ÄRGER" finds.
    AddEntry("Umlaut", "Viel \\'e4rger als gedacht");
    AddEntry("Unicode", "\\uc1\\u1052?\\u1054?\\u1057?\\u1050?\\u1042?\\u1040?");
    // The RTF control words themselves are not text.
    AddEntry("Steuerwort", "{\\fonttbl{\\f0 Rotis;}}Nichts");

    EXPECT_EQ(Search(TextCriteria("ROT")), QStringList({"Vogel", "Farbe"}));
    // With whole words Vogel drops out, since Rot stands inside Rotkehlchen.
    EXPECT_EQ(Search(TextCriteria("ROT", true)), QStringList({"Farbe"}));
    EXPECT_EQ(Search(TextCriteria("ÄRGER")), QStringList({"Umlaut"}));
    EXPECT_EQ(Search(TextCriteria("москва", true)), QStringList({"Unicode"}));
    EXPECT_EQ(Search(TextCriteria("Rotis")), QStringList());
    TFindCriteria Exact = TextCriteria("rot");
    Exact.LowerUpper = true;
    // Exact case: only Farbe's lower-case "rot" matches; Vogel's "Rot" does not.
    EXPECT_EQ(Search(Exact), QStringList({"Farbe"}));
}

TEST_F(EntrySearchTest, FiltersCombineByTheLogic)
{
    // Filters[0] is tested against the info and Filters[1] against the state.
    AddEntry("Info", "nichts", 2, 0);
    AddEntry("Status", "nichts", 0, 1);
    AddEntry("Beide", "nichts", 2, 1);
    AddEntry("Keins", "Urlaub", -1, -1);
    TFindCriteria Criteria;
    Criteria.Filters[0] = 2;
    Criteria.Filters[1] = 1;
    // Any: info 2 or state 1 is enough; Keins has neither and its text is not asked for.
    EXPECT_EQ(Search(Criteria), QStringList({"Info", "Status", "Beide"}));
    Criteria.Logic = flAllCriteria;
    // All: only Beide has both values.
    EXPECT_EQ(Search(Criteria), QStringList({"Beide"}));
    // A logic that names none searches as "any", not for nothing.
    Criteria.Logic = 7;
    EXPECT_EQ(Search(Criteria), QStringList({"Info", "Status", "Beide"}));

    // Any: the text is one more way to match.
    Criteria.Logic = flAnyCriterion;
    Criteria.Text = "urlaub";
    EXPECT_EQ(Search(Criteria), QStringList({"Info", "Status", "Beide", "Keins"}));
    // All: the text must hold as well.
    Criteria.Logic = flAllCriteria;
    // All with text: no entry holding urlaub passes the filters, and the entries that pass hold no
    // urlaub.
    EXPECT_EQ(Search(Criteria), QStringList());
    // Resetting every filter to -1 leaves the text as the only criterion.
    Criteria.Filters = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(Search(Criteria), QStringList({"Keins"}));
}

TEST_F(EntrySearchTest, DateFiltersCompareTheDayNumbers)
{
    TThemeItem *Early = AddEntry("Früh", QString(), -1, -1, "Arbeit", 45000);
    TThemeItem *Late = AddEntry("Spät", QString(), -1, -1, "Arbeit", 45010);
    Late->SetOutDate(45020);
    Early->SetPriority(3);
    Early->SetRating(4);
    // Pairs of filter kind and value: kinds 4 and 5 are tested against the in-date and out-date
    // day numbers, 2 and 3 against priority and rating; each case expects only the entry given
    // that value.
    const std::pair<int, int> Filters[] = {{4, 45010}, {5, 45020}, {2, 3}, {3, 4}};
    const QStringList Expected[] = {{"Spät"}, {"Spät"}, {"Früh"}, {"Früh"}};
    for (int Index = 0; Index < 4; ++Index) {
        TFindCriteria Criteria;
        Criteria.Filters[static_cast<size_t>(Filters[Index].first)] = Filters[Index].second;
        EXPECT_EQ(Search(Criteria), Expected[Index]) << Index;
    }
}

TEST_F(EntrySearchTest, ReadsABodyOnlyWhenTheOutcomeDependsOnIt)
{
    AddEntry("Info", "Urlaub", 2);
    AddEntry("Ohne", "Urlaub");
    TFindCriteria Criteria;
    Criteria.Filters[0] = 2;
    Criteria.Logic = flAllCriteria;
    // A blank text is no criterion, so the search rests on the info filter alone and converts no
    // body.
    Criteria.Text = "   ";
    EXPECT_EQ(Search(Criteria), QStringList({"Info"}));
    EXPECT_EQ(Cache.Conversions(), 0);

    // Any: an entry that a filter took in needs no text test.
    Criteria.Logic = flAnyCriterion;
    Criteria.Text = "Urlaub";
    EXPECT_EQ(Search(Criteria), QStringList({"Info", "Ohne"}));
    // Any: Info is taken by its filter, so only Ohne's body is converted, one conversion.
    EXPECT_EQ(Cache.Conversions(), 1);
}

TEST_F(EntrySearchTest, ARepeatedSearchReusesThePlainTextsUntilABodyChanges)
{
    TThemeItem *First = AddEntry("Eins", "Erster Urlaub");
    AddEntry("Zwei", "Zweiter Text");
    const QString Stored = First->RichText();
    EXPECT_EQ(Search(TextCriteria("urlaub")), QStringList({"Eins"}));
    // The first text search converts both bodies; the second reuses them.
    EXPECT_EQ(Cache.Conversions(), 2);
    EXPECT_EQ(Search(TextCriteria("text")), QStringList({"Zwei"}));
    EXPECT_EQ(Cache.Conversions(), 2);
    // Converting a body leaves the stored rich text as it was.
    EXPECT_EQ(First->RichText(), Stored);

    First->SetRichText("{\\rtf1\\ansi Kein Ausflug\\par}");
    EXPECT_EQ(Search(TextCriteria("urlaub")), QStringList());
    EXPECT_EQ(Search(TextCriteria("ausflug")), QStringList({"Eins"}));
    // The changed body is converted once, for the first of the two searches that follow.
    EXPECT_EQ(Cache.Conversions(), 3);
    // The old body is forgotten once no search asks for it.
    EXPECT_EQ(Cache.Count(), 2);

    // Deleting an entry and searching again drops its kept text from the cache.
    Items.Items.Delete(1);
    Search(TextCriteria("ausflug"));
    EXPECT_EQ(Cache.Count(), 1);
}

TEST_F(EntrySearchTest, KeptTextsHoldLittleMoreThanTheirCharacters)
{
    // A body that is mostly mark-up: its plain text is a small part of it.
    QString Markup;
    // About ten thousand characters of control words, whose plain text is only the word that
    // follows.
    for (int Index = 0; Index < 400; ++Index)
        Markup += QStringLiteral("\\f0\\fs20\\cf1\\b\\i\\b0\\i0 ");
    // Kept in Latin-1, and in UTF-16 where a character does not fit.
    for (const auto &[Rtf, Text] : {std::pair(QStringLiteral("Kurz"), QStringLiteral("Kurz")),
                                    std::pair(QStringLiteral("Kurz 5 \\'80"), QStringLiteral("Kurz 5 €"))}) {
        TThemeItem *Item = AddEntry("Formatiert", Markup + Rtf);
        EXPECT_EQ(Search(TextCriteria("kurz")), QStringList({"Formatiert"}));
        const TPlainText &Kept = Cache.PlainText(*Item);
        EXPECT_EQ(Kept, Text);
        EXPECT_EQ(Kept.IsLatin1(), Text == u"Kurz");
        // The kept text's capacity stays near its few characters, not the size of the mark-up.
        EXPECT_LE(Kept.Capacity(), 64);
        // Each round starts with one entry, so the search finds only the new one.
        Items.Items.Delete(0);
    }
}

TEST_F(EntrySearchTest, BodiesOfTheWorkingCopyAreKnownByWhatTheyHold)
{
    TThemeItem *First = AddEntry("Eins", "Urlaub am Meer");
    AddEntry("Zwei", "Rechnung");
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    Items.SaveToFile(Dir + "a.thm", &Todos);
    // The same layout with another text of the same length.
    First->SetRichText("{\\rtf1\\ansi\\ansicpg1252\\deff0 Ausflug im Tal\\par}");
    Items.SaveToFile(Dir + "b.thm", &Todos);

    TThemeItems Loaded;
    ASSERT_TRUE(Loaded.LoadFromFile(Dir + "a.thm", &Themes, &Todos));
    ASSERT_GE(Loaded.Items[0]->Position(), 0);
    const qint64 Position = Loaded.Items[0]->Position();
    TStringList Results;
    // Find replaces what Results held: after each search on the same list the count is one.
    TEntrySearch(TextCriteria("urlaub"), Cache).Find(Loaded.Items, Results);
    EXPECT_EQ(Results.Count(), 1);
    TEntrySearch(TextCriteria("rechnung"), Cache).Find(Loaded.Items, Results);
    EXPECT_EQ(Results.Count(), 1);
    EXPECT_EQ(Cache.Conversions(), 2);

    ASSERT_TRUE(Loaded.LoadFromFile(Dir + "b.thm", &Themes, &Todos));
    ASSERT_EQ(Loaded.Items[0]->Position(), Position);
    TEntrySearch(TextCriteria("urlaub"), Cache).Find(Loaded.Items, Results);
    EXPECT_EQ(Results.Count(), 0);
    TEntrySearch(TextCriteria("ausflug"), Cache).Find(Loaded.Items, Results);
    ASSERT_EQ(Results.Count(), 1);
    EXPECT_EQ(Results.Strings(0), "Eins");
    // Only the changed body is converted, though its position is the one the cache saw before.
    EXPECT_EQ(Cache.Conversions(), 3);

    // A working copy that has gone leaves the bodies empty, as the entries
    // themselves read them.
    ASSERT_TRUE(QFile::remove(TThemeItems::WorkingCopyName()));
    TEntrySearch(TextCriteria("ausflug"), Cache).Find(Loaded.Items, Results);
    EXPECT_EQ(Results.Count(), 0);
    EXPECT_EQ(Cache.PlainText(*Loaded.Items[0]), QString());
}

// The bodies a search lacks, read ahead and converted on other threads, give
// the results of a search that converts them one by one, each distinct body
// converted once.
TEST_F(EntrySearchTest, BodiesConvertedAheadOnOtherThreadsGiveTheSameResults)
{
    // Sixty entries: every third holds an Urlaub body numbered Index / 3, the others share one
    // greeting, and every fifth has info 2.
    for (int Index = 0; Index < 60; ++Index)
        AddEntry(QStringLiteral("E%1").arg(Index),
                 Index % 3 == 0 ? QStringLiteral("Urlaub Nummer %1").arg(Index / 3) : QStringLiteral("Grüße aus Köln"),
                 Index % 5 == 0 ? 2 : -1);
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    Items.SaveToFile(Dir + "a.thm", &Todos);
    TThemeItems Loaded;
    ASSERT_TRUE(Loaded.LoadFromFile(Dir + "a.thm", &Themes, &Todos));
    // One body in hand, not in the working copy.
    Loaded.Items[1]->SetRichText("{\\rtf1\\ansi Ein URLAUB im Tal\\par}");

    for (const bool LowerUpper : {false, true}) {
        TFindCriteria Criteria = TextCriteria(QStringLiteral("urlaub"));
        Criteria.LowerUpper = LowerUpper;
        Criteria.Filters[0] = 2;
        TStringList Expected;
        TBodyTextCache OneByOne;
        // The reference result, from a search that converts bodies as it meets them.
        TEntrySearch(Criteria, OneByOne).Find(Loaded.Items, Expected);

        TBodyTextCache Ahead;
        const TEntrySearch Search(Criteria, Ahead);
        // Any logic: the entries that the info filter takes in need no body.
        const std::vector<const TThemeItem *> Needed = Search.BodiesToRead(Loaded.Items);
        // 48 = 60 less the 12 entries at multiples of five that the info filter takes in.
        EXPECT_EQ(Needed.size(), 48u);
        std::vector<TBodyTextJob> Jobs = Ahead.MissingBodies(Needed);
        // 16 distinct stored "Urlaub" bodies, the shared greeting, the body in hand.
        EXPECT_EQ(Jobs.size(), 18u);
        const size_t Middle = Jobs.size() / 2;
        std::vector<std::thread> Workers;
        // The jobs are split into two halves; each thread converts only its own range, and the
        // cache is not touched until both are joined.
        for (const auto &[From, To] : {std::pair(size_t(0), Middle), std::pair(Middle, Jobs.size())})
            Workers.emplace_back([&Jobs, From, To] {
                for (size_t Index = From; Index < To; ++Index)
                    TBodyTextCache::Convert(Jobs[Index]);
            });
        for (std::thread &Worker : Workers)
            Worker.join();
        // The converted jobs go into the cache, so the search converts nothing more and the count
        // stays at 18.
        Ahead.Keep(Jobs);
        TStringList Results;
        Search.Find(Loaded.Items, Results);
        EXPECT_EQ(Ahead.Conversions(), 18);
        ASSERT_EQ(Results.Count(), Expected.Count()) << LowerUpper;
        for (int Index = 0; Index < Results.Count(); ++Index)
            EXPECT_EQ(Results.Objects(Index), Expected.Objects(Index)) << Index;
        // Without case: 12 by info + 16 stored Urlaub bodies + the body in hand = 29. With case,
        // neither "Urlaub" nor "URLAUB" matches "urlaub", which leaves the 12.
        EXPECT_EQ(Results.Count(), LowerUpper ? 12 : 29);

        // Nothing is left to convert for the next search.
        EXPECT_TRUE(Ahead.MissingBodies(Needed).empty());
        Ahead.EndPass();
    }
}

TEST_F(EntrySearchTest, CriteriaNeedATextThatIsNotBlankOrAFilter)
{
    TFindCriteria Criteria;
    EXPECT_FALSE(Criteria.HasCriterion());
    // Tabs and spaces alone are blank text.
    Criteria.Text = " \t ";
    EXPECT_FALSE(Criteria.HasCriterion());
    Criteria.Text = " a ";
    EXPECT_TRUE(Criteria.HasCriterion());
    for (int Kind = 0; Kind < FindFilterCount; ++Kind) {
        TFindCriteria Filtered;
        // Any filter value other than -1 is a criterion, including 0.
        Filtered.Filters[static_cast<size_t>(Kind)] = 0;
        EXPECT_TRUE(Filtered.HasCriterion()) << Kind;
    }
}

// ------------------------------------------------------- results and the list

TEST_F(EntrySearchTest, ResultsAreSortedByThemeThenIncomingDate)
{
    // Themes group without regard to case, here arbeit, Arbeit and ARBEIT, ordered by in-date
    // within each. Ämter after Privat shows an order that does not sort Ä with A.
    AddEntry("Später", "x", -1, -1, "arbeit", 45010);
    AddEntry("Privat", "x", -1, -1, "Privat", 44000);
    AddEntry("Früher", "x", -1, -1, "Arbeit", 45000);
    AddEntry("Gleich A", "x", -1, -1, "ARBEIT", 45000);
    AddEntry("Ämter", "x", -1, -1, "Ämter", 40000);
    TStringList Results;
    TEntrySearch(TextCriteria("x"), Cache).Find(Items.Items, Results);
    SortFindResults(Results);
    QStringList Names;
    for (int Index = 0; Index < Results.Count(); ++Index) {
        Names << Results.Strings(Index);
        EXPECT_EQ(static_cast<TThemeItem *>(Results.Objects(Index))->Name(), Results.Strings(Index));
    }
    EXPECT_EQ(Names, QStringList({"Früher", "Gleich A", "Später", "Privat", "Ämter"}));
}

TEST_F(EntrySearchTest, ShowingResultsFillsTheEntryListInSearchResultMode)
{
    TThemeItem *One = AddEntry("Eins", "x");
    TThemeItem *Two = AddEntry("Zwei", "x");
    TStringList Results;
    Results.Add("Zwei", Two);
    Results.Add("Eins", One);
    TMemoryEntryRowList Rows;
    int Changes = 0;
    Items.OnChange = [&](TObject *) { ++Changes; };
    // The rows must follow the results' order, not the list's; the first row is selected, the
    // theme becomes SearchResultTheme, and OnChange fires once.
    ShowFindResults(Results, Items, Rows);
    ASSERT_EQ(Rows.Count(), 2);
    EXPECT_EQ(Rows.Entry(0), Two);
    EXPECT_EQ(Rows.Entry(1), One);
    EXPECT_EQ(Rows.ItemIndex(), 0);
    EXPECT_EQ(Items.Theme(), SearchResultTheme);
    EXPECT_EQ(Changes, 1);

    // The list of the filter is empty in this mode: the rows are the
    // results alone.
    TMemoryEntryRowList Listed;
    // In this mode the theme's own list is empty, so the rows hold only the results.
    Items.GetThemeTodos(Listed);
    EXPECT_EQ(Listed.Count(), 0);
}

}  // namespace
