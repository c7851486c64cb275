#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

// A small tmpfs mounted on a new folder while it lives: a disk that a test
// can fill up. Mounting needs root; where the system refuses, Mounted() is
// false and Reason() says why.
class TSmallDisk {
public:
    TSmallDisk(const QString &Folder, int Pages) : FFolder(Folder)
    {
        QDir().mkpath(Folder);
        const QByteArray Options = "size=" + QByteArray::number(qint64(Pages) * 4096) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(Folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, Options.constData())
            == 0)
            FMounted = true;
        else
            FReason = std::string("no small tmpfs can be mounted (that needs root): ") + std::strerror(errno);
    }
    ~TSmallDisk()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FFolder).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool Mounted() const { return FMounted; }
    const std::string &Reason() const { return FReason; }

    // Fills the disk with a file of its own until Pages pages are free;
    // false when it cannot.
    bool LeaveFree(int Pages)
    {
        struct statvfs Info { };
        if (::statvfs(QFile::encodeName(FFolder).constData(), &Info) != 0)
            return false;
        const qint64 Fill = qint64(Info.f_bavail) * qint64(Info.f_bsize) - qint64(Pages) * qint64(Info.f_bsize);
        QFile File(FillerName());
        return Fill >= 0 && File.open(QIODevice::WriteOnly | QIODevice::Append)
            && File.write(QByteArray(Fill, '\0')) == Fill && File.flush();
    }
    // Takes that file away again.
    void MakeRoom() { QFile::remove(FillerName()); }

private:
    QString FillerName() const { return FFolder + QStringLiteral("/.filler"); }

    QString FFolder;
    bool FMounted = false;
    std::string FReason;
};
