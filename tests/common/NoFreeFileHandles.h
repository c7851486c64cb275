#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Opening a file fails while it lives as when the process has used up its
// file handles (EMFILE): the process may hold no more handles than it holds
// now.
class TNoFreeFileHandles {
public:
    TNoFreeFileHandles()
    {
        getrlimit(RLIMIT_NOFILE, &FOld);
        // The lowest free handle, which the next open would take: the limit
        // leaves none from there on.
        const int Free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(Free);
        rlimit Limited = FOld;
        Limited.rlim_cur = rlim_t(Free);
        setrlimit(RLIMIT_NOFILE, &Limited);
    }
    ~TNoFreeFileHandles() { setrlimit(RLIMIT_NOFILE, &FOld); }
    TNoFreeFileHandles(const TNoFreeFileHandles &) = delete;
    TNoFreeFileHandles &operator=(const TNoFreeFileHandles &) = delete;

private:
    rlimit FOld{};
};
