#include "platform/core/StringList.h"
#include "viewers/FormatEditModel.h"
#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUNIHighlighter.h"
#include "viewers/FormatWEBHighlighter.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// After every edit through the text control's own operations, the line
// states the control keeps equal a recompute of all lines from scratch.
// Random edits over small texts full of comment, string and tag
// delimiters, with a fixed seed per highlighter.

namespace {

using TMakeHighlighter = std::function<std::unique_ptr<TFormatHighlighter>()>;

struct TLineStatesCase {
    const char *Name;
    TMakeHighlighter Make;
};

// The pieces random lines and typed text are made of.
const QStringList Pieces = {"(*", "*)", "{", "}",  "/*", "*/", "//", "'", "\"", "<", ">", "<!--", "-->",
                            "<?", "?>", "x", "ab", " ",  "if", "-",  "!", "(",  "*", "/", "?",    "\\"};
const QString Typed = QStringLiteral("(*){}/'\"<>!-?\\x ");

class TEditFuzzer {
public:
    // MaxLines: beyond it the text is replaced by a new one; a long text
    // (over 100 lines) also below half of it.
    TEditFuzzer(TFormatEditModel &Model, TStringList &Lines, quint32 Seed, int MaxLines = 14)
        : FModel(Model), FLines(Lines), FRandom(Seed), FMaxLines(MaxLines)
    {
    }

    QString RandomText(int LineCount)
    {
        QStringList Result;
        for (int i = 0; i < LineCount; ++i) {
            QString Line;
            const int n = Pick(6);
            for (int k = 0; k < n; ++k)
                Line += Pieces[Pick(int(Pieces.size()))];
            Result << Line;
        }
        return Result.join(QStringLiteral("\r\n"));
    }

    // One random edit; gives what it did, for the failure message.
    QString Edit()
    {
        const bool Long = FMaxLines > 100;
        if (FLines.Count() > FMaxLines || FModel.Text().size() > FMaxLines * 18
            || (Long && FLines.Count() < FMaxLines / 2)) {
            FLines.SetText(RandomText(Long ? FMaxLines * 3 / 4 : 1 + Pick(FMaxLines / 2)));
            return QStringLiteral("new text");
        }
        int Y = Pick(FLines.Count());
        // On long texts, half the edits go next to the last computed state.
        if (Long && Pick(2))
            Y = std::clamp(FModel.LineStatesValid() - 2 + Pick(4), 0, FLines.Count() - 1);
        FModel.SetCaret(QPoint(Pick(int(FLines.Strings(Y).size()) + 1), Y));
        switch (Pick(11)) {
        case 0:
        case 1:
        case 2: {
            const QChar C = Typed[Pick(int(Typed.size()))];
            FModel.KeyPress(C, Qt::NoModifier);
            return QStringLiteral("type %1").arg(C);
        }
        case 3:
            FModel.KeyDown(Qt::Key_Return, Qt::NoModifier);
            return QStringLiteral("Return");
        case 4:
            FModel.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
            return QStringLiteral("Backspace");
        case 5:
            FModel.KeyDown(Qt::Key_Delete, Qt::NoModifier);
            return QStringLiteral("Delete");
        case 6: {
            const int Y2 = std::clamp(Y + Pick(5) - 2, 0, FLines.Count() - 1);
            FModel.SelectBlock(FModel.Caret(), QPoint(Pick(int(FLines.Strings(Y2).size()) + 1), Y2));
            FModel.DeleteSelText();
            return QStringLiteral("delete selection");
        }
        case 7: {
            const QString Text = RandomText(1 + Pick(2));
            FModel.InsertAtCaret(Text, false);
            return QStringLiteral("paste %1").arg(Text);
        }
        case 8:
            FModel.Undo();
            return QStringLiteral("Undo");
        case 9:
            FModel.SetTopIndex(Pick(FLines.Count()));
            return QStringLiteral("scroll to %1").arg(FModel.TopIndex());
        default:
            FModel.Redo();
            return QStringLiteral("Redo");
        }
    }

private:
    int Pick(int Count) { return Count > 0 ? int(FRandom.bounded(quint32(Count))) : 0; }

