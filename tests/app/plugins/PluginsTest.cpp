/*
 * Tests loading of the PDF, sound and print plugins and the messages given when they cannot be
 * used. LoadService and LoadPlugin search the plugin folders, which each test sets for its own
 * scope with TPluginFolderScope. They report failure through an Error string that the tests
 * compare with exact German texts. The PluginsMissing fixture points the folders at a new empty
 * directory, so every load fails. Its tests check that the PDF preview, printing and the alarm
 * sound each pass the reason on and the program goes on.
 */
#include "app/alarm/AlarmSound.h"
#include "app/preview/HexPreview.h"
#include "app/preview/PreviewChain.h"
#include "app/preview/PreviewFiles.h"
#include "common/PluginFolders.h"
#include "common/QtPrinters.h"
#include "common/TestEnv.h"
#include "platform/core/Exceptions.h"
#include "platform/plugins/PdfService.h"
#include "platform/plugins/Printers.h"
#include "platform/plugins/SoundService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// %1 is the plugin's base name; the missing file is named lib<name>.so.
const QString Missing = QStringLiteral("Das Modul \"lib%1.so\" wurde nicht gefunden.");

TEST(Plugins, EachServiceLoadsFromTheBuild)
{
    QString Error;
    EXPECT_NE(LoadService<IPdfService>(QString::fromLatin1(PdfPluginName), Error), nullptr) << Error.toStdString();
    EXPECT_NE(LoadService<ISoundService>(QString::fromLatin1(SoundPluginName), Error), nullptr) << Error.toStdString();
    EXPECT_NE(LoadService<IPrintService>(QString::fromLatin1(PrintPluginName), Error), nullptr) << Error.toStdString();
    // The sound plugin is found but does not provide the PDF interface. The error then names the
    // module by its plain name, not by its file name.
    EXPECT_EQ(LoadService<IPdfService>(QString::fromLatin1(SoundPluginName), Error), nullptr);
    EXPECT_EQ(Error, QStringLiteral("Das Modul \"plenvo_sound\" bietet nicht, was das Programm erwartet."));
}

TEST(Plugins, WithoutChosenFoldersThoseOfTheProgramAreSearched)
{
    const QString Dir = QCoreApplication::applicationDirPath();
    const TPluginFolderScope Restore(BuildPluginFolder());
    SetPluginFolders({});
    // With no folders chosen, PluginFolders gives two folders: plugins beside the program first,
    // then the cleaned path ../lib/plenvo/plugins relative to it.
    EXPECT_EQ(PluginFolders(), (QStringList{Dir + "/plugins", QDir::cleanPath(Dir + "/../lib/plenvo/plugins")}));
}

TEST(Plugins, APrinterDescribesItsPagesAndPrintsToPdf)
{
    const std::unique_ptr<TPrinter> Screen = CreatePrinter();
    const std::unique_ptr<TPrinter> High = CreatePrinter(TPrinterResolution::High);
    EXPECT_GT(High->Resolution(), Screen->Resolution());
    for (TPrinter *Printer : {Screen.get(), High.get()}) {
        // The page rectangle has the same size as the paint device and must not be empty, at
        // either resolution.
        EXPECT_EQ(Printer->PageRect().size(), QSize(Printer->Device().width(), Printer->Device().height()));
        EXPECT_FALSE(Printer->PageRect().isEmpty());
    }
    const QString FileName = TestEnv::NewDir() + QStringLiteral("/seiten.pdf");
    High->SetPdfFile(FileName);
    High->SetCopyCount(2);
    EXPECT_EQ(High->CopyCount(), 2);
    {
        QPainter Painter;
        ASSERT_TRUE(Painter.begin(&High->Device()));
        Painter.drawText(High->PageRect().topLeft() + QPoint(0, 100), QStringLiteral("Seite"));
    }
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // A PDF file starts with these four bytes.
    EXPECT_TRUE(File.read(4) == "%PDF");
}

// Every heavy part with an empty plugin folder: each says what is missing,
// the rest of the program goes on.
class PluginsMissing : public testing::Test {
protected:
    QString Dir = TestEnv::NewDir() + QStringLiteral("/");
    // Every test in the fixture gets a fresh, empty plugin folder.
    TPluginFolderScope Empty{TestEnv::NewDir()};

