// The main window's file commands: the data file opened at start, new,
// open, save and save as, and the save before the window closes.

#include "app/main/MainForm.h"

#include "app/alarm/DateAlarm.h"
#include "app/main/FileNames.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainFormOptions.h"
#include "data/DataFileLock.h"
#include "data/DataFolder.h"
#include "data/ProgramState.h"
#include "data/SaveTransaction.h"
#include "data/StaleFiles.h"
#include "data/ThemeItems.h"
#include "library/FormManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LinkTarget.h"
#include "platform/core/Registry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

using namespace MainFormOptions;

namespace {

// Used only for paths shown in messages; the names kept in the members and compared with each
// other stay in the form they were built in.
QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

}  // namespace

// Runs at start. It reads the stored data file name, which defaults to a file in DataDir, takes
// over any notice left by the previous session, and loads the file. FStartError gathers a settings
// failure and a load error; it is only built here and shown later.
void TMainForm::StartDataFile()
{
    FStoredDataFile = TFormManager::ReadOption(DataFileValue, DataDir + QStringLiteral("plenvo.thm"));
    // Settings that could not be read may have named another data file.
    const QString Settings = TRegistry::TakeReadFailure();
    // The notice is cleared in the stored options as soon as it is read, so it appears in one
    // start only; AddStartNotice appends to the same option.
    FStartNotice = TFormManager::ReadOption(StartNoticeValue, QString());
    if (!FStartNotice.isEmpty())
        TFormManager::WriteOption(StartNoticeValue, QString());
    // A save writes its temporary files beside the file that the data
    // file's links lead to.
    RemoveStaleSaveFiles(QFileInfo(LinkTarget(FStoredDataFile)).absolutePath());
    const QString Error = LoadDataFile(FStoredDataFile);
    FStartError = Settings;
    if (Error.isEmpty()) {
        // On success a settings failure gets a sentence naming the file that was opened, since the
        // failed read may have named another one.
        if (!FStartError.isEmpty())
            FStartError += QStringLiteral(" Geöffnet ist die Datendatei \"%1\"; eine andere öffnen Sie mit "
                                          "\"Datendatei öffnen...\".")
                               .arg(NativeName(FStoredDataFile));
        return;
    }
    if (!FStartError.isEmpty())
        FStartError += QStringLiteral("\n\n");
    FStartError += Error
        + QStringLiteral("\n\nPlenvo beginnt mit einer leeren Todoliste, die in keine Datei "
                         "gespeichert wird. Die Datei bleibt unverändert und wird beim nächsten "
                         "Start wieder geöffnet.");
    // The file stays untouched and keeps its place in "DataFile"; this
    // session works on an empty document that no save writes anywhere. The
    // error is shown once the window is up.
    FDataFileName.clear();
    // LoadDataFile returns a lock failure before it clears the alarms, so they are cleared here as
    // well.
    FDateAlarm->Clear();
    ThemeItems->New(QString(), ThemeView, ThemeList);
    UpdateForm();
}

// Shows a settings read failure that is still pending, such as one from option reads after
// StartDataFile took the first; with none pending nothing is shown.
void TMainForm::ShowSettingsFailure()
{
    if (const QString Failure = TRegistry::TakeReadFailure(); !Failure.isEmpty())
        FDialogs->ShowError(this, Failure);
}

// Returns true only when LoadDataFile returned no message; the message is shown here, so callers
// need not show it again.
bool TMainForm::OpenDataFile(const QString &FileName)
{
    const QString Error = LoadDataFile(FileName);
    if (!Error.isEmpty())
        FDialogs->ShowError(this, Error);
    return Error.isEmpty();
}

// Returns an empty string on success, else the message to show. The lock is taken before anything
// is touched, so a file busy in another session is not read. A missing file, or one LoadFromFile
// reports false for, becomes a new document under FileName; only an exception counts as failure.
// The lock is kept and both names are set only after success.
QString TMainForm::LoadDataFile(const QString &FileName)
{
    std::unique_ptr<TDataFileLock> Lock;
    if (const QString Busy = LockDataFile(FileName, Lock); !Busy.isEmpty())
        return Busy;
    FDateAlarm->Clear();
    try {
        if (!QFileInfo::exists(FileName) || !ThemeItems->LoadFromFile(FileName, ThemeView, ThemeList))
            ThemeItems->New(FileName, ThemeView, ThemeList);
    } catch (const Exception &E) {
        return E.Message();
    }
    KeepLock(std::move(Lock));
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
        // The entry list is refilled for all themes before its own selection is checked below, so
        // row 0 of the refilled list is what gets selected.
        ThemeItems->GetThemeTodos(*ThemeList);
    }
    if (ThemeList->ItemIndex() < 0 && ThemeList->Count() > 0)
        ThemeList->SetItemIndex(0);
}

