#pragma once

#include <QString>

// The names of data files as the file commands form them from what the
// user typed or chose. Paths use "/"; the folder part of a path is
// everything up to and including its last "/", the name part the rest.

// True when Name holds none of \ / : * ? " < > |; the empty name is valid.
bool IsValidFileName(const QString &Name);

// FileName with the extension of its name part (from its last ".")
// replaced by Extension, which is appended when there is none.
QString ChangeFileExt(const QString &FileName, const QString &Extension);

// FileName with the extension ".thm", as an absolute, clean path; a
// relative name is taken from the current folder.
QString DataFileNameOf(const QString &FileName);

// The data file that Answer, typed for a new data file, names; empty when
// it names none. A blank answer names none. An answer with a "/" needs an
// existing folder part and a valid name part; one without a "/" must be a
// valid name and names a file in Folder. Apart from the blank test, the
// answer counts as typed, blanks at its ends included.
QString NewDataFileName(const QString &Answer, const QString &Folder);
