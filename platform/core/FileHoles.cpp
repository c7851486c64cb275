#include "platform/core/FileHoles.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

// Seeks Whence from Pos on the file's descriptor and puts the position back.
// Gives -1 with errno set when the seek fails.
qint64 SeekFrom(QFile &File, qint64 Pos, int Whence)
{
    const int Fd = File.handle();
    if (Fd < 0) {
        errno = EBADF;
        return -1;
    }
    const off_t Current = ::lseek(Fd, 0, SEEK_CUR);
    const off_t Result = ::lseek(Fd, static_cast<off_t>(Pos), Whence);
    const int Error = errno;
    if (Current >= 0)
        ::lseek(Fd, Current, SEEK_SET);
    errno = Error;
    return Result;
}

}  // namespace

qint64 NextDataOffset(QFile &File, qint64 Pos)
{
    const qint64 Size = File.size();
    if (Pos >= Size)
        return Size;
    const qint64 Result = SeekFrom(File, Pos, SEEK_DATA);
    if (Result >= 0)
        return Result;
    // ENXIO: nothing but a hole from Pos to the end.
    return errno == ENXIO ? Size : Pos;
}

qint64 NextHoleOffset(QFile &File, qint64 Pos)
{
    const qint64 Size = File.size();
    if (Pos >= Size)
        return Size;
    const qint64 Result = SeekFrom(File, Pos, SEEK_HOLE);
    return Result >= 0 ? std::min(Result, Size) : Size;
}
