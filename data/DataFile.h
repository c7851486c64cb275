#pragma once

#include "data/ThemeItemList.h"

#include <QString>

class QIODevice;
class TDataReader;
class TDataWriter;

// The data file's layout: the magic number, the selected entry row, the
// theme filter, the number of entries and one record per entry (name,
// theme, colour, the four attributes, incoming and outgoing date, body and
// documents).

// What a data file holds, read apart from the open one.
struct TDataFileContents {
    int SelectedRow = -1;
    QString Filter;
    TThemeItemList Items;
};

// Reads the records of File; each entry remembers where its body stands
// (TThemeItem::Position) so that it can be read on demand from the same
// bytes. Values out of range load as not set. Raises EReadError naming
// FileName when the file is not a sound data file.
TDataFileContents ReadDataFile(QIODevice &File, const QString &FileName);
// The same from Stream, which it reads to the end.
TDataFileContents ReadDataFile(TDataReader &Stream);

// Writes the records of Items to Stream; bodies come from the working copy
// or the entries' body files, or as they are from the editor while still
// pending (data/PendingBody.h). Raises EInOutError naming FileName, before
// anything is committed, when a body's source has gone.
void WriteDataFile(TDataWriter &Stream, const QString &FileName, int SelectedRow, const QString &Filter,
                   const TThemeItemList &Items);
