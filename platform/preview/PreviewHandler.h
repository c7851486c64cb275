#pragma once

#include <QRect>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QIODevice;
class QWidget;

// A preview handler draws one file into a window of the program. It is
// first given the file through one of the Initialize interfaces below that
// it offers (a handler offers those it implements; ask with
// QueryInterface), then SetWindow hands it the host window and the
// rectangle to fill, and DoPreview shows the file. Unload lets the file go.
class IPreviewHandler {
public:
    IPreviewHandler() = default;
    IPreviewHandler(const IPreviewHandler &) = delete;
    IPreviewHandler &operator=(const IPreviewHandler &) = delete;
    virtual ~IPreviewHandler();

    virtual void SetWindow(QWidget *Host, const QRect &Rect) = 0;
    virtual void SetRect(const QRect &Rect) = 0;
    // False when the file could not be shown.
    virtual bool DoPreview() = 0;
    virtual void Unload() = 0;
    virtual void SetFocus() = 0;
};

// How a handler may use what it is given: read only.
enum TStorageMode { smRead = 0 };

// The file as an open stream; the handler keeps it while it shows the file.
class IInitializeWithStream {
public:
    virtual ~IInitializeWithStream();
    virtual bool Initialize(std::shared_ptr<QIODevice> Stream, TStorageMode Mode) = 0;
};

// The file by its path.
class IInitializeWithFile {
public:
    virtual ~IInitializeWithFile();
    virtual bool Initialize(const QString &Path, TStorageMode Mode) = 0;
};

// A file or folder of the file system as the desktop names it.
struct TShellItem {
    QString Path;
    QUrl Url;
};

// The item of an existing regular file or folder; none for anything else
// (missing, pipe, socket, device). Nothing is opened.
std::optional<TShellItem> CreateShellItem(const QString &Path);

// The file as a shell item.
class IInitializeWithItem {
public:
    virtual ~IInitializeWithItem();
    virtual bool Initialize(const TShellItem &Item, TStorageMode Mode) = 0;
};

// The interface Interface of Handler, or null when it does not offer it.
template <class Interface>
Interface *QueryInterface(IPreviewHandler *Handler)
{
    return dynamic_cast<Interface *>(Handler);
}

// True for an existing regular file (or a link to one), false for folders,
// pipes, sockets, devices and missing paths. The check never opens the
// path, so it cannot block.
bool IsRegularFile(const QString &Path);
// True for an existing folder (or a link to one).
bool IsFolder(const QString &Path);
