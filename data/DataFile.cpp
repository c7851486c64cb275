#include "data/DataFile.h"

#include "data/BodyStorage.h"
#include "data/DataConst.h"
#include "data/DataFields.h"
#include "data/DataStream.h"
#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "data/WorkingCopy.h"
#include "platform/core/Exceptions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

// The smallest entry record: two empty strings, seven integers, an empty
// body and a document count.
constexpr qint64 MinRecordSize = 4 + 4 + 7 * 4 + 4 + 4;
// The smallest document: an empty string.
constexpr qint64 MinDocumentSize = 4;

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

int AttributeOrNone(int Value, int Count)
{
    return (Value >= 0 && Value < Count) ? Value : -1;
}

// A day number of the years 1 to 9999, else -1.
int DayOrNone(int Value)
{
    static const qint64 first = QDate(1, 1, 1).toJulianDay() - DayZeroJulian;
    static const qint64 last = QDate(9999, 12, 31).toJulianDay() - DayZeroJulian;
    return (Value >= first && Value <= last) ? Value : -1;
}

class TBodySource {
public:
    explicit TBodySource(const QString &FileName) : FFileName(FileName) {}

    QByteArray ScrambledBody(const TThemeItem &Item)
    {
        if (Item.Position() > -1)
            return FromWorkingCopy(Item);
        if (Item.RichFile().isEmpty())
            return QByteArray();
        if (!QFileInfo(Item.RichFile()).isFile())
            Missing(Item, QStringLiteral("seine Textdatei \"%1\" fehlt").arg(NativeName(Item.RichFile())));
        return ScrambleString(LoadTextFromFile(Item.RichFile()));
    }

private:
    QByteArray FromWorkingCopy(const TThemeItem &Item)
    {
        if (!FReader) {
            FWorkingCopy.setFileName(WorkingCopyName());
            if (FWorkingCopy.open(QIODevice::ReadOnly))
                FReader = std::make_unique<TDataReader>(FWorkingCopy, FWorkingCopy.fileName());
        }
        const qint64 position = Item.Position();
        if (!FReader || position > FReader->Size() - 4)
            MissingWorkingCopy(Item);
        FReader->Seek(position);
        const qint32 length = ReadStreamInteger(*FReader);
        if (length < 0 || length > FReader->Remaining() / 2)
            MissingWorkingCopy(Item);
        QByteArray data(2 * qsizetype(length), Qt::Uninitialized);
        FReader->Read(data.data(), data.size());
        return data;
    }

    [[noreturn]] void MissingWorkingCopy(const TThemeItem &Item) const
    {
        Missing(Item, QStringLiteral("die Arbeitskopie \"%1\" fehlt oder ist unvollständig")
                          .arg(NativeName(WorkingCopyName())));
    }

    [[noreturn]] void Missing(const TThemeItem &Item, const QString &Reason) const
    {
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: Der Text des Eintrags \"%2\" "
                                         "kann nicht gelesen werden, denn %3.")
                              .arg(NativeName(FFileName), Item.Name(), Reason));
    }

    QString FFileName;
    QFile FWorkingCopy;
    std::unique_ptr<TDataReader> FReader;
};

}  // namespace

TDataFileContents ReadDataFile(QIODevice &File, const QString &FileName)
{
    TDataReader stream(File, FileName);
    if (stream.Size() < 4 || ReadStreamInteger(stream) != DataFileMagic)
        throw EReadError(QStringLiteral("Die Datei \"%1\" ist keine Plenvo-Datendatei.").arg(NativeName(FileName)));
    TDataFileContents result;
    result.SelectedRow = ReadStreamInteger(stream);
    result.Filter = ReadStreamString(stream);
    if (result.Filter == SearchResultTheme)
        result.Filter.clear();
    const qint32 count = ReadLength(stream, MinRecordSize, QStringLiteral("Anzahl"));
    result.Items.Reserve(count);
    // A file has few distinct themes: entries of one theme share one
    // string. Themes and documents are read into one reused buffer.
    QSet<QString> themes;
    QString field;
    TThemeItemDocuments::TPacker documents;
    for (qint32 i = 0; i < count; ++i) {
        auto item = std::make_unique<TThemeItem>(-1);
        item->SetName(ReadStreamString(stream));
        ReadStreamString(stream, field);
        auto theme = themes.constFind(field);
        if (theme == themes.constEnd())
            theme = themes.insert(QString(field.constData(), field.size()));
        item->SetTheme(*theme);
        item->SetColor(ReadStreamColor(stream));
        item->SetInfo(AttributeOrNone(ReadStreamInteger(stream), InfoCount));
        item->SetState(AttributeOrNone(ReadStreamInteger(stream), StateCount));
        item->SetPriority(AttributeOrNone(ReadStreamInteger(stream), PriorityCount));
        item->SetRating(AttributeOrNone(ReadStreamInteger(stream), RatingCount));
        item->SetInDate(DayOrNone(ReadStreamInteger(stream)));
        item->SetOutDate(DayOrNone(ReadStreamInteger(stream)));
        item->SetPosition(stream.Pos());
        SkipStreamString(stream);
        const qint32 documentCount = ReadLength(stream, MinDocumentSize, QStringLiteral("Anzahl"));
        documents.Clear();
        for (qint32 j = 0; j < documentCount; ++j) {
            ReadStreamString(stream, field);
            documents.Append(field);
        }
        item->List.SetPacked(documents);
        result.Items.Add(std::move(item));
    }
    // Bytes after the last record mean that the count or a length does not
    // fit the file: loading what was counted would drop the rest at the next
    // save.
    if (stream.Remaining() != 0)
        stream.Damaged(QStringLiteral("nach dem letzten Eintrag folgen noch %1 Bytes").arg(stream.Remaining()));
    return result;
}

void WriteDataFile(TDataWriter &Stream, const QString &FileName, int SelectedRow, const QString &Filter,
                   const TThemeItemList &Items)
{
    WriteStreamInteger(Stream, DataFileMagic);
    WriteStreamInteger(Stream, SelectedRow);
    WriteStreamString(Stream, Filter);
    WriteStreamInteger(Stream, Items.Count());
    TBodySource bodies(FileName);
    for (int i = 0; i < Items.Count(); ++i) {
        const TThemeItem &item = *Items[i];
        WriteStreamString(Stream, item.Name());
        WriteStreamString(Stream, item.Theme());
        WriteStreamColor(Stream, item.Color());
        WriteStreamInteger(Stream, item.Info());
        WriteStreamInteger(Stream, item.State());
        WriteStreamInteger(Stream, item.Priority());
        WriteStreamInteger(Stream, item.Rating());
        WriteStreamInteger(Stream, item.InDate());
        WriteStreamInteger(Stream, item.OutDate());
        WriteScrambled(Stream, bodies.ScrambledBody(item));
        WriteStreamInteger(Stream, item.List.Count());
        for (int j = 0; j < item.List.Count(); ++j)
            WriteStreamString(Stream, item.List.Strings(j));
    }
}
