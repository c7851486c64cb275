#pragma once

#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTokenizer.h"

// Reads the definitions of table rows: \trowd and what follows up to the
// last \cellx, with the borders, shading and alignment of rows and cells.
// Definitions are not scoped by groups: a row's definition may stand in a
// group of its own after the row's cells.
class RtfRowReader {
public:
    // Most cells a row definition keeps.
    static constexpr int MaxCells = 256;

    // Handles a word of a row definition; false for any other word.
    bool Handle(RtfKeyword keyword, const RtfToken &token);

    // \trowd was read and the row has not ended yet.
    bool Defined() const { return FDefined; }
    // The current definition; it stays for rows that bring none.
    const RtfRowDef &Row() const { return FRow; }
    // \row ends the row.
    void EndRow() { FDefined = false; }

private:
    void BeginBorder(RtfBorder &border);

    RtfRowDef FRow;
    RtfCellDef FCell;              // the cell up to its \cellx
    RtfBorder *FBorder = nullptr;  // the border that \brdr... words describe
    bool FDefined = false;
};
