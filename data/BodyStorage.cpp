#include "data/BodyStorage.h"

#include "data/ProgramState.h"
#include "data/ScrambledString.h"
#include "platform/core/StringList.h"
#include "platform/core/TempFile.h"
#include "platform/core/TextFile.h"

#include <QFile>

bool ReadBodyFromBackup(const QString &FileName, QString &S, qint64 Position)
{
    S.clear();
    QFile file(FileName);
    QByteArray data;
    if (!file.open(QIODevice::ReadOnly) || !ReadStringAt(file, Position, data))
        return false;
    S = UnscrambleString(data);
    return true;
}

QString CreateTempFileName()
{
    return CreateUniqueTempFile(DataDir, QStringLiteral("$"));
}

QString LoadTextFromFile(const QString &FileName)
{
    TStringList lines;
    lines.SetText(ReadTextFile(FileName));
    return lines.Text();
}

void SaveTextToFile(const QString &FileName, const QString &Text)
{
    TStringList lines;
    lines.SetText(Text);
    WriteTextFile(FileName, lines.Text());
}
