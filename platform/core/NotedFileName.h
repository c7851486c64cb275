#pragma once

#include <QString>

// A name beside FileName that says why a file was put there: FileName's base
// name followed by " (Note)", or " (Note Number)" from Number 2 on, and its
// extension; "todo.thm" with "extern geändert" and 2 gives
// "todo (extern geändert 2).thm".
QString NotedFileName(const QString &FileName, const QString &Note, int Number);
