#include "data/BodyStorage.h"

#include "data/ProgramState.h"
#include "data/ScrambledString.h"
#include "platform/core/TempFile.h"
#include "platform/core/TextFile.h"

#include <QFile>

namespace {

char16_t Code(QChar C)
{
    return C.unicode();
}

char16_t Code(char C)
{
    return static_cast<unsigned char>(C);
}

}  // namespace

template <typename TText>
TText WithCrLfLines(const TText &Text)
{
    const qsizetype size = Text.size();
    const auto *data = Text.constData();
    TText result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Code(data[i]);
        if (c != u'\r' && c != u'\n')
            continue;
        if (c == u'\r' && i + 1 < size && Code(data[i + 1]) == u'\n') {
            ++i;
            continue;
        }
        if (copied == 0)
            result.reserve(size + size / 16 + 2);
        result.append(data + copied, i - copied);
        result.append("\r\n");
        copied = i + 1;
    }
    const bool open = size > 0 && Code(data[size - 1]) != u'\r' && Code(data[size - 1]) != u'\n';
    if (copied == 0 && !open)
        return Text;
    result.append(data + copied, size - copied);
    if (open)
        result.append("\r\n");
    return result;
}

template QString WithCrLfLines(const QString &);
template QByteArray WithCrLfLines(const QByteArray &);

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
    return WithCrLfLines(ReadTextFile(FileName));
}

void SaveTextToFile(const QString &FileName, const QString &Text)
{
    ReplaceFileUnsynced(FileName, WithCrLfLines(Text.toUtf8()));
}
