#pragma once

#include <QString>

// The system's error number Error in words for the user: German for the
// errors that files, folders and locks commonly meet, the system's own text
// (in the language the process runs in) for the rest.
QString SystemErrorText(int Error);

// The system's own text for Error, in the language the process runs in.
QString SystemOwnErrorText(int Error);
