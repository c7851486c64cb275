/*
 * Turns on hexadecimal colours and whole-line drawing, then hands the work to the global
 * DrawMarkupText, which writes the used extent back into R.
 */
#include "app/main/ThemeLabelMarkup.h"

#include "library/Hint.h"

namespace PVMarkup {

void DrawMarkupText(QPainter &Canvas, QRect &R, const QString &Text)
{
    TMarkupOptions Options;
    Options.HexColors = true;
    Options.WholeLines = true;
    ::DrawMarkupText(Canvas, R, Text, Options);
}

}  // namespace PVMarkup
