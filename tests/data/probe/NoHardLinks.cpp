// Loaded into a session (LD_PRELOAD) in place of a file system without hard
// links, such as FAT or exFAT: every link is refused as there (EPERM), and so
// is a file made without a name (O_TMPFILE, EOPNOTSUPP), which such a file
// system cannot make either and which only a link could name.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

int Refuse(int Error)
{
    errno = Error;
    return -1;
}

// Opens as the function Name of the system's library does, given Leading
// and Flags and the mode among Arguments where Flags make a file; refuses
// to make a file without a name.
template <typename... TLeading> int Open(const char *Name, va_list Arguments, int Flags, TLeading... Leading)
{
    const bool Unnamed = (Flags & O_TMPFILE) == O_TMPFILE;
    const mode_t Mode = (Flags & O_CREAT) || Unnamed ? mode_t(va_arg(Arguments, int)) : 0;
    if (Unnamed)
        return Refuse(EOPNOTSUPP);
    using TNext = int(TLeading..., int, ...);
    return reinterpret_cast<TNext *>(::dlsym(RTLD_NEXT, Name))(Leading..., Flags, Mode);
}

}  // namespace

extern "C" {

int link(const char *, const char *)
{
    return Refuse(EPERM);
}

int linkat(int, const char *, int, const char *, int)
{
    return Refuse(EPERM);
}

int open(const char *Path, int Flags, ...)
{
    va_list Arguments;
    va_start(Arguments, Flags);
    const int Result = Open("open", Arguments, Flags, Path);
    va_end(Arguments);
    return Result;
}

int open64(const char *Path, int Flags, ...)
{
    va_list Arguments;
    va_start(Arguments, Flags);
    const int Result = Open("open64", Arguments, Flags, Path);
    va_end(Arguments);
    return Result;
}

int openat(int Folder, const char *Path, int Flags, ...)
{
    va_list Arguments;
    va_start(Arguments, Flags);
    const int Result = Open("openat", Arguments, Flags, Folder, Path);
    va_end(Arguments);
    return Result;
}

int openat64(int Folder, const char *Path, int Flags, ...)
{
    va_list Arguments;
    va_start(Arguments, Flags);
    const int Result = Open("openat64", Arguments, Flags, Folder, Path);
    va_end(Arguments);
    return Result;
}
}
