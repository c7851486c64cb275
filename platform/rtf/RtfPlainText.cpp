/*
 * Passes each sink event to RtfPlainLines, which builds the text, and ignores every formatting
 * argument. The end of a row and the end of the document both close the paragraph still open, if
 * there is one.
 */
#include "platform/rtf/RtfPlainText.h"

void RtfPlainText::Text(QStringView text, const RtfCharState &)
{
    FLines.AppendText(text);
}

void RtfPlainText::ParagraphEnd(const RtfParaState &, const RtfCharState &)
{
    FLines.EndParagraph();
}

void RtfPlainText::TableStart()
{
    FLines.TableStart();
}

void RtfPlainText::RowStart()
{
    FLines.RowStart();
}

void RtfPlainText::CellEnd(const RtfParaState &, const RtfCharState &)
{
    FLines.CellEnd();
}

void RtfPlainText::RowEnd(const RtfRowDef &)
{
    FLines.EndOpenParagraph();
}

void RtfPlainText::TableEnd()
{
    FLines.TableEnd();
}

void RtfPlainText::Finish(const RtfParaState &, const RtfCharState &)
{
    FLines.EndOpenParagraph();
}
