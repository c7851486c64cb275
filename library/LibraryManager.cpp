/*
 * TLibraryError keeps the outcome of the last load or lookup as a number, with a text for it.
 * TLibraryManager frees any loaded library before loading another and when it is destroyed. Each
 * load and each lookup overwrites the error number.
 */
#include "library/LibraryManager.h"

#include <QFileInfo>

#include <cstdlib>

TLibraryError::TLibraryError()
{
    SetNumber(leNoError);
}

void TLibraryError::MakeError(bool IsErr, int ErrCode)
{
    SetNumber(IsErr ? ErrCode : leNoError);
}

QString TLibraryError::ErrorInfo(int ErrCode) const
{
    // The absolute value is taken, so a negated code maps to the same text; unknown codes give an
    // empty text.
    switch (std::abs(ErrCode)) {
    case leNoLibrary:
        return QStringLiteral("Es ist keine Bibliothek geladen.");
    case leLoadFailed:
        return QStringLiteral("Die Bibliothek konnte nicht geladen werden.");
    case leNoExport:
        return QStringLiteral("Die Bibliothek enthält die gesuchte Funktion nicht.");
    default:
        return QString();
    }
}

QString TLibraryError::LastErrorInfo() const
{
    return ErrorInfo(Number());
}

TLibraryManager::TLibraryManager(const QString &DllName) : FDllName(DllName)
{
    // An empty name loads nothing and leaves the error at leNoError.
    if (!FDllName.isEmpty())
        LoadLib();
}

TLibraryManager::~TLibraryManager()
{
    FreeLib();
}

void TLibraryManager::SetDllName(const QString &Value)
{
    if (Value == FDllName)
        return;
    FDllName = Value;
    if (FDllName.isEmpty())
        FreeLib();
    else
        LoadLib();
}

// QLibrary would try other prefixes and suffixes beside the given name, so
// the exact file must exist before it is asked to load it.
void TLibraryManager::LoadLib()
{
    FreeLib();
    const QFileInfo File(FDllName);
    // A relative path, or a path that is missing or not a regular file, fails here; the previous
    // library is already freed.
    if (!File.isAbsolute() || !File.isFile()) {
        FError.MakeError(true, leLoadFailed);
        return;
    }
    auto Library = std::make_unique<QLibrary>(File.absoluteFilePath());
    if (!Library->load()) {
        FError.MakeError(true, leLoadFailed);
        return;
    }
    FDLLHandle = std::move(Library);
    FError.MakeError(false, leNoError);
}

// A QLibrary keeps its library loaded when it is destroyed, so it is
// unloaded explicitly.
void TLibraryManager::FreeLib()
{
    if (!FDLLHandle)
        return;
    FDLLHandle->unload();
    FDLLHandle.reset();
}

bool TLibraryManager::GetProcAddr(const QString &ProcName, QFunctionPointer &ProcAddr)
{
    ProcAddr = nullptr;
    if (!FDLLHandle) {
        FError.MakeError(true, leNoLibrary);
        return false;
    }
    ProcAddr = FDLLHandle->resolve(ProcName.toLatin1().constData());
    // A found export clears an earlier error.
    FError.MakeError(ProcAddr == nullptr, leNoExport);
    return ProcAddr != nullptr;
}
