#include "app/program/Startup.h"

#include "app/dialogs/OptionsDialog.h"
#include "app/editor/EditFrameEditor.h"
#include "app/main/ListBox.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/widgets/SingleInstance.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The entry editor of the main window while it exists.
TEntryEditor *CreateEntryEditor(QWidget *Parent)
{
    TEntryEditorHost Host;
    Host.SelectedEntry = []() -> TThemeItem * {
        if (!MainForm)
            return nullptr;
        const int Row = MainForm->ThemeList->ItemIndex();
        return Row < 0 ? nullptr : dynamic_cast<TThemeItem *>(MainForm->ThemeList->Objects(Row));
    };
    Host.BodyChange = [](TThemeItem *Item, const QString &Body) {
        if (MainForm)
            MainForm->EntryEditorChange(Item, Body);
    };
    Host.AttributeChange = [] {
        if (MainForm)
            MainForm->UpdateForm();
    };
    return new TEditFrameEditor(Parent, std::move(Host));
}

}  // namespace

bool FirstInstance = true;

void CheckSingleInstance()
{
    auto *Gate = new TSingleInstance(ProductName, ProductName, QCoreApplication::instance());
    FirstInstance = Gate->Acquire();
}

void InitProgram()
{
    // The program speaks German: month and day names, and the standard
    // buttons of Qt's own dialogs ("Ja", "Nein", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *Translator = new QTranslator(QCoreApplication::instance());
    if (Translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Translator);
    StartLanguageResources();
    TFormManager::SetRegistryKey(ProgramRegistryKey());
    SetApplicationTitle(QStringLiteral("Plenvo 1.0"));
}

std::unique_ptr<TMainForm> CreateMainForm(TMainFormSetup Setup)
{
    if (!Setup.CreateEditor)
        Setup.CreateEditor = CreateEntryEditor;
    auto Form = std::make_unique<TMainForm>(std::move(Setup));
    TFormManager::ReadPlacement(Form.get());
    ReadOptions();
    return Form;
}

void FinishMainForm(std::unique_ptr<TMainForm> Form)
{
    WriteOptions();
    TFormManager::WritePlacement(Form.get());
    Form.reset();
}
