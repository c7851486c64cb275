#include "app/editor/EditFrame.h"
#include "app/editor/EditFrameEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/program/Startup.h"
#include "data/ProgramState.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/RichEdit.h"
#include "platform/widgets/TerminationSignals.h"

#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

// Prints the messages of the main window instead of showing them, each on a
// line: "Fehler: " or "Hinweis: " and the text with its line ends as "|".
class TPrintedDialogs : public TMessageBoxDialogs {
public:
    void ShowError(QWidget *, const QString &Text) override { Print("Fehler: ", Text); }
    void ShowInformation(QWidget *, const QString &Text) override { Print("Hinweis: ", Text); }

private:
    static void Print(const char *Kind, QString Text)
    {
        std::printf("%s%s\n", Kind, Text.replace(u'\n', u'|').toUtf8().constData());
        std::fflush(stdout);
    }
};

}  // namespace

// The organiser in a second process, for the tests that end it abruptly.
//   type TEXT   starts as the program does on its data folder, types TEXT
//               at the end of the selected entry's body, prints "getippt"
//               and goes on running until it is killed; exits with 1 when
//               it cannot start or no entry is selected.
//   start       starts as the program does and ends at once; exits with 3
//               when it could not open its data file.
//   preview     starts as the program does, shows the preview of the
//               selected entry's first document, prints "Vorschau" once a
//               termination signal closes the window and runs until one
//               does, then ends as the program does; exits with 1 when the
//               entry has no document.
//   show        starts as the program does, shows the window and ends as the
//               program does once the window has said what the start has to
//               say; prints each message (see TPrintedDialogs), then
//               "Datendatei: " and the data file open.
int main(int argc, char **argv)
{
    TApplication Application(argc, argv);
    const QStringList Args = Application.arguments();
    CheckSingleInstance();
    if (!FirstInstance)
        return 1;
    InitProgram();
    TMainFormSetup Setup;
    const bool Show = Args.size() == 2 && Args.at(1) == u"show";
    if (Show)
        Setup.Dialogs = std::make_shared<TPrintedDialogs>();
    std::unique_ptr<TMainForm> Form = CreateMainForm(std::move(Setup));
    if (Show) {
        Form->show();
        // The window says what the start has to say once the event loop runs.
        QTimer::singleShot(0, &Application, &QCoreApplication::quit);
        Application.exec();
        std::printf("Datendatei: %s\n", Form->DataFileName().toUtf8().constData());
        FinishMainForm(std::move(Form));
        return 0;
    }
    if (Args.size() == 3 && Args.at(1) == u"type") {
        Form->show();
        auto *Editor = dynamic_cast<TEditFrameEditor *>(Form->EntryEditor);
        if (!Editor || Form->ThemeList->ItemIndex() < 0)
            return 1;
        TRichEdit *Memo = Editor->Frame()->Editor;
        Memo->setFocus();
        Memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(Memo, Args.at(2));
        std::puts("getippt");
        std::fflush(stdout);
        return Application.exec();
    }
    if (Args.size() == 2 && Args.at(1) == u"preview") {
        Form->show();
        if (Form->TodoList->model()->rowCount() == 0)
            return 1;
        Form->TodoList->SetItemIndex(0);
        Form->FFPreviewSpeed->click();
        // The tests send the signal as soon as this says so.
        CloseOnTerminationSignals([&Form] { Form->Terminate(); });
        std::puts("Vorschau");
        std::fflush(stdout);
        const int Result = Application.exec();
        FinishMainForm(std::move(Form));
        return Result;
    }
    const bool Opened = !Form->DataFileName().isEmpty();
    FinishMainForm(std::move(Form));
    if (Args.size() != 2 || Args.at(1) != u"start")
        return 2;
    return Opened ? 0 : 3;
}
