/*
 * Retries open and flock for as long as they fail with EINTR, and returns the last result with
 * errno as that call left it.
 */
#include "platform/core/Uninterrupted.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

int OpenUninterrupted(const QByteArray &Name, int Flags, mode_t Mode)
{
    int Handle = -1;
    do
        Handle = ::open(Name.constData(), Flags, Mode);
    while (Handle < 0 && errno == EINTR);
    return Handle;
}

int FlockUninterrupted(int Handle, int Operation)
{
    int Result = 0;
    do
        Result = ::flock(Handle, Operation);
    while (Result != 0 && errno == EINTR);
    return Result;
}
