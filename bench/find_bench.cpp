// The search "Todo suchen..." as the user starts it, beside grep counting
// the word in the same bodies kept as plain text files, in alternating
// rounds.
//
// Each round starts the organiser afresh, as its own main does, on a data
// file of many entries with formatted bodies: its main window is shown, the
// command opens the search dialog, the word is typed, and the clock runs
// from the click on OK until the last paint of the results in the main
// window. That first search turns every body from RTF into plain text; a
// second search in the same process finds the plain texts kept from the
// first. grep runs as a whole process, once for each of the two searches,
// its output read: the files it counts the word in must be the entries the
// search finds.

#include "BenchRounds.h"

#include "app/find/FindInForm.h"
#include "app/main/ListBox.h"
#include "app/program/Startup.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/Application.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int EntryCount = 10000;
constexpr int BodyLength = 4096;
const QString Word = QStringLiteral("Rotkehlchen");
const QString SearchArgument = QStringLiteral("search");

// The RTF body of entry Index, BodyLength characters: formatted sentences,
// German letters as hexadecimal escapes, and Word in every tenth entry.
QString SampleBody(int Index)
{
    const QString Text = QStringLiteral("Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing elit, "
                                        "\\'e4rger \\'fcber Stra\\'dfen.\\par ");
    QString Body = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                  "\\viewkind4\\uc1\\pard\\f0\\fs20 Eintrag %1: ")
                       .arg(Index);
    if (Index % 10 == 0)
        Body += QStringLiteral("Ein ") + Word + QStringLiteral(" sitzt im Baum. ");
    while (Body.size() < BodyLength - 1)
        Body += Text;
    Body.truncate(BodyLength - 1);
    return Body + u'}';
}

// The program's application object, noting when each paint ends.
class TProgramClock : public BenchRounds::TPaintClockOf<TApplication> {
public:
    using TPaintClockOf::TPaintClockOf;

    // Milliseconds from the click on OK in the search dialog, opened by the
    // main window's command with Word typed, until the results are painted.
    double Search(TMainForm &Form)
    {
        qint64 Start = -1;
        QTimer::singleShot(0, this, [this, &Start] {
            auto *Dialog = qobject_cast<TFindInForm *>(activeModalWidget());
            if (!Dialog)
                qFatal("the search dialog did not open");
            Quiet(Now());
            Dialog->ComboBox1->lineEdit()->selectAll();
            QTest::keyClicks(Dialog->ComboBox1->lineEdit(), Word);
            Quiet(Now());
            Start = Now();
            StartFrom(Start);
            QTest::mouseClick(Dialog->Button1, Qt::LeftButton);
        });
        Form.FindIn1->trigger();
        if (Start < 0)
            qFatal("the search did not run");
        return double(Quiet(Now()) - Start) / 1e6;
    }
};

// The organiser started on the data folder of its environment, searched
// twice; prints the milliseconds of both searches and the rows found.
int SearchAsTheUser(int Argc, char **Argv)
{
    TProgramClock Application(Argc, Argv);
    CheckSingleInstance();
    if (!FirstInstance)
        return 1;
    InitProgram();
    std::unique_ptr<TMainForm> Form = CreateMainForm();
    Form->show();
    Application.Quiet(Application.Now());
    const double First = Application.Search(*Form);
    const int Found = Form->ThemeList->Count();
    const double Repeated = Application.Search(*Form);
    std::printf("%.3f %.3f %d\n", First, Repeated, Found);
    std::fflush(stdout);
    FinishMainForm(std::move(Form));
    return 0;
}

// The output of one run of this benchmark in the role of the organiser.
QList<QByteArray> RunSearches(const QProcessEnvironment &Environment)
{
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.setStandardErrorFile(QProcess::nullDevice());
    Process.start(QCoreApplication::applicationFilePath(), {SearchArgument});
    if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0)
        qFatal("the organiser did not search: status %d code %d", int(Process.exitStatus()), Process.exitCode());
    const QList<QByteArray> Figures = Process.readAllStandardOutput().trimmed().split(' ');
    if (Figures.size() != 3)
        qFatal("the organiser printed no times");
    return Figures;
}

