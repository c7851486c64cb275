#include "platform/rtf/RtfPlainText.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

void RtfPlainText::Text(QStringView text, const RtfCharState &)
{
    if (!FParagraphOpen) {
        FParagraphOpen = true;
        if (FInTable)
            BeginCellParagraph();
        else if (!FLineUnused)
            FText += kLineEnd;
        FLineUnused = false;
    }
    for (const QChar ch : text) {
        if (ch == QChar::LineSeparator)
            FText += kLineEnd;
        else
            FText += ch;
    }
}

void RtfPlainText::ParagraphEnd(const RtfParaState &, const RtfCharState &)
{
    EndParagraph();
}

void RtfPlainText::EndParagraph()
{
    if (!FParagraphOpen) {
        if (FInTable)
            BeginCellParagraph();
        else if (!FLineUnused)
            FText += kLineEnd;
        FLineUnused = false;
    }
    FParagraphOpen = false;
}

void RtfPlainText::BeginCellParagraph()
{
    if (FCellOpen)
        FText += kLineEnd;
    else if (FCell > 0)
        FText += u'\t';
    FCellOpen = true;
}

void RtfPlainText::TableStart()
{
    if (FParagraphOpen)
        EndParagraph();
    FInTable = true;
}

void RtfPlainText::RowStart()
{
    FText += kLineEnd;
    FCell = 0;
    FCellOpen = false;
}

void RtfPlainText::CellEnd(const RtfParaState &, const RtfCharState &)
{
    EndParagraph();
    ++FCell;
    FCellOpen = false;
}

void RtfPlainText::RowEnd(const RtfRowDef &)
{
    if (FParagraphOpen)
        EndParagraph();
}

void RtfPlainText::TableEnd()
{
    FText += kLineEnd;
    FInTable = false;
    FLineUnused = true;
}

void RtfPlainText::Finish(const RtfParaState &, const RtfCharState &)
{
    if (FParagraphOpen)
        EndParagraph();
}
