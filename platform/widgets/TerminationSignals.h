#pragma once

#include <functional>

// Turns the requests to end the program that the session sends (SIGTERM at
// log-out, SIGHUP when the terminal goes, SIGINT from Ctrl+C) into a call of
// Handler on the main thread, so the program can close its window the normal
// way and save. Needs the application object; call once.
void CloseOnTerminationSignals(std::function<void()> Handler);
