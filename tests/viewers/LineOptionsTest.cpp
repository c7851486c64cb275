#include "ViewerTestSupport.h"

#include "platform/core/StringList.h"
#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUNIHighlighter.h"
#include "viewers/FormatWEBHighlighter.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

class LineOptionsTest : public testing::Test {
protected:
    TStringList Lines;
    TIntegerList Marks;

    void Load(const QStringList &Text)
    {
        Lines.Clear();
        for (const QString &S : Text)
            Lines.Add(S);
        Marks.Clear();
        Marks.AllocBy(Lines.Count());
    }
    // The marks of all lines with the control's own bits masked out.
    std::vector<quint32> States() const
    {
        std::vector<quint32> Result;
        for (int i = 0; i < Marks.Count(); ++i)
            Result.push_back(static_cast<quint32>(Marks.Value(i)) & ~15u);
        return Result;
    }
};

constexpr quint32 Open = 0x80000000u;

TEST_F(LineOptionsTest, PascalCarriesCommentsAndKeepsTheControlBits)
{
    TFormatPASHighlighter Pas;
    Load({"{ a", "b } end", "(* x", "y", "*) z // (* no", "w"});
    Marks.SetValue(1, 3);
    Marks.SetValue(5, static_cast<int>(Open | 0x40 | 1));
    EXPECT_TRUE(Pas.LineOptions(&Lines, &Marks, 0, 5, true));
    EXPECT_EQ(States(), (std::vector<quint32>{0, Open | 0x10, 0, Open | 0x20, Open | 0x20, 0}));
    EXPECT_EQ(Marks.Value(1) & 15, 3);
    EXPECT_EQ(Marks.Value(5), 1);
    EXPECT_FALSE(Pas.LineOptions(&Lines, &Marks, 0, 5, true));
    // Lines beyond the marks or the text are skipped.
    EXPECT_FALSE(Pas.LineOptions(&Lines, &Marks, 3, 99, true));
}

TEST_F(LineOptionsTest, PascalStopsEarlyFromTheThirdLine)
{
    TFormatPASHighlighter Pas;
    Load({"a", "b", "c", "d", "e"});
    Marks.SetValue(4, static_cast<int>(Open | 0x10));  // stale
    // Lines 0 and 1 are right and closed, line 2 is the third: it stops there.
    EXPECT_FALSE(Pas.LineOptions(&Lines, &Marks, 0, 4, false));
    EXPECT_EQ(States()[4], Open | 0x10);
    EXPECT_TRUE(Pas.LineOptions(&Lines, &Marks, 0, 4, true));
    EXPECT_EQ(States()[4], 0u);
    // A comment opened on line 1 is carried until the states agree again.
    Lines.SetStrings(1, QStringLiteral("{"));
    EXPECT_TRUE(Pas.LineOptions(&Lines, &Marks, 1, 4, false));
    EXPECT_EQ(States(), (std::vector<quint32>{0, 0, Open | 0x10, Open | 0x10, Open | 0x10}));
}

TEST_F(LineOptionsTest, MarkupStopsAtTheFirstAgreeingLineAfterTheStart)
{
    TFormatHTMLHighlighter Html;
    Load({"<a", "b>", "c", "d"});
    Marks.SetValue(3, static_cast<int>(Open));  // stale, after the stop
    EXPECT_TRUE(Html.LineOptions(&Lines, &Marks, 0, 3, false));
    EXPECT_EQ(States(), (std::vector<quint32>{0, Open, 0, Open}));
    EXPECT_TRUE(Html.LineOptions(&Lines, &Marks, 0, 3, true));
    EXPECT_EQ(States(), (std::vector<quint32>{0, Open, 0, 0}));
    EXPECT_TRUE(Html.LineFormat(u'<'));
    EXPECT_FALSE(Html.LineFormat(u'"'));
}

TEST_F(LineOptionsTest, PlainTextLeavesTheMarksAlone)
{
    TFormatTXTHighlighter Txt;
    Load({"{", "<"});
    Marks.SetValue(1, static_cast<int>(Open | 0x10));
    EXPECT_FALSE(Txt.LineOptions(&Lines, &Marks, 0, 1, true));
    EXPECT_EQ(States()[1], Open | 0x10);
    EXPECT_FALSE(Txt.LineFormat(u'{'));
    EXPECT_FALSE(Txt.LineOptions(nullptr, nullptr, 0, 1, true));
}

