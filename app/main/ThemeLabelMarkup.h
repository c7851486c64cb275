#pragma once

#include <QRect>
#include <QString>

class QPainter;

// The mark-up renderer of the main window's theme label.
namespace PVMarkup {

// Draws Text like the hint's DrawMarkupText and gives back the used extent
// in R, with two differences: a colour value beginning with "$" is read as
// hexadecimal ($BBGGRR), and a word is drawn only when its whole line fits
// in R, so that no line shows cut off at the bottom.
void DrawMarkupText(QPainter &Canvas, QRect &R, const QString &Text);

}  // namespace PVMarkup
