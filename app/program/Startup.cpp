/*
 * Holds the steps that main calls in order around the message loop. The data folder and the
 * single-instance gate decide whether this process may run; the result is left in FirstInstance
 * and StartRefusal for main to read. A process that may run then sets its locale, translations and
 * deferred settings writes, and builds the main window with an entry editor before reading
 * placement and options. At the end these are written back before the settings are flushed.
 */
#include "app/program/Startup.h"

#include "app/dialogs/OptionsDialog.h"
#include "app/editor/EditFrameEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "data/DataFolder.h"
#include "data/ProgramState.h"
#include "data/StaleFiles.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/widgets/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The entry editor of the main window while it exists.
TEntryEditor *CreateEntryEditor(QWidget *Parent)
{
    // The editor reaches the main window only through these callbacks, which read the global
    // MainForm on each call, so they do nothing, or give no entry, while that window does not
    // exist.
    TEntryEditorHost Host;
    Host.SelectedEntry = []() -> TThemeItem * {
        if (!MainForm)
            return nullptr;
        return MainForm->ThemeList->Entry(MainForm->ThemeList->ItemIndex());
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
QString StartRefusal;

namespace {

QString DataFolderUnusable(const QString &Reason)
{
    return Reason + QStringLiteral("\n\nBitte sorgen Sie dafür, dass Sie in diesem Ordner Dateien anlegen und ändern "
                                   "dürfen und dass auf seinem Datenträger Platz frei ist, und starten Sie Plenvo "
                                   "dann erneut.");
}

}  // namespace

void CheckSingleInstance()
{
    // Both are reset first, so a data folder that cannot be had leaves this process refused rather
    // than first.
    FirstInstance = false;
    StartRefusal.clear();
    try {
        DataDir = GetDataDir();
    } catch (const Exception &E) {
        StartRefusal = DataFolderUnusable(E.Message());
        return;
    }
    // chopped(1) drops the trailing separator of DataDir, so the folder is shown to the user
    // without it.
    const QString Folder = QDir::toNativeSeparators(DataDir.chopped(1));
    // The gate is parented to the application object, so it and its lock live until that object is
    // destroyed.
    auto *Gate = new TSingleInstance(ProductName, ProductName, DataDir, QCoreApplication::instance());
    FirstInstance = Gate->Acquire();
    switch (Gate->State()) {
    case TSingleInstance::gsFirst:
        // Stale save and body files are removed only while the gate is held, so no other session
        // on this data folder can still be using them.
        RemoveStaleSaveFiles(DataDir);
        RemoveStaleBodyFiles(DataDir);
        break;
    case TSingleInstance::gsBusy:
        StartRefusal = QStringLiteral("Plenvo ist mit dem Datenordner \"%1\" bereits geöffnet, in einer anderen "
                                      "Sitzung dieses Benutzers. Bitte arbeiten Sie dort weiter oder beenden Sie "
                                      "Plenvo dort zuerst.")
                           .arg(Folder);
        break;
    case TSingleInstance::gsUnavailable:
        StartRefusal = DataFolderUnusable(QStringLiteral("Plenvo kann in seinem Datenordner \"%1\" nicht "
                                                         "schreiben (%2).")
                                              .arg(Folder, Gate->ErrorString()));
        break;
    default:
        break;
    }
}

void ShowStartRefusal()
{
    // The title is set here as well, because a refused start never runs InitProgram.
    SetApplicationTitle(QStringLiteral("Plenvo 1.0"));
    TMessageBoxDialogs().ShowError(nullptr, StartRefusal);
}

void InitProgram()
{
    // The program speaks German: month and day names, and the standard
    // buttons of Qt's own dialogs ("Ja", "Nein", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *Translator = new QTranslator(QCoreApplication::instance());
    // Without a translation file for the locale the translator is not installed, and Qt's dialogs
    // keep their built-in texts.
    if (Translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Translator);
    StartLanguageResources();
    // The options and placement changed in one go reach the settings file
    // together.
    TRegistry::SetDeferWrites(true);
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
    // The window is destroyed before Flush, so settings written while it is destroyed are included
    // in the flush.
    Form.reset();
    TRegistry::Flush();
}
