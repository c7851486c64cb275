// Every highlighter against its golden files: golden/<name>.input is run
// through LineOptions over all lines and then tokenized line by line in the
// state LineOptions left; the result must equal golden/<name>.tokens.
// Set PLENVO_UPDATE_GOLDEN=1 to write the files anew (and review the diff).

#include "ViewerTestSupport.h"

#include "platform/core/StringList.h"
#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatTXTHighlighter.h"
#include "viewers/FormatUNIHighlighter.h"
#include "viewers/FormatWEBHighlighter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A marker colour. Tokens still carrying it are written as "fontcolor", so the golden files do not
// depend on its value.
constexpr TColor PlainColor = 0x336699;

// Name selects golden/<Name>.input and .tokens and labels the test instance.
struct TGoldenCase {
    const char *Name;
    // Returns a fresh highlighter, so no test sees state left by another.
    std::function<std::unique_ptr<TFormatHighlighter>()> Make;
};

// Returns an empty string when the file cannot be opened, which the caller reports as a missing
// input.
QString ReadFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(File.readAll());
}

// Builds the text compared with the .tokens file. For each line it writes a header with the
// 1-based line number, the state as eight hex digits, and the line itself. Then one row follows
// per non-empty token, giving its 1-based inclusive span, role, colour, style and text.
QString Describe(TFormatHighlighter &Highlighter, const QString &Input)
{
    TStringList Lines;
    Lines.SetText(Input);
    TIntegerList Marks;
    Marks.AllocBy(Lines.Count());
    // Stores each line's state in Marks in one pass over all lines.
    Highlighter.LineOptions(&Lines, &Marks, 0, Lines.Count() - 1, true);
    QString Result;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString Line = Lines.Strings(i);
        const int State = Marks.Value(i);
        Result += QStringLiteral("line %1 state %2: %3\n")
                      .arg(i + 1)
                      .arg(static_cast<quint32>(State), 8, 16, QLatin1Char('0'))
                      .arg(Line);
        TTokenList Tokens;
        // Only negative states are passed on; any other line is tokenized from state 0.
        Highlighter.Tokenize(Line, State < 0 ? State : 0, PlainColor, Tokens);
        for (const TFormatToken &T : Tokens.Tokens) {
            // Zero-length tokens are left out of the description.
            if (T.Length == 0)
                continue;
            Result += QStringLiteral("  %1-%2 %3 %4 %5 \"%6\"\n")
                          .arg(T.Start + 1)
                          .arg(T.Start + T.Length)
                          .arg(QString::fromLatin1(T.Role))
                          .arg(T.Color == PlainColor ? QStringLiteral("fontcolor") : ColorName(T.Color))
                          .arg(StyleName(T.Style))
                          .arg(Line.mid(T.Start, T.Length));
        }
    }
    return Result;
}

class GoldenTest : public testing::TestWithParam<TGoldenCase> {};

TEST_P(GoldenTest, TokensMatchTheExpectedFile)
{
    const QString Base = QStringLiteral(VIEWERS_GOLDEN_DIR "/") + QString::fromLatin1(GetParam().Name);
    const QString Input = ReadFile(Base + QStringLiteral(".input"));
    ASSERT_FALSE(Input.isEmpty()) << "missing " << qPrintable(Base) << ".input";
    std::unique_ptr<TFormatHighlighter> Highlighter = GetParam().Make();
    const QString Actual = Describe(*Highlighter, Input);
    // In update mode the actual text overwrites the .tokens file and no comparison is made.
    if (qEnvironmentVariableIsSet("PLENVO_UPDATE_GOLDEN")) {
        QFile File(Base + QStringLiteral(".tokens"));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Actual.toUtf8());
        return;
    }
    // Compared as std::string so gtest prints both texts when they differ.
    EXPECT_EQ(Actual.toStdString(), ReadFile(Base + QStringLiteral(".tokens")).toStdString());
}

// Every token list covers its line exactly, without gaps or overlaps.
TEST_P(GoldenTest, TokensCoverEveryLine)
{
    const QString Input = ReadFile(QStringLiteral(VIEWERS_GOLDEN_DIR "/")
                                   + QString::fromLatin1(GetParam().Name) + QStringLiteral(".input"));
    std::unique_ptr<TFormatHighlighter> Highlighter = GetParam().Make();
    TStringList Lines;
    Lines.SetText(Input);
    for (int i = 0; i < Lines.Count(); ++i) {
        // Each line is tokenized from state 0 and from two open states built from LineStateOpen
        // with kind bits 0 and 1, whatever state LineOptions would assign.
        for (const int State : {0, LineStateOpen | LineStateKindBit(0), LineStateOpen | LineStateKindBit(1)}) {
            TTokenList Tokens;
            Highlighter->Tokenize(Lines.Strings(i), State, PlainColor, Tokens);
            // Next is where the following token must start. It equals the line length at the end
            // only if the tokens cover the whole line.
            int Next = 0;
            for (const TFormatToken &T : Tokens.Tokens) {
                EXPECT_EQ(T.Start, Next) << "line " << i + 1;
                Next = T.Start + T.Length;
            }
            EXPECT_EQ(Next, Lines.Strings(i).size()) << "line " << i + 1;
        }
    }
}

// The last argument names each instance after its case, such as
// Highlighters/GoldenTest.TokensMatchTheExpectedFile/html.
INSTANTIATE_TEST_SUITE_P(
    Highlighters, GoldenTest,
    testing::Values(TGoldenCase{"txt", [] { return std::make_unique<TFormatTXTHighlighter>(); }},
                    TGoldenCase{"html", [] { return std::make_unique<TFormatHTMLHighlighter>(); }},
                    TGoldenCase{"pas", [] { return std::make_unique<TFormatPASHighlighter>(); }},
                    TGoldenCase{"uni", [] { return std::make_unique<TFormatUNIHighlighter>(); }},
                    TGoldenCase{"web", [] { return std::make_unique<TFormatWEBHighlighter>(); }}),
    [](const testing::TestParamInfo<TGoldenCase> &Info) { return std::string(Info.param.Name); });

}  // namespace
