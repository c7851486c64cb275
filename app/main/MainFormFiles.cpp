// The main window's file commands: the data file opened at start, new,
// open, save and save as, and the save before the window closes.

#include "app/main/MainForm.h"

#include "app/alarm/DateAlarm.h"
#include "app/main/FileNames.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainFormOptions.h"
#include "data/DataFolder.h"
#include "data/StaleFiles.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "platform/core/Exceptions.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

using namespace MainFormOptions;

void TMainForm::StartDataFile()
{
    FStoredDataFile = TFormManager::ReadOption(DataFileValue, DataDir + QStringLiteral("plenvo.thm"));
    RemoveStaleSaveFiles(QFileInfo(FStoredDataFile).absolutePath());
    const QString Error = LoadDataFile(FStoredDataFile);
    if (Error.isEmpty())
        return;
    FStartError = Error + QStringLiteral("\n\nPlenvo beginnt mit einer leeren Todoliste, die in keine Datei "
                                         "gespeichert wird. Die Datei bleibt unverändert und wird beim nächsten "
                                         "Start wieder geöffnet.");
    // The file stays untouched and keeps its place in "DataFile"; this
    // session works on an empty document that no save writes anywhere. The
    // error is shown once the window is up.
    FDataFileName.clear();
    FDateAlarm->Clear();
    ThemeItems->New(ThemeView, ThemeList);
    UpdateForm();
}

bool TMainForm::OpenDataFile(const QString &FileName)
{
    const QString Error = LoadDataFile(FileName);
    if (!Error.isEmpty())
        FDialogs->ShowError(this, Error);
    return Error.isEmpty();
}

QString TMainForm::LoadDataFile(const QString &FileName)
{
    FDateAlarm->Clear();
    try {
        if (!QFileInfo::exists(FileName) || !ThemeItems->LoadFromFile(FileName, ThemeView, ThemeList))
            ThemeItems->New(ThemeView, ThemeList);
    } catch (const Exception &E) {
        return E.Message();
    }
    FDataFileName = FileName;
    FStoredDataFile = FileName;
    SelectAfterLoad();
    RefreshSelection();
    return QString();
}

void TMainForm::SelectAfterLoad()
{
    // A stored filter that names no theme any more lists all themes, and a
    // stored entry row that does not exist selects the first row, so that
    // the entry list is never left without a selection.
    if (ThemeView->ItemIndex() < 0 && ThemeView->Count() > 0) {
        ThemeView->SetItemIndex(0);
        ThemeItems->SetTheme(QString());
        ThemeItems->GetThemeTodos(*ThemeList);
    }
    if (ThemeList->ItemIndex() < 0 && ThemeList->Count() > 0)
        ThemeList->SetItemIndex(0);
}

bool TMainForm::SaveDataFile()
{
    if (FDataFileName.isEmpty()) {
        FDialogs->ShowError(this, QStringLiteral("Es ist keine Datendatei geöffnet, in die gespeichert werden kann. "
                                                 "Die Datendatei \"%1\" wurde nicht geladen und bleibt unverändert.")
                                      .arg(FStoredDataFile));
        return false;
    }
    try {
        ThemeItems->SaveToFile(FDataFileName, ThemeList);
        return true;
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return false;
    }
}

bool TMainForm::SaveForClose()
{
    if (FDataFileName.isEmpty())
        return ThemeItems->Items.Count() == 0 ||
               FDialogs->Ask(this, QStringLiteral("Die Todos dieser Sitzung gehören zu keiner Datendatei und gehen "
                                                  "beim Beenden verloren.\n\nTrotzdem beenden?"));
    for (;;) {
        try {
            ThemeItems->SaveToFile(FDataFileName, ThemeList);
            return true;
        } catch (const Exception &E) {
            switch (FDialogs->AskSaveFailed(this, E.Message())) {
            case TMainDialogs::sfRetry:
                break;
            case TMainDialogs::sfKeepOpen:
                return false;
            case TMainDialogs::sfCloseWithoutSaving:
                return true;
            }
        }
    }
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    if (!FCloseHandled && !SaveForClose()) {
        Event->ignore();
        return;
    }
    FCloseHandled = true;
    HideListHint();
    QWidget::closeEvent(Event);
}

QString TMainForm::DataFileFolder() const
{
    const QString &Current = FStoredDataFile.isEmpty() ? DataDir : FStoredDataFile;
    return Current.left(Current.lastIndexOf(u'/') + 1);
}

bool TMainForm::SaveBeforeSwitch()
{
    if (!FDataFileName.isEmpty())
        return SaveDataFile();
    return ThemeItems->Items.Count() == 0 ||
           FDialogs->Ask(this, QStringLiteral("Die Todos dieser Sitzung gehören zu keiner Datendatei und gehen "
                                              "dabei verloren.\n\nTrotzdem fortfahren?"));
}

void TMainForm::NewFile1Click()
{
    if (!SaveBeforeSwitch())
        return;
    QString Answer;
    if (!FDialogs->InputQuery(this, QStringLiteral("Eingabe"), QStringLiteral("Name der Datendatei:"), Answer))
        return;
    const QString Name = NewDataFileName(Answer, DataDir);
    if (Name.isEmpty()) {
        FDialogs->ShowMessage(this, QStringLiteral("Fehlerhafte Eingabe: Dateiname ist ungültig!"));
        return;
    }
    // An existing file is never started anew: the next save would replace
    // it and its backup with an empty data file.
    if (QFileInfo::exists(Name)) {
        if (FDialogs->Ask(this, QStringLiteral("Die Datendatei \"%1\" gibt es bereits.\n\n"
                                               "Soll sie geöffnet werden?")
                                    .arg(Name)))
            OpenDataFile(Name);
        return;
    }
    FDateAlarm->Clear();
    try {
        ThemeItems->New(ThemeView, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return;
    }
    FDataFileName = Name;
    FStoredDataFile = Name;
    RefreshSelection();
}

void TMainForm::OpenFile1Click()
{
    if (!SaveBeforeSwitch())
        return;
    QString Chosen;
    if (!FDialogs->ExecuteOpenDialog(this, DataFileFolder(), Chosen))
        return;
    const QString Name = DataFileNameOf(Chosen);
    if (!QFileInfo::exists(Name)) {
        FDialogs->ShowError(this, QStringLiteral("Die Datendatei \"%1\" gibt es nicht.").arg(Name));
        return;
    }
    OpenDataFile(Name);
}

void TMainForm::SaveFile1Click()
{
    SaveDataFile();
    UpdateForm();
}

void TMainForm::SaveFileAs1Click()
{
    QString Chosen = FDataFileName;
    if (!FDialogs->ExecuteSaveDialog(this, DataFileFolder(), Chosen))
        return;
    const QString Name = DataFileNameOf(Chosen);
    // The dialog asked about the file chosen there; a file that only the
    // extension ".thm" names is asked about here.
    const bool Confirmed = Name == QDir::cleanPath(QFileInfo(Chosen).absoluteFilePath()) || Name == FDataFileName;
    if (!Confirmed && QFileInfo::exists(Name) &&
        !FDialogs->Ask(this,
                       QStringLiteral("Die Datei \"%1\" gibt es bereits.\n\nSoll sie ersetzt werden?").arg(Name)))
        return;
    try {
        ThemeItems->SaveToFile(Name, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return;
    }
    FDataFileName = Name;
    FStoredDataFile = Name;
    UpdateForm();
}
