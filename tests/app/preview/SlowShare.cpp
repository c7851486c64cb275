/*
 * Serves a one-file FUSE file system from a forked child that reads kernel requests off /dev/fuse
 * and answers them, keeping back reads that reach past an offset the test chooses. The constructor
 * opens the device, mounts it, places a TState in anonymous shared memory, builds the TServer
 * before forking, and the child runs Serve until Stop is set. The two processes talk only through
 * TState's atomics: Hold and Release write HeldFrom, while the server writes Held, HeldReader,
 * Interrupted, Overdue and ReadEnd. The destructor releases held reads, unmounts, sets Stop and
 * reaps the child before it unmaps the state.
 */
#include "SlowShare.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Node id of the one file; any lookup other than its name in the root gets ENOENT, so the kernel
// is given no other id.
constexpr uint64_t FileNode = 2;
// Announced to the kernel in INIT as the largest write it may send; FRequest is sized from it.
constexpr uint32_t MaxWrite = 128 * 1024;

int64_t NowMs()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    // Milliseconds on the monotonic clock, so the guard does not jump with the wall clock; 5 s and
    // 250000000 ns give 5250.
    return int64_t(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

// The serving side, in the process of its own: it allocates nothing, as a
// child forked from a process with threads should not.
class TServer {
public:
    TServer(int Device, TSlowShare::TState &State, const QByteArray &Name, const QByteArray &Bytes)
        : FDevice(Device), FState(State), FName(Name.constData()), FBytes(Bytes.constData()), FSize(Bytes.size())
    {
    }

    void Serve()
    {
        while (!FState.Stop) {
            pollfd Poll{FDevice, POLLIN, 0};
            // The 10 ms timeout means Release, Stop and the guard are noticed even when no request
            // arrives.
            const int Ready = ::poll(&Poll, 1, 10);
            // Release sets HeldFrom to -1, and the held reads are then answered without counting
            // them as overdue.
            if (FHeldCount > 0 && FState.HeldFrom < 0)
                AnswerHeld(false);
            // Only the first held slot's age is checked; once it passes GuardMs, holding stops for
            // good and every held read is answered and counted as overdue.
            if (FHeldCount > 0 && NowMs() - FHeld[0].Since > TSlowShare::GuardMs) {
                FState.HeldFrom = -1;
                AnswerHeld(true);
            }
            if (Ready <= 0)
                continue;
            const ssize_t Length = ::read(FDevice, FRequest, sizeof FRequest);
            // ENOENT means the kernel dropped the request before it could be read, as after an
            // interrupt.
            if (Length < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
                continue;
            // A zero-length read or any other error, such as after the mount is torn down, ends
            // serving.
            if (Length < ssize_t(sizeof(fuse_in_header)))
                return;
            Handle(size_t(Length));
        }
    }

private:
    struct THeldRead {
        uint64_t Unique;
        uint64_t Offset;
        uint32_t Size;
        int64_t Since;
    };

    template <class T> T Arg(size_t Length) const
    {
        T Value{};
        // Copies at most what arrived after the header, so a shorter argument leaves the rest of
        // Value zeroed.
        std::memcpy(&Value, FRequest + sizeof(fuse_in_header), std::min(sizeof Value, Length - sizeof(fuse_in_header)));
        return Value;
    }

    fuse_attr Attributes(uint64_t Node) const
    {
        fuse_attr Attr{};
        Attr.ino = Node;
        Attr.mtime = Attr.ctime = Attr.atime = 1700000000;
        if (Node == FUSE_ROOT_ID) {
            Attr.mode = S_IFDIR | 0755;
            Attr.nlink = 2;
        } else {
            Attr.mode = S_IFREG | 0644;
            Attr.nlink = 1;
            Attr.size = uint64_t(FSize);
            // Counted in 512-byte units, rounded up: 1000 bytes give 2 blocks.
            Attr.blocks = (uint64_t(FSize) + 511) / 512;
        }
        Attr.blksize = 4096;
        return Attr;
    }

    void Handle(size_t Length)
    {
        fuse_in_header In;
        std::memcpy(&In, FRequest, sizeof In);
        switch (In.opcode) {
        case FUSE_INIT: {
            fuse_init_out Out{};
            Out.major = FUSE_KERNEL_VERSION;
            Out.minor = FUSE_KERNEL_MINOR_VERSION;
            Out.max_readahead = Arg<fuse_init_in>(Length).max_readahead;
            Out.max_write = MaxWrite;
            Out.time_gran = 1;
            Reply(In.unique, 0, &Out, sizeof Out);
            return;
        }
        case FUSE_LOOKUP: {
            // For a lookup the name follows the header as a NUL-terminated string.
            if (In.nodeid != FUSE_ROOT_ID || std::strcmp(FRequest + sizeof In, FName) != 0) {
                Reply(In.unique, -ENOENT);
                return;
            }
            fuse_entry_out Out{};
            Out.nodeid = FileNode;
            Out.attr = Attributes(FileNode);
            Reply(In.unique, 0, &Out, sizeof Out);
            return;
        }
        case FUSE_GETATTR: {
            fuse_attr_out Out{};
            Out.attr = Attributes(In.nodeid);
            Reply(In.unique, 0, &Out, sizeof Out);
            return;
        }
        case FUSE_OPEN: {
            fuse_open_out Out{};
            Out.fh = 1;
            // Direct I/O bypasses the page cache, so every read() of the file reaches Handle.
            Out.open_flags = FOPEN_DIRECT_IO;
            Reply(In.unique, 0, &Out, sizeof Out);
            return;
        }
        case FUSE_READ: {
            const auto Read = Arg<fuse_read_in>(Length);
            const int64_t End = int64_t(Read.offset + Read.size);
            if (End > FState.ReadEnd)
                FState.ReadEnd = End;
            const int64_t HeldFrom = FState.HeldFrom;
            // A read is held only when its range ends past HeldFrom; once MaxHeld are held,
            // further reads are answered at once.
            if (HeldFrom >= 0 && End > HeldFrom && FHeldCount < MaxHeld) {
                FHeld[FHeldCount++] = {In.unique, Read.offset, Read.size, NowMs()};
                // The header's pid is the calling thread's id, which the test looks up under
                // /proc/self/task.
                FState.HeldReader = int(In.pid);
                FState.Held = FHeldCount;
            } else {
                ReplyRead(In.unique, Read.offset, Read.size);
            }
            return;
        }
        case FUSE_INTERRUPT: {
            const uint64_t Unique = Arg<fuse_interrupt_in>(Length).unique;
            for (int I = 0; I < FHeldCount; ++I)
                if (FHeld[I].Unique == Unique) {
                    ++FState.Interrupted;
                    Reply(Unique, -EINTR);
                    // The last held read fills the freed slot; an interrupt for a request not held
                    // is ignored.
                    FHeld[I] = FHeld[--FHeldCount];
                    FState.Held = FHeldCount;
                    break;
                }
            return;
        }
        case FUSE_RELEASE:
        case FUSE_FLUSH:
            Reply(In.unique, 0);
            return;
        case FUSE_FORGET:
        // Forget requests get no reply.
        case FUSE_BATCH_FORGET:
            return;
        default:
            // ENOSYS tells the kernel the operation is not supported.
            Reply(In.unique, -ENOSYS);
        }
    }

    // A reply to a request whose reader is gone fails with ENOENT: nothing
    // waits for it any more.
    void Reply(uint64_t Unique, int Error, const void *Data = nullptr, size_t Size = 0)
    {
        fuse_out_header Out{};
        // The length covers the header plus the payload.
        Out.len = uint32_t(sizeof Out + Size);
        Out.error = Error;
        Out.unique = Unique;
        iovec Parts[] = {{&Out, sizeof Out}, {const_cast<void *>(Data), Size}};
        [[maybe_unused]] const ssize_t Written = ::writev(FDevice, Parts, Size > 0 ? 2 : 1);
    }

    void ReplyRead(uint64_t Unique, uint64_t Offset, uint32_t Size)
    {
        // Offsets past the end are clamped: with FSize 1000, offset 900 and size 4096 give 100
        // bytes from 900, and offset 2000 gives 0 bytes.
        const int64_t From = int64_t(std::min<uint64_t>(Offset, uint64_t(FSize)));
        Reply(Unique, 0, FBytes + From, size_t(std::min<int64_t>(Size, FSize - From)));
    }

    void AnswerHeld(bool Overdue)
    {
        for (int I = 0; I < FHeldCount; ++I) {
            ReplyRead(FHeld[I].Unique, FHeld[I].Offset, FHeld[I].Size);
            if (Overdue)
                ++FState.Overdue;
        }
        FHeldCount = 0;
        FState.Held = 0;
    }

    static constexpr int MaxHeld = 64;

    int FDevice;
    TSlowShare::TState &FState;
    const char *FName;
    const char *FBytes;
    int64_t FSize;
    THeldRead FHeld[MaxHeld];
    int FHeldCount = 0;
    // One request: the largest write plus room for its header and arguments.
    char FRequest[MaxWrite + 64 * 1024];
};

}  // namespace

TSlowShare::TSlowShare(const QString &Folder, const QString &Name, const QByteArray &Bytes)
    : FFolder(Folder), FFileName(Folder + u'/' + Name)
{
    // mount() needs root.
    if (geteuid() != 0) {
        FUnavailable = QStringLiteral("mounting a FUSE share needs root");
        return;
    }
    const int Device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (Device < 0) {
        FUnavailable = QStringLiteral("/dev/fuse cannot be opened: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // The kernel is told which descriptor serves the mount; rootmode gives the root's file type as
    // a directory in octal.
    const QByteArray Options = "fd=" + QByteArray::number(Device) + ",rootmode=40000,user_id=0,group_id=0";
    if (::mount("slowshare", QFile::encodeName(Folder).constData(), "fuse.slowshare", MS_NOSUID | MS_NODEV,
                Options.constData())
        != 0) {
        FUnavailable = QStringLiteral("a FUSE share cannot be mounted: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        ::close(Device);
        return;
    }
    FMounted = true;
    void *Shared = ::mmap(nullptr, sizeof(TState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (Shared == MAP_FAILED) {
        FUnavailable = QStringLiteral("no memory to share with the share's server");
        ::close(Device);
        return;
    }
    // Constructed in the shared mapping, so after the fork both processes see the same atomics.
    FState = new (Shared) TState;
    // Built before the fork, so that the server allocates nothing; what it
    // points to stays in its copy of the memory.
    const QByteArray EncodedName = QFile::encodeName(Name);
    auto *Server = new TServer(Device, *FState, EncodedName, Bytes);
    const pid_t Parent = getpid();
    FServer = fork();
    if (FServer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != Parent)
            _exit(1);
        Server->Serve();
        _exit(0);
    }
    // The mount lives on the server's copy of the device alone: when the
    // server ends, the connection is torn down and every waiting read fails.
    ::close(Device);
    // Only the parent's copy is deleted; the child keeps its own.
    delete Server;
    // With FServer negative, the destructor neither sets Stop nor waits.
    if (FServer < 0)
        FUnavailable = QStringLiteral("the share's server cannot be started: ")
            + QString::fromLocal8Bit(std::strerror(errno));
}

TSlowShare::~TSlowShare()
{
    // Held readers are answered before the unmount.
    if (FState)
        Release();
    if (FMounted)
        ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
    if (FServer > 0) {
        // The child sees Stop within one poll timeout and returns from Serve.
        FState->Stop = true;
        ::waitpid(FServer, nullptr, 0);
    }
    if (FState)
        ::munmap(FState, sizeof(TState));
}

void TSlowShare::Hold(qint64 From)
{
    // Reset so ReadEnd covers only the reads made after this Hold.
    FState->ReadEnd = 0;
    FState->HeldFrom = From;
}

void TSlowShare::Release()
{
    FState->HeldFrom = -1;
}

bool TSlowShare::Held() const
{
    return FState->Held > 0;
}

bool TSlowShare::WaitUntilHeld() const
{
    // Processes events while polling, and gives up after GuardMs.
    return QTest::qWaitFor([this] { return Held(); }, GuardMs);
}

pid_t TSlowShare::HeldReader() const
{
    return FState->HeldReader;
}

int TSlowShare::InterruptedReads() const
{
    return FState->Interrupted;
}

int TSlowShare::OverdueReads() const
{
    return FState->Overdue;
}

qint64 TSlowShare::ReadEnd() const
{
    return FState->ReadEnd;
}
