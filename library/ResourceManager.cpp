/*
 * Loads a resource library and reads numbered strings from it. OpenResourceDll resolves the file
 * name against LibraryDir and looks up its GetResStr function. GetResourceStr calls that function
 * to fill a UTF-16 buffer for an ID, and returns an empty string when no function is loaded.
 */
#include "library/ResourceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

TResourceManager::TResourceManager() = default;

QString TResourceManager::LibraryDir() const
{
    return FLibraryDir.isEmpty() ? QCoreApplication::applicationDirPath() : FLibraryDir;
}

void TResourceManager::OpenResourceDll(const QString &FileName)
{
    // An empty name gives an empty path. A relative name is resolved against LibraryDir(); an
    // absolute one is kept.
    const QString Path = FileName.isEmpty() ? QString() : QFileInfo(QDir(LibraryDir()), FileName).absoluteFilePath();
    FLibraryManager.SetDllName(Path);
    // Proc starts null, so FGetResStr stays null unless the lookup sets it.
    QFunctionPointer Proc = nullptr;
    FLibraryManager.GetProcAddr(QStringLiteral("GetResStr"), Proc);
    FGetResStr = reinterpret_cast<TGetResStr>(Proc);
}

void TResourceManager::CloseResourceDll()
{
    FLibraryManager.SetDllName(QString());
    FGetResStr = nullptr;
}

QString TResourceManager::GetResourceStr(int ResID) const
{
    if (!FGetResStr)
        return QString();
    std::vector<char16_t> Buffer(BufferSize, u'\0');
    // The reported length is capped at the buffer size. Zero or negative counts give an empty
    // string.
    const int Count = std::min(FGetResStr(ResID, Buffer.data(), BufferSize), BufferSize);
    if (Count <= 0)
        return QString();
    return QString::fromUtf16(Buffer.data(), Count);
}
