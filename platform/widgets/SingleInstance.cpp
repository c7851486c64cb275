/*
 * Keeps one running instance per user and lock folder. Acquire tries the lock file; on success
 * Listen opens a local socket that only this user can reach, and AnswerRequest serves its
 * connections. When another process holds the lock, RequestActivation connects to that socket,
 * sends the activate line and waits for the ok line. Socket names, and lock files made outside a
 * lock folder, come from BasePath and RuntimePath, which put the user id and, with a lock folder,
 * a hash of its absolute path into the name. Listen must run only while the lock is held, and
 * FLock keeps the lock for the object's life.
 */
#include "platform/widgets/SingleInstance.h"

#include "platform/core/LockFile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {

// The two lines of the protocol. Each side compares a whole line, newline included, so both ends
// must use exactly these bytes.
const QByteArray ActivateRequest = "activate\n";
const QByteArray ActivatedReply = "ok\n";
// A request is one short line; a peer that sends more is cut off.
constexpr qint64 MaxRequestSize = 64;
// Each failed connection attempt waits up to ConnectWaitMs and then pauses RetryPauseMs, so ten
// failures take at most about 10 × 300 ms.
constexpr int ConnectAttempts = 10;
constexpr int ConnectWaitMs = 100;
constexpr int RetryPauseMs = 200;
// Bounds for sending the request and for each wait for more reply bytes. The reply wait starts
// again whenever bytes arrive.
constexpr int WriteWaitMs = 500;
constexpr int ReplyWaitMs = 500;

// The lock file and the socket share one base path; the user id in it keeps
// users apart where the temporary folder is shared.
QString BasePath(const QString &Name)
{
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime location, or one that cannot be created, the temporary folder is used
    // instead.
    if (Folder.isEmpty() || !QDir().mkpath(Folder))
        Folder = QDir::tempPath();
    return Folder + u'/' + Name + u'-' + QString::number(getuid());
}

// One socket per lock folder: sessions on other data folders answer on
// their own sockets. The path without its extension.
QString RuntimePath(const QString &Name, const QString &LockFolder)
{
    if (LockFolder.isEmpty())
        return BasePath(Name);
    const QString Folder = QFileInfo(LockFolder).absoluteFilePath();
    // The path is hashed in the file system's encoding after a relative spelling is resolved
    // against the current folder. Only the first twelve hex digits (six bytes) go into the name.
    const QByteArray Hash = QCryptographicHash::hash(QFile::encodeName(Folder), QCryptographicHash::Sha1);
    return BasePath(Name) + u'-' + QString::fromLatin1(Hash.toHex().left(12));
}

QString SocketName(const QString &Name, const QString &LockFolder)
{
    return RuntimePath(Name, LockFolder) + QStringLiteral(".socket");
}

// Maps the lock failure to the text for ErrorString. Every kind other than permission and
// unsupported gets the general text.
QString LockErrorText(TLockFile::TLockError Error)
{
    switch (Error) {
    case TLockFile::lePermission:
        return QStringLiteral("Keine Berechtigung zum Schreiben");
    case TLockFile::leUnsupported:
        return QStringLiteral("Das Dateisystem unterstützt keine Dateisperren");
    default:
        return QStringLiteral("Die Sperrdatei kann nicht angelegt werden");
    }
}

void BringToFront(QWidget *Window)
{
    // Clears only the minimized bit, so a maximized or full-screen window keeps that state when
    // restored.
    Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
    Window->show();
    Window->raise();
    Window->activateWindow();
}

