/*
 * Holds a title that is empty until SetApplicationTitle; reading falls back to the application's
 * name each time.
 */
#include "platform/core/ApplicationTitle.h"

#include <QCoreApplication>

#include <optional>

namespace {

std::optional<QString> &StoredTitle()
{
    static std::optional<QString> Value;
    return Value;
}

}  // namespace

QString ApplicationTitle()
{
    return StoredTitle().value_or(QCoreApplication::applicationName());
}

void SetApplicationTitle(const QString &Title)
{
    StoredTitle() = Title;
}