// Return leaves two edited lines, the second with a placeholder state, so
// the walk looks at the line after both before it may stop.
TEST_F(LineOptionsTest, GenericAndWebStopFromTheSecondLineAfterTheStart)
{
    TFormatUNIHighlighter Uni;
    TFormatWEBHighlighter Web;
    for (TFormatHighlighter *H : std::initializer_list<TFormatHighlighter *>{&Uni, &Web}) {
        Load({"a", "b", "c", "d"});
        Marks.SetValue(3, static_cast<int>(Open | 0x20));  // stale, after the stop
        EXPECT_FALSE(H->LineOptions(&Lines, &Marks, 0, 3, false));
        EXPECT_EQ(States()[3], Open | 0x20);
        EXPECT_TRUE(H->LineOptions(&Lines, &Marks, 0, 3, true));
        EXPECT_EQ(States()[3], 0u);
        Load({"a", "b", "c"});
        Marks.SetValue(2, static_cast<int>(Open | 0x20));  // stale, before the stop
        EXPECT_TRUE(H->LineOptions(&Lines, &Marks, 0, 2, false));
        EXPECT_EQ(States()[2], 0u);
    }
    Load({"(* a", "/* b", "*) c", "x"});
    Marks.SetValue(0, 0x40);  // bit 6 is cleared when a state is rewritten
    Uni.LineOptions(&Lines, &Marks, 0, 3, true);
    EXPECT_EQ(States(), (std::vector<quint32>{0x40, Open | 0x10, Open | 0x10, 0}));
    Load({"<? x", "<!-- y", "?> <a", "b /* c", "*/", "d"});
    Web.LineOptions(&Lines, &Marks, 0, 5, true);
    EXPECT_EQ(States(), (std::vector<quint32>{0, Open | 0x10, Open | 0x10, Open | 0x40, Open | 0x40, Open | 0x40}));
}

TEST(LineFormatTest, CharactersThatCanChangeTheNextLines)
{
    TFormatPASHighlighter Pas;
    TFormatUNIHighlighter Uni;
    TFormatWEBHighlighter Web;
    const QString All = QStringLiteral("!\"'()*-/<>?{}a;\u00e4");
    QString PasYes, UniYes, WebYes;
    for (const QChar C : All) {
        if (Pas.LineFormat(C))
            PasYes += C;
        if (Uni.LineFormat(C))
            UniYes += C;
        if (Web.LineFormat(C))
            WebYes += C;
    }
    EXPECT_EQ(PasYes, QStringLiteral("'()*/{}"));
    EXPECT_EQ(UniYes, QStringLiteral("\"'()*/{}"));
    EXPECT_EQ(WebYes, QStringLiteral("!\"'*-/<>?{}"));
}

// The state LineOptions stores for a line is the one drawing ends the line
// before in: random lines of the characters that matter.
TEST(LineStateAgreementTest, StoredStatesMatchTheTokenizers)
{
    QRandomGenerator Random(7);
    const QString Alphabet = QStringLiteral("{}()*/'<>\" ab");
    TFormatPASHighlighter Pas;
    TFormatHTMLHighlighter Html;
    for (int Round = 0; Round < 3000; ++Round) {
        QString Line;
        for (int n = Random.bounded(12); n > 0; --n)
            Line += Alphabet[Random.bounded(Alphabet.size())];
        for (const int State : {0, static_cast<int>(Open | 0x10), static_cast<int>(Open | 0x20)}) {
            // Pascal: the end state equals where the last token stops.
            TTokenList Tokens;
            Pas.Tokenize(Line, State, clBlack, Tokens);
            const int End = Pas.LineEndState(Line, State);
            if (End != 0) {
                ASSERT_FALSE(Tokens.Tokens.empty());
                EXPECT_STREQ(Tokens.Tokens.back().Role, "comment") << qPrintable(Line);
            }
            // Mark-up: the tokenizer's own answer equals the quick one.
            TRecordingCanvas Canvas;
            const bool Inside = Html.DrawText(Canvas, 0, 0, 1, 1, TRect{0, 0, 10, 1}, 1, Line, State, false) == 31;
            EXPECT_EQ(Inside, TFormatHTMLHighlighter::EndsInsideTag(Line, State < 0)) << qPrintable(Line);
        }
    }
}

}  // namespace
