#pragma once

#include "platform/core/Classes.h"
#include "viewers/FormatCanvas.h"

// The style a keyword list gives one of its words.
class TKeyObject : public TObject {
public:
    TKeyObject(TFontStyles FontStyles, TColor FontColor) : FontStyles(FontStyles), FontColor(FontColor) {}

    TFontStyles FontStyles;
    TColor FontColor;
};
