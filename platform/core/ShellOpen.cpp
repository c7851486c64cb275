#include "platform/core/ShellOpen.h"

#include <QDesktopServices>

bool ShellOpen(const QUrl &Target)
{
    static const QStringList Allowed = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    if (!Target.isValid() || !Allowed.contains(Target.scheme().toLower()))
        return false;
    return QDesktopServices::openUrl(Target);
}