// Returns true only when SaveToFile threw nothing. Without an open file it saves nothing and names
// the stored file, which StartDataFile could not load.
bool TMainForm::SaveDataFile()
{
    if (FDataFileName.isEmpty()) {
        FDialogs->ShowError(this, QStringLiteral("Es ist keine Datendatei geöffnet, in die gespeichert werden kann. "
                                                 "Die Datendatei \"%1\" wurde nicht geladen und bleibt unverändert.\n\n"
                                                 "Um die Todos dieser Sitzung zu behalten, speichern Sie sie mit "
                                                 "\"Datendatei speichern unter...\" in eine andere Datendatei.")
                                      .arg(FStoredDataFile));
        return false;
    }
    try {
        ThemeItems->SaveToFile(FDataFileName, ThemeList);
        return true;
    } catch (const Exception &E) {
        // A message about the backup alone would hide that the data file
        // was not written either.
        if (ThemeItems->DataFileWritten())
            FDialogs->ShowError(this, E.Message());
        else
            FDialogs->ShowError(this,
                                QStringLiteral("Plenvo konnte die Datendatei \"%1\" nicht speichern.\n\n%2\n\n"
                                               "Die Änderungen dieser Sitzung sind noch nicht gespeichert.")
                                    .arg(NativeName(FDataFileName), E.Message()));
        return false;
    }
}

// Returns an empty string when FileName may be used, else the message. A held lock that covers
// FileName is reused and Lock stays null; otherwise Lock keeps a new lock only when TryLock
// succeeded. FDataFileLock is never changed here; callers pass Lock to KeepLock after their own
// step worked.
QString TMainForm::LockDataFile(const QString &FileName, std::unique_ptr<TDataFileLock> &Lock) const
{
    if (FDataFileLock && FDataFileLock->Covers(FileName))
        return QString();
    Lock = std::make_unique<TDataFileLock>(FileName);
    if (Lock->TryLock())
        return QString();
    Lock.reset();
    return QStringLiteral("Die Datendatei \"%1\" ist in einer anderen Plenvo-Sitzung geöffnet und wird dort "
                          "gespeichert. Plenvo lässt sie hier unverändert; bitte arbeiten Sie dort weiter oder "
                          "beenden Sie Plenvo dort zuerst.")
        .arg(NativeName(FileName));
}

// A null Lock means the held lock was reused; a new one replaces FDataFileLock, whose old lock is
// destroyed by the move assignment.
void TMainForm::KeepLock(std::unique_ptr<TDataFileLock> Lock)
{
    if (Lock)
        FDataFileLock = std::move(Lock);
}

// Reports files a save moved aside. Data adds the link target when FileName leads elsewhere. A
// non-empty Kept means the data file itself had been changed elsewhere; otherwise only a backup
// was kept. While terminating, the text becomes a start notice instead of a dialog.
void TMainForm::ReplacedFileKept(const TKeptFiles &Kept)
{
    QString Text;
    const QString Data = Kept.Target == Kept.FileName ? QStringLiteral("\"%1\"").arg(NativeName(Kept.FileName))
                                                      : QStringLiteral("\"%1\" (eine Verknüpfung mit \"%2\")")
                                                            .arg(NativeName(Kept.FileName), NativeName(Kept.Target));
    if (!Kept.Kept.isEmpty()) {
        Text = QStringLiteral("Die Datendatei %1 wurde von einem anderen Programm angelegt, ersetzt oder geändert, "
                              "seit Plenvo sie geöffnet oder zuletzt gespeichert hat. Jene Fassung ist nun unter "
                              "\"%2\" aufbewahrt; in \"%3\" stehen die Todos dieser Sitzung.")
                   .arg(Data, NativeName(Kept.Kept), NativeName(Kept.Target));
        if (!Kept.KeptBackup.isEmpty())
            Text += QStringLiteral(" Die Sicherungskopie, die daneben lag, ist unter \"%1\" aufbewahrt.")
                        .arg(NativeName(Kept.KeptBackup));
    } else {
        Text = QStringLiteral("Neben der Datendatei %1 lag eine Sicherungskopie, die nicht von dieser Sitzung "
                              "stammt. Sie ist nun unter \"%2\" aufbewahrt.")
                   .arg(Data, NativeName(Kept.KeptBackup));
    }
    if (FTerminating)
        AddStartNotice(Text);
    else
        FDialogs->ShowInformation(this, Text);
}

// While a close is running FClosing is set and no second close starts; the running SaveForClose
// sees FTerminating at its next check, such as after AskSaveFailed returns.
void TMainForm::Terminate()
{
    FTerminating = true;
    if (!FClosing)
        close();
}

