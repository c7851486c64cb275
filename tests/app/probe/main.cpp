#include "app/editor/EditFrame.h"
#include "app/editor/EditFrameEditor.h"
#include "app/main/ListBox.h"
#include "app/program/Startup.h"
#include "data/ProgramState.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/RichEdit.h"
#include "platform/widgets/TerminationSignals.h"

#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <cstdio>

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
int main(int argc, char **argv)
{
    TApplication Application(argc, argv);
    const QStringList Args = Application.arguments();
    CheckSingleInstance();
    if (!FirstInstance)
        return 1;
    InitProgram();
    std::unique_ptr<TMainForm> Form = CreateMainForm();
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
