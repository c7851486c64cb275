// The text preview's first screen: a real Free Pascal source of 100,000
// lines opened and painted in a shown window by the text control and by
// QPlainTextEdit with a keyword highlighter, each in a fresh process of
// its own, the two sides alternating round by round. The time runs from
// before the window is made to the end of the first paint that shows the
// file; the goal is the control at least 10 times faster. The memory the
// control's lines and marks hold is set against the file's size (goal: at
// most twice).
//
// Needs a display (run under xvfb-run). The source is made of the Free
// Pascal compiler's own sources where they are installed, else of
// generated Pascal.

#include "viewers/FormatEdit.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int LineCount = 100000;
constexpr int Rounds = 7;
constexpr double Goal = 10.0;

// Concatenates whole Free Pascal sources until LineCount lines; false when
// none are installed.
bool CollectFpcSources(QByteArray &Text)
{
    QStringList Files;
    for (const QString &Root : {QStringLiteral("/usr/share/fpcsrc"), QStringLiteral("/usr/lib/fpc")})
        for (QDirIterator It(Root, {QStringLiteral("*.pas"), QStringLiteral("*.pp")}, QDir::Files,
                             QDirIterator::Subdirectories);
             It.hasNext();)
            Files << It.next();
    Files.sort();
    int Lines = 0;
    for (const QString &Name : Files) {
        QFile File(Name);
        if (!File.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &Line : File.readAll().split('\n')) {
            if (Lines == LineCount)
                return true;
            Text += Line;
            Text += '\n';
            ++Lines;
        }
    }
    return Lines == LineCount;
}

void GeneratePascal(QByteArray &Text)
{
    const char *Samples[] = {"procedure TMainForm.UpdateForm(Sender: TObject);",
                             "var",
                             "  i, Count: Integer;",
                             "begin",
                             "  if Count > 0 then Caption := 'Eintraege: ' + IntToStr(Count);",
                             "  { keep the selection }",
                             "  for i := 0 to List.Count - 1 do // every row",
                             "  (* a comment",
                             "     over two lines *)",
                             "end;",
                             ""};
    for (int i = 0; i < LineCount; ++i) {
        Text += Samples[i % std::size(Samples)];
        Text += "\r\n";
    }
}

class TKeywordHighlighter : public QSyntaxHighlighter {
public:
    explicit TKeywordHighlighter(QTextDocument *Document)
        : QSyntaxHighlighter(Document),
          FKeywords(QStringLiteral("\\b(begin|end|if|then|else|for|to|do|while|with|var|procedure|function|"
                                   "not|and|or|of|array|record|class|const|type|unit|uses|case)\\b"),
                    QRegularExpression::CaseInsensitiveOption)
    {
        FFormat.setFontWeight(QFont::Bold);
    }

protected:
    void highlightBlock(const QString &Text) override
    {
        for (auto It = FKeywords.globalMatch(Text); It.hasNext();) {
            const QRegularExpressionMatch M = It.next();
            setFormat(int(M.capturedStart()), int(M.capturedLength()), FFormat);
        }
    }

private:
    QRegularExpression FKeywords;
    QTextCharFormat FFormat;
};

// Counts the paints of a viewport.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

// Shows Widget and waits for the first paint of its viewport; the pending
// events after it are handled too, so the last paint the opening causes is
// counted.
void ShowAndWaitForPaint(QAbstractScrollArea &Widget)
{
    TPaintCounter Counter;
    Widget.viewport()->installEventFilter(&Counter);
    Widget.resize(800, 600);
    Widget.show();
    while (Counter.Paints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    Widget.viewport()->removeEventFilter(&Counter);
}

long PeakKb()
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmHWM:"))
            return Line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// One side in this process: prints the milliseconds, the peak in KB and,
// for the control, the bytes its lines and marks hold.
int RunSide(const char *Side, const QString &Name)
{
    QElapsedTimer Timer;
    Timer.start();
    if (std::strcmp(Side, "control") == 0) {
        TFormatEdit Edit;
        Edit.SetFormatType(ftPas);
        Edit.Lines()->LoadFromFile(Name);
        ShowAndWaitForPaint(Edit);
        const double Ms = double(Timer.nsecsElapsed()) / 1e6;
        const qsizetype Held = Edit.Lines()->Store().AllocatedBytes() + qsizetype(Edit.Lines()->Count()) * 4;
        std::printf("%.3f %ld %lld\n", Ms, PeakKb(), static_cast<long long>(Held));
    } else {
        QPlainTextEdit Edit;
        Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        TKeywordHighlighter Highlighter(Edit.document());
        QFile File(Name);
        if (!File.open(QIODevice::ReadOnly))
            return 1;
        Edit.setPlainText(QString::fromUtf8(File.readAll()));
        ShowAndWaitForPaint(Edit);
        std::printf("%.3f %ld 0\n", double(Timer.nsecsElapsed()) / 1e6, PeakKb());
    }
    return 0;
}

struct TFigures {
    double Ms = -1;
    long PeakKb = 0;
    long long Held = 0;
};

TFigures RunChild(const char *Side, const QString &Name)
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--side"), QString::fromLatin1(Side), Name});
    TFigures Figures;
    if (!Child.waitForFinished(120000) || Child.exitCode() != 0)
        return Figures;
    const QList<QByteArray> Words = Child.readAllStandardOutput().simplified().split(' ');
    if (Words.size() >= 3) {
        Figures.Ms = Words[0].toDouble();
        Figures.PeakKb = Words[1].toLong();
        Figures.Held = Words[2].toLongLong();
    }
    return Figures;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

void PrintSide(const char *Name, const std::vector<double> &Ms)
{
    std::printf("%-16s median %8.1f ms  (min %.1f, max %.1f, %zu rounds)\n", Name, Median(Ms),
                *std::min_element(Ms.begin(), Ms.end()), *std::max_element(Ms.begin(), Ms.end()), Ms.size());
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--side") == 0)
        return RunSide(argv[2], QString::fromLocal8Bit(argv[3]));

    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("source.pas"));
    QByteArray Text;
    const bool Real = CollectFpcSources(Text);
    if (!Real) {
        Text.clear();
        GeneratePascal(Text);
    }
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size())
        return 1;
    File.close();
    std::printf("source: %d lines, %lld bytes, %s\n", LineCount, static_cast<long long>(Text.size()),
                Real ? "Free Pascal sources" : "generated Pascal");

    std::vector<double> Control, Plain;
    TFigures Last;
    for (int Round = 0; Round < Rounds; ++Round) {
        const TFigures C = RunChild("control", Name);
        const TFigures P = RunChild("plain", Name);
        if (C.Ms < 0 || P.Ms < 0) {
            std::printf("round %d failed (is there a display?)\n", Round + 1);
            return 1;
        }
        std::printf("round %d: text control %.1f ms, QPlainTextEdit %.1f ms\n", Round + 1, C.Ms, P.Ms);
        Control.push_back(C.Ms);
        Plain.push_back(P.Ms);
        Last = C;
    }
    PrintSide("text control", Control);
    PrintSide("QPlainTextEdit", Plain);
    const double Speedup = Median(Plain) / Median(Control);
    std::printf("open and paint in a fresh process: text control %.1f x faster (goal >= %.0f x: %s)\n", Speedup, Goal,
                Speedup >= Goal ? "met" : "NOT met");
    const double Ratio = double(Last.Held) / double(Text.size());
    std::printf("lines and marks hold %.2f x the file (goal <= 2 x: %s), peak %ld KB\n", Ratio,
                Ratio <= 2.0 ? "met" : "NOT met", Last.PeakKb);
    return 0;
}