    TFormatEditModel &FModel;
    TStringList &FLines;
    QRandomGenerator FRandom;
    int FMaxLines;
};

// The highlighter's bits of every line: bit 31 and bits 4 and up.
std::vector<quint32> States(const TIntegerList &Marks)
{
    std::vector<quint32> Result;
    for (int i = 0; i < Marks.Count(); ++i)
        Result.push_back(static_cast<quint32>(Marks.Value(i)) & ~0xFu);
    return Result;
}

// The first Count entries.
std::vector<quint32> First(std::vector<quint32> States, int Count)
{
    States.resize(std::min<std::size_t>(States.size(), std::size_t(Count)));
    return States;
}

std::vector<quint32> Recomputed(TFormatHighlighter &Highlighter, const TStringList &Lines)
{
    TStringList Copy;
    Copy.Assign(Lines);
    TIntegerList Marks;
    for (int i = 0; i < Copy.Count(); ++i)
        Marks.Add(0);
    Highlighter.LineOptions(&Copy, &Marks, 0, Copy.Count() - 1, true);
    return States(Marks);
}

void PrintTo(const TLineStatesCase &Case, std::ostream *Os)
{
    *Os << Case.Name;
}

class LineStatesAfterEditsTest : public testing::TestWithParam<TLineStatesCase> { };

}  // namespace

TEST_P(LineStatesAfterEditsTest, EqualAFullRecompute)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    Model.SetHighlighter(GetParam().Make());
    TEditFuzzer Fuzzer(Model, Lines, 20261214u);
    Lines.SetText(Fuzzer.RandomText(5));
    for (int Step = 0; Step < 4000; ++Step) {
        const QString Before = Lines.ToStringList().join(u'|');
        const QString Edit = Fuzzer.Edit();
        ASSERT_EQ(States(Model.Marks()), Recomputed(Model.Highlighter(), Lines))
            << "step " << Step << ": " << qPrintable(Edit) << " on " << qPrintable(Before) << " gave "
            << qPrintable(Lines.ToStringList().join(u'|'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllHighlighters, LineStatesAfterEditsTest,
    testing::Values(TLineStatesCase{"Txt", [] { return std::make_unique<TFormatTXTHighlighter>(); }},
                    TLineStatesCase{"Html", [] { return std::make_unique<TFormatHTMLHighlighter>(); }},
                    TLineStatesCase{"Pas", [] { return std::make_unique<TFormatPASHighlighter>(); }},
                    TLineStatesCase{"Uni", [] { return std::make_unique<TFormatUNIHighlighter>(); }},
                    TLineStatesCase{"Web", [] { return std::make_unique<TFormatWEBHighlighter>(); }}),
    [](const testing::TestParamInfo<TLineStatesCase> &Info) { return std::string(Info.param.Name); });

// On a long text the states are computed only as far as the view needs:
// those lines always agree with a full recompute, and asking for all of
// them (as printing does) gives the full recompute.
TEST_P(LineStatesAfterEditsTest, ComputedOnlyAsFarAsNeededAndThenRight)
{
    TStringList Lines;
    TFormatEditModel Model(Lines);
    Model.SetHighlighter(GetParam().Make());
    Model.SetViewSize(40, 10);
    TEditFuzzer Fuzzer(Model, Lines, 1214u, 700);
    Lines.SetText(Fuzzer.RandomText(600));
    EXPECT_LT(Model.LineStatesValid(), Lines.Count());
    for (int Step = 0; Step < 3000; ++Step) {
        const QString Edit = Fuzzer.Edit();
        ASSERT_GE(Model.LineStatesValid(), std::min(Lines.Count(), Model.TopIndex() + Model.ShowItems()))
            << "step " << Step << ": " << qPrintable(Edit);
        ASSERT_EQ(First(States(Model.Marks()), Model.LineStatesValid()),
                  First(Recomputed(Model.Highlighter(), Lines), Model.LineStatesValid()))
            << "step " << Step << ": " << qPrintable(Edit);
    }
    Model.EnsureLineStates(Lines.Count() - 1);
    EXPECT_EQ(Model.LineStatesValid(), Lines.Count());
    EXPECT_EQ(States(Model.Marks()), Recomputed(Model.Highlighter(), Lines));
}
