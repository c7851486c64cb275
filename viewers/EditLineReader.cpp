#include "viewers/EditLineReader.h"

#include "viewers/EditLineStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>

#include <vector>

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;

// The device read piece by piece; Next is false at the end or on an error.
class TChunkReader {
public:
    explicit TChunkReader(QIODevice &Stream) : FStream(Stream), FBuffer(ChunkSize, Qt::Uninitialized) { }

    bool Next(QByteArrayView &Chunk)
    {
        const qint64 Got = FStream.read(FBuffer.data(), ChunkSize);
        if (Got < 0)
            FFailed = true;
        if (Got <= 0)
            return false;
        Chunk = QByteArrayView(FBuffer.constData(), Got);
        return true;
    }
    // The first bytes, at least Count unless the device ends before.
    QByteArrayView Head(qsizetype Count)
    {
        qsizetype Have = 0;
        while (Have < Count) {
            const qint64 Got = FStream.read(FBuffer.data() + Have, ChunkSize - Have);
            if (Got < 0)
                FFailed = true;
            if (Got <= 0)
                break;
            Have += Got;
        }
        return QByteArrayView(FBuffer.constData(), Have);
    }
    bool Failed() const { return FFailed; }

private:
    QIODevice &FStream;
    QByteArray FBuffer;
    bool FFailed = false;
};

// Splits bytes into lines across the pieces of a device, handing on the
// text between line breaks.
class TByteLineSplitter {
public:
    explicit TByteLineSplitter(TEditLineStore &Store) : FStore(Store) { }

    void Feed(QByteArrayView Bytes, bool Cp1252)
    {
        if (Bytes.isEmpty())
            return;
        qsizetype Start = 0;
        if (FAfterCr && Bytes.front() == '\n')
            Start = 1;
        FAfterCr = false;
        for (qsizetype i = Start; i < Bytes.size(); ++i) {
            const char C = Bytes[i];
            if (C != '\r' && C != '\n')
                continue;
            Append(Bytes.sliced(Start, i - Start), Cp1252);
            FStore.EndLine();
            if (C == '\r') {
                if (i + 1 == Bytes.size())
                    FAfterCr = true;
                else if (Bytes[i + 1] == '\n')
                    ++i;
            }
            Start = i + 1;
        }
        Append(Bytes.sliced(Start), Cp1252);
    }
    void Finish()
    {
        if (FStore.PendingBytes() > 0)
            FStore.EndLine();
    }

private:
    void Append(QByteArrayView Piece, bool Cp1252)
    {
        if (Cp1252)
            FStore.AppendCp1252(Piece);
        else
            FStore.AppendBytes(Piece);
    }

    TEditLineStore &FStore;
    bool FAfterCr = false;
};

// Lines in UTF-8: with a byte-order mark taken as they are, without one
// checked as they come, and when they turn out not to be UTF-8 all of them
// taken as Windows-1252 from the start.
void ReadBytes(TChunkReader &Reader, QByteArrayView Head, TEditLineStore &Store, bool Checked)
{
    QStringDecoder Validator(QStringConverter::Utf8);
    // The decoded text is not kept; it only shows whether the bytes are valid.
    std::vector<QChar> Scratch(size_t(Validator.requiredSpace(ChunkSize) + 4));
    bool Cp1252 = false;
    TByteLineSplitter Splitter(Store);
    QByteArrayView Chunk = Head;
    do {
        if (Checked && !Cp1252) {
            Validator.appendToBuffer(Scratch.data(), Chunk);
            if (Validator.hasError()) {
                Cp1252 = true;
                Store.RecodeCp1252();
            }
        }
        Splitter.Feed(Chunk, Cp1252);
    } while (Reader.Next(Chunk));
    // A sequence cut off by the end of the text is not UTF-8 either: a line
    // feed after it shows it up.
    if (Checked && !Cp1252) {
        Validator.appendToBuffer(Scratch.data(), QByteArrayView("\n", 1));
        if (Validator.hasError())
            Store.RecodeCp1252();
    }
    Splitter.Finish();
}

// Lines in UTF-16 of the given byte order, after the byte-order mark.
void ReadUtf16(TChunkReader &Reader, QByteArrayView Head, TEditLineStore &Store, QStringConverter::Encoding Encoding)
{
    QStringDecoder Decoder(Encoding, QStringConverter::Flag::ConvertInitialBom);
    QString Line;
    bool AfterCr = false;
    qsizetype Bytes = 0;
    const auto Feed = [&](const QString &Text) {
        if (Text.isEmpty())
            return;
        qsizetype Start = 0;
        if (AfterCr && Text.front() == u'\n')
            Start = 1;
        AfterCr = false;
        for (qsizetype i = Start; i < Text.size(); ++i) {
            const QChar C = Text[i];
            if (C != u'\r' && C != u'\n')
                continue;
            Line += QStringView(Text).sliced(Start, i - Start);
            Store.Insert(Store.Count(), Line);
            Line.clear();
            if (C == u'\r') {
                if (i + 1 == Text.size())
                    AfterCr = true;
                else if (Text[i + 1] == u'\n')
                    ++i;
            }
            Start = i + 1;
        }
        Line += QStringView(Text).sliced(Start);
    };
    QByteArrayView Chunk = Head;
    do {
        Bytes += Chunk.size();
        Feed(Decoder.decode(Chunk));
    } while (Reader.Next(Chunk));
    // As when the whole text is decoded at once: an odd byte at the end
    // reads as a replacement character, a single byte after the mark as
    // nothing.
    if (Bytes % 2 == 1 && Bytes > 1)
        Feed(QString(QChar::ReplacementCharacter));
    if (!Line.isEmpty())
        Store.Insert(Store.Count(), Line);
}

}  // namespace

bool ReadEditLines(QIODevice &Stream, TEditLineStore &Store)
{
    TChunkReader Reader(Stream);
    if (!Stream.isSequential())
        Store.ReserveBytes(Stream.size() - Stream.pos());
    QByteArrayView Head = Reader.Head(3);
    if (Head.startsWith("\xFF\xFE"))
        ReadUtf16(Reader, Head.sliced(2), Store, QStringConverter::Utf16LE);
    else if (Head.startsWith("\xFE\xFF"))
        ReadUtf16(Reader, Head.sliced(2), Store, QStringConverter::Utf16BE);
    else if (Head.startsWith("\xEF\xBB\xBF"))
        ReadBytes(Reader, Head.sliced(3), Store, false);
    else
        ReadBytes(Reader, Head, Store, true);
    Store.Squeeze();
    return !Reader.Failed();
}
