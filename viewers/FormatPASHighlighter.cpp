/*
 * Colours Pascal source with the shared source scanner, using this language's comment and string
 * constructs. Keywords are looked up in a 100-bucket hash list with the word's ASCII letters
 * upper-cased, so the case of letters does not matter. The state a line ends in comes from the
 * same scanner and becomes the next line's start state.
 */
#include "viewers/FormatPASHighlighter.h"

#include "viewers/FormatSourceScan.h"
#include "viewers/FormatTokenStyle.h"

namespace {

enum TRole { rComment, rString, rKeyword, rPlain };

constexpr TFormatTokenStyle Styles[] = {
    {"comment", clNavy, fsItalic, false},
    {"string", clBlue, 0, false},
    {"keyword", clBlack, fsBold, false},
    {"plain", clBlack, 0, true},
};

// All upper case, since words are looked up with their ASCII letters upper-cased.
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

// The last mask holds the first characters of the three openers and of "//".
constexpr TSourceLanguage Language{Constructs, 3, 2, u"//", rComment, TCharMask(), rPlain,
                                   MakeCharMask(u"{('/")};

}  // namespace

TFormatPASHighlighter::TFormatPASHighlighter() : TFormatTokenHighlighter(u"'()*/{}", 1, 3)
{
    for (const char16_t *Word : KeywordTable) {
        const QString Key = QString::fromUtf16(Word);
        // A word that appears twice in the table is stored once.
        if (FFormatHashList.GetKey(Key) == -1)
            FFormatHashList.Add(Key);
    }
}

int TFormatPASHighlighter::TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const
{
    ScanSourceLine(Language, Text, State, [&](int Start, int Length, int Role) {
        Out(Start, Length, Styles[Role]);
    }, [&](int Start, int Length) {
        // A span counts as a keyword only as a whole word whose upper-cased text is listed, so
        // begin and Begin both match BEGIN.
        const bool Keyword = IsWholeWord(Text, Start, Length)
                             && FFormatHashList.GetUpperKey(Text.mid(Start, Length)) >= 0;
        Out(Start, Length, Styles[Keyword ? rKeyword : rPlain]);
    }, [&](int Start, int Length) { Out(Start, Length, Styles[rPlain]); });
    // Always 0 here; NextLineState rescans the line for the end state.
    return 0;
}

int TFormatPASHighlighter::LineEndState(QStringView Text, int State) const
{
    return SourceLineEndState(Language, Text, State);
}

int TFormatPASHighlighter::NextLineState(QStringView Text, int State) const
{
    return LineEndState(Text, State);
}
