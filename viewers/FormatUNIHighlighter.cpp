/*
 * Colours generic source text by handing each line and its start state to ScanSourceLine with the
 * Language table below, then turning what the scanner reports into styled tokens. Roles map to
 * Styles, word runs are checked against the keyword table filled in the constructor, and all else
 * is plain; line states come from SourceLineEndState, so LineOptions and LineEndState agree.
 */
#include "viewers/FormatUNIHighlighter.h"

#include "viewers/FormatKeyObject.h"
#include "viewers/FormatSourceScan.h"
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

}  // namespace

TFormatUNIHighlighter::TFormatUNIHighlighter() : TFormatTokenHighlighter(u"\"'()*/{}", 1, 3)
{
    // A word already in the table is not added again, so each keyword has one entry.
    for (const QString &Word : {QStringLiteral("TABLE"), QStringLiteral("DIV")})
        if (FFormatHashList.GetKey(Word) == -1)
            FFormatHashList.Add(Word, std::make_unique<TKeyObject>(fsBold, clBlue));
}

int TFormatUNIHighlighter::TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const
{
    ScanSourceLine(Language, Text, State, [&](int Start, int Length, int Role) {
        Out(Start, Length, Styles[Role]);
    }, [&](int Start, int Length) {
        // A word gets a keyword style only when IsWholeWord holds and the table's object for it is
        // a TKeyObject; otherwise it falls back to plain.
        const auto *Key = IsWholeWord(Text, Start, Length)
                              ? dynamic_cast<const TKeyObject *>(FFormatHashList.GetUpperObj(Text.mid(Start, Length)))
                              : nullptr;
        if (Key)
            Out(Start, Length, TFormatTokenStyle{"keyword", Key->FontColor, Key->FontStyles, false});
        else
            Out(Start, Length, Styles[rPlain]);
    }, [&](int Start, int Length) { Out(Start, Length, Styles[rPlain]); });
    // This highlighter always gives 0 for the line.
    return 0;
}

int TFormatUNIHighlighter::LineEndState(QStringView Text, int State) const
{
    return SourceLineEndState(Language, Text, State);
}

int TFormatUNIHighlighter::NextLineState(QStringView Text, int State) const
{
    return LineEndState(Text, State);
}
