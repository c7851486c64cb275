/*
 * Reads a file's bytes, decodes them and breaks long lines, all in pieces of
 * PreviewReadPieceBytes, looking at Cancelled between pieces. ReadBytes raises EInOutError through
 * RaiseUnreadable when the file cannot be opened or read. A byte-order mark sends the bytes to
 * DecodeText whole; otherwise DecodeUnmarked tries UTF-8 piece by piece and falls back to
 * Windows-1252. BreakInPieces then breaks the lines one piece at a time.
 */
#include "app/preview/PreviewTextRead.h"

#include "app/preview/TextLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

[[noreturn]] void RaiseUnreadable(const QString &FileName, const QString &Reason)
{
    throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                          .arg(QDir::toNativeSeparators(FileName), Reason));
}

std::optional<QByteArray> ReadBytes(const QString &FileName, const std::atomic_bool &Cancelled)
{
    QFile File(FileName);
    if (const QString Reason = OpenRegularFile(File); !Reason.isEmpty())
        RaiseUnreadable(FileName, Reason);
    QByteArray Bytes;
    // One allocation for the expected size, as the pieces are appended.
    Bytes.reserve(File.size());
    for (;;) {
        if (Cancelled)
            return std::nullopt;
        const QByteArray Piece = File.read(PreviewReadPieceBytes);
        if (File.error() != QFileDevice::NoError)
            RaiseUnreadable(FileName, File.errorString());
        // An empty piece without an error is the end of the file.
        if (Piece.isEmpty())
            return Bytes;
        Bytes += Piece;
    }
}

// Where the piece of UTF-8 Bytes that starts at From and holds about
// PreviewReadPieceBytes ends: before a byte that begins a character, so
// that each piece decodes as it would within the whole.
qsizetype Utf8PieceEnd(QByteArrayView Bytes, qsizetype From)
{
    qsizetype End = From + PreviewReadPieceBytes;
    if (End >= Bytes.size())
        return Bytes.size();
    // A UTF-8 character has at most three continuation bytes (10xxxxxx), so stepping back at most
    // three reaches its lead byte; e.g. an end on the second byte of a three-byte character moves
    // back by one.
    for (int Back = 0; Back < 3 && (static_cast<unsigned char>(Bytes[End]) & 0xC0) == 0x80; ++Back)
        --End;
    return End;
}

// Bytes without a byte-order mark: UTF-8 when they are valid UTF-8, else
// Windows-1252, each decoded in pieces.
std::optional<QString> DecodeUnmarked(const QByteArray &Bytes, const std::atomic_bool &Cancelled)
{
    QString Text;
    Text.reserve(Bytes.size());
    for (qsizetype From = 0; From < Bytes.size();) {
        if (Cancelled)
            return std::nullopt;
        const qsizetype End = Utf8PieceEnd(Bytes, From);
        // A fresh decoder per piece works only because pieces start on character boundaries;
        // ConvertInitialBom keeps a U+FEFF at a piece's start instead of dropping it.
        QStringDecoder Decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        Text += Decoder.decode(QByteArrayView(Bytes).sliced(From, End - From));
        if (Decoder.hasError()) {
            Text.clear();
            // One invalid sequence anywhere decodes the whole file as Windows-1252 from the start,
            // which, at one byte per character, can be cut anywhere.
            for (qsizetype Cp1252From = 0; Cp1252From < Bytes.size(); Cp1252From += PreviewReadPieceBytes) {
                if (Cancelled)
                    return std::nullopt;
                Text += DecodeCp1252(Bytes.mid(Cp1252From, PreviewReadPieceBytes));
            }
            return Text;
        }
        From = End;
    }
    return Text;
}

std::optional<QString> BreakInPieces(const QString &Text, int LineWidth, const std::atomic_bool &Cancelled)
{
    QString Result;
    for (qsizetype From = 0; From < Text.size();) {
        if (Cancelled)
            return std::nullopt;
        // Pieces end after a line end, so no line is split between two calls, where its column
        // count would start over.
        const qsizetype End = PieceEnd(Text, From, PreviewReadPieceBytes);
        Result += BreakLongTextLines(Text.mid(From, End - From), LineWidth);
        From = End;
    }
    return Result;
}

bool HasByteOrderMark(const QByteArray &Bytes)
{
    return Bytes.startsWith("\xEF\xBB\xBF") || Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
}

}  // namespace

std::optional<QString> ReadPreviewText(const QString &FileName, int LineWidth, const std::atomic_bool &Cancelled)
{
    const std::optional<QByteArray> Bytes = ReadBytes(FileName, Cancelled);
    if (!Bytes)
        return std::nullopt;
    // A file with a mark is rare: it is decoded at once.
    const std::optional<QString> Text = HasByteOrderMark(*Bytes) ? std::optional<QString>(DecodeText(*Bytes))
                                                                 : DecodeUnmarked(*Bytes, Cancelled);
    // DecodeText does not look at Cancelled, so it is checked again here.
    if (!Text || Cancelled)
        return std::nullopt;
    return BreakInPieces(*Text, LineWidth, Cancelled);
}
