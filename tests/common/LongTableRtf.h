#pragma once

#include <QString>

// An RTF body of the paragraph "Anfang", a table of Rows rows of two cells
// ("Zeile N" and "Wert") and the paragraph "Ende". A thousand rows are
// enough for the editor to put the table in piece by piece while it is idle.
inline QString LongTableRtf(int Rows = 1000)
{
    QString Rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard Anfang\\par\r\n");
    for (int Row = 0; Row < Rows; ++Row)
        Rtf += QStringLiteral("\\trowd\\cellx2000\\cellx4000\\pard\\intbl Zeile %1\\cell Wert\\cell\\row\r\n").arg(Row);
    Rtf += QStringLiteral("\\pard Ende\\par}");
    return Rtf;
}
