// The text preview on a slow share, in the organiser's main window: an
// entry has three documents, a 3 MB text whose background read hangs in a
// slow read(), another 3 MB text and a small one. With the preview on, the
// user clicks the large text, then the small one; the time runs from the
// second click to the end of the last paint it causes. Beside it, in the
// same rounds, the same click away from the other large text once it was
// read in full. The reads of the slow file are slowed by strace, which
// delays every read() of that file by ReadDelayS seconds, as a network
// share's worth of delay does; the other files are read at the disk's speed.
// Goal: the click away from the hanging read within 1.5x of the other.
// Needs strace and the right to trace this process; skipped without them.

#include "BenchRounds.h"
#include "ProgramFolder.h"

#include "app/documents/DocumentList.h"
#include "app/main/ListBox.h"
#include "app/main/MainForm.h"
#include "app/preview/TextPreview.h"
#include "app/preview/TextPreviewMemo.h"
#include "app/program/Startup.h"
#include "data/ThemeItem.h"
#include "library/FormManager.h"

#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include <sys/prctl.h>

namespace {

constexpr int ReadDelayS = 4;
constexpr double Goal = 1.5;
const char *const What =
    "main window: click from a 3 MB text whose read() hangs 4 s to another document, to last paint";
const char *const Baseline = "the same from a text read in full";

QByteArray LargeText()
{
    QByteArray Bytes;
    for (int Line = 0; Bytes.size() < (qsizetype(3) << 20); ++Line)
        Bytes += "Zeile " + QByteArray::number(Line) + " mit etwas Text, wie er in Notizen steht.\n";
    return Bytes;
}

// Clicks document Row of the main window's document list.
void ClickDocument(TMainForm &Form, int Row)
{
    QTest::mouseClick(Form.TodoList->viewport(), Qt::LeftButton, Qt::NoModifier, Form.TodoList->ItemRect(Row).center());
}

// Whether the text preview shown is still being read or filled in.
bool Loading(const TMainForm &Form)
{
    const auto *Text = dynamic_cast<const TTextPreview *>(Form.Documents()->BasePreview());
    const auto *Memo = Text ? qobject_cast<const TTextPreviewMemo *>(Text->View()) : nullptr;
    return Memo && Memo->Loading();
}

// strace attached to this process, delaying every read() of Slow; stopped
// with the benchmark.
class TSlowReads {
public:
    explicit TSlowReads(const QString &Slow)
    {
        const QString Strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (Strace.isEmpty()) {
            Error = "strace is not installed";
            return;
        }
        // Where only a process's ancestors may trace it, strace may too.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        Process.setProgram(Strace);
        Process.setArguments({"-f", "-q", "-p", QString::number(QCoreApplication::applicationPid()), "-P", Slow, "-e",
                              "trace=read", "-e", QStringLiteral("inject=read:delay_enter=%1s").arg(ReadDelayS), "-o",
                              "/dev/null"});
        Process.start();
        if (!Process.waitForStarted()) {
            Error = "strace cannot be started";
            return;
        }
        // Attached once the threads of this process show it as their tracer.
        if (!QTest::qWaitFor([] { return Traced(); }, 10000))
            Error = "strace cannot trace this process: " + Process.readAllStandardError().trimmed().toStdString();
    }

    ~TSlowReads()
    {
        Process.terminate();
        Process.waitForFinished();
    }

    std::string Error;

private:
    static bool Traced()
    {
        QFile Status(QStringLiteral("/proc/self/status"));
        if (!Status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &Line : Status.readAll().split('\n'))
            if (Line.startsWith("TracerPid:"))
                return Line.mid(10).trimmed() != "0";
        return false;
    }

    QProcess Process;
};

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    const BenchRounds::TProgramFolder Dir;
    BenchRounds::TPaintClock App(argc, argv);
    const QString Slow = Dir.filePath(QStringLiteral("langsam.txt"));
    const QString Read = Dir.filePath(QStringLiteral("gelesen.txt"));
    const QString Small = Dir.filePath(QStringLiteral("klein.txt"));
    BenchRounds::WriteFile(Slow, LargeText());
    BenchRounds::WriteFile(Read, LargeText());
    BenchRounds::WriteFile(Small, "Ein kleiner Text.\n");
    const QString DataFile = Dir.filePath(QStringLiteral("todo.thm"));
    BenchRounds::WriteDataFile(DataFile, 1, [](int) { return QStringLiteral("{\\rtf1\\ansi Notiz}"); });
    TFormManager::WriteOption(QStringLiteral("DataFile"), DataFile);

    std::unique_ptr<TMainForm> Form = CreateMainForm();
    Form->setGeometry(0, 0, 1200, 900);
    Form->show();
    TThemeItem *Entry = Form->ThemeList->Entry(Form->ThemeList->ItemIndex());
    if (!Entry)
        qFatal("the entry is not selected");
    Entry->List.Clear();
    for (const QString &Document : {Slow, Read, Small})
        Entry->List.Add(Document);
    Form->ThemeListClick();
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    App.Settle();
    const TSlowReads SlowReads(Slow);
    if (!SlowReads.Error.empty()) {
        std::printf("%s: %s skipped\n", SlowReads.Error.c_str(), What);
        return 0;
    }
    const auto ClickAway = [&](int From, bool ReadInFull) {
        ClickDocument(*Form, From);
        if (ReadInFull && !QTest::qWaitFor([&Form] { return !Loading(*Form); }, 60000))
            return -1.0;
        App.Settle();
        return App.Pause([&] { ClickDocument(*Form, 2); });
    };
    const BenchRounds::TRounds Rounds = BenchRounds::Alternate([&] { return ClickAway(0, false); },
                                                               [&] { return ClickAway(1, true); }, 5);
    BenchRounds::PrintVerdict(What, Rounds, Baseline, Goal);
    return 0;
}
