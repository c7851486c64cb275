#pragma once

#include <QUrl>

#include <functional>

// Opens Target with the desktop's handler for it: file, http, https and
// mailto links only, anything else is refused. False when refused or when
// the desktop could not open it (no program is set up for it); nothing is
// shown either way.
bool ShellOpen(const QUrl &Target);

// What ShellOpen hands an accepted link to; by default the desktop.
using TShellOpener = std::function<bool(const QUrl &Target)>;
// Replaces the desktop by Opener (a null function gives the desktop back),
// so that tests can have opening fail or watch it.
void SetShellOpener(TShellOpener Opener);
