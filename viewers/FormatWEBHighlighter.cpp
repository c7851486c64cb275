#include "viewers/FormatWEBHighlighter.h"

#include "viewers/FormatKeyObject.h"
#include "viewers/FormatSourceScan.h"
#include "viewers/FormatTokenStyle.h"

#include <array>

namespace {

const char16_t *const PHPWords[] = {u"FUNCTION", u"PROCEDURE", u"PHP", u"CLASS"};
const char16_t *const COMWords[] = {u"VAR", u"IF", u"FUNCTION", u"PROCEDURE"};
// Tag and attribute names share the HTM list; inside a tag the style a word gets depends on
// whether it follows "<" or "</", not on which of these arrays it came from.
const char16_t *const TagNames[] = {
    u"A", u"ABBR", u"ACRONYM", u"ADDRESS", u"APPLET", u"AREA", u"B", u"BASE", u"BASEFONT", u"BDO",
    u"BIG", u"BLOCKQUOTE", u"BODY", u"BR", u"BUTTON", u"CAPTION", u"CENTER", u"COL", u"COLGROUP",
    u"DD", u"DEL", u"DFN", u"DIV", u"DL", u"DT", u"EM", u"FIELDSET", u"FONT", u"FORM", u"FRAME",
    u"FRAMESET", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"HEAD", u"HR", u"HTML", u"I", u"IFRAME",
    u"IMG", u"INPUT", u"INS", u"ISINDEX", u"KBD", u"LABEL", u"LEGEND", u"LI", u"MAP", u"MENU", u"META",
    u"NOFRAMES", u"NOSCRIPT", u"OL", u"OPTGROUP", u"OPTION", u"P", u"PARAM", u"PRE", u"Q", u"S",
    u"SAMP", u"SCRIPT", u"SELECT", u"SMALL", u"STRIKE", u"STRONG", u"STYLE", u"SUB", u"SUP", u"TABLE",
    u"TBODY", u"TD", u"TEXTAREA", u"TFOOT", u"TH", u"THEAD", u"TR", u"TT", u"U", u"UL", u"VAR"};
const char16_t *const AttributeNames[] = {
    u"ACCESSKEY", u"CHARSET", u"COORDS", u"HREF", u"HREFLANG", u"NAME", u"ONBLUR", u"ONFOCUS", u"REL",
    u"REV", u"SHAPE", u"TABINDEX", u"TARGET", u"TYPE", u"ALIGN", u"ALT", u"ARCHIVE", u"CODE",
    u"CODEBASE", u"HEIGHT", u"HSPACE", u"OBJECT", u"VSPACE", u"WIDTH", u"NOHREF", u"COLOR", u"FACE",
    u"SIZE", u"DIR", u"CITE", u"ALINK", u"BACKGROUND", u"BGCOLOR", u"LINK", u"ONLOAD", u"ONUNLOAD",
    u"TEXT", u"VLINK", u"CLEAR", u"DISABLED", u"VALUE", u"CHAR", u"CHAROFF", u"SPAN", u"VALIGN",
    u"DATETIME", u"COMPACT", u"ACTION", u"ACCEPT", u"ENCTYPE", u"METHOD", u"ONRESET", u"ONSUBMIT",
    u"FRAMEBORDER", u"LONGDESC", u"MARGINWIDTH", u"NORESIZE", u"SCROLLING", u"SRC", u"COLS", u"ROWS",
    u"PROFILE", u"NOSHADE", u"VERSION", u"MARGINHEIGHT", u"BORDER", u"ISMAP", u"USEMAP", u"CHECKED",
    u"ONCHANGE", u"ONSELECT", u"READONLY", u"PROMPT", u"FOR", u"MEDIA", u"CONTENT", u"HTTP", u"SCHEME",
    u"CLASSID", u"CODETYPE", u"DATA", u"DECLARE", u"STANDBY", u"START", u"SELECTED", u"ID",
    u"VALUETYPE", u"DEFER", u"EVENT", u"LANGUAGE", u"MULTIPLE", u"TITLE", u"CELLPADDING",
    u"CELLSPACING", u"RULES", u"SUMMARY", u"AXIS", u"COLSPAN", u"HEADERS", u"NOWRAP", u"ROWSPAN",
    u"SCOPE", u"CLASS"};

// Adds each word with the given style and colour and skips any key already in List, so a word that
// appears in two arrays keeps the entry of the first one added.
template <std::size_t N>
void AddWords(FormatHashEx::TFormatHashList &List, const char16_t *const (&Words)[N], TFontStyles Style,
              TColor Color)
{
    for (const char16_t *Word : Words) {
        const QString Key = QString::fromUtf16(Word);
        if (List.GetKey(Key) == -1)
            List.Add(Key, std::make_unique<TKeyObject>(Style, Color));
    }
}

constexpr int NoBlock = -1;
constexpr int BlockComment = 3;
constexpr int OutsideMode = 3;

struct TBlock {
    const char16_t *Opener;
    const char16_t *Closer;
    int Mode;
};

// The order matters: kinds are tried in array order, so "<?" and "<!--" match before the plain "<"
// that starts a tag. The index is the kind carried in the line state. Mode picks the word list and
// the Ordinary style, and -1 means no word lookup.
constexpr TBlock Blocks[] = {
    {u"<?", u"?>", 0},
    {u"<!--", u"-->", 1},
    {u"<", u">", 2},
    {u"/*", u"*/", -1},
};

constexpr TFormatTokenStyle Delimiter{"delimiter", clBlue, 0, false};
constexpr TFormatTokenStyle StringStyle{"string", clBlue, 0, false};
constexpr TFormatTokenStyle Special{"special", clBlue, 0, false};
constexpr TFormatTokenStyle LineComment{"linecomment", clGray, fsItalic, false};

// Ordinary text of each mode, from -1 (block comment) to 3 (outside).
constexpr TFormatTokenStyle Ordinary[] = {
    {"text", clGray, fsItalic, false},
    {"text", clMaroon, 0, false},
    {"text", clPurple, 0, false},
    {"text", clBlack, 0, false},
    {"text", clBlack, 0, false},
};

// Each of these characters is written alone as Special when no opener, string or line comment
// starts at it; "<" only gets here inside a block, because outside one it opens a tag.
constexpr TCharMask Specials = MakeCharMask(u"<>{}?!/:;");

// Only ASCII letters and digits count, so an underscore or a non-ASCII letter splits a word.
constexpr bool IsWebWordChar(char16_t C)
{
    return IsAsciiLetter(C) || (C >= u'0' && C <= u'9');
}

// True when the character at i follows an odd run of backslashes.
bool EscapedAt(QStringView Text, qsizetype i)
{
    // Counts the backslashes directly before i: two backslashes and then a quote give a run of 2,
    // so the quote is not escaped; three give 3, so it is.
    qsizetype Run = 0;
    while (i - Run > 0 && Text[i - Run - 1] == u'\\')
        ++Run;
    return Run % 2 == 1;
}

// The next Quote at or after From that is not escaped; -1 when none.
qsizetype FindQuote(QStringView Text, QChar Quote, qsizetype From)
{
    // An escaped hit does not end the string, so the search goes on from the next character.
    for (qsizetype j = Text.indexOf(Quote, From); j >= 0; j = Text.indexOf(Quote, j + 1))
        if (!EscapedAt(Text, j))
            return j;
    return -1;
}

// A non-negative State has bit 31 clear and carries no block; otherwise the lowest kind whose bit
// is set is the carried block.
int CarriedBlock(int State)
{
    if (State >= 0)
        return NoBlock;
    for (int Kind = 0; Kind < 4; ++Kind)
        if (State & LineStateKindBit(Kind))
            return Kind;
    return NoBlock;
}

}  // namespace

