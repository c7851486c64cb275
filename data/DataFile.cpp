/*
 * Reads and writes the data file's entry records in one layout. ReadDataFile checks the magic
 * number and reads the header, then every record. It clamps attributes and dates to their ranges,
 * packs names and documents, shares theme strings and notes each body's position instead of
 * decoding it. It rejects bytes after the last record. WriteDataFile writes the same fields,
 * taking each body from TSavedBodies: a pending editor text, then the working copy at the stored
 * position, then the entry's body file.
 */
#include "data/DataFile.h"

#include "data/BodyStorage.h"
#include "data/DataConst.h"
#include "data/DataFields.h"
#include "data/DataStream.h"
#include "data/PendingBody.h"
#include "data/ScrambledString.h"
#include "data/ThemeItems.h"
#include "data/WorkingCopy.h"
#include "platform/core/Exceptions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>
#include <vector>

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

// With Count 5, values 0 to 4 stay; 5 or -3 become -1.
int AttributeOrNone(int Value, int Count)
{
    return (Value >= 0 && Value < Count) ? Value : -1;
}

// A day number of the years 1 to 9999, else -1.
int DayOrNone(int Value)
{
    // The bounds are computed once, as day numbers counted from DayZeroJulian, so 1899-12-30
    // itself is 0.
    static const qint64 first = QDate(1, 1, 1).toJulianDay() - DayZeroJulian;
    static const qint64 last = QDate(9999, 12, 31).toJulianDay() - DayZeroJulian;
    return (Value >= first && Value <= last) ? Value : -1;
}

// Supplies each entry's body as scrambled bytes for a save, keeping the working copy open across
// entries once it has opened. Every failure throws through Missing, so the save stops at the first
// body whose source is gone.
class TSavedBodies {
public:
    explicit TSavedBodies(const QString &FileName) : FFileName(FileName) {}

