#include "viewers/EditLineReader.h"

#include "viewers/EditLineStore.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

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

// The index of the first CR or LF at or after From; -1 when there is none.
qsizetype NextBreak(QByteArrayView Bytes, qsizetype From)
{
    const char *Begin = Bytes.data() + From;
    const size_t Size = size_t(Bytes.size() - From);
    const auto *Lf = static_cast<const char *>(std::memchr(Begin, '\n', Size));
    const auto *Cr = static_cast<const char *>(std::memchr(Begin, '\r', Lf ? size_t(Lf - Begin) : Size));
    const char *Hit = Cr ? Cr : Lf;
    return Hit ? Hit - Bytes.data() : -1;
}

// Checks bytes piece by piece for UTF-8 without decoding them: overlong
// forms, surrogates, code points above U+10FFFF and stray or missing
// continuation bytes make them invalid; a sequence still open after the
// last piece is not looked at.
class TUtf8Check {
public:
    // False once the bytes so far cannot be UTF-8.
    bool Feed(QByteArrayView Bytes)
    {
        const auto *P = reinterpret_cast<const quint8 *>(Bytes.data());
        const quint8 *const End = P + Bytes.size();
        while (P < End) {
            if (FNeed == 0) {
                // Runs of ASCII eight bytes at a time.
                while (End - P >= 8) {
                    quint64 Word;
                    std::memcpy(&Word, P, sizeof Word);
                    if (Word & 0x8080808080808080u)
                        break;
                    P += 8;
                }
                while (P < End && *P < 0x80)
                    ++P;
                if (P == End)
                    break;
                if (!Lead(*P++))
                    return FValid = false;
                continue;
            }
            if (*P < FLow || *P > FHigh)
                return FValid = false;
            FLow = 0x80;
            FHigh = 0xBF;
            --FNeed;
            ++P;
        }
        return FValid;
    }
    // The bytes so far are UTF-8 and end on a whole character.
    bool Complete() const { return FValid && FNeed == 0; }

private:
    bool Lead(quint8 B)
    {
        if (B >= 0xC2 && B <= 0xDF)
            return Expect(1, 0x80, 0xBF);
        if (B == 0xE0)
            return Expect(2, 0xA0, 0xBF);
        if (B == 0xED)
            return Expect(2, 0x80, 0x9F);
        if (B >= 0xE1 && B <= 0xEF)
            return Expect(2, 0x80, 0xBF);
        if (B == 0xF0)
            return Expect(3, 0x90, 0xBF);
        if (B >= 0xF1 && B <= 0xF3)
            return Expect(3, 0x80, 0xBF);
        if (B == 0xF4)
            return Expect(3, 0x80, 0x8F);
        return false;
    }
    bool Expect(int Need, quint8 Low, quint8 High)
    {
        FNeed = Need;
        FLow = Low;
        FHigh = High;
        return true;
    }

