#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes a hex view shows. Positions are 0-based and 64-bit; a source
// never holds more of a file in memory than the caller asks for.
class THexByteSource {
public:
    THexByteSource() = default;
    THexByteSource(const THexByteSource &) = delete;
    THexByteSource &operator=(const THexByteSource &) = delete;
    virtual ~THexByteSource();

    // The number of bytes; fixed while the source exists.
    virtual qint64 Size() const = 0;

    // Copies up to Count bytes from Pos into Buffer and gives how many were
    // copied: fewer at the end, none for a position outside 0 .. Size() - 1
    // or a count below 1.
    virtual qint64 Read(qint64 Pos, char *Buffer, qint64 Count) = 0;

    // The same as a byte array.
    QByteArray ReadBytes(qint64 Pos, qint64 Count);

    // Where zeros that need not be read lie: the first position at or after
    // Pos that may hold a byte other than zero, and the first position at or
    // after Pos from which on only zeros follow for a while (Size() when
    // none). Without such knowledge: Pos and Size().
    virtual qint64 DataFrom(qint64 Pos);
    virtual qint64 ZerosFrom(qint64 Pos);
};

// A regular file, opened for reading and kept open as long as the source
// lives; every read goes to the file.
class THexFileSource : public THexByteSource {
public:
    // Raises EInOutError with the reason, in German, when FileName is not a
    // regular file (a folder, a pipe, a socket or a device is never opened)
    // or cannot be opened.
    explicit THexFileSource(const QString &FileName);

    qint64 Size() const override { return FSize; }
    qint64 Read(qint64 Pos, char *Buffer, qint64 Count) override;
    // The holes of a sparse file.
    qint64 DataFrom(qint64 Pos) override;
    qint64 ZerosFrom(qint64 Pos) override;

private:
    QFile FFile;
    qint64 FSize = 0;
};

// Bytes held in memory.
class THexMemorySource : public THexByteSource {
public:
    explicit THexMemorySource(const QByteArray &Bytes) : FBytes(Bytes) {}

    qint64 Size() const override { return FBytes.size(); }
    qint64 Read(qint64 Pos, char *Buffer, qint64 Count) override;

private:
    QByteArray FBytes;
};
