#include "viewers/FormatEdit.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <QFile>
#include <QIODevice>

void TEditList::LoadFromStream(QIODevice &Stream)
{
    if (OnLoadFromStream)
        OnLoadFromStream(this);
    SetText(DecodeText(Stream.readAll()));
}

void TEditList::SaveToStream(QIODevice &Stream)
{
    if (OnSaveToStream)
        OnSaveToStream(this);
    Stream.write(Text().toUtf8());
}

void TEditList::LoadFromFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        Clear();
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                              .arg(FileName, File.errorString()));
    }
    LoadFromStream(File);
    if (File.error() != QFileDevice::NoError) {
        const QString Reason = File.errorString();
        Clear();
        throw EInOutError(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(FileName, Reason));
    }
}

void TEditList::SaveToFile(const QString &FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(FileName, File.errorString()));
    SaveToStream(File);
    if (!File.flush() || File.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(FileName, File.errorString()));
}