// Returns true when the window may close. FClosing stays set for the whole call and the rollback
// restores it on every return. A session without a data file closes at once when it has no items;
// otherwise the user is asked, or a copy is kept when terminating.
bool TMainForm::SaveForClose()
{
    const QScopedValueRollback<bool> Closing(FClosing, true);
    if (FDataFileName.isEmpty()) {
        if (ThemeItems->Items.Count() == 0)
            return true;
        if (!FTerminating &&
            FDialogs->Ask(this, QStringLiteral("Die Todos dieser Sitzung gehören zu keiner Datendatei und gehen "
                                               "beim Beenden verloren.\n\nTrotzdem beenden?")))
            return true;
        if (!FTerminating)
            return false;
        if (KeepUnsaved(QString()))
            return true;
        FTerminating = false;
        FDialogs->ShowError(this, QStringLiteral("Plenvo soll beendet werden, kann die Todos dieser Sitzung aber "
                                                 "weder neben der Datendatei noch im Datenordner noch im "
                                                 "persönlichen Ordner aufbewahren. "
                                                 "Das Fenster bleibt offen."));
        return false;
    }
    // Loops until a save succeeds or an answer ends it. When terminating, a failed save is kept as
    // a copy with the error; if even that fails, FTerminating is cleared and the user is asked as
    // at a normal close.
    for (;;) {
        QString Error;
        try {
            ThemeItems->SaveToFile(FDataFileName, ThemeList);
            return true;
        } catch (const Exception &E) {
            Error = E.Message();
        }
        if (FTerminating) {
            if (KeepUnsaved(Error))
                return true;
            FTerminating = false;
            Error += QStringLiteral("\n\nAuch eine Kopie der Todos kann weder neben der Datendatei noch im "
                                    "Datenordner noch im persönlichen Ordner angelegt werden.");
        }
        const TMainDialogs::TSaveFailedAnswer Answer = FDialogs->AskSaveFailed(this, Error);
        // A termination signal cancelled the question: the save is tried
        // once more, and what it cannot write is kept.
        if (FTerminating)
            continue;
        switch (Answer) {
        case TMainDialogs::sfRetry:
            break;
        case TMainDialogs::sfKeepOpen:
            return false;
        case TMainDialogs::sfCloseWithoutSaving:
            return true;
        }
    }
}

// Tries the stored file's folder, DataDir and the home folder in this order, each under a free
// name FreeFileName derives from the stored file name. SaveCopyToFile leaves FDataFileName as it
// is. The first copy written records a start notice and returns true; an empty Error marks a
// session without a data file.
bool TMainForm::KeepUnsaved(const QString &Error)
{
    const QFileInfo Stored(FStoredDataFile);
    const QString Folders[] = {Stored.absolutePath(), DataDir, QDir::homePath()};
    for (const QString &Folder : Folders) {
        const QString Kept = TSaveTransaction::FreeFileName(QDir(Folder).filePath(Stored.fileName()),
                                                            QStringLiteral("nicht gespeichert"));
        try {
            ThemeItems->SaveCopyToFile(Kept, ThemeList);
        } catch (const Exception &) {
            continue;
        }
        const QString Reopen = QStringLiteral("Mit \"Datendatei öffnen...\" können Sie mit ihnen weiterarbeiten.");
        if (Error.isEmpty())
            AddStartNotice(QStringLiteral("Plenvo wurde beendet, als seine Todos zu keiner Datendatei gehörten. "
                                          "Sie wurden in \"%1\" aufbewahrt. ")
                               .arg(NativeName(Kept))
                           + Reopen);
        else
            AddStartNotice(QStringLiteral("Plenvo wurde beendet, als es die Datendatei \"%1\" nicht speichern "
                                          "konnte:\n%2\n\nDie Todos jener Sitzung wurden in \"%3\" aufbewahrt. ")
                               .arg(NativeName(FDataFileName), Error, NativeName(Kept))
                           + Reopen);
        return true;
    }
    return false;
}

// Appends with a blank line between, so several notices of one session, such as a moved file and a
// kept copy, reach the next start, where StartDataFile reads and clears them.
void TMainForm::AddStartNotice(const QString &Text)
{
    const QString Stored = TFormManager::ReadOption(StartNoticeValue, QString());
    TFormManager::WriteOption(StartNoticeValue, Stored.isEmpty() ? Text : Stored + QStringLiteral("\n\n") + Text);
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    // FCloseHandled lets SaveForClose run once: after a close it accepted, later close events pass
    // straight on. Ignoring the event keeps the window open.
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

// Returns whether the current document may be left: an open data file must be saved first, and a
// session without one goes on only when it has no items or the user agrees.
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
    std::unique_ptr<TDataFileLock> Lock;
    if (const QString Busy = LockDataFile(Name, Lock); !Busy.isEmpty()) {
        FDialogs->ShowError(this, Busy);
        return;
    }
    FDateAlarm->Clear();
    try {
        ThemeItems->New(Name, ThemeView, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return;
    }
    KeepLock(std::move(Lock));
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
    // DataFileNameOf may change the chosen path, so existence is checked on its result;
    // LoadDataFile would otherwise start a new empty document for a missing name.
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
    std::unique_ptr<TDataFileLock> Lock;
    if (const QString Busy = LockDataFile(Name, Lock); !Busy.isEmpty()) {
        FDialogs->ShowError(this, Busy);
        return;
    }
    try {
        ThemeItems->SaveToFile(Name, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        // Where only the backup failed, the data file was written under the
        // new name, which is the open one from now on.
        if (ThemeItems->FileName() != Name)
            return;
    }
    KeepLock(std::move(Lock));
    FDataFileName = Name;
    FStoredDataFile = Name;
    UpdateForm();
}
