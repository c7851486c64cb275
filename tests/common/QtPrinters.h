#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest prints a QString in quotes, as text, in failure messages.
inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

// A QStringList prints as its quoted items.
inline void PrintTo(const QStringList &L, std::ostream *Os)
{
    *Os << '{';
    for (qsizetype I = 0; I < L.size(); ++I) {
        *Os << (I ? ", " : "");
        PrintTo(L[I], Os);
    }
    *Os << '}';
}
