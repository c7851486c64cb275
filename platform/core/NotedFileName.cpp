/*
 * Only the last extension moves after the note, so "a.tar.gz" becomes "a.tar (Note).gz", prefixed
 * by its folder.
 */
#include "platform/core/NotedFileName.h"

#include <QFileInfo>

QString NotedFileName(const QString &FileName, const QString &Note, int Number)
{
    const QFileInfo Info(FileName);
    const QString Suffix = Info.suffix().isEmpty() ? QString() : u'.' + Info.suffix();
    return Info.path() + u'/' + Info.completeBaseName() + QStringLiteral(" (") + Note
        + (Number > 1 ? u' ' + QString::number(Number) : QString()) + u')' + Suffix;
}
