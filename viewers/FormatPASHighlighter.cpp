#include "viewers/FormatPASHighlighter.h"

#include "viewers/FormatPrintFrame.h"
#include "viewers/FormatSourceScan.h"
#include "viewers/FormatTokenDrawing.h"
#include "viewers/FormatTokenStyle.h"

#include <algorithm>

namespace {

enum TRole { rComment, rString, rKeyword, rPlain };

constexpr TFormatTokenStyle Styles[] = {
    {"comment", clNavy, fsItalic, false},
    {"string", clBlue, 0, false},
    {"keyword", clBlack, fsBold, false},
    {"plain", clBlack, 0, true},
};

const char16_t *const KeywordTable[] = {
    u"DO", u"IF", u"IN", u"OUT", u"OF", u"IS", u"AS", u"TO", u"NIL", u"AND", u"OR", u"NOT",
    u"END", u"FOR", u"VAR", u"MOD", u"DIV", u"CASE", u"ELSE", u"THEN", u"TYPE", u"UNIT", u"WITH",
    u"ARRAY", u"CONST", u"BEGIN", u"WHILE", u"MESSAGE", u"OVERRIDE", u"OVERLOAD", u"VIRTUAL",
    u"ABSTRACT", u"PRIVATE", u"PROTECTED", u"PUBLIC", u"PUBLISHED", u"PACKED", u"RECORD",
    u"STRING", u"CLASS", u"INTERFACE", u"PROPERTY", u"PROCEDURE", u"FUNCTION", u"DESTRUCTOR",
    u"CONSTRUCTOR", u"IMPLEMENTATION", u"USES", u"INHERITED", u"INITIALIZATION", u"FINALIZATION",
    u"READ", u"WRITE", u"DEFAULT", u"DYNAMIC", u"TRY", u"EXCEPT", u"FINALLY", u"REPEAT", u"UNTIL",
    u"OBJECT", u"EXPORTS", u"LIBRARY", u"PACKAGE", u"REQUIRES", u"CONTAINS"};

// The constructs in the order they are tested; kinds 0 and 1 carry over.
constexpr TSourceConstruct Constructs[] = {
    {u"{", u"}", rComment},
    {u"(*", u"*)", rComment},
    {u"'", u"'", rString},
};

constexpr TSourceLanguage Language{Constructs, 3, 2, u"//", rComment, TCharMask(), rPlain,
                                   MakeCharMask(u"{('/")};

}  // namespace

TFormatPASHighlighter::TFormatPASHighlighter()
{
    for (const char16_t *Word : KeywordTable) {
        const QString Key = QString::fromUtf16(Word);
        if (FFormatHashList.GetKey(Key) == -1)
            FFormatHashList.Add(Key);
    }
}

namespace {

// Emits the tokens of one line through Out(Start, Length, Style).
template <class TOut>
int TokenizeLine(const FormatHash::TFormatHashList &Keys, QStringView Text, int State, TOut &&Out)
{
    return ScanSourceLine(Language, Text, State, [&](int Start, int Length, int Role) {
        Out(Start, Length, Styles[Role]);
    }, [&](int Start, int Length) {
        const bool Keyword = IsWholeWord(Text, Start, Length)
                             && Keys.GetUpperKey(Text.mid(Start, Length)) >= 0;
        Out(Start, Length, Styles[Keyword ? rKeyword : rPlain]);
    }, [&](int Start, int Length) { Out(Start, Length, Styles[rPlain]); });
}

// TokenizeLine over Keys, for the shared drawing and printing.
auto LineTokenizer(const FormatHash::TFormatHashList &Keys)
{
    return [&Keys](QStringView Text, int State, auto &&Out) { return TokenizeLine(Keys, Text, State, Out); };
}

}  // namespace

int TFormatPASHighlighter::DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth, int ItemHeight,
                         const TRect &Rect, int Position, const QString &Text, int Options, bool Select)
{
    return DrawTokenizedText(Canvas, Color, FontColor, CharWidth, ItemHeight, Rect, Position, Text, Options, Select,
                             LineTokenizer(FFormatHashList));
}

void TFormatPASHighlighter::DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor,
                                        int CharWidth, int ItemHeight, const TRect &Rect,
                                        int Position, const QString &Text, int Options,
                                        TColor SelColor, TColor SelFontColor, int SelFromX,
                                        int SelToX, int SelFlags, bool SelBlock)
{
    DrawSelTextBySegments(Canvas, Color, FontColor, CharWidth, ItemHeight, Rect, Position, Text,
                          Options, SelColor, SelFontColor, SelFromX, SelToX, SelFlags, SelBlock);
}

void TFormatPASHighlighter::PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                          TIntegerList *Marks, const QString &FontName, int FontSize, TColor FontColor)
{
    PrintTokenizedText(Printer, Title, Lines, Marks, FontName, FontSize, FontColor, LineTokenizer(FFormatHashList));
}

bool TFormatPASHighlighter::LineFormat(QChar Ch)
{
    return QStringView(u"'()*/{}").contains(Ch);
}

int TFormatPASHighlighter::LineEndState(QStringView Text, int State) const
{
    return SourceLineEndState(Language, Text, State);
}

bool TFormatPASHighlighter::LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline,
                                        int Endline, bool All)
{
    return UpdateSourceLineStates(Lines, Marks, Startline, Endline, All, 1, 3,
                                  [&](QStringView Text, int State) { return LineEndState(Text, State); });
}

void TFormatPASHighlighter::Tokenize(const QString &Text, int Options, TColor PlainColor,
                                     TFormatTokenSink &Sink) const
{
    TokenizeLine(FFormatHashList, Text, Options, [&](int Start, int Length, const TFormatTokenStyle &Style) {
        Sink.Token({Start, Length, Style.ColorFor(PlainColor), Style.Style, Style.Role});
    });
}
