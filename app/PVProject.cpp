/*
 * Runs the program: a second instance quits at once; otherwise the main window is created under an
 * exception guard, shown, and run through the event loop. Its settings are stored on exit.
 */
#include "app/PVStartup.h"
#include "data/PVVariables.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/TerminationSignals.h"

int main(int argc, char **argv)
{
    TApplication Application(argc, argv);
    CheckSingleInstance();
    if (!FirstInstance)
        return 0;
    InitProgram();
    std::unique_ptr<TMainForm> Form;
    // When the guarded creation fails, the program exits with 1 before any window is shown.
    if (!DeliverGuarded([&Form] { Form = CreateMainForm(); return true; }, Application.OnException))
        return 1;
    CloseOnTerminationSignals([&Form] { Form->close(); });
    Form->show();
    const int Result = Application.exec();
    FinishMainForm(std::move(Form));
    return Result;
}
