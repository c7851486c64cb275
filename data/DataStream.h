#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// Buffered reading of a data file that never reads past its end: every read
// and skip is checked against what remains of the file first, and a file
// that ends too early raises EReadError naming the file.
class TDataReader {
public:
    // Device is open for reading and random-access; FileName names it in
    // messages.
    TDataReader(QIODevice &Device, const QString &FileName);
    TDataReader(const TDataReader &) = delete;
    TDataReader &operator=(const TDataReader &) = delete;

    qint64 Pos() const { return FBufferPos + FOffset; }
    qint64 Size() const { return FSize; }
    qint64 Remaining() const { return FSize - Pos(); }

    void Read(char *Data, qint64 Count);
    // Steps over Count bytes, seeking when they are not buffered.
    void Skip(qint64 Count);
    // Goes to Position (0 .. Size), seeking when it is not buffered.
    void Seek(qint64 Position);

    // Raises EReadError: the file is damaged at the current position.
    [[noreturn]] void Damaged(const QString &Reason) const;

private:
    void Fill();

    QIODevice &FDevice;
    QString FFileName;
    qint64 FSize;
    QByteArray FBuffer;
    qint64 FBufferPos = 0;  // the file position of FBuffer[0]
    qsizetype FOffset = 0;  // the read position within FBuffer
};

// Buffered writing of the same bytes to one or more files at once. A failed
// write raises EInOutError naming that file.
class TDataWriter {
public:
    TDataWriter() = default;
    TDataWriter(const TDataWriter &) = delete;
    TDataWriter &operator=(const TDataWriter &) = delete;

    void AddTarget(QIODevice &Device, const QString &FileName);
    void Write(const char *Data, qint64 Count);
    // Hands the buffered bytes to every target.
    void Flush();

private:
    struct TTarget {
        QIODevice *Device;
        QString FileName;
    };
    std::vector<TTarget> FTargets;
    QByteArray FBuffer;
};
