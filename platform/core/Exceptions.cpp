#include "platform/core/Exceptions.h"

Exception::Exception(const QString &Message)
    : std::runtime_error(Message.toStdString()), FMessage(Message)
{
}
