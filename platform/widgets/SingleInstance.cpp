#include "platform/widgets/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {

const QByteArray ActivateRequest = "activate\n";
const QByteArray ActivatedReply = "ok\n";
// A request is one short line; a peer that sends more is cut off.
constexpr qint64 MaxRequestSize = 64;
constexpr int ConnectAttempts = 10;
constexpr int ConnectWaitMs = 100;
constexpr int RetryPauseMs = 200;
constexpr int WriteWaitMs = 500;
constexpr int ReplyWaitMs = 500;

// The lock file and the socket share one base path; the user id in it keeps
// users apart where the temporary folder is shared.
QString BasePath(const QString &Name)
{
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty() || !QDir().mkpath(Folder))
        Folder = QDir::tempPath();
    return Folder + u'/' + Name + u'-' + QString::number(getuid());
}

QString SocketName(const QString &Name)
{
    return BasePath(Name) + QStringLiteral(".socket");
}

void BringToFront(QWidget *Window)
{
    Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
    Window->show();
    Window->raise();
    Window->activateWindow();
}

// Asks the running instance to come to the front. It may be starting just
// now and not listen yet, so the connection is tried a few times.
void RequestActivation(const QString &Name)
{
    QLocalSocket Socket;
    for (int Attempt = 0; Attempt < ConnectAttempts; ++Attempt) {
        Socket.connectToServer(SocketName(Name));
        if (Socket.waitForConnected(ConnectWaitMs))
            break;
        Socket.abort();
        QThread::msleep(RetryPauseMs);
    }
    if (Socket.state() != QLocalSocket::ConnectedState)
        return;
    Socket.write(ActivateRequest);
    if (Socket.waitForBytesWritten(WriteWaitMs))
        Socket.waitForReadyRead(ReplyWaitMs);
    Socket.abort();
}

}  // namespace

TSingleInstance::TSingleInstance(const QString &Name, const QString &TitlePrefix, QObject *Parent)
    : QObject(Parent), FName(Name), FTitlePrefix(TitlePrefix)
{
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::LockFileName(const QString &Name)
{
    return BasePath(Name) + QStringLiteral(".lock");
}

bool TSingleInstance::Acquire()
{
    if (FLock && FLock->isLocked())
        return true;
    FLock = std::make_unique<QLockFile>(LockFileName(FName));
    // The lock is held for the program's whole run, so only a dead owner
    // makes it stale, never its age.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0)) {
        Listen();
        return true;
    }
    if (FLock->error() != QLockFile::LockFailedError)
        return true;
    RequestActivation(FName);
    return false;
}

void TSingleInstance::Listen()
{
    const QString Socket = SocketName(FName);
    // Holding the lock, any socket file left behind is a dead instance's.
    QLocalServer::removeServer(Socket);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *Peer = FServer->nextPendingConnection()) {
            connect(Peer, &QLocalSocket::readyRead, this, [this, Peer] { AnswerRequest(Peer); });
            connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
            AnswerRequest(Peer);
        }
    });
    FServer->listen(Socket);
}

void TSingleInstance::AnswerRequest(QLocalSocket *Socket)
{
    if (!Socket->canReadLine()) {
        if (Socket->bytesAvailable() >= MaxRequestSize)
            Socket->abort();
        return;
    }
    if (Socket->readLine(MaxRequestSize) == ActivateRequest) {
        if (QWidget *Window = FindWindowByTitle(FTitlePrefix))
            BringToFront(Window);
        Socket->write(ActivatedReply);
    }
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
