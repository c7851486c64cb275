#pragma once

#include "library/core/Errors.h"

#include <QLibrary>
#include <QString>

#include <memory>

// The error numbers of a library manager.
enum : int {
    leNoError = 0,
    leNoLibrary = 1,     // an export was asked for while no library is loaded
    leLoadFailed = 2,    // the library could not be loaded
    leNoExport = 3,      // the library has no export of the asked name
};

class TLibraryError : public TError {
public:
    TLibraryError();

    void MakeError(bool IsErr, int ErrCode) override;
    QString ErrorInfo(int ErrCode) const override;
    QString LastErrorInfo() const override;
};

// Loads one dynamic library and looks up its exports. Only a library given
// by an absolute path is loaded; a bare name is never handed to the system's
// library search.
class TLibraryManager : public TObject {
public:
    explicit TLibraryManager(const QString &DllName = QString());
    ~TLibraryManager() override;
    TLibraryManager(const TLibraryManager &) = delete;
    TLibraryManager &operator=(const TLibraryManager &) = delete;

    QString DllName() const { return FDllName; }
    // A different name is stored and its library loaded in place of the
    // current one; an empty name frees the current library. The same name
    // again changes nothing.
    void SetDllName(const QString &Value);

    bool IsLoaded() const { return FDLLHandle != nullptr; }

    // The address of the export ProcName; null (and false) with the error
    // leNoLibrary or leNoExport.
    bool GetProcAddr(const QString &ProcName, QFunctionPointer &ProcAddr);

    bool Error() const { return FError.Number() != leNoError; }
    int ErrorNumber() const { return FError.Number(); }
    QString GetLastError() const { return FError.LastErrorInfo(); }

private:
    void LoadLib();
    void FreeLib();

    TLibraryError FError;
    QString FDllName;
    std::unique_ptr<QLibrary> FDLLHandle;
};
