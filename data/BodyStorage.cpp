/*
 * Reads bodies back from the working copy and writes body files with every line ending in CR LF. A
 * save goes through a uniquely named temporary file in the target's folder that is renamed over
 * the body file once whole. TBodyFileHold owns the open descriptor that keeps the new file marked
 * as in use.
 */
#include "data/BodyStorage.h"

#include "data/ProgramState.h"
#include "data/ScrambledString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TempFile.h"
#include "platform/core/TextFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

char16_t Code(QChar C)
{
    return C.unicode();
}

// Going through unsigned char keeps bytes of 0x80 and above from sign-extending into large UTF-16
// values.
char16_t Code(char C)
{
    return static_cast<unsigned char>(C);
}

}  // namespace

// Example: "a\rb" yields "a\r\nb\r\n", while "a\r\n" needs no change and comes back as Text.
template <typename TText>
TText WithCrLfLines(const TText &Text)
{
    const qsizetype size = Text.size();
    const auto *data = Text.constData();
    TText result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Code(data[i]);
        if (c != u'\r' && c != u'\n')
            continue;
        // A CR LF pair is already right, so it stays in the uncopied span and is copied with the
        // next chunk.
        if (c == u'\r' && i + 1 < size && Code(data[i + 1]) == u'\n') {
            ++i;
            continue;
        }
        // Room is reserved only once a change is certain, with some slack for the CRs added.
        if (copied == 0)
            result.reserve(size + size / 16 + 2);
        result.append(data + copied, i - copied);
        result.append("\r\n");
        copied = i + 1;
    }
    // An empty text is not open, so it comes back empty without a CR LF.
    const bool open = size > 0 && Code(data[size - 1]) != u'\r' && Code(data[size - 1]) != u'\n';
    if (copied == 0 && !open)
        return Text;
    result.append(data + copied, size - copied);
    if (open)
        result.append("\r\n");
    return result;
}

template QString WithCrLfLines(const QString &);
template QByteArray WithCrLfLines(const QByteArray &);

bool ReadBodyFromBackup(const QString &FileName, QString &S, qint64 Position)
{
    // Cleared first, so every failure leaves S empty.
    S.clear();
    QFile file(FileName);
    QByteArray data;
    if (!file.open(QIODevice::ReadOnly) || !ReadStringAt(file, Position, data))
        return false;
    S = UnscrambleString(data);
    return true;
}

QString CreateTempFileName()
{
    return CreateUniqueTempFile(DataDir, QStringLiteral("$"));
}

QString LoadTextFromFile(const QString &FileName)
{
    return WithCrLfLines(ReadTextFile(FileName));
}

TBodyFileHold::~TBodyFileHold()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

TBodyFileHold &TBodyFileHold::operator=(TBodyFileHold &&Other) noexcept
{
    // Without this guard, moving into itself would close its own handle.
    if (this != &Other) {
        if (FHandle >= 0)
            ::close(FHandle);
        FHandle = std::exchange(Other.FHandle, -1);
    }
    return *this;
}

TBodyFileHold SaveHeldTextToFile(const QString &FileName, const QString &Text)
{
    const auto Fail = [&FileName](int Error) {
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(FileName), WriteFailureReason(FileName, SystemErrorText(Error), Error)));
    };
    const QByteArray Bytes = WithCrLfLines(Text.toUtf8());
    // The new text goes to a temporary file that is renamed over the body
    // file once it is whole. The handle that writes it keeps it marked as in
    // use, and through the rename the body file too.
    const QString Temp = CreateUniqueTempFile(QFileInfo(FileName).path(), QStringLiteral("~"));
    // On any throw the guard removes the temporary file; Keep after the rename stops that.
    TTempFileGuard Guard(Temp);
    TBodyFileHold Hold(::open(QFile::encodeName(Temp).constData(), O_WRONLY | O_CLOEXEC));
    if (!Hold.Holds())
        Fail(errno);
    const int Handle = Hold.Handle();
    // When the marking fails without setting errno, ENOENT stands in for the reason.
    if (!MarkTempFileInUse(Handle, Temp))
        Fail(errno ? errno : ENOENT);
    // Short writes are resumed, EINTR is retried, and a write of zero bytes fails as ENOSPC.
    for (qsizetype Written = 0; Written < Bytes.size();) {
        const ssize_t Count = ::write(Handle, Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            Fail(Count < 0 ? errno : ENOSPC);
        Written += Count;
    }
    if (std::rename(QFile::encodeName(Temp).constData(), QFile::encodeName(FileName).constData()) != 0)
        Fail(errno);
    Guard.Keep();
    // After the rename, the descriptor refers to the file now named FileName.
    return Hold;
}

void SaveTextToFile(const QString &FileName, const QString &Text)
{
    SaveHeldTextToFile(FileName, Text);
}
