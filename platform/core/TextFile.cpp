/*
 * Reads and writes the program's files. DecodeText chooses the encoding from a byte-order mark, or
 * tries UTF-8 and falls back to DecodeCp1252; ReadTextFile passes it a whole file. ReadRegularFile
 * reads raw bytes up to a size cap and reports through TUnreadFile why it returned none.
 * WriteTextFile and ReplaceFileUnsynced both write beside the target and rename over it.
 */
#include "platform/core/TextFile.h"

#include "platform/core/RegularFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileMode.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TempFile.h"
#include "platform/core/Uninterrupted.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows-1252 code points of the bytes 80 to 9F; the five bytes that the
// code page leaves unassigned keep their value, as the system maps them.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString Decode(QStringConverter::Encoding Encoding, QByteArrayView Bytes, bool *Valid = nullptr)
{
    // Stateless decodes the whole input in one call, and an incomplete sequence at its end counts
    // as an error.
    QStringDecoder decoder(Encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString result = decoder.decode(Bytes);
    if (Valid)
        *Valid = !decoder.hasError();
    return result;
}

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

// Why a file could not be opened or read, the system's error being Error.
TUnreadFile::TKind FailureKind(int Error)
{
    // These errors are shortages of handles or memory, so a later attempt may succeed; any other
    // error is taken as lasting.
    return Error == EMFILE || Error == ENFILE || Error == ENOMEM || Error == EAGAIN ? TUnreadFile::Passing
                                                                                    : TUnreadFile::Failed;
}

}  // namespace

QString DecodeCp1252(const QByteArray &Bytes)
{
    // There is one code unit per byte and the loop writes every one, so the uninitialized buffer
    // ends up filled whole.
    QString result(Bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (const char c : Bytes) {
        // Bytes 0x80 to 0x9F are looked up in the table at b - 0x80 (0x85 reads entry 5); every
        // other byte becomes the code point of the same value.
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return result;
}

QString DecodeText(const QByteArray &Bytes)
{
    const QByteArrayView view(Bytes);
    // The mark is cut off before decoding, so it never reaches the text.
    if (view.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return Decode(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return Decode(QStringConverter::Utf16BE, view.sliced(2));
    // Text that is all ASCII is valid UTF-8 and decodes the same either way; an empty file gives
    // an empty string.
    bool valid = false;
    QString text = Decode(QStringConverter::Utf8, view, &valid);
    return valid ? text : DecodeCp1252(Bytes);
}

QString ReadTextFile(const QString &FileName)
{
    QFile file(FileName);
    if (const QString reason = OpenRegularFile(file); !reason.isEmpty())
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(NativeName(FileName), reason));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                              .arg(NativeName(FileName), file.errorString()));
    return DecodeText(bytes);
}

std::optional<QByteArray> ReadRegularFile(const QString &FileName, qint64 MaxSize, TUnreadFile *Why)
{
    TUnreadFile Unread;
    std::optional<QByteArray> Result;
    // Opened without waiting, so that a pipe with no writer cannot hold the
    // caller; its type is checked on what was opened, not on the name.
    const int Fd = OpenUninterrupted(QFile::encodeName(FileName), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat Info;
    if (Fd < 0) {
        Unread = {errno == ENOENT || errno == ENOTDIR ? TUnreadFile::Missing : FailureKind(errno), 0, errno};
    } else if (::fstat(Fd, &Info) != 0) {
        Unread = {FailureKind(errno), 0, errno};
    } else if (!S_ISREG(Info.st_mode)) {
        Unread = {TUnreadFile::NoRegularFile, 0, 0};
    } else if (Info.st_size > MaxSize) {
        Unread = {TUnreadFile::TooLarge, Info.st_size, 0};
    } else {
        // The file may grow while it is read: never more than MaxSize.
        QByteArray Bytes(qsizetype(Info.st_size) + 1, Qt::Uninitialized);
        qsizetype Size = 0;
        ssize_t Got = 0;
        // The buffer holds one byte more than the stated size. For an unchanged 100-byte file,
        // read fills 100 bytes and the next read gives 0. A file that grew fills the spare byte as
        // well, which doubles the buffer, capped at MaxSize + 1.
        while ((Got = ::read(Fd, Bytes.data() + Size, size_t(Bytes.size() - Size))) != 0) {
            if (Got < 0 && errno == EINTR)
                continue;
            if (Got < 0) {
                Unread = {FailureKind(errno), 0, errno};
                break;
            }
            // Size can pass MaxSize only by reaching MaxSize + 1, and TooLarge records that count.
            // Example with st_size 100, MaxSize 150, file grown to 200: 101 bytes are read, the
            // buffer grows to 151, it fills, and Size is 151.
            if ((Size += Got) > MaxSize) {
                Unread = {TUnreadFile::TooLarge, Size, 0};
                break;
            }
            if (Size == Bytes.size())
                Bytes.resize(std::min<qsizetype>(Bytes.size() * 2, MaxSize + 1));
        }
        // Got is 0 only at end of file; each break leaves it nonzero, so no bytes are returned
        // after a failure.
        if (Got == 0) {
            Bytes.truncate(Size);
            Result = std::move(Bytes);
        }
    }
    if (Fd >= 0)
        ::close(Fd);
    if (!Result && Why)
        *Why = Unread;
    return Result;
}

void WriteTextFile(const QString &FileName, const QString &Text, TFileAccess Access)
{
    // QSaveFile gives a new file the usual mode and a replaced one the mode
    // it had.
    QSaveFile file(FileName);
    // Without a temporary file beside the target, the write fails instead of writing into the
    // target directly, which could leave it half-written.
    file.setDirectWriteFallback(false);
    const QByteArray bytes = Text.toUtf8();
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = WriteFailureReason(FileName, file.errorString());
    } else if (Access == TFileAccess::OwnerOnly && !MakeOwnerOnly(file.handle())) {
        const int error = errno;
        reason = WriteFailureReason(FileName, SystemErrorText(error), error);
    } else if (file.write(bytes) != bytes.size() || !file.commit()) {
        reason = WriteFailureReason(FileName, file.errorString());
    }
    // A QSaveFile that was not committed discards its temporary file when it goes out of scope, so
    // FileName stays as it was.
    if (!reason.isEmpty())
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(NativeName(FileName), reason));
}

void ReplaceFileUnsynced(const QString &FileName, QByteArrayView Bytes)
{
    const auto fail = [&FileName](const QString &Reason) {
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(FileName), WriteFailureReason(FileName, Reason)));
    };
    // The temporary file is in the same folder, so the rename stays within one file system; it is
    // created 0600, and the rename keeps that mode.
    const QString temp = CreateUniqueTempFile(QFileInfo(FileName).path(), QStringLiteral("~"));
    TTempFileGuard guard(temp);
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    if (file.write(Bytes.data(), Bytes.size()) != Bytes.size())
        fail(file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FileName).constData()) != 0)
        fail(SystemErrorText(errno));
    // After the rename the temporary name no longer exists, so the guard must not delete whatever
    // may later bear that name.
    guard.Keep();
}
