// The text control against QPlainTextEdit on a 100,000-line Free Pascal
// source, both in a shown window, neither wrapping lines, the plain text
// edit with a keyword QSyntaxHighlighter: opening the file until the end of
// the last paint of the first screen, in alternating rounds in this process
// (goal: 10 times faster), and as whole processes for information. Then the peak
// memory of either above Qt's base (goal for the control: at most twice the
// file size), each from a child process of its own.
//
// Qt's base is the control showing a source of one screen: painting text
// at all costs Qt its fonts and glyph caches, whatever the file's size. The
// figure above an empty control is printed as well.

#include "BenchRounds.h"
#include "KeywordHighlighter.h"
#include "PascalSamples.h"

#include "viewers/FormatEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int LineCount = 100000;
constexpr int ScreenLineCount = 100;
constexpr double Goal = 10;
const QString PascalSources = QStringLiteral("/usr/share/fpcsrc");

QString SourceFile;

BenchRounds::TPaintClock &App()
{
    return *static_cast<BenchRounds::TPaintClock *>(qApp);
}

// The first Lines lines of the Free Pascal compiler's own sources, where
// they are installed; else lines of the same kinds made up.
QString MakeSource(const QString &Name, int Lines)
{
    QByteArray Text;
    int Count = 0;
    QStringList Files;
    for (const QString &Version : QDir(PascalSources).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir Compiler(PascalSources + QLatin1Char('/') + Version + QStringLiteral("/compiler"));
        for (const QString &File : Compiler.entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
            Files.append(Compiler.filePath(File));
    }
    for (const QString &File : Files) {
        QFile Source(File);
        if (!Source.open(QIODevice::ReadOnly))
            continue;
        while (Count < Lines && !Source.atEnd()) {
            Text += Source.readLine();
            ++Count;
        }
        if (Count == Lines)
            break;
    }
    const QString Origin = Count == Lines ? QStringLiteral("the Free Pascal compiler's sources")
                                          : QStringLiteral("made-up Pascal lines");
    const QByteArrayList Samples = PascalSampleLines({"    Update;", "end;", ""});
    for (; Count < Lines; ++Count) {
        Text += Samples.at(Count % Samples.size());
        Text += "\n";
    }
    BenchRounds::WriteFile(Name, Text);
    return Origin;
}

// The text control with the file Name, shown at Left.
std::unique_ptr<QWidget> OpenFormatEdit(const QString &Name, int Left)
{
    auto Edit = std::make_unique<TFormatEdit>();
    Edit->setGeometry(Left, 0, 780, 900);
    Edit->SetFormatType(ftPas);
    if (!Name.isEmpty())
        Edit->Lines()->LoadFromFile(Name);
    Edit->show();
    return Edit;
}

// QPlainTextEdit with the file Name, not wrapping lines, shown at Left.
std::unique_ptr<QWidget> OpenPlainTextEdit(const QString &Name, int Left)
{
    auto Edit = std::make_unique<QPlainTextEdit>();
    Edit->setGeometry(Left, 0, 780, 900);
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    new TKeywordHighlighter(Edit->document());
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(Name));
    Edit->setPlainText(QString::fromUtf8(File.readAll()));
    Edit->show();
    return Edit;
}

using TOpen = std::unique_ptr<QWidget> (*)(const QString &, int);

// Opening the file until the first screen has been painted; closing the
// window afterwards is not counted.
double OpenUntilPainted(TOpen Open, int Left)
{
    std::unique_ptr<QWidget> Edit;
    const double Pause = App().Pause([&] { Edit = Open(SourceFile, Left); });
    Edit.reset();
    App().Settle();
    return Pause;
}

// Operations that walk every line (find, offsets of positions) read each
// line once: the compact lines decode it, the plain string list copies a
// reference.
template <typename TList>
double WalkLines()
{
    static TList Lines = [] {
        TList Result;
        QFile File(SourceFile);
        if (!File.open(QIODevice::ReadOnly))
            qFatal("cannot read the source");
        Result.SetText(QString::fromUtf8(File.readAll()));
        return Result;
    }();
    volatile qsizetype Chars = 0;
    return BenchRounds::Milliseconds([&] {
        qsizetype Sum = 0;
        for (int i = 0; i < Lines.Count(); ++i)
            Sum += Lines.Strings(i).size();
        Chars = Sum;
    });
}