// The files in which the output of grep -c counts a match.
int FilesWithMatches(const QByteArray &Output)
{
    int Files = 0;
    for (const QByteArray &Line : Output.split('\n'))
        if (Line.mid(Line.lastIndexOf(':') + 1).toInt() > 0)
            ++Files;
    return Files;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && argv[1] == SearchArgument)
        return SearchAsTheUser(argc, argv);

    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    const QString Home = Dir.filePath(QStringLiteral("home"));
    const QString DataFolder = Home + QStringLiteral("/data/Zentavo/Plenvo");
    const QString PlainDir = Dir.filePath(QStringLiteral("plain"));
    QDir().mkpath(DataFolder);
    QDir().mkpath(PlainDir);
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("HOME"), Home);
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Home + QStringLiteral("/data"));
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    Environment.insert(QStringLiteral("XDG_CACHE_HOME"), Home + QStringLiteral("/cache"));

    qint64 RtfBytes = 0;
    std::vector<QByteArray> Bodies;
    BenchRounds::WriteDataFile(DataFolder + QStringLiteral("/plenvo.thm"), EntryCount, [&](int Index) {
        const QString Body = SampleBody(Index);
        RtfBytes += Body.size();
        Bodies.push_back(Body.toUtf8());
        return Body;
    });
    for (int Index = 0; Index < EntryCount; ++Index)
        BenchRounds::WriteFile(PlainDir + QStringLiteral("/%1.txt").arg(Index),
                               RtfToPlainText(Bodies[size_t(Index)]).toUtf8());
    std::printf("%d entries, %d-character RTF bodies: %.1f MB of RTF\n", EntryCount, BodyLength,
                double(RtfBytes) / (1024 * 1024));
    const int Found = RunSearches(Environment).at(2).toInt();
    std::printf("the word is found in %d entries\n", Found);
    std::fflush(stdout);

    std::string Fault;
    const auto Grep = [&] {
        const BenchRounds::TProcessRun Run = BenchRounds::RunProcess(
            QStringLiteral("grep"),
            {QStringLiteral("-c"), QStringLiteral("-r"), QStringLiteral("-i"), QStringLiteral("-F"), Word, PlainDir});
        if (const int Files = FilesWithMatches(Run.Output); Files != Found)
            Fault = "grep found the word in " + std::to_string(Files) + " files, the search in " + std::to_string(Found)
                + " entries";
        return Run.Ms;
    };
    std::vector<BenchRounds::TRounds> Rounds = BenchRounds::AlternateFigures(
        [&] {
            const QList<QByteArray> Figures = RunSearches(Environment);
            return std::vector<double>{Figures.at(0).toDouble(), Figures.at(1).toDouble()};
        },
        [&] { return std::vector<double>{Grep(), Grep()}; });
    for (BenchRounds::TRounds &Figure : Rounds)
        Figure.Fault = Fault;
    BenchRounds::PrintVerdict("first search, OK to results painted", Rounds.at(0), "grep -c -r -i -F", 2);
    BenchRounds::PrintVerdict("repeated search, OK to results painted", Rounds.at(1), "grep -c -r -i -F", 2);

    const BenchRounds::TTimes Convert = BenchRounds::Repeat([&] {
        return BenchRounds::Milliseconds([&] {
            for (const QByteArray &Body : Bodies)
                RtfToPlainText(Body);
        });
    });
    std::printf("RTF to plain text alone, on one thread: %s, %.1f ms per MB\n", BenchRounds::Times(Convert).c_str(),
                Convert.Median() / (double(RtfBytes) / (1024 * 1024)));
    return 0;
}
