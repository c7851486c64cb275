#pragma once

#include <functional>

// Turns the requests to end the program that the session sends (SIGTERM at
// log-out, SIGHUP when the terminal goes, SIGINT from Ctrl+C) into a call of
// Handler on the main thread, so the program can close its window the normal
// way and save. Open modal dialogs are cancelled first (CancelModalDialogs),
// so that nothing confirmed in them later goes into an ended session. Needs
// the application object; call once.
void CloseOnTerminationSignals(std::function<void()> Handler);

// Cancels every open modal dialog, the innermost first, as if the user had
// pressed Escape: each one's exec() returns "rejected" once control gets
// back to it. Other modal windows are closed.
void CancelModalDialogs();
