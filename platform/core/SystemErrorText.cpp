/*
 * Maps errno values to fixed German messages for common file, memory and resource errors. Any
 * other value goes to SystemOwnErrorText, which takes the C library's text and converts it from
 * the locale's encoding.
 */
#include "platform/core/SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int Error)
{
    switch (Error) {
    // EACCES and EPERM share one message, so the user sees no difference between them.
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler des Datenträgers");
    case EMFILE:
        return QStringLiteral("Plenvo hat zu viele Dateien geöffnet");
    case ENFILE:
        return QStringLiteral("Im System sind zu viele Dateien geöffnet");
    case ENOMEM:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    case EAGAIN:
        return QStringLiteral("Die Ressource ist vorübergehend nicht verfügbar");
    case EINTR:
        return QStringLiteral("Ein Systemaufruf wurde unterbrochen");
    case ENOENT:
        return QStringLiteral("Die Datei oder der Ordner existiert nicht");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Es ist ein Ordner, keine Datei");
    case EEXIST:
        return QStringLiteral("Die Datei existiert bereits");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang");
    case ELOOP:
        return QStringLiteral("Zu viele symbolische Verknüpfungen");
    case EBUSY:
        return QStringLiteral("Die Datei oder das Gerät wird gerade benutzt");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist kein Speicherplatz mehr frei");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft");
    case ENOLCK:
        return QStringLiteral("Das Dateisystem vergibt keine Sperren");
    case EOPNOTSUPP:
        return QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht");
    case ESTALE:
        return QStringLiteral("Die Datei auf dem Netzlaufwerk ist nicht mehr gültig");
    // Any code not listed, zero included, gets the C library's text.
    default:
        return SystemOwnErrorText(Error);
    }
}

QString SystemOwnErrorText(int Error)
{
    // The GNU strerror_r: safe on the threads that copy and save.
    char Buffer[256];
    // GNU strerror_r may return a pointer to its own static string instead of filling Buffer. That
    // is why its return value, not Buffer, is converted; fromLocal8Bit copies the text before
    // Buffer goes out of scope.
    return QString::fromLocal8Bit(::strerror_r(Error, Buffer, sizeof Buffer));
}
