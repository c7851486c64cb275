/*
 * Builds the exception's message and sorts the exception being handled into a message for the
 * user.
 */
#include "platform/core/Exceptions.h"

#include <exception>
#include <new>

Exception::Exception(const QString &Message)
    : std::runtime_error(Message.toStdString()), FMessage(Message)
{
}

QString CurrentExceptionMessage()
{
    try {
        // Rethrows the exception in flight so the clauses sort it by type. Exception comes before
        // std::exception because it derives from it.
        throw;
    } catch (const Exception &E) {
        return E.Message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Es ist nicht genügend Arbeitsspeicher frei.");
    } catch (const std::exception &E) {
        return QString::fromLocal8Bit(E.what());
    } catch (...) {
        return QStringLiteral("Ein unbekannter Fehler ist aufgetreten.");
    }
}
