/*
 * Two single-shot timers both lead to TrySave. FPause restarts on every change, so a save follows
 * a quiet spell; FLongest starts only with the first unsaved change, so a save also comes after
 * Longest however long the typing goes on. A success clears the unsaved flag and stops both
 * timers. A refusal or a failure only restarts FPause, with Pause or Retry. StartAutoSave binds
 * Save, CanSave and OnFailure to the main form and routes the entry editor's edits to Changed.
 */
#include "app/main/AutoSave.h"

#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainForm.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "platform/core/Exceptions.h"

#include <QApplication>

#include <optional>

TAutoSave::TAutoSave(QObject *Parent, TTimes Times) : QObject(Parent), FTimes(Times)
{
    for (QTimer *Timer : {&FPause, &FLongest}) {
        Timer->setSingleShot(true);
        connect(Timer, &QTimer::timeout, this, &TAutoSave::TrySave);
    }
}

void TAutoSave::Changed()
{
    // Storing a pending body during the save changes what the save writes.
    if (FSaving)
        return;
    FUnsaved = true;
    FPause.start(FTimes.Pause);
    // A running FLongest is not restarted, so steady typing cannot push the save beyond Longest
    // after the first unsaved change.
    if (!FLongest.isActive())
        FLongest.start(FTimes.Longest);
}

void TAutoSave::TrySave()
{
    if (!FUnsaved || FSaving)
        return;
    // A refused save waits one more Pause; it does not wait for the next change.
    if (CanSave && !CanSave()) {
        FPause.start(FTimes.Pause);
        return;
    }
    FSaving = true;
    std::optional<QString> Failure;
    // Whatever a save throws, the next change and the retry still find the
    // saver ready.
    try {
        if (Save)
            Save();
    } catch (...) {
        Failure = CurrentExceptionMessage();
    }
    // Cleared before OnFailure runs, so changes made while its message box is open are still
    // counted.
    FSaving = false;
    if (Failure) {
        FPause.start(FTimes.Retry);
        if (!FReported) {
            FReported = true;
            if (OnFailure)
                OnFailure(*Failure);
        }
        return;
    }
    // Only a success clears FReported, so the next failure after it is reported again.
    FUnsaved = false;
    FReported = false;
    FPause.stop();
    FLongest.stop();
}

TAutoSave *StartAutoSave(TMainForm &Form, TAutoSaveTimes Times)
{
    auto *Saver = new TAutoSave(&Form, Times);
    Saver->Save = [&Form] { ThemeItems->SaveToFile(Form.DataFileName(), Form.ThemeList); };
    Saver->CanSave = [&Form] {
        // While any modal dialog is open the save waits.
        return ThemeItems && !Form.DataFileName().isEmpty() && !QApplication::activeModalWidget();
    };
    Saver->OnFailure = [&Form](const QString &Message) {
        Form.Dialogs().ShowError(&Form,
                                 QStringLiteral("Plenvo kann die Datendatei nicht automatisch speichern "
                                                "und versucht es weiter.\n\n")
                                     + Message);
    };
    Form.EntryEditor->OnEdit = [Saver] { Saver->Changed(); };
    return Saver;
}