    // A new folder holding a print plugin file that is no module; its path.
    static QString DamagedPrintPlugin()
    {
        // The file has the print plugin's library name but holds plain text, so it is found but
        // cannot be loaded.
        const QString Path = TestEnv::NewDir() + QStringLiteral("/libplenvo_print.so");
        QFile Damaged(Path);
        if (Damaged.open(QIODevice::WriteOnly))
            Damaged.write("kein Modul");
        return Path;
    }
};

TEST_F(PluginsMissing, EachIsNamedAsMissing)
{
    for (const char *Name : {PdfPluginName, SoundPluginName, PrintPluginName}) {
        QString Error;
        EXPECT_EQ(LoadPlugin(QString::fromLatin1(Name), Error), nullptr) << Name;
        // The error for each plugin is the Missing text filled with that plugin's own name.
        EXPECT_EQ(Error, Missing.arg(QString::fromLatin1(Name)));
    }
}

TEST_F(PluginsMissing, ADamagedPluginFileIsNamedWithQtsReason)
{
    const QString Damaged = DamagedPrintPlugin();
    const TPluginFolderScope Scope(QFileInfo(Damaged).path());
    QString Error;
    EXPECT_EQ(LoadPlugin(QString::fromLatin1(PrintPluginName), Error), nullptr);
    // Only the prefix up to the opening parenthesis is checked, because Qt supplies the reason
    // that follows it.
    EXPECT_TRUE(Error.startsWith(QStringLiteral("Das Modul \"%1\" konnte nicht geladen werden (").arg(Damaged)))
        << Error.toStdString();
}

// A damaged file in the first folder does not hide a good one in the next;
// when none loads, the first failure is named.
TEST_F(PluginsMissing, AFolderWhosePluginFailsIsPassedOver)
{
    const QString Damaged = DamagedPrintPlugin();
    const QString Folder = QFileInfo(Damaged).path();
    QString Error;
    {
        // The damaged file comes first and the build folder second, and the service still loads
        // from the second folder.
        const TPluginFolderScope Scope(QStringList{Folder, BuildPluginFolder()});
        EXPECT_NE(LoadService<IPrintService>(QString::fromLatin1(PrintPluginName), Error), nullptr)
            << Error.toStdString();
    }
    const TPluginFolderScope Scope(QStringList{Folder, TestEnv::NewDir()});
    // The second folder is empty this time. The error names the damaged file from the first
    // folder, not a missing module, because the first failure is kept.
    EXPECT_EQ(LoadPlugin(QString::fromLatin1(PrintPluginName), Error), nullptr);
    EXPECT_TRUE(Error.startsWith(QStringLiteral("Das Modul \"%1\" konnte nicht geladen werden (").arg(Damaged)))
        << Error.toStdString();
}

TEST_F(PluginsMissing, APdfShowsAsHexDumpUnderTheReason)
{
    PreviewFiles::WritePdf(Dir + "brief.pdf", 2);
    QWidget Panel;
    // Without the PDF plugin the PDF kind fails, so the chooser falls through to the hex dump.
    const TPreviewChoice Choice = ChoosePreview(&Panel, Dir + "brief.pdf", PreviewKinds(Dir + "brief.pdf"));
    ASSERT_NE(dynamic_cast<THexPreview *>(Choice.Preview.get()), nullptr);
    EXPECT_EQ(PreviewFallbackNote(Dir + "brief.pdf", Choice.Preview.get()),
              QStringLiteral("Die PDF-Vorschau steht nicht zur Verfügung: ") + Missing.arg("plenvo_pdf"));
}

TEST_F(PluginsMissing, PrintingRaisesTheReason)
{
    try {
        CreatePrinter();
        // This line is reached only if CreatePrinter returns instead of throwing.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("Drucken steht nicht zur Verfügung: ") + Missing.arg("plenvo_print"));
    }
}

TEST_F(PluginsMissing, TheAlarmStaysSilentAndSaysSoOnce)
{
    TEffectSound Sound;
    QStringList Told;
    Sound.OnUnavailable = [&](const QString &Message) { Told << Message; };
    // The alarm is played three times, but OnUnavailable must report the missing sound plugin only
    // once.
    for (int Alarm = 0; Alarm < 3; ++Alarm)
        Sound.Play();
    EXPECT_EQ(Told,
              QStringList{QStringLiteral("Der Alarmton kann nicht abgespielt werden: ") + Missing.arg("plenvo_sound")});
}

}  // namespace
