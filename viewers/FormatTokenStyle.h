#pragma once

#include "viewers/FormatCanvas.h"

// How a highlighter shows one role of its tokens. A plain role takes the
// font colour of the current call instead of Color.
struct TFormatTokenStyle {
    const char *Role;
    TColor Color;
    TFontStyles Style;
    bool Plain;

    TColor ColorFor(TColor PlainColor) const { return Plain ? PlainColor : Color; }
};