    int FNeed = 0;
    quint8 FLow = 0x80;
    quint8 FHigh = 0xBF;
    bool FValid = true;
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
        for (qsizetype i; (i = NextBreak(Bytes, Start)) >= 0;) {
            const char C = Bytes[i];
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
    TUtf8Check Check;
    bool Cp1252 = false;
    TByteLineSplitter Splitter(Store);
    QByteArrayView Chunk = Head;
    do {
        if (Checked && !Cp1252 && !Check.Feed(Chunk)) {
            Cp1252 = true;
            Store.RecodeCp1252();
        }
        Splitter.Feed(Chunk, Cp1252);
    } while (Reader.Next(Chunk));
    // A sequence cut off by the end of the text is not UTF-8 either.
    if (Checked && !Cp1252 && !Check.Complete())
        Store.RecodeCp1252();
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

bool IsUtf16Mark(QByteArrayView Head)
{
    return Head.startsWith("\xFF\xFE") || Head.startsWith("\xFE\xFF");
}

// Where CR and LF bytes lie, found eight bytes at a time.
class TBreakFinder {
public:
    explicit TBreakFinder(QByteArrayView Bytes) : FBytes(Bytes) { }

    // The offset of the first CR or LF from From on; -1 when there is none.
    // From never goes back from one call to the next.
    qsizetype Next(qsizetype From)
    {
        if (From >= FBytes.size())
            return -1;
        const qsizetype Word = From & ~qsizetype(7);
        if (Word != FWord) {
            FWord = Word;
            FFlags = Flags(Word);
        }
        FFlags &= ~quint64(0) << (From - Word) * 8;
        while (FFlags == 0) {
            FWord += 8;
            if (FWord >= FBytes.size())
                return -1;
            FFlags = Flags(FWord);
        }
        return FWord + std::countr_zero(FFlags) / 8;
    }
    // How many CR and LF there are.
    qsizetype Count() const
    {
        qsizetype Result = 0;
        // The flags moved down to ones, summed into the top byte.
        for (qsizetype Word = 0; Word < FBytes.size(); Word += 8)
            Result += qsizetype((Flags(Word) >> 7) * 0x0101010101010101 >> 56);
        return Result;
    }

private:
    // The top bit of each byte set where the eight bytes from Word on (or
    // as many as there are) hold a CR or an LF, the first byte lowest.
    quint64 Flags(qsizetype Word) const
    {
        quint64 Bytes = 0;
        if (FBytes.size() - Word >= 8)
            std::memcpy(&Bytes, FBytes.data() + Word, 8);
        else
            std::memcpy(&Bytes, FBytes.data() + Word, size_t(FBytes.size() - Word));
        Bytes = qFromLittleEndian(Bytes);
        return Equal(Bytes, '\r') | Equal(Bytes, '\n');
    }
    static quint64 Equal(quint64 Bytes, char C)
    {
        constexpr quint64 Low = 0x7F7F7F7F7F7F7F7F;
        const quint64 Diff = Bytes ^ (0x0101010101010101 * quint8(C));
        return ~(((Diff & Low) + Low) | Diff | Low);
    }

    QByteArrayView FBytes;
    qsizetype FWord = -8;
    quint64 FFlags = 0;
};

// Cuts the pending bytes of Store into lines where they lie.
void CutLines(TEditLineStore &Store)
{
    // Room for the lines at once: one more than there are CR and LF.
    Store.Reserve(Store.Count() + 1 + TBreakFinder(Store.Pending()).Count());
    for (bool Moved = true; Moved;) {
        const QByteArrayView Rest = Store.Pending();
        TBreakFinder Breaks(Rest);
        qsizetype Start = 0;
        Moved = false;
        for (qsizetype i; !Moved && (i = Breaks.Next(Start)) >= 0;) {
            const qsizetype Skip = Rest[i] == '\r' && i + 1 < Rest.size() && Rest[i + 1] == '\n' ? 2 : 1;
            Store.CutLine(i - Start, Skip);
            Start = i + Skip;
            // A very long line gets its byte count put before it, which
            // moves the bytes after it: they are looked at anew.
            Moved = Store.Pending().data() != Rest.data() + Start;
        }
    }
    if (Store.PendingBytes() > 0)
        Store.EndLine();
}

// A device that knows its size, read straight into the arena of Store in
// as few reads as it allows, checked for UTF-8 (unless Marked, when it
// starts with the UTF-8 byte-order mark, which is skipped) and then cut
// into lines where the bytes lie.
bool ReadInPlace(QIODevice &Stream, TEditLineStore &Store, bool Marked)
{
    if (Marked)
        Stream.skip(3);
    // One byte more than the device says is left, so that its end shows
    // without the arena growing; a device that has more grows it.
    qint64 Room = std::max<qint64>(Stream.size() - Stream.pos(), 0) + 1;
    bool Failed = false;
    for (;;) {
        const qint64 Got = Stream.read(Store.LoadSpace(Room), Room);
        if (Got <= 0) {
            Failed = Got < 0;
            break;
        }
        Store.Loaded(Got);
        Room -= Got;
        if (Room == 0)
            Room = std::max(ChunkSize, Store.PendingBytes() / 2);
    }
    if (!Marked) {
        TUtf8Check Check;
        if (!Check.Feed(Store.Pending()) || !Check.Complete())
            Store.RecodeCp1252();
    }
    CutLines(Store);
    return !Failed;
}

}  // namespace

bool ReadEditLines(QIODevice &Stream, TEditLineStore &Store)
{
    if (!Stream.isSequential()) {
        char Mark[3];
        const QByteArrayView Head(Mark, std::max<qint64>(Stream.peek(Mark, sizeof Mark), 0));
        if (!IsUtf16Mark(Head)) {
            const bool Read = ReadInPlace(Stream, Store, Head.startsWith("\xEF\xBB\xBF"));
            Store.Squeeze();
            return Read;
        }
    }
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
