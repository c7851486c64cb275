#pragma once

#include "viewers/FormatHashEx.h"
#include "viewers/FormatTokenHighlighter.h"

// Generic source text: "(*" and "/*" comments (carried over as bit 31 with
// bit 4 or bit 5), "//" line comments, strings in single or double quotes,
// the characters < > { } and a small table of keywords, each with its own
// style and colour.
class TFormatUNIHighlighter : public TFormatTokenHighlighter {
public:
    // LineFormat is true for the characters that open or close a comment
    // or a string: " ' ( ) * / { }
    TFormatUNIHighlighter();

    int LineEndState(QStringView Text, int State) const;

private:
    int TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const override;
    int NextLineState(QStringView Text, int State) const override;

    FormatHashEx::TFormatHashList FFormatHashList{100};
};
