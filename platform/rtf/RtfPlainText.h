#pragma once

#include "platform/rtf/RtfSink.h"

#include <QString>

// Collects the plain text of an RTF document the way the document builder
// lays it out: paragraphs and table rows are lines joined with CR LF, the
// cells of a row are joined with tabs, and line breaks become CR LF.
// Pictures and list markers add no text.
class RtfPlainText : public RtfSink {
public:
    QString Result() const { return FText; }

    bool WantsPictureData() const override { return false; }
    void Start(const RtfTables &) override {}
    void Text(QStringView text, const RtfCharState &chr) override;
    void Picture(const RtfPicture &, const RtfCharState &) override {}
    void ParagraphEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void TableStart() override;
    void RowStart() override;
    void CellEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void RowEnd(const RtfRowDef &row) override;
    void TableEnd() override;
    void Finish(const RtfParaState &para, const RtfCharState &chr) override;

private:
    void EndParagraph();
    void BeginCellParagraph();

    QString FText;
    bool FParagraphOpen = false;  // text of the current paragraph has begun
    bool FLineUnused = true;      // the current line waits for its paragraph
    bool FInTable = false;
    bool FCellOpen = false;       // a paragraph of the current cell has begun
    int FCell = 0;                // index of the current cell in its row
};
