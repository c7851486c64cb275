/*
 * Keeps the message both as a QString and as the runtime_error text.
 */
#include "platform/Exceptions.h"

Exception::Exception(const QString &Message)
    : std::runtime_error(Message.toStdString()), FMessage(Message)
{
}