    QByteArray ScrambledBody(const TThemeItem &Item)
    {
        // A pending body is checked first, so its text is written even where the entry also has a
        // Position.
        if (BodyPending(&Item))
            return ScrambleString(WithCrLfLines(PendingBodyText(&Item)));
        // A Position of -1 means the body is not in the working copy.
        if (Item.Position() > -1)
            return FromWorkingCopy(Item);
        if (Item.RichFile().isEmpty())
            return QByteArray();
        // A named body file that is gone is an error rather than an empty body.
        if (!QFileInfo(Item.RichFile()).isFile())
            Missing(Item, QStringLiteral("seine Textdatei \"%1\" fehlt").arg(NativeName(Item.RichFile())));
        return ScrambleString(LoadTextFromFile(Item.RichFile()));
    }

private:
    QByteArray FromWorkingCopy(const TThemeItem &Item)
    {
        // The working copy is opened only on first need; if opening fails, FReader stays null and
        // the next entry tries again.
        if (!FReader) {
            FWorkingCopy.setFileName(WorkingCopyName());
            if (FWorkingCopy.open(QIODevice::ReadOnly))
                FReader = std::make_unique<TDataReader>(FWorkingCopy, FWorkingCopy.fileName());
        }
        const qint64 position = Item.Position();
        // Position must leave room for the four-byte length field: in a 100-byte copy, 96 is the
        // last one allowed.
        if (!FReader || position > FReader->Size() - 4)
            MissingWorkingCopy(Item);
        FReader->Seek(position);
        const qint32 length = ReadStreamInteger(*FReader);
        // Dividing Remaining by 2 bounds the length in code units without a multiplication that
        // could overflow.
        if (length < 0 || length > FReader->Remaining() / 2)
            MissingWorkingCopy(Item);
        // The bytes stay scrambled, because WriteScrambled writes them unchanged.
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

// The themes met so far, by their scrambled bytes: a file has few distinct
// themes, and the entries of one theme share one string.
class TThemeStrings {
public:
    // Themes are keyed by their scrambled bytes, so a theme seen before is found without decoding
    // it again.
    QString Read(TDataReader &Stream)
    {
        QString result;
        ReadScrambledString(Stream, [this, &result](const char *Data, qint32 Length) {
            if (Length == 0)
                return;
            // fromRawData wraps the reader's bytes for the lookup without a copy; a stored key is
            // a deep copy, since those bytes are valid only until the next read.
            const QByteArray bytes = QByteArray::fromRawData(Data, 2 * qsizetype(Length));
            auto theme = FThemes.constFind(bytes);
            if (theme == FThemes.constEnd())
                theme = FThemes.insert(QByteArray(bytes.constData(), bytes.size()), UnscrambleString(bytes));
            result = *theme;
        });
        return result;
    }

private:
    QHash<QByteArray, QString> FThemes;
};

}  // namespace

TDataFileContents ReadDataFile(TDataReader &Stream)
{
    // Fewer than four bytes cannot hold the magic number; this case gets the "not a data file"
    // message instead of a damage error.
    if (Stream.Size() < 4 || ReadStreamInteger(Stream) != DataFileMagic)
        throw EReadError(
            QStringLiteral("Die Datei \"%1\" ist keine Plenvo-Datendatei.").arg(NativeName(Stream.FileName())));
    TDataFileContents result;
    result.SelectedRow = ReadStreamInteger(Stream);
    result.Filter = ReadStreamString(Stream);
    // A saved filter equal to SearchResultTheme loads as no filter.
    if (result.Filter == SearchResultTheme)
        result.Filter.clear();
    // Each record needs at least MinRecordSize (44) bytes, so 10 records need 440. A count too
    // large for the file fails here, before anything is reserved.
    const qint32 count = ReadLength(Stream, MinRecordSize, u"Anzahl");
    std::vector<std::unique_ptr<TThemeItem>> items;
    items.reserve(std::size_t(count));
    TThemeItem::Reserve(count);
    TThemeStrings themes;
    // Names and documents are packed side by side.
    TStringPacker strings;
    strings.Expect(2 * qint64(count));
    const auto pack = [&strings](const char *Data, qint32 Length) { strings.AppendScrambled(Data, Length); };
    for (qint32 i = 0; i < count; ++i) {
        TThemeItem::TStored stored;
        // The packer is cleared before the name and again before the documents, so each Store and
        // SetPacked gets only its own strings.
        strings.Clear();
        ReadScrambledString(Stream, pack);
        stored.Name = strings.Store();
        stored.Theme = themes.Read(Stream);
        stored.Color = ReadStreamColor(Stream);
        stored.Info = AttributeOrNone(ReadStreamInteger(Stream), InfoCount);
        stored.State = AttributeOrNone(ReadStreamInteger(Stream), StateCount);
        stored.Priority = AttributeOrNone(ReadStreamInteger(Stream), PriorityCount);
        stored.Rating = AttributeOrNone(ReadStreamInteger(Stream), RatingCount);
        stored.InDate = DayOrNone(ReadStreamInteger(Stream));
        stored.OutDate = DayOrNone(ReadStreamInteger(Stream));
        // Position marks the body's length field, which FromWorkingCopy later seeks to.
        stored.Position = Stream.Pos();
        SkipStreamString(Stream);
        // Each document needs at least MinDocumentSize bytes, for its length field.
        const qint32 documentCount = ReadLength(Stream, MinDocumentSize, u"Anzahl");
        strings.Clear();
        for (qint32 j = 0; j < documentCount; ++j)
            ReadScrambledString(Stream, pack);
        auto item = std::make_unique<TThemeItem>(std::move(stored));
        item->List.SetPacked(strings);
        items.push_back(std::move(item));
    }
    // Bytes after the last record mean that the count or a length does not
    // fit the file: loading what was counted would drop the rest at the next
    // save.
    if (Stream.Remaining() != 0)
        Stream.Damaged(QStringLiteral("nach dem letzten Eintrag folgen noch %1 Bytes").arg(Stream.Remaining()));
    result.Items = TThemeItemList(std::move(items));
    return result;
}

TDataFileContents ReadDataFile(QIODevice &File, const QString &FileName)
{
    TDataReader stream(File, FileName);
    return ReadDataFile(stream);
}

void WriteDataFile(TDataWriter &Stream, const QString &FileName, int SelectedRow, const QString &Filter,
                   const TThemeItemList &Items)
{
    // The fields follow the order in which ReadDataFile reads them.
    WriteStreamInteger(Stream, DataFileMagic);
    WriteStreamInteger(Stream, SelectedRow);
    WriteStreamString(Stream, Filter);
    WriteStreamInteger(Stream, Items.Count());
    TSavedBodies bodies(FileName);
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
        // Bodies are written as scrambled bytes, so one from the working copy is copied without
        // being decoded.
        WriteScrambled(Stream, bodies.ScrambledBody(item));
        WriteStreamInteger(Stream, item.List.Count());
        for (int j = 0; j < item.List.Count(); ++j)
            WriteStreamString(Stream, item.List.Strings(j));
    }
}
