#pragma once

// Which keys are held down at this moment. Shift, Ctrl and Alt are asked of
// the window system; every other key is known from the key presses and
// releases that the application's windows receive, seen by an application
// event filter. Keys are Qt::Key values.

// Installs the event filter on the running application; later calls do
// nothing. The filter also installs itself when the application object is
// created, so presses made before the first query are known.
void InstallKeyStateFilter();

// True when Key is held down. Keys pressed while another application had
// the keyboard are not seen.
bool KeyStateIsDown(int Key);
