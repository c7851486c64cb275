#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSizeF>

// A picture of an RTF document (\pict).
struct RtfPicture {
    // Largest width or height a picture is shown at, in pixels.
    static constexpr double MaxSide = 20000;

    // Other: a kind Qt cannot show (metafiles, device-dependent bitmaps,
    // QuickDraw); it is kept as its RTF group (Source) and written back
    // unchanged.
    enum Kind { Png, Jpeg, Dib, Other };

    Kind Type = Other;
    QByteArray Data;    // the picture's bytes (Png, Jpeg, Dib)
    QByteArrayView Source;  // the picture's RTF from \pict to its group's closing brace
    int Width = 0;      // \picwN
    int Height = 0;     // \pichN
    int GoalWidth = 0;  // \picwgoalN, twips
    int GoalHeight = 0; // \pichgoalN, twips
    int ScaleX = 100;   // \picscalexN, percent
    int ScaleY = 100;   // \picscaleyN, percent

    // The size to show the picture at, in pixels, or an empty size when the
    // group names none (a bitmap then shows at its own size).
    QSizeF DisplaySize() const;
};

namespace RtfPictureData {

// Adds the bytes of hexadecimal text to out; whitespace and other bytes are
// skipped. A digit without its partner waits in halfByte (-1: none).
void AppendHex(QByteArrayView text, QByteArray &out, int &halfByte);

// A device-independent bitmap as a BMP file: the file header added.
QByteArray DibToBmp(QByteArrayView dib);

// The RTF group of a picture ("{" and its Source) in 7-bit ASCII: \binN
// data becomes hexadecimal text and bytes above 0x7F become \'hh escapes.
QByteArray PictureGroup(QByteArrayView source);

}  // namespace RtfPictureData
