#pragma once

#include "data/ContentHash.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>
#include <vector>

class QIODevice;

// Buffered reading of a data file that never reads past its end: every read
// and skip is checked against what remains of the file first, and a file
// that ends too early raises EReadError naming the file.
class TDataReader {
public:
    // The bytes read from the device at a time.
    static constexpr qsizetype DefaultBlockSize = 256 * 1024;

    // Device is open for reading and random-access; FileName names it in
    // messages.
    TDataReader(QIODevice &Device, const QString &FileName, qsizetype BlockSize = DefaultBlockSize);
    TDataReader(const TDataReader &) = delete;
    TDataReader &operator=(const TDataReader &) = delete;

    const QString &FileName() const { return FFileName; }
    qint64 Pos() const { return FBufferPos + FOffset; }
    qint64 Size() const { return FSize; }
    qint64 Remaining() const { return FSize - Pos(); }

    void Read(char *Data, qint64 Count)
    {
        if (Count > 0 && Count <= FEnd - FOffset) {
            std::memcpy(Data, FBuffer.get() + FOffset, std::size_t(Count));
            FOffset += Count;
            return;
        }
        ReadAcross(Data, Count);
    }
    // Reads Count bytes and gives them in one piece, valid until the next
    // read, skip or seek; nullptr, with nothing read, when they are more than
    // a block.
    const char *Take(qint64 Count)
    {
        if (Count >= 0 && Count <= FEnd - FOffset) {
            const char *data = FBuffer.get() + FOffset;
            FOffset += Count;
            return data;
        }
        return TakeAcross(Count);
    }
    // Steps over Count bytes, seeking when they are not buffered.
    void Skip(qint64 Count)
    {
        if (Count >= 0 && Count <= FEnd - FOffset)
            FOffset += Count;
        else
            SkipAcross(Count);
    }
    // Goes to Position (0 .. Size), seeking when it is not buffered.
    void Seek(qint64 Position);

    // Raises EReadError: the file is damaged at the current position.
    [[noreturn]] void Damaged(const QString &Reason) const;

private:
    void CheckRemaining(qint64 Count) const;
    void ReadAcross(char *Data, qint64 Count);
    const char *TakeAcross(qint64 Count);
    void SkipAcross(qint64 Count);
    // Starts the buffer anew at its end and fills it.
    void Fill();
    // Reads as many bytes after the buffered ones as the buffer holds.
    void FillUp();

    QIODevice &FDevice;
    QString FFileName;
    qint64 FSize;
    qsizetype FBlockSize;
    std::unique_ptr<char[]> FBuffer;  // made at the first read
    qsizetype FCapacity = 0;  // its size: a block, or less for a smaller file
    qint64 FBufferPos = 0;  // the file position of FBuffer[0]
    qsizetype FEnd = 0;  // the number of bytes in FBuffer
    qsizetype FOffset = 0;  // the read position within FBuffer
};

// Buffered writing of the same bytes to one or more files at once. A failed
// write raises EInOutError naming that file. The bytes written are hashed as
// they go.
class TDataWriter {
public:
    TDataWriter() = default;
    TDataWriter(const TDataWriter &) = delete;
    TDataWriter &operator=(const TDataWriter &) = delete;

    void AddTarget(QIODevice &Device, const QString &FileName);
    void Write(const char *Data, qint64 Count);
    // Hands the buffered bytes to every target.
    void Flush();
    // The bytes handed to the targets so far.
    const TContentHash &Content() const { return FContent; }

private:
    struct TTarget {
        QIODevice *Device;
        QString FileName;
    };
    std::vector<TTarget> FTargets;
    QByteArray FBuffer;
    TContentHash FContent;
};
