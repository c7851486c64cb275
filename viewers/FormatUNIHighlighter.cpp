#include "viewers/FormatUNIHighlighter.h"

#include "viewers/FormatKeyObject.h"
#include "viewers/FormatPrintFrame.h"
#include "viewers/FormatSourceScan.h"
#include "viewers/FormatTokenDrawing.h"
#include "viewers/FormatTokenStyle.h"

namespace {

enum TRole { rComment, rString, rSpecial, rPlain };

constexpr TFormatTokenStyle Styles[] = {
    {"comment", clNavy, fsItalic, false},
    {"string", clNavy, 0, false},
    {"special", clBlue, 0, false},
    {"plain", clBlack, 0, true},
};

constexpr TSourceConstruct Constructs[] = {
    {u"(*", u"*)", rComment},
    {u"/*", u"*/", rComment},
    {u"'", u"'", rString},
    {u"\"", u"\"", rString},
};

constexpr TSourceLanguage Language{Constructs, 4, 2, u"//", rComment, MakeCharMask(u"<>{}"), rSpecial,
                                   MakeCharMask(u"(/'\"")};

template <class TOut>
int TokenizeLine(const FormatHashEx::TFormatHashList &Keys, QStringView Text, int State, TOut &&Out)
{
    return ScanSourceLine(Language, Text, State, [&](int Start, int Length, int Role) {
        Out(Start, Length, Styles[Role]);
    }, [&](int Start, int Length) {
        const auto *Key = IsWholeWord(Text, Start, Length)
                              ? dynamic_cast<const TKeyObject *>(Keys.GetUpperObj(Text.mid(Start, Length)))
                              : nullptr;
        if (Key)
            Out(Start, Length, TFormatTokenStyle{"keyword", Key->FontColor, Key->FontStyles, false});
        else
            Out(Start, Length, Styles[rPlain]);
    }, [&](int Start, int Length) { Out(Start, Length, Styles[rPlain]); });
}

// TokenizeLine over Keys, for the shared drawing and printing.
auto LineTokenizer(const FormatHashEx::TFormatHashList &Keys)
{
    return [&Keys](QStringView Text, int State, auto &&Out) { return TokenizeLine(Keys, Text, State, Out); };
}

}  // namespace

TFormatUNIHighlighter::TFormatUNIHighlighter()
{
    for (const QString &Word : {QStringLiteral("TABLE"), QStringLiteral("DIV")})
        if (FFormatHashList.GetKey(Word) == -1)
            FFormatHashList.Add(Word, std::make_unique<TKeyObject>(fsBold, clBlue));
}

int TFormatUNIHighlighter::DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth, int ItemHeight,
                         const TRect &Rect, int Position, const QString &Text, int Options, bool Select)
{
    return DrawTokenizedText(Canvas, Color, FontColor, CharWidth, ItemHeight, Rect, Position, Text, Options, Select,
                             LineTokenizer(FFormatHashList));
}

void TFormatUNIHighlighter::DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor,
                                        int CharWidth, int ItemHeight, const TRect &Rect,
                                        int Position, const QString &Text, int Options,
                                        TColor SelColor, TColor SelFontColor, int SelFromX,
                                        int SelToX, int SelFlags, bool SelBlock)
{
    DrawSelTextBySegments(Canvas, Color, FontColor, CharWidth, ItemHeight, Rect, Position, Text,
                          Options, SelColor, SelFontColor, SelFromX, SelToX, SelFlags, SelBlock);
}

void TFormatUNIHighlighter::PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                          TIntegerList *Marks, const QString &FontName, int FontSize, TColor FontColor)
{
    PrintTokenizedText(Printer, Title, Lines, Marks, FontName, FontSize, FontColor, LineTokenizer(FFormatHashList));
}

bool TFormatUNIHighlighter::LineFormat(QChar Ch)
{
    return QStringView(u"\"'()*/{}").contains(Ch);
}

int TFormatUNIHighlighter::LineEndState(QStringView Text, int State) const
{
    return SourceLineEndState(Language, Text, State);
}

bool TFormatUNIHighlighter::LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline,
                                        int Endline, bool All)
{
    return UpdateSourceLineStates(Lines, Marks, Startline, Endline, All, 0, 3,
                                  [&](QStringView Text, int State) { return LineEndState(Text, State); });
}

void TFormatUNIHighlighter::Tokenize(const QString &Text, int Options, TColor PlainColor,
                                     TFormatTokenSink &Sink) const
{
    TokenizeLine(FFormatHashList, Text, Options, [&](int Start, int Length, const TFormatTokenStyle &Style) {
        Sink.Token({Start, Length, Style.ColorFor(PlainColor), Style.Style, Style.Role});
    });
}
