#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QWidget;
class TLockFile;

// The gate that lets one instance of the program run per lock folder (the
// program's data folder, so that two sessions never share its files,
// whatever their runtime folders). The first instance holds a lock file in
// that folder and listens on a local socket in the runtime folder (the
// temporary folder when there is none), named after the gate, the user and
// the lock folder. A later start finds the lock held and asks the first
// instance to come to the front; the first instance then restores, shows,
// raises and activates its first top-level window whose title begins with
// the title prefix. The lock of a process that died is taken over, in
// whatever PID namespace (sandbox, container) either runs. Without a lock
// folder the lock lives in the runtime folder; so too where the lock
// folder's file system takes no locks, named like the socket, so that at
// least the sessions that share the runtime folder keep to one instance.
//
// Needs the application object; the first instance answers from its event
// loop and keeps the gate until the object is destroyed.
class TSingleInstance : public QObject {
public:
    enum TState {
        gsNone,         // not asked yet
        gsFirst,        // this process holds the gate
        gsHandedOver,   // another process holds it and came to the front
        gsBusy,         // another process holds it and did not answer
        gsUnavailable,  // the lock file cannot be made (see ErrorString)
    };

    TSingleInstance(const QString &Name, const QString &TitlePrefix, const QString &LockFolder = QString(),
                    QObject *Parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is the first instance (and now holds the gate).
    // Otherwise State() tells why not: the running instance has been asked to
    // come to the front and answered, or did not answer within about two
    // seconds; or the lock file cannot be made at all.
    bool Acquire();
    TState State() const { return FState; }
    // Why the lock file cannot be made, in the system's words.
    QString ErrorString() const { return FErrorString; }

    // The lock file of the gate Name in LockFolder (the runtime folder when
    // LockFolder is empty).
    static QString LockFileName(const QString &Name, const QString &LockFolder = QString());

private:
    void Listen();
    void AnswerRequest(QLocalSocket *Socket);

    QString FName;
    QString FTitlePrefix;
    QString FLockFolder;
    TState FState = gsNone;
    QString FErrorString;
    std::unique_ptr<TLockFile> FLock;
    QLocalServer *FServer = nullptr;
};

// The first top-level widget, in QApplication::topLevelWidgets() order,
// whose window title begins with Text (case-sensitive); nullptr when none.
QWidget *FindWindowByTitle(const QString &Text);
