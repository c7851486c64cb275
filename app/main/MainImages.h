#pragma once

#include <QIcon>
#include <QImage>

// The main window's own pictures, drawn here.

// The marks of the current row of the entry list: 16 x 16 for one-line
// cards, 40 x 40 for three-line cards.
QImage SmallRowMarker();
QImage LargeRowMarker();

// The faces of the entry and document buttons.
enum TButtonGlyph { bgAdd, bgEdit, bgDelete, bgUp, bgDown, bgPreview };

// The icon theme's image for Glyph when the desktop has one, else ours.
QIcon ButtonIcon(TButtonGlyph Glyph);