// Every word list gets its entries here, and the HTM list gets tag names before attribute names.
// The outside list holds the single word MORVI in bold black.
TFormatWEBHighlighter::TFormatWEBHighlighter() : TFormatTokenHighlighter(u"!\"'*-/<>?{}", 1, 4)
{
    AddWords(FPHPFormatHashList, PHPWords, 0, clBlue);
    AddWords(FCOMFormatHashList, COMWords, 0, clGreen);
    AddWords(FHTMFormatHashList, TagNames, 0, clFuchsia);
    AddWords(FHTMFormatHashList, AttributeNames, 0, clRed);
    FOUTFormatHashList.Add(QStringLiteral("MORVI"), std::make_unique<TKeyObject>(fsBold, clBlack));
}

// Mode always follows Block: it is OutsideMode while no block is open, else the Mode of that
// block, and it chooses both the word list and the ordinary style.
int TFormatWEBHighlighter::TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const
{
    const std::array<const FormatHashEx::TFormatHashList *, 4> Lists = {
        &FPHPFormatHashList, &FCOMFormatHashList, &FHTMFormatHashList, &FOUTFormatHashList};
    const int n = static_cast<int>(Text.size());
    int Block = CarriedBlock(State);
    int Mode = Block == NoBlock ? OutsideMode : Blocks[Block].Mode;
    // Ordinary is indexed by Mode + 1 because the block comment's mode is -1.
    const auto OrdinaryStyle = [&] { return Ordinary[Mode + 1]; };

    // Characters that open nothing collect into runs of word characters or of other characters. A
    // run is only written when Flush is called, which happens before any token of another kind and
    // at the end of the line.
    enum { None, Words, Others } Run = None;
    int RunStart = 0;
    int i = 0;
    const auto Flush = [&] {
        const int Length = i - RunStart;
        if (Run == Words) {
            const QStringView Word = Text.mid(RunStart, Length);
            // A word directly after "<" or "</" is styled as a tag name; any other known word
            // inside a tag is styled as an attribute name.
            const bool TagName = (RunStart >= 1 && Text[RunStart - 1] == u'<')
                                 || (RunStart >= 2 && Text.mid(RunStart - 2, 2) == u"</");
            const TKeyObject *Key = nullptr;
            // A block comment (Mode -1) skips the lookup, and a word that IsWholeWord rejects
            // keeps the ordinary style.
            if (Mode >= 0 && IsWholeWord(Text, RunStart, Length))
                Key = dynamic_cast<const TKeyObject *>(Lists[static_cast<std::size_t>(Mode)]->GetUpperObj(Word));
            if (!Key)
                Out(RunStart, Length, OrdinaryStyle());
            else if (Mode == 2)
                Out(RunStart, Length,
                    TagName ? TFormatTokenStyle{"tagname", clFuchsia, 0, false}
                            : TFormatTokenStyle{"attrname", clRed, 0, false});
            else
                Out(RunStart, Length, TFormatTokenStyle{"keyword", Key->FontColor, Key->FontStyles, false});
        } else if (Run == Others) {
            Out(RunStart, Length, OrdinaryStyle());
        }
        Run = None;
    };

    while (i < n) {
        const QStringView Rest = Text.mid(i);
        bool Delimited = false;
        // Outside a block any opener may match, but inside one only the closer of the open kind
        // does, so blocks never nest; for example, a "<" inside "<?" is punctuation.
        for (int Kind = 0; Kind < 4 && !Delimited; ++Kind) {
            const QStringView Opener(Blocks[Kind].Opener);
            const QStringView Closer(Blocks[Kind].Closer);
            if (Block == NoBlock && Rest.startsWith(Opener)) {
                Flush();
                Out(i, static_cast<int>(Opener.size()), Delimiter);
                Block = Kind;
                Mode = Blocks[Kind].Mode;
                i += static_cast<int>(Opener.size());
                Delimited = true;
            } else if (Block == Kind && Rest.startsWith(Closer)) {
                Flush();
                Out(i, static_cast<int>(Closer.size()), Delimiter);
                Block = NoBlock;
                Mode = OutsideMode;
                i += static_cast<int>(Closer.size());
                Delimited = true;
            }
        }
        if (Delimited)
            continue;
        const QChar C = Text[i];
        if ((C == u'\'' || C == u'"') && Block != BlockComment && !EscapedAt(Text, i)) {
            Flush();
            const qsizetype j = FindQuote(Text, C, i + 1);
            // An unclosed string runs to the end of the line and stops the scan; it is not carried
            // to the next line.
            if (j < 0) {
                Out(i, n - i, StringStyle);
                return 0;
            }
            Out(i, static_cast<int>(j) + 1 - i, StringStyle);
            i = static_cast<int>(j) + 1;
            continue;
        }
        // A "//" comment is only recognised when no block is open; inside a tag or a script it
        // becomes two Special slashes.
        if (Block == NoBlock && Rest.startsWith(u"//")) {
            Flush();
            Out(i, n - i, LineComment);
            return 0;
        }
        if (Specials.Contains(C.unicode())) {
            Flush();
            Out(i, 1, Special);
            ++i;
            continue;
        }
        const auto Kind = IsWebWordChar(C.unicode()) ? Words : Others;
        if (Run != Kind) {
            Flush();
            Run = Kind;
            RunStart = i;
        }
        ++i;
    }
    // Writes the run still pending at the end of the line.
    Flush();
    return 0;
}

