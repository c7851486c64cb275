#pragma once

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfTables.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <algorithm>
#include <climits>

// The reading rules that the general parser and the plain-text scanner both
// follow, kept in one place so that the two give the same text. Inline: the
// scanner calls them in its inner loop.
// Where the text of a group goes.
enum class RtfDestination : unsigned char {
    Content,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    LevelText,
    FieldInstruction,
    Picture,
    Numbering,
    NumberingBefore,
    NumberingAfter,
};

namespace RtfRules {

// Longest text kept from a field instruction, list level text or list marker.
constexpr qsizetype MaxCollect = 4096;
// Longest font name.
constexpr qsizetype MaxFontName = 256;

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of one hexadecimal digit, -1 for any other character.
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The optional parameter of a control word, read from pos on, and the space
// that ends the word. The value saturates at the int range.
inline void ReadParam(const char *data, qsizetype size, qsizetype &pos, bool &hasParam, int &param)
{
    bool negative = false;
    if (pos + 1 < size && data[pos] == '-' && IsDigit(data[pos + 1])) {
        negative = true;
        ++pos;
    }
    if (pos < size && IsDigit(data[pos])) {
        long long value = 0;
        while (pos < size && IsDigit(data[pos])) {
            if (value <= INT_MAX)
                value = value * 10 + (data[pos] - '0');
            ++pos;
        }
        hasParam = true;
        param = static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
    }
    if (pos < size && data[pos] == ' ')
        ++pos;
}

// The bytes \binN takes along: N, but no more than are left.
inline qsizetype BinaryLength(bool hasParam, int param, qsizetype left)
{
    return hasParam ? std::clamp<qsizetype>(param, 0, left) : 0;
}

// The byte of \'hh, read from pos on: one or two hex digits; -1 when there
// is none, and the escape stands for a quote.
inline int ReadHexByte(const char *data, qsizetype size, qsizetype &pos)
{
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos < size) {
        const int digit = HexValue(data[pos]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
        ++digits;
        ++pos;
    }
    return digits == 0 ? -1 : value;
}

// The fallback characters after \uN: a token that is skipped counts one,
// a run of text one a byte. True when nothing is left to read.
inline bool SkipOne(int &skipChars)
{
    if (skipChars <= 0)
        return false;
    --skipChars;
    return true;
}
inline bool SkipText(int &skipChars, QByteArrayView &bytes)
{
    if (skipChars <= 0)
        return false;
    const qsizetype skipped = std::min<qsizetype>(skipChars, bytes.size());
    skipChars -= int(skipped);
    bytes = bytes.sliced(skipped);
    return bytes.isEmpty();
}

// A brace ends a \* mark, the fallback characters still to skip after \uN
// and a lead byte waiting for its trail byte.
template <typename Decoder> void AtBrace(int &skipChars, bool &ignorable, Decoder &decoder)
{
    skipChars = 0;
    ignorable = false;
    decoder.Reset();
}

// Bytes of text in a code page, decoded into decoded (emptied first). A lead
// byte of a multi-byte code page may wait in the decoder for the next escape.
inline QStringView Decode(RtfTextDecoder &decoder, int codePage, QByteArrayView bytes, QString &decoded)
{
    decoder.SetCodePage(codePage);
    decoded.clear();
    decoder.Decode(bytes, decoded);
    return decoded;
}

// \ucN: how many fallback characters follow each \uN.
template <typename Word> int UnicodeSkip(const Word &word)
{
    return std::max(0, word.ParamOr(1));
}

// \uN: the UTF-16 unit; negative values stand for the units above 32767.
template <typename Word> char16_t UnicodeChar(const Word &word)
{
    return char16_t(word.ParamOr());
}

// A control symbol: \* marks the next word's group as one to skip unless the
// word is known; the others are characters (and count as one to skip after
// \uN). \\, \{ and \} are bytes of text, text(byte) takes them; \~, \- and \_
// are characters, character(ch) takes them.
template <typename TextFn, typename CharFn>
void HandleSymbol(char symbol, bool &ignorable, int &skipChars, TextFn &&text, CharFn &&character)
{
    if (symbol == '*') {
        ignorable = true;
        return;
    }
    if (SkipOne(skipChars))
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        text(QByteArrayView(&symbol, 1));
        break;
    case '~':
        character(char16_t(QChar::Nbsp));
        break;
    case '-':
        character(char16_t(QChar::SoftHyphen));
        break;
    case '_':
        character(char16_t(0x2011));
        break;
    default:
        break;
    }
}

// The character a control word of the text stands for; 0 for other words.
inline char16_t WordChar(RtfKeyword keyword)
{
    switch (keyword) {
    case RtfKeyword::Line:
        return QChar::LineSeparator;
    case RtfKeyword::Tab:
        return u'\t';
    case RtfKeyword::EmDash:
        return 0x2014;
    case RtfKeyword::EnDash:
        return 0x2013;
    case RtfKeyword::EmSpace:
        return 0x2003;
    case RtfKeyword::EnSpace:
        return 0x2002;
    case RtfKeyword::QuarterEmSpace:
        return 0x2005;
    case RtfKeyword::BulletChar:
        return 0x2022;
    case RtfKeyword::LeftQuote:
        return 0x2018;
    case RtfKeyword::RightQuote:
        return 0x2019;
    case RtfKeyword::LeftDoubleQuote:
        return 0x201C;
    case RtfKeyword::RightDoubleQuote:
        return 0x201D;
    case RtfKeyword::ZeroWidthJoiner:
        return 0x200D;
    case RtfKeyword::ZeroWidthNonJoiner:
        return 0x200C;
    case RtfKeyword::ZeroWidthBreak:
        return 0x200B;
    case RtfKeyword::LeftToRightMark:
        return 0x200E;
    case RtfKeyword::RightToLeftMark:
        return 0x200F;
    default:
        return 0;
    }
}

