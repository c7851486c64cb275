#pragma once

#include "app/PVMain.h"

#include <memory>

// The steps of the program's start and end around the message loop.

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
