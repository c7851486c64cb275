/*
 * Stores the lines of the text control in a TEditLineStore and keeps their objects in a separate
 * vector. That vector is empty until a non-null object is stored, and after that it holds one
 * entry per line. Loading clears the list and then reads the device through ReadEditLines. The
 * file wrappers turn open, read and write failures into EInOutError, with QFile's error string in
 * the message.
 */
#include "viewers/FormatEdit.h"

#include "platform/core/Exceptions.h"
#include "viewers/EditLineReader.h"

#include <QFile>
#include <QIODevice>

TObject *TEditList::GetObject(int Index) const
{
    // With no objects stored, every line's object is null; Index is not checked.
    return FObjects.isEmpty() ? nullptr : FObjects[Index];
}

void TEditList::PutObject(int Index, TObject *AObject)
{
    // Storing null into an objectless list allocates nothing.
    if (FObjects.isEmpty()) {
        if (!AObject)
            return;
        FObjects.resize(FStore.Count());
    }
    FObjects[Index] = AObject;
}

void TEditList::InsertItem(int Index, const QString &S, TObject *AObject)
{
    const bool KeepObjects = AObject || !FObjects.isEmpty();
    // The vector is first brought to one entry per existing line, so after the insert it again
    // matches the line count. For example, with 3 lines and no objects, inserting an object at 1
    // gives nulls at 0, 2 and 3.
    if (KeepObjects)
        FObjects.resize(FStore.Count());
    FStore.Insert(Index, S);
    if (KeepObjects)
        FObjects.insert(Index, AObject);
}

void TEditList::DeleteItem(int Index)
{
    FStore.Remove(Index);
    if (!FObjects.isEmpty())
        FObjects.removeAt(Index);
}

void TEditList::ClearItems()
{
    FStore.Clear();
    FObjects = {};
}

void TEditList::LoadFromStream(QIODevice &Stream)
{
    // The event fires while the old lines are still present.
    if (OnLoadFromStream)
        OnLoadFromStream(this);
    ClearItems();
    try {
        // A false result means the device reported a read error, and the list is emptied. On an
        // exception the list is also emptied, and listeners get the change event before the
        // exception goes on.
        if (!ReadEditLines(Stream, FStore))
            ClearItems();
    } catch (...) {
        ClearItems();
        Changed();
        throw;
    }
    Changed();
}

void TEditList::SaveToStream(QIODevice &Stream)
{
    if (OnSaveToStream)
        OnSaveToStream(this);
    // No byte-order mark is written, and the last line also ends with CR LF.
    for (int i = 0; i < Count(); ++i)
        Stream.write((Get(i) + QStringLiteral("\r\n")).toUtf8());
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
    // A read error found after loading empties the list that LoadFromStream already filled.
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
    // Flushing here makes write errors held in QFile's buffer show up before the call returns.
    if (!File.flush() || File.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(FileName, File.errorString()));
}
