#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QStringDecoder;

// The code pages that bytes of RTF text are written in. A byte of raw text
// or of a \'hh escape is a character of the current font's code page (from
// its \fcharset) or, for fonts without one, of the document's (\ansicpg).
namespace RtfCodePage {

// The Symbol font's own encoding (the Windows code page number CP_SYMBOL).
constexpr int Symbol = 42;
// Other symbol fonts (Wingdings, Webdings, ...): byte b stands for U+F000 + b,
// as on Windows.
constexpr int SymbolPrivate = 0xF000;
// The document code page when the header names none.
constexpr int Ansi = 1252;

// The code page of a font character set (\fcharsetN); the character sets
// 0 (ANSI) and 1 (default) use the document's code page.
int ForCharset(int charset, int documentCodePage);

// The byte that stands for ch in code page 1252, or -1.
int EncodeAnsi(char16_t ch);

// The byte that stands for ch in a symbol font, or -1. codePage is Symbol
// or SymbolPrivate.
int EncodeSymbol(char16_t ch, int codePage);

}  // namespace RtfCodePage

// Turns bytes of one code page into text. Single-byte code pages use our
// own tables; a multi-byte one (932, 936, 949, 950, ...) keeps the lead
// byte of an unfinished character until the next call, so a character
// split over two \'hh escapes comes out whole.
class RtfTextDecoder {
public:
    RtfTextDecoder();
    ~RtfTextDecoder();

    int CodePage() const { return FCodePage; }
    void SetCodePage(int codePage);

    // Appends the characters of bytes to out.
    void Decode(QByteArrayView bytes, QString &out);
    // Forgets a pending lead byte (the escaped sequence was interrupted).
    void Reset();

private:
    int FCodePage = 0;
    const char16_t *FHigh = nullptr;  // bytes 0x80 to 0xFF, single-byte pages
    const char16_t *FLow = nullptr;   // bytes 0x20 to 0x7F where not ASCII
    std::unique_ptr<QStringDecoder> FMultiByte;
};
