#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class TMainForm;

// The intervals of TAutoSave, in milliseconds.
struct TAutoSaveTimes {
    int Pause = 3000;
    int Longest = 60000;
    int Retry = 10000;
};

// Saves the open data file on its own while the user works, so that a crash
// or a kill takes no more than the last seconds of typing with it: once the
// changes pause for Pause, and after Longest at the latest while they go on.
// A save that may not run now (CanSave false, for instance while a modal
// dialog is open) waits for the next pause; a failing save, whatever it
// throws, is reported once, not on every try, and tried again after Retry,
// until one succeeds.
class TAutoSave : public QObject {
public:
    using TTimes = TAutoSaveTimes;

    explicit TAutoSave(QObject *Parent = nullptr, TTimes Times = TTimes());

    // A change that the next save is to write.
    void Changed();
    // A change waits to be saved.
    bool Unsaved() const { return FUnsaved; }

    // Writes the data; raises when it cannot (Exception, or whatever else
    // a save may throw, such as std::bad_alloc).
    std::function<void()> Save;
    // False when no save may run now; true when not given.
    std::function<bool()> CanSave;
    // The first failure after a success, with the error's message.
    std::function<void(const QString &Message)> OnFailure;

private:
    void TrySave();

    TTimes FTimes;
    QTimer FPause;
    QTimer FLongest;
    bool FUnsaved = false;
    bool FSaving = false;
    bool FReported = false;
};

// Saves Form's open data file automatically, as Ctrl+S does, after the
// changes that the user makes to the bodies and, as Form reports them
// (Changed), to the entries; the failure is shown in a message box. Owned
// by Form.
TAutoSave *StartAutoSave(TMainForm &Form, TAutoSaveTimes Times);