// A word of the document header that chooses the document's code page
// (\ansi, \mac, \pc, \pca, \ansicpgN); false for other words.
template <typename Word> bool ApplyDocumentCodePage(RtfKeyword keyword, const Word &word, RtfTables &tables)
{
    switch (keyword) {
    case RtfKeyword::Ansi:
        tables.CodePage = RtfCodePage::Ansi;
        return true;
    case RtfKeyword::Mac:
        tables.CodePage = 10000;
        return true;
    case RtfKeyword::Pc:
        tables.CodePage = 437;
        return true;
    case RtfKeyword::Pca:
        tables.CodePage = 850;
        return true;
    case RtfKeyword::AnsiCodePage:
        if (word.ParamOr() > 0)
            tables.CodePage = word.ParamOr();
        return true;
    default:
        return false;
    }
}

// \fcharsetN and \cpgN of the font being defined in the font table: they set
// its code page, and the code page its name is read in (a symbol font's name
// is in the document's). False for other words.
template <typename Word>
bool ApplyFontCodePage(RtfKeyword keyword, const Word &word, RtfFont &font, int documentCodePage, int &nameCodePage)
{
    switch (keyword) {
    case RtfKeyword::Charset:
        font.Charset = word.ParamOr();
        nameCodePage = font.Charset == 2 ? documentCodePage : RtfCodePage::ForCharset(font.Charset, documentCodePage);
        return true;
    case RtfKeyword::CodePage:
        font.CodePage = std::max(0, word.ParamOr());
        if (font.CodePage > 0 && font.Charset != 2)
            nameCodePage = font.CodePage;
        return true;
    default:
        return false;
    }
}

// \intbl and \itapN: whether a paragraph stands in a table cell, and how
// deep. False for other words.
template <typename Word> bool ApplyTablePlace(RtfKeyword keyword, const Word &word, bool &inTable, int &nesting)
{
    switch (keyword) {
    case RtfKeyword::InTable:
        inTable = word.IsOn();
        return true;
    case RtfKeyword::Nesting:
        nesting = std::max(0, word.ParamOr());
        return true;
    default:
        return false;
    }
}

// Text goes into a table while its paragraph says so or a row is defined.
inline bool InTable(bool paraInTable, int nesting, bool rowDefined)
{
    return paraInTable || nesting > 0 || rowDefined;
}

// The characters of text that a document keeps: control characters go.
inline void AppendTextChars(QStringView text, QString &out)
{
    if (std::all_of(text.begin(), text.end(), RtfFormat::IsTextChar)) {
        out += text;
        return;
    }
    for (const QChar ch : text)
        if (RtfFormat::IsTextChar(ch))
            out += ch;
}

// Text collected for a field instruction, list level text or list marker, up
// to MaxCollect. Level text keeps its placeholders \'00 to \'08 (textOnly
// false); the others keep text characters only.
inline void Collect(QStringView text, bool textOnly, QString &collect)
{
    if (collect.size() >= MaxCollect)
        return;
    text = text.first(std::min(text.size(), MaxCollect - collect.size()));
    if (textOnly)
        AppendTextChars(text, collect);
    else
        collect += text;
}

// A font table's text: ";" ends a font's name (commit()), other characters
// add to the open font's name up to MaxFontName.
// fontOpen, a member of the caller, is false once the name is committed.
template <typename CommitFn>
void CollectFontName(QStringView text, const bool &fontOpen, QString &collect, CommitFn &&commit)
{
    for (const QChar ch : text) {
        if (ch == u';')
            commit();
        else if (fontOpen && collect.size() < MaxFontName)
            collect += ch;
    }
}

// Characters that reach a destination other than the content: font names,
// list level texts, field instructions and list markers keep them, the
// other destinations drop them.
template <typename CommitFn>
void CollectChars(RtfDestination dest, QStringView text, const bool &fontOpen, QString &collect, CommitFn &&commitFont)
{
    switch (dest) {
    case RtfDestination::FontTable:
        CollectFontName(text, fontOpen, collect, commitFont);
        break;
    case RtfDestination::LevelText:
        Collect(text, false, collect);
        break;
    case RtfDestination::FieldInstruction:
    case RtfDestination::NumberingBefore:
    case RtfDestination::NumberingAfter:
        Collect(text, true, collect);
        break;
    default:
        break;
    }
}

// Ends the definition of font number: its name is the text collected for
// it; the first definition of a number holds. True when the font was added.
inline bool CommitFont(int number, RtfFont &font, QString &collect, RtfTables &tables)
{
    font.Name = RtfFormat::FontName(collect);
    collect.clear();
    if (tables.Fonts.contains(number))
        return false;
    tables.Fonts.insert(number, font);
    return true;
}

}  // namespace RtfRules
