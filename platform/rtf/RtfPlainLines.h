#pragma once

#include <QString>

// The plain text of an RTF document as the document builder lays it out:
// paragraphs and table rows are lines joined with CR LF, the cells of a row
// are joined with tabs, and line breaks become CR LF. Inline: the plain-text
// scanner calls it for every run of text.
class RtfPlainLines {
public:
    static constexpr QStringView LineEnd = u"\r\n";

    // The text so far; text of an open paragraph may be appended to it.
    QString &Text() { return FText; }
    const QString &Text() const { return FText; }
    bool ParagraphOpen() const { return FParagraphOpen; }

    // Opens the paragraph that text goes into, when it is not open yet.
    void BeginText()
    {
        if (FParagraphOpen)
            return;
        FParagraphOpen = true;
        BeginLine();
    }

    void AppendText(QStringView text)
    {
        BeginText();
        if (!text.contains(QChar::LineSeparator)) {
            FText += text;
            return;
        }
        for (const QChar ch : text) {
            if (ch == QChar::LineSeparator)
                FText += LineEnd;
            else
                FText += ch;
        }
    }

    void EndParagraph()
    {
        if (!FParagraphOpen)
            BeginLine();
        FParagraphOpen = false;
    }

    // Ends the paragraph that has text: at the end of a row or document.
    void EndOpenParagraph()
    {
        if (FParagraphOpen)
            EndParagraph();
    }

    void TableStart()
    {
        EndOpenParagraph();
        FInTable = true;
    }

    void RowStart()
    {
        FText += LineEnd;
        FCell = 0;
        FCellOpen = false;
    }

    void CellEnd()
    {
        EndParagraph();
        ++FCell;
        FCellOpen = false;
    }

    void TableEnd()
    {
        FText += LineEnd;
        FInTable = false;
        FLineUnused = true;
    }

private:
    // A paragraph's place: a new line, or in a table the next line of its
    // cell, the first one after a tab.
    void BeginLine()
    {
        if (FInTable) {
            if (FCellOpen)
                FText += LineEnd;
            else if (FCell > 0)
                FText += u'\t';
            FCellOpen = true;
        } else if (!FLineUnused) {
            FText += LineEnd;
        }
        FLineUnused = false;
    }

    QString FText;
    bool FParagraphOpen = false;  // text of the current paragraph has begun
    bool FLineUnused = true;  // the current line waits for its paragraph
    bool FInTable = false;
    bool FCellOpen = false;  // a paragraph of the current cell has begun
    int FCell = 0;  // index of the current cell in its row
};
