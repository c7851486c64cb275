#pragma once

#include "app/main/MainForm.h"

#include <memory>

// The steps of the program's start and end around the message loop.

// True when this process is the first instance.
extern bool FirstInstance;

// Runs the single-instance gate of the product name and sets FirstInstance.
// Call once, right after the application object exists. The first instance
// keeps the gate until the application object is destroyed and comes to the
// front when the program is started again; a later start has by then asked
// it to and should end at once.
void CheckSingleInstance();

// Opens the language library, roots the settings at the program's key and
// sets the application title "Plenvo 1.0".
void InitProgram();

// Creates the main window (which opens the data file), restores its
// placement and reads the program options; the window is then ready to be
// shown. Without an editor of its own in Setup the window gets the entry
// editor frame, bound to the window's selected entry.
std::unique_ptr<TMainForm> CreateMainForm(TMainFormSetup Setup = {});

// Stores the program options and the window's placement, then destroys the
// window.
void FinishMainForm(std::unique_ptr<TMainForm> Form);
