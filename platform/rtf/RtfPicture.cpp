/*
 * Turns \pict data into forms the rest of the program uses. DisplaySize converts goal sizes in
 * twips, or metafile extents in hundredths of a millimetre, to pixels with the picture's scale.
 * AppendHex decodes hexadecimal text into bytes across calls. DibToBmp puts a BMP file header
 * before a DIB, with a pixel offset read from the DIB's header. PictureGroup rewrites a picture's
 * RTF as 7-bit text.
 */
#include "platform/rtf/RtfPicture.h"

#include "platform/rtf/RtfRules.h"
#include "platform/rtf/RtfTokenizer.h"

#include <QtEndian>

namespace {

constexpr int kBmpFileHeaderSize = 14;
// 1440 twips per inch over 96 pixels per inch gives 15.
constexpr int kTwipsPerPixel = 15;
// 2540 hundredths of a millimetre per inch over 96 pixels per inch, about 26.46.
constexpr double kHimetricPerPixel = 2540.0 / 96.0;

// The offset of the pixels behind a DIB's header and colour table.
quint32 DibPixelOffset(QByteArrayView dib)
{
    if (dib.size() < 4)
        return 0;
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.data());
    // A core header, or one too short to hold the colour count at offset 32, puts the pixels right
    // after the header.
    if (headerSize == 12 || dib.size() < 36)  // OS/2 core header
        return headerSize;
    const quint16 bitCount = qFromLittleEndian<quint16>(dib.data() + 14);
    const quint32 compression = qFromLittleEndian<quint32>(dib.data() + 16);
    quint32 colors = qFromLittleEndian<quint32>(dib.data() + 32);
    if (colors == 0 && bitCount <= 8)
        colors = 1u << bitCount;
    quint32 masks = 0;
    if (headerSize == 40 && compression == 3)  // BI_BITFIELDS
        masks = 12;
    const quint64 offset = quint64(headerSize) + masks + quint64(colors) * 4;
    // The offset never points past the DIB's end.
    return offset > quint64(dib.size()) ? quint32(dib.size()) : quint32(offset);
}

}  // namespace

QSizeF RtfPicture::DisplaySize() const
{
    const double sx = (ScaleX > 0 ? ScaleX : 100) / 100.0;
    const double sy = (ScaleY > 0 ? ScaleY : 100) / 100.0;
    if (GoalWidth > 0 && GoalHeight > 0)
        return {GoalWidth * sx / kTwipsPerPixel, GoalHeight * sy / kTwipsPerPixel};
    if (Type == Other && Width > 0 && Height > 0)  // metafile extents in 0.01 mm
        return {Width * sx / kHimetricPerPixel, Height * sy / kHimetricPerPixel};
    return {};
}

void RtfPictureData::AppendHex(QByteArrayView text, QByteArray &out, int &halfByte)
{
    for (const char c : text) {
        const int digit = RtfRules::HexValue(c);
        if (digit < 0)
            continue;
        if (halfByte < 0) {
            halfByte = digit;
        } else {
            // The digits '4' then 'f' give the byte 0x4F.
            out.append(static_cast<char>(halfByte * 16 + digit));
            halfByte = -1;
        }
    }
}

QByteArray RtfPictureData::DibToBmp(QByteArrayView dib)
{
    QByteArray bmp(kBmpFileHeaderSize, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file size and the pixel offset both count from the start of the file, header included.
    qToLittleEndian<quint32>(quint32(kBmpFileHeaderSize + dib.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(kBmpFileHeaderSize + DibPixelOffset(dib), bmp.data() + 10);
    bmp.append(dib.data(), dib.size());
    return bmp;
}

QByteArray RtfPictureData::PictureGroup(QByteArrayView source)
{
    // Source begins at \pict, after the group's brace, so the brace is added here.
    QByteArray out("{");
    out.reserve(source.size() + 1);
    RtfTokenizer tokenizer(source);
    qsizetype copied = 0;
    auto copyUpTo = [&](qsizetype end) {
        for (qsizetype i = copied; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(source[i]);
            if (byte < 0x80)
                out.append(char(byte));
            else
                out.append("\\'").append(QByteArray::number(byte, 16).rightJustified(2, '0'));
        }
        copied = end;
    };
    for (RtfToken token = tokenizer.Next(); token.Type != RtfToken::End; token = tokenizer.Next()) {
        if (token.Type != RtfToken::Binary)
            continue;
        // The range from the binary token's offset to the tokenizer's position is replaced by its
        // data as hexadecimal between spaces.
        copyUpTo(token.Offset);
        out.append(' ').append(token.Data.toByteArray().toHex()).append(' ');
        copied = tokenizer.Position();
    }
    copyUpTo(source.size());
    return out;
}
