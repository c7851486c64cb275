#pragma once

#include "app/main/MainForm.h"

#include <QString>

#include <memory>

// The steps of the program's start and end around the message loop.

// True when this process is the first instance.
extern bool FirstInstance;
// Why this process may not start a session, for the user (German); empty
// when it is the first instance or has handed over to the first.
extern QString StartRefusal;

// Finds (creating it when missing) the data folder, sets DataDir and runs
// the single-instance gate of the product name with its lock in the data
// folder; sets FirstInstance and StartRefusal. Call once, right after the
// application object exists. The first instance keeps the gate until the
// application object is destroyed and comes to the front when the program
// is started again; holding it, it removes what a save or load cut short by
// an earlier session left in the data folder, and the body files that no
// session holds. A later start on the same
// data folder has by then asked the first to come to the front, or learnt
// that it cannot, and should end at once without touching the data folder.
// A data folder that cannot be created or written ends the start too.
void CheckSingleInstance();

// Shows StartRefusal in a message box titled with the application title.
void ShowStartRefusal();

// Opens the language library, roots the settings at the program's key
// (deferring their writes) and sets the application title "Plenvo 1.0".
void InitProgram();

// Creates the main window (which opens the data file), restores its
// placement and reads the program options; the window is then ready to be
// shown. Without an editor of its own in Setup the window gets the entry
// editor frame, bound to the window's selected entry.
std::unique_ptr<TMainForm> CreateMainForm(TMainFormSetup Setup = {});

// Stores the program options and the window's placement, then destroys the
// window and writes the settings file.
void FinishMainForm(std::unique_ptr<TMainForm> Form);
