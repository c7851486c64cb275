#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

// The gate that lets one instance of the program run per user. The first
// instance holds a lock file in the runtime folder (the temporary folder
// when there is none) and listens on a local socket beside it. A later start
// finds the lock held, asks the first instance to come to the front and
// learns that it is not the first; the first instance then restores, shows,
// raises and activates its first top-level window whose title begins with
// the title prefix. The lock of a process that died is taken over.
//
// Needs the application object; the first instance answers from its event
// loop and keeps the gate until the object is destroyed.
class TSingleInstance : public QObject {
public:
    TSingleInstance(const QString &Name, const QString &TitlePrefix, QObject *Parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is the first instance (and now holds the gate).
    // Otherwise the running instance has been asked to come to the front; when
    // it does not answer within about two seconds, the answer is false all
    // the same. When the lock file cannot be made at all, the process counts as
    // the first rather than being kept from starting.
    bool Acquire();

    // The lock file of the gate Name.
    static QString LockFileName(const QString &Name);

private:
    void Listen();
    void AnswerRequest(QLocalSocket *Socket);

    QString FName;
    QString FTitlePrefix;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
};

// The first top-level widget, in QApplication::topLevelWidgets() order,
// whose window title begins with Text (case-sensitive); nullptr when none.
QWidget *FindWindowByTitle(const QString &Text);
