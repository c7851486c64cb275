#pragma once

#include "platform/core/Colors.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Drawing routines for tab strips in the classic raised look and in the
// flat look, and the shared pictures of tab strips and the component bar.
// Rectangles are taken as left, top, right and bottom with right and bottom
// just outside, as the callers measure their tabs.

// Where a tab sits: above its page (its open side at the bottom) or below.
enum TTabPosition { tpTop = 0, tpBottom = 1 };

// The classic outline of one tab; a selected tab is filled with Color and
// outlined in black, another one raised in the button colours. Other
// positions draw nothing.
void DrawTabShape(QPainter &Canvas, const QRect &Rect, int Position, bool Selected, TColor Color);
// The flat outline: a box in FillColor with a LineColor frame open towards
// the page.
void DrawModernTabShape(QPainter &Canvas, const QRect &Rect, int Position, TColor FillColor, TColor LineColor);
// A small raised button filling Rect with Picture centred on it; magenta
// pixels of the picture are left out.
void DrawTabButton(QPainter &Canvas, const QRect &Rect, const QImage &Picture);
void DrawModernTabButton(QPainter &Canvas, const QRect &Rect, const QImage &Picture, TColor FillColor);
// Text centred in Rect on the button face colour, in the painter's font.
void DrawTabText(QPainter &Canvas, const QRect &Rect, const QString &Text);
// The width in pixels of Text in the painter's font; 0 for no text.
int TabTextWidth(const QPainter &Canvas, const QString &Text);

// The shared pictures, drawn here once when first asked for and kept until
// the program ends.
enum TTabPicture {
    tbDither,        // "DITHER", 8 x 8
    tbArrowLeft,     // "ARROWL", 8 x 8
    tbArrowRight,    // "ARROWR", 8 x 8
    tbModernDither,  // "MODERNDITHER", 8 x 8
    tbModernLeft,    // "MODERNARROWL", 8 x 8
    tbModernRight,   // "MODERNARROWR", 8 x 8
    tbLeftTabArrow,  // "LEFTTABARROW", 16 x 16
    tbRightTabArrow, // "RIGHTTABARROW", 16 x 16
    tbTabClose,      // "TABCLOSE", 16 x 16
    tbCompBar,       // "COMPBAR", 18 x 9
    tbCount
};

// The picture Picture; magenta marks its see-through pixels.
const QImage &TabStripPicture(TTabPicture Picture);
// The picture of a resource name ("ARROWL"); a null image for other names.
QImage TabStripPicture(const QString &Name);
