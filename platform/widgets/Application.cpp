/*
 * Keeps exceptions from event delivery out of Qt's event loop: notify runs each delivery through
 * DeliverGuarded, which passes the message to OnException.
 */
#include "platform/widgets/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/widgets/MessageBox.h"

bool DeliverGuarded(const std::function<bool()> &Deliver, const TExceptionHandler &Handler)
{
    QString Message;
    try {
        return Deliver();
    } catch (...) {
        Message = CurrentExceptionMessage();
    }
    // Called after the catch block, so an exception thrown by the handler itself propagates; an
    // empty handler just drops the message.
    if (Handler)
        Handler(Message);
    return false;
}

void ShowExceptionMessage(const QString &Message)
{
    ShowMessageBox(QApplication::activeWindow(), QMessageBox::Critical, Message);
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool TApplication::notify(QObject *Receiver, QEvent *Event)
{
    return DeliverGuarded([&] { return QApplication::notify(Receiver, Event); }, OnException);
}
