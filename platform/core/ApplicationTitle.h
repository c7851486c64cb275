#pragma once

#include <QString>

// The application's title: the caption of its message boxes. The program
// entry sets it; until then it is the application's name.
QString ApplicationTitle();
void SetApplicationTitle(const QString &Title);
