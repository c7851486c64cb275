#pragma once

#include "library/LibraryManager.h"

#include <QString>

// The export "GetResStr" of a language library: copies text number ResID
// into Buffer (BufSize UTF-16 characters, no terminating zero needed) and
// gives the number of characters placed; 0 or less means no such text.
using TGetResStr = int (*)(int ResID, char16_t *Buffer, int BufSize);

// Fetches texts by number from one language library.
class TResourceManager : public TObject {
public:
    // The size of the buffer handed to "GetResStr".
    static constexpr int BufferSize = 4096;

    TResourceManager();

    // The folder the libraries are loaded from; the program's own folder
    // unless set.
    QString LibraryDir() const;
    void SetLibraryDir(const QString &Value) { FLibraryDir = Value; }

    // Switches to the library FileName (a name in the library folder or an
    // absolute path) and binds its "GetResStr". The library already loaded
    // under that name is kept and bound again.
    void OpenResourceDll(const QString &FileName);
    void CloseResourceDll();

    // Text number ResID; empty without a library or without that text. A
    // reply longer than the buffer is cut to it.
    QString GetResourceStr(int ResID) const;

    bool IsBound() const { return FGetResStr != nullptr; }
    const TLibraryManager &LibraryManager() const { return FLibraryManager; }

private:
    TLibraryManager FLibraryManager;
    TGetResStr FGetResStr = nullptr;
    QString FLibraryDir;
};
