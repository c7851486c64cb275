#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// Shows the message of an error that escaped an event handler.
using TExceptionHandler = std::function<void(const QString &Message)>;

// Runs Deliver and gives its result. An exception that escapes it does not
// go on into Qt's event loop: its message goes to Handler and the result is
// false (the event counts as not handled).
bool DeliverGuarded(const std::function<bool()> &Deliver, const TExceptionHandler &Handler);

// Shows Message in a message box with an error icon, titled with the
// application title.
void ShowExceptionMessage(const QString &Message);

// The application object of the program: an exception that escapes an event
// handler is shown in a message box titled with the application title, and
// the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *Receiver, QEvent *Event) override;

    // The message box of ShowExceptionMessage unless replaced.
    TExceptionHandler OnException = ShowExceptionMessage;
};
