/*
 * Starts and ends the program: a refused start ends before any window exists, and the main window
 * is shown only once it has been created without an exception.
 */
#include "app/program/Startup.h"
#include "data/ProgramState.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/TerminationSignals.h"

int main(int argc, char **argv)
{
    TApplication Application(argc, argv);
    CheckSingleInstance();
    if (!FirstInstance) {
        // An empty refusal means this start handed over to the first instance, which is no error.
        if (StartRefusal.isEmpty())
            return 0;
        ShowStartRefusal();
        return 1;
    }
    InitProgram();
    std::unique_ptr<TMainForm> Form;
    if (!DeliverGuarded([&Form] { Form = CreateMainForm(); return true; }, Application.OnException))
        return 1;
    CloseOnTerminationSignals([&Form] { Form->Terminate(); });
    Form->show();
    const int Result = Application.exec();
    FinishMainForm(std::move(Form));
    return Result;
}
