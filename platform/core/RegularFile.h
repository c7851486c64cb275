#pragma once

#include <QString>

class QFile;

// Opens File (its name set) for reading when it is a regular file or a link
// to one. A pipe is never waited on: like a folder or a device it is found
// to be no regular file, which would hold a reader until somebody writes to
// it or give bytes without end. Empty when File is open; else why not, for a
// message: the system's reason, or that it is no regular file.
QString OpenRegularFile(QFile &File);
