#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints a QString in quotes, as text, in failure messages.
inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}
