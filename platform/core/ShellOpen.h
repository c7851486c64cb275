#pragma once

#include <QUrl>

// Opens Target with the desktop's handler for it: file, http, https and
// mailto links only, anything else is refused. False when refused or when
// the desktop could not open it; nothing is shown either way.
bool ShellOpen(const QUrl &Target);
