#pragma once

#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTables.h"

#include <QStringView>

// What the parser finds in an RTF document's content, in reading order.
// Tables arrive as TableStart, then per row RowStart, the cells' content
// each closed by CellEnd, and RowEnd; TableEnd closes the table.
class RtfSink {
public:
    virtual ~RtfSink();

    // Whether pictures should come with their data; without, the parser
    // skips the data and reports an empty picture.
    virtual bool WantsPictureData() const = 0;
    // Before anything else; the tables fill as the header is read and stay
    // valid until Finish.
    virtual void Start(const RtfTables &tables) = 0;
    // Visible text without paragraph breaks; tabs are '\t', line breaks U+2028.
    virtual void Text(QStringView text, const RtfCharState &chr) = 0;
    virtual void Picture(const RtfPicture &picture, const RtfCharState &chr) = 0;
    // \par: the current paragraph ends with these properties; chr is the
    // format of its paragraph mark.
    virtual void ParagraphEnd(const RtfParaState &para, const RtfCharState &chr) = 0;
    virtual void TableStart() = 0;
    virtual void RowStart() = 0;
    // \cell: ends the cell's last paragraph and the cell.
    virtual void CellEnd(const RtfParaState &para, const RtfCharState &chr) = 0;
    virtual void RowEnd(const RtfRowDef &row) = 0;
    virtual void TableEnd() = 0;
    // The end of the input; a paragraph without \par ends here.
    virtual void Finish(const RtfParaState &para, const RtfCharState &chr) = 0;
};