// The carried block's closer is searched first; if the line has none, the whole line stays inside
// that block.
int TFormatWEBHighlighter::LineEndState(QStringView Text, int State)
{
    qsizetype i = 0;
    const int Carried = CarriedBlock(State);
    if (Carried != NoBlock) {
        const QStringView Closer(Blocks[Carried].Closer);
        const qsizetype p = Text.indexOf(Closer);
        if (p < 0)
            return LineStateOpen | LineStateKindBit(Carried);
        i = p + Closer.size();
    }
    // The openers in the order that wins on equal positions: the four
    // blocks, then the two quotes (kinds 4 and 5 here, never carried).
    static const QStringView Openers[] = {u"<?", u"<!--", u"<", u"/*", u"'", u"\""};
    static const QStringView Closers[] = {u"?>", u"-->", u">", u"*/", u"'", u"\""};
    // Each pass takes the earliest opener before the next "//" and jumps past its closer, so
    // nothing inside a block or a string is searched for openers. Example: "<!--x" without "-->"
    // has both "<!--" and "<" at position 0. Only a strictly smaller position replaces the choice,
    // so k = 1 wins; no closer follows, and the line ends with the kind bit 1.
    while (i < Text.size()) {
        const qsizetype Comment = Text.indexOf(u"//", i);
        int Kind = -1;
        qsizetype At = -1;
        for (int k = 0; k < 6; ++k) {
            const qsizetype p = Text.indexOf(Openers[k], i);
            if (p < 0 || (Comment >= 0 && p >= Comment))
                continue;
            if (At < 0 || p < At) {
                At = p;
                Kind = k;
            }
        }
        if (Kind < 0)
            return 0;
        const qsizetype End = Text.indexOf(Closers[Kind], At + Openers[Kind].size());
        if (End < 0)
            return Kind < 4 ? LineStateOpen | LineStateKindBit(Kind) : 0;
        i = End + Closers[Kind].size();
    }
    return 0;
}

// The carried state comes only from LineEndState's search, not from the tokens that TokenizeLine
// wrote.
int TFormatWEBHighlighter::NextLineState(QStringView Text, int State) const
{
    return LineEndState(Text, State);
}
