#pragma once

#include <QImage>
#include <QString>

class TCustomGraphicButton;

// The attribute buttons of the editor's attribute panel and of the find
// dialog. Each shows one attribute of TEntryAttribute: its label, its value
// and the value's icon, and keeps the value in its Tag.

// The see-through colour of the button glyphs.
inline constexpr QRgb AttributeGlyphMask = 0xFF00FF;

// The label alone when Value is not a value of attribute Kind; else the
// label, one blank and the value's text.
QString AttributeButtonCaption(int Kind, int Value);

// The 16 x 16 glyph of Value: the value's icon (the date icon for a date)
// on the see-through colour; the see-through colour alone when Value is not
// a value of attribute Kind.
QImage AttributeButtonGlyph(int Kind, int Value);

// Shows Value on Button: caption, glyph and Tag. A value the attribute
// cannot hold (an index past its table, say) shows as not set, and the Tag
// becomes -1.
void SetAttributeButton(TCustomGraphicButton &Button, int Kind, int Value);

// The reset buttons' strip of two 16 x 16 glyphs, for the enabled and the
// disabled button, on the see-through colour.
QImage ResetButtonGlyph();
