#pragma once

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The plain text of an RTF document as the document builder lays it out:
// paragraphs and table rows are lines joined with CR LF, the cells of a row
// are joined with tabs, and line breaks become CR LF. Inline: the plain-text
// scanner calls it for every run of text.
//
// Tables are laid out more simply than the builder makes them: a row has
// the cells it has, where the built table gives every row as many as its
// widest row (so a shorter row ends in tabs there), and a cell beyond the
// table's columns (RtfDocumentBuilder::MaxColumns, or fewer in a very
// ragged table) stays a cell, where the builder makes its paragraphs lines
// of the last cell; nor are the hidden paragraphs between the pieces of a
// long table lines of their own. The two differ only in tabs and line
// ends at the end of a row, past the columns and between the pieces of a
// long table. That does not change what
// a search finds: the searches ask this text only whether a term occurs, as
// a word or anywhere (the editor finds, replaces and marks by positions in
// its own document, not in this text); a tab, a line end and the end of
// the text all end a word alike; and only a term that holds a tab or a line
// end could be found in one layout and not in the other, which the one-line
// find box does not let the user type.
class RtfPlainLines {
public:
    RtfPlainLines() = default;
    // The lines write through a pointer into their text: not to be shared.
    RtfPlainLines(const RtfPlainLines &) = delete;
    RtfPlainLines &operator=(const RtfPlainLines &) = delete;

    // The text so far.
    QString Text() const { return QString(reinterpret_cast<const QChar *>(FBuffer), FLength); }
    // The text, handed over; the lines are empty afterwards.
    QString TakeText()
    {
        FText.resize(FLength);
        FBuffer = nullptr;
        FEnd = 0;
        FLength = 0;
        return std::exchange(FText, QString());
    }
    bool ParagraphOpen() const { return FParagraphOpen; }

    // Room for count more characters, taken at once.
    void Reserve(qsizetype count) { Room(count); }

    // Opens the paragraph that text goes into, when it is not open yet.
    void BeginText()
    {
        if (FParagraphOpen)
            return;
        FParagraphOpen = true;
        BeginLine();
    }

    // Text; a line separator becomes a line end.
    void AppendText(QStringView text)
    {
        BeginText();
        char16_t *out = Room(2 * text.size());
        for (const QChar ch : text) {
            if (ch == QChar::LineSeparator) {
                *out++ = u'\r';
                *out++ = u'\n';
            } else {
                *out++ = ch.unicode();
            }
        }
        FLength = out - FBuffer;
    }

    // Printable 7-bit ASCII bytes: each is its character.
    void AppendAscii(QByteArrayView bytes)
    {
        BeginText();
        const char *in = bytes.data();
        const char *const end = in + bytes.size();
        char16_t *out = Room(bytes.size());
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; end - in >= 16; in += 16, out += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(sixteen, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(sixteen, zero));
        }
#endif
        while (in < end)
            *out++ = char16_t(static_cast<unsigned char>(*in++));
        FLength = out - FBuffer;
    }

#if defined(__SSE2__)
    static constexpr qsizetype AsciiOverRead = 16;
#else
    static constexpr qsizetype AsciiOverRead = 0;
#endif

    // The same, sixteen bytes at a time: bytes.end() is followed by at least
    // AsciiOverRead bytes that may be read (and are not used).
    Q_ALWAYS_INLINE void AppendAsciiOverReading(QByteArrayView bytes)
    {
#if defined(__SSE2__)
        BeginText();
        const char *const in = bytes.data();
        char16_t *const out = Room(bytes.size() + AsciiOverRead);
        const __m128i zero = _mm_setzero_si128();
        for (qsizetype i = 0; i < bytes.size(); i += 16) {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(sixteen, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(sixteen, zero));
        }
        FLength += bytes.size();
#else
        AppendAscii(bytes);
#endif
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
        PutLineEnd();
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
        PutLineEnd();
        FInTable = false;
        FLineUnused = true;
    }

private:
    // Space for count characters at the end of the text; the text grows
    // by at least half when it must.
    Q_ALWAYS_INLINE char16_t *Room(qsizetype count)
    {
        if (FEnd - FLength < count) {
            // Exactly that much: resize alone would round a large text up.
            const qsizetype size = std::max(FLength + count, FEnd + FEnd / 2 + 64);
            FText.reserve(size);
            FText.resize(size);
            FBuffer = reinterpret_cast<char16_t *>(FText.data());
            FEnd = FText.size();
        }
        return FBuffer + FLength;
    }

    void Put(char16_t ch)
    {
        *Room(1) = ch;
        ++FLength;
    }

    void PutLineEnd()
    {
        char16_t *out = Room(2);
        out[0] = u'\r';
        out[1] = u'\n';
        FLength += 2;
    }

    // A paragraph's place: a new line, or in a table the next line of its
    // cell, the first one after a tab.
    void BeginLine()
    {
        if (FInTable) {
            if (FCellOpen)
                PutLineEnd();
            else if (FCell > 0)
                Put(u'\t');
            FCellOpen = true;
        } else if (!FLineUnused) {
            PutLineEnd();
        }
        FLineUnused = false;
    }

    // The text is the first FLength characters of FText, whose characters
    // after them are room to write into.
    QString FText;
    char16_t *FBuffer = nullptr;
    qsizetype FLength = 0;
    qsizetype FEnd = 0;
    bool FParagraphOpen = false;  // text of the current paragraph has begun
    bool FLineUnused = true;  // the current line waits for its paragraph
    bool FInTable = false;
    bool FCellOpen = false;  // a paragraph of the current cell has begun
    int FCell = 0;  // index of the current cell in its row
};
