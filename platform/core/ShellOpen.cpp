/*
 * Checks a link's scheme against a fixed list, then passes the link to a replaceable opener, or to
 * QDesktopServices when none is set.
 */
#include "platform/core/ShellOpen.h"

#include <QDesktopServices>

namespace {

TShellOpener &Opener()
{
    static TShellOpener Current;
    return Current;
}

}  // namespace

bool ShellOpen(const QUrl &Target)
{
    static const QStringList Allowed = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    // The scheme is compared in lower case, so "HTTP:" links pass too.
    if (!Target.isValid() || !Allowed.contains(Target.scheme().toLower()))
        return false;
    if (Opener())
        return Opener()(Target);
    return QDesktopServices::openUrl(Target);
}

void SetShellOpener(TShellOpener Opener)
{
    ::Opener() = std::move(Opener);
}