// Asks the running instance to come to the front; true when it answered.
// It may be starting just now and not listen yet, so the connection is
// tried a few times.
bool RequestActivation(const QString &SocketPath)
{
    QLocalSocket Socket;
    // After each failed try, abort resets the socket so that the next connectToServer starts from
    // the unconnected state.
    for (int Attempt = 0; Attempt < ConnectAttempts; ++Attempt) {
        Socket.connectToServer(SocketPath);
        if (Socket.waitForConnected(ConnectWaitMs))
            break;
        Socket.abort();
        QThread::msleep(RetryPauseMs);
    }
    if (Socket.state() != QLocalSocket::ConnectedState)
        return false;
    Socket.write(ActivateRequest);
    bool Answered = false;
    if (Socket.waitForBytesWritten(WriteWaitMs)) {
        // Keeps waiting while bytes arrive without a full line. It ends when a line is there or a
        // wait passes with nothing new.
        while (!Socket.canReadLine() && Socket.waitForReadyRead(ReplyWaitMs)) {
        }
        // Only the exact ok line counts. A closed socket, silence or any other reply leaves
        // Answered false, which Acquire reports as gsBusy.
        Answered = Socket.canReadLine() && Socket.readLine(MaxRequestSize) == ActivatedReply;
    }
    Socket.abort();
    return Answered;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString &Name, const QString &TitlePrefix, const QString &LockFolder,
                                 QObject *Parent)
    : QObject(Parent), FName(Name), FTitlePrefix(TitlePrefix), FLockFolder(LockFolder)
{
}

// Defined here, where TLockFile is complete, because std::unique_ptr needs the full type to delete
// FLock.
TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::LockFileName(const QString &Name, const QString &LockFolder)
{
    if (LockFolder.isEmpty())
        return BasePath(Name) + QStringLiteral(".lock");
    return QDir(LockFolder).filePath(Name + QStringLiteral(".lock"));
}

bool TSingleInstance::Acquire()
{
    // A repeated Acquire by the holder returns true at once, without a new lock or a second
    // server.
    if (FLock && FLock->Locked())
        return true;
    FLock = std::make_unique<TLockFile>(LockFileName(FName, FLockFolder));
    bool Locked = FLock->TryLock();
    // Only an unsupported file system with a lock folder falls back, to a lock named like the
    // socket in the runtime folder. A permission error is reported, not worked around.
    if (!Locked && FLock->Error() == TLockFile::leUnsupported && !FLockFolder.isEmpty()) {
        FLock = std::make_unique<TLockFile>(RuntimePath(FName, FLockFolder) + QStringLiteral(".lock"));
        Locked = FLock->TryLock();
    }
    if (Locked) {
        FState = gsFirst;
        Listen();
        return true;
    }
    // leHeld is the one failure that means another instance runs; every other error ends here as
    // gsUnavailable.
    if (FLock->Error() != TLockFile::leHeld) {
        FState = gsUnavailable;
        FErrorString = LockErrorText(FLock->Error());
        return false;
    }
    // Runs synchronously, so with retries this call can block for a few seconds.
    FState = RequestActivation(SocketName(FName, FLockFolder)) ? gsHandedOver : gsBusy;
    return false;
}

void TSingleInstance::Listen()
{
    const QString Socket = SocketName(FName, FLockFolder);
    // Holding the lock, any socket file left behind is a dead instance's.
    QLocalServer::removeServer(Socket);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        // Takes every pending connection, since one signal can stand for several.
        while (QLocalSocket *Peer = FServer->nextPendingConnection()) {
            connect(Peer, &QLocalSocket::readyRead, this, [this, Peer] { AnswerRequest(Peer); });
            connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
            // Answers at once in case the request arrived before readyRead was connected.
            AnswerRequest(Peer);
        }
    });
    FServer->listen(Socket);
}

void TSingleInstance::AnswerRequest(QLocalSocket *Socket)
{
    // Without a full line it waits for the next readyRead, unless MaxRequestSize bytes already sit
    // there without a newline; then the peer is cut off.
    if (!Socket->canReadLine()) {
        if (Socket->bytesAvailable() >= MaxRequestSize)
            Socket->abort();
        return;
    }
    if (Socket->readLine(MaxRequestSize) == ActivateRequest) {
        if (QWidget *Window = FindWindowByTitle(FTitlePrefix))
            BringToFront(Window);
        // ok is sent even when no window matches the prefix, so the later start still ends as
        // gsHandedOver.
        Socket->write(ActivatedReply);
    }
    // Any line, matching or not, ends the connection, and the disconnected handler then frees the
    // peer.
    Socket->disconnectFromServer();
}

QWidget *FindWindowByTitle(const QString &Text)
{
    const QWidgetList Windows = QApplication::topLevelWidgets();
    for (QWidget *Window : Windows)
        if (Window->windowTitle().startsWith(Text))
            return Window;
    return nullptr;
}
