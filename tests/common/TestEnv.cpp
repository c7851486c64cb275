/*
 * Gives each test process a private temporary root and points the home and XDG folders below it,
 * so the code under test finds settings, data and cache only there. NewDir then hands out numbered
 * subfolders of that root; Isolate must have run first.
 */
#include "common/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace TestEnv {
namespace {

std::unique_ptr<QTemporaryDir> &RootDir()
{
    // A function-local static, so the temporary folder outlives Isolate and QTemporaryDir removes
    // it only at process exit.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void SetEnv(const char *name, const QString &path)
{
    QDir().mkpath(path);
    // Owner-only (0700), as a private runtime folder must be.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv(name, QFile::encodeName(path).constData(), 1);
}

}  // namespace

void Isolate()
{
    RootDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/plenvo-test-XXXXXX");
    const QString root = RootDir()->path();
    SetEnv("HOME", root + "/home");
    SetEnv("XDG_CONFIG_HOME", root + "/config");
    SetEnv("XDG_DATA_HOME", root + "/data");
    SetEnv("XDG_CACHE_HOME", root + "/cache");
    SetEnv("XDG_RUNTIME_DIR", root + "/runtime");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

QString Root()
{
    // Empty until Isolate has run.
    return RootDir() ? RootDir()->path() : QString();
}

QString NewDir()
{
    static int counter = 0;
    // Gives case1, case2 and so on; the counter is never reset, so no two calls in one process
    // share a folder.
    const QString path = Root() + "/case" + QString::number(++counter);
    QDir().mkpath(path);
    return path;
}

}  // namespace TestEnv
