#pragma once

#include "viewers/FormatHashEx.h"
#include "viewers/FormatTokenHighlighter.h"

// Web pages that mix mark-up with script: "<?" script blocks, "<!--"
// comments, tags and "/*" comments, each with its own colours and word
// list, plus strings, "//" line comments and punctuation. A block open at
// the end of a line carries over as bit 31 with bit 4 + its kind (script
// 0, mark-up comment 1, tag 2, block comment 3).
class TFormatWEBHighlighter : public TFormatTokenHighlighter {
public:
    // LineFormat is true for ! " ' * - / < > ? { }
    TFormatWEBHighlighter();

    // The state a line ends in: bit 31 with the kind bit of the block left
    // open, else 0. Strings inside blocks and escapes are not looked at
    // here, so a quote inside a tag can count differently than on screen.
    static int LineEndState(QStringView Text, int State);

private:
    int TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const override;
    int NextLineState(QStringView Text, int State) const override;

    FormatHashEx::TFormatHashList FPHPFormatHashList{300};
    FormatHashEx::TFormatHashList FCOMFormatHashList{300};
    FormatHashEx::TFormatHashList FHTMFormatHashList{300};
    FormatHashEx::TFormatHashList FOUTFormatHashList{300};
};
