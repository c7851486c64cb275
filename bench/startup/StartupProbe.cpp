// The organiser's start as its own main does it, ended at the first paint of
// the main window. Built beside the program, linked as it is.

#include "FirstPaintExit.h"
#include "app/program/Startup.h"
#include "platform/widgets/Application.h"

int main(int argc, char **argv)
{
    TApplication Application(argc, argv);
    CheckSingleInstance();
    if (!FirstInstance)
        return 3;
    InitProgram();
    std::unique_ptr<TMainForm> Form = CreateMainForm();
    const TFirstPaintExit Exit(Form.get());
    Form->show();
    return Application.exec();
}
