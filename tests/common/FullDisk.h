#pragma once

#include <csignal>
#include <sys/resource.h>

// Writes fail as on a full disk while it lives: no file of the process may
// grow past a few bytes.
class TFullDisk {
public:
    TFullDisk()
    {
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit Limited = FOld;
        Limited.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &Limited);
    }
    ~TFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FHandler);
    }
    TFullDisk(const TFullDisk &) = delete;
    TFullDisk &operator=(const TFullDisk &) = delete;

private:
    rlimit FOld{};
    void (*FHandler)(int) = nullptr;
};
