// Loaded into a session (LD_PRELOAD) in place of another program that
// takes a name in the very moment the session gives it a file: the first
// time a rename is to give a file the name PLENVO_TAKEN_NAME, a file
// holding "genommen" takes that name first, then the rename goes on.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" int renameat2(int OldFolder, const char *OldName, int NewFolder, const char *NewName, unsigned Flags)
{
    static bool Taken = false;
    const char *Name = std::getenv("PLENVO_TAKEN_NAME");
    if (!Taken && Name && std::strcmp(NewName, Name) == 0) {
        Taken = true;
        const int Handle = ::open(Name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (Handle >= 0) {
            static const char Text[] = "genommen";
            if (::write(Handle, Text, sizeof Text - 1) != sizeof Text - 1)
                std::perror(Name);
            ::close(Handle);
        }
    }
    using TRename = int(int, const char *, int, const char *, unsigned);
    return reinterpret_cast<TRename *>(::dlsym(RTLD_NEXT, "renameat2"))(OldFolder, OldName, NewFolder, NewName, Flags);
}
