#include "platform/widgets/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(SignalPipe[0], &byte, 1);
}

}  // namespace

void CancelModalDialogs()
{
    // A window that will not go (a message box without an escape button
    // ignores being closed) is hidden instead; none is tried twice.
    QSet<QWidget *> Tried;
    while (QWidget *Modal = QApplication::activeModalWidget()) {
        if (Tried.contains(Modal)) {
            Modal->hide();
            if (QApplication::activeModalWidget() == Modal)
                return;
            continue;
        }
        Tried.insert(Modal);
        if (auto *Dialog = qobject_cast<QDialog *>(Modal))
            Dialog->reject();
        else
            Modal->close();
    }
}

void CloseOnTerminationSignals(std::function<void()> Handler)
{
    if (SignalPipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [Handler = std::move(Handler)] {
        char byte;
        [[maybe_unused]] const ssize_t got = read(SignalPipe[1], &byte, 1);
        CancelModalDialogs();
        Handler();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
