#pragma once

#include "platform/rtf/RtfPlainLines.h"
#include "platform/rtf/RtfSink.h"

#include <QString>

// Collects the plain text of an RTF document (see RtfPlainLines). List
// markers add no text; a picture adds none either, but is content of its
// paragraph as text is.
class RtfPlainText : public RtfSink {
public:
    QString Result() const { return FLines.Text(); }

    bool WantsPictureData() const override { return false; }
    void Start(const RtfTables &) override { }
    void Text(QStringView text, const RtfCharState &chr) override;
    void Picture(const RtfPicture &, const RtfCharState &) override { FLines.BeginText(); }
    void ParagraphEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void TableStart() override;
    void RowStart() override;
    void CellEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void RowEnd(const RtfRowDef &row) override;
    void TableEnd() override;
    void Finish(const RtfParaState &para, const RtfCharState &chr) override;

private:
    RtfPlainLines FLines;
};
