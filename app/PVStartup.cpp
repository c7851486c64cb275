/*
 * Performs the steps around the main window's life: program setup, creation with placement and
 * options, and the matching save of options and placement.
 */
#include "app/PVStartup.h"

#include "app/PVOptions.h"
#include "data/PVVariables.h"
#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "platform/ApplicationTitle.h"

void InitProgram()
{
    StartLanguageResources();
    TFormManager::SetRegistryKey(ProgramRegistryKey());
    SetApplicationTitle(QStringLiteral("Plenvo 1.0"));
}

std::unique_ptr<TMainForm> CreateMainForm(TMainFormSetup Setup)
{
    auto Form = std::make_unique<TMainForm>(std::move(Setup));
    TFormManager::ReadPlacement(Form.get());
    ReadOptions();
    return Form;
}

void FinishMainForm(std::unique_ptr<TMainForm> Form)
{
    WriteOptions();
    TFormManager::WritePlacement(Form.get());
    // The placement is written while the window still exists, which is why the reset comes last.
    Form.reset();
}
