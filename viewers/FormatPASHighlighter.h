#pragma once

#include "viewers/FormatHash.h"
#include "viewers/FormatTokenHighlighter.h"

// Pascal source: comments in braces, in "(*" "*)" and after "//", strings
// in single quotes and the reserved words. A brace comment open at the end
// of a line carries over as bit 31 with bit 4, a paren-star comment as
// bit 31 with bit 5.
class TFormatPASHighlighter : public TFormatTokenHighlighter {
public:
    // LineFormat is true for the characters that open or close a comment
    // or a string: ' ( ) * / { }
    TFormatPASHighlighter();

    // The state a line ends in, given the state it starts in: 0, or bit 31
    // with the kind bit of the comment left open.
    int LineEndState(QStringView Text, int State) const;

    const FormatHash::TFormatHashList &Keywords() const { return FFormatHashList; }

private:
    int TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const override;
    int NextLineState(QStringView Text, int State) const override;

    FormatHash::TFormatHashList FFormatHashList{100};
};