// The child processes: "--open edit|plain FILE" opens the file in a shown
// window and ends once it is painted; "--peak empty|edit|plain FILE" does
// the same and prints its peak memory in KB, for "edit" also the bytes of
// the lines' arena and the memory the lines hold.
int RunChild(const char *Mode, const char *What, const QString &Name)
{
    std::unique_ptr<QWidget> Edit;
    if (std::strcmp(What, "plain") == 0)
        Edit = OpenPlainTextEdit(Name, 0);
    else
        Edit = OpenFormatEdit(std::strcmp(What, "edit") == 0 ? Name : QString(), 0);
    App().Settle(20);
    if (std::strcmp(Mode, "--peak") != 0)
        return 0;
    std::printf("%ld", BenchRounds::PeakKb());
    if (auto *Control = dynamic_cast<TFormatEdit *>(Edit.get()))
        std::printf(" %lld %lld", static_cast<long long>(Control->Lines()->Store().ArenaBytes()),
                    static_cast<long long>(Control->Lines()->Store().AllocatedBytes()));
    std::printf("\n");
    return 0;
}

// The figures a child process prints; the first is its peak in KB.
QList<long> ChildFigures(const char *Mode, const QString &Name)
{
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::fromLatin1(Mode), Name});
    QList<long> Figures;
    if (!Child.waitForFinished(60000))
        return {-1, 0, 0};
    for (const QByteArray &Word : Child.readAllStandardOutput().simplified().split(' '))
        Figures.append(Word.toLong());
    while (Figures.size() < 3)
        Figures.append(0);
    return Figures;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    BenchRounds::TPaintClock App(argc, argv);
    if (argc == 4 && (std::strcmp(argv[1], "--peak") == 0 || std::strcmp(argv[1], "--open") == 0))
        return RunChild(argv[1], argv[2], QString::fromLocal8Bit(argv[3]));

    QTemporaryDir Dir;
    SourceFile = Dir.filePath(QStringLiteral("source.pas"));
    const QString Origin = MakeSource(SourceFile, LineCount);
    std::printf("%d lines from %s\n", LineCount, qPrintable(Origin));
    const QString ScreenFile = Dir.filePath(QStringLiteral("screen.pas"));
    MakeSource(ScreenFile, ScreenLineCount);

    BenchRounds::PrintSpeedup("open and paint the first screen, shown window",
                              BenchRounds::Alternate([] { return OpenUntilPainted(OpenFormatEdit, 0); },
                                                     [] { return OpenUntilPainted(OpenPlainTextEdit, 800); }, 5),
                              "QPlainTextEdit", Goal);
    const auto Process = [&SourceFile = SourceFile](const char *What) {
        return BenchRounds::SelfMilliseconds({QStringLiteral("--open"), QString::fromLatin1(What), SourceFile});
    };
    // The whole process holds Qt's own start, about the same on both sides;
    // textpreview_open_bench times a fresh process from its start to its
    // first screen and judges it against the same on a one-line file.
    BenchRounds::PrintRatio("whole process with Qt's start, open and paint the first screen",
                            BenchRounds::Alternate([&] { return Process("edit"); }, [&] { return Process("plain"); }, 5),
                            "QPlainTextEdit");
    BenchRounds::PrintRatio("reading every line",
                            BenchRounds::Alternate([] { return WalkLines<TEditList>(); },
                                                   [] { return WalkLines<TStringList>(); }),
                            "string list");

    const long FileKb = long(QFileInfo(SourceFile).size() / 1024);
    const long Empty = ChildFigures("empty", SourceFile)[0];
    const long Base = ChildFigures("edit", ScreenFile)[0];
    const QList<long> Edit = ChildFigures("edit", SourceFile);
    const long Plain = ChildFigures("plain", SourceFile)[0];
    const long Above = Edit[0] - Base;
    const std::string Figure = BenchRounds::Format("%.2fx the file", double(Above) / FileKb);
    std::printf("file %ld KB; peak above Qt's base: text control %ld KB (%s, goal <= 2x: %s), "
                "QPlainTextEdit %ld KB (%.2fx)\n",
                FileKb, Above, Figure.c_str(),
                BenchRounds::Judge("peak above Qt's base", Figure, "<= 2x", Above <= 2 * FileKb), Plain - Base,
                double(Plain - Base) / FileKb);
    std::printf("the lines hold %ld KB (%ld KB of text in their arena, %ld bytes per line besides); "
                "one screen of text costs Qt %ld KB over an empty control, above which the text control "
                "peaks at %ld KB (%.2fx)\n",
                Edit[2] / 1024, Edit[1] / 1024, (Edit[2] - Edit[1]) / LineCount, Base - Empty, Edit[0] - Empty,
                double(Edit[0] - Empty) / FileKb);
    return 0;
}
