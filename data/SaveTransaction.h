#pragma once

#include "data/DataStream.h"
#include "data/FileIdentity.h"

#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

class TBackupFile;

// Writing a data file and its backup ".pvb" in one go: the same bytes go to
// both, each file is replaced whole or not at all, the data file first
// (forced to disk), then the backup. Nothing is replaced unless Commit() is
// reached; every failure raises EInOutError or EOSError naming the file.
// A copy written elsewhere (WithoutBackup) gets no backup.
class TSaveTransaction {
public:
    enum TBackup { WithBackup, WithoutBackup };

    explicit TSaveTransaction(const QString &FileName, TBackup Backup = WithBackup);
    ~TSaveTransaction();
    TSaveTransaction(const TSaveTransaction &) = delete;
    TSaveTransaction &operator=(const TSaveTransaction &) = delete;

    TDataWriter &Stream() { return FStream; }
    // The file that this save replaces is to be Expected. A file found in
    // its place that is not (another program replaced or changed it) is not
    // destroyed: Commit() first renames it to a free name beside it
    // (FreeFileName with "extern geändert"), which KeptName() then gives;
    // when that fails, nothing is replaced and EInOutError is raised, and
    // when the save itself fails, the file is put back in its place.
    void SetExpected(const TFileIdentity &Expected) { FExpected = Expected; }
    void Commit();
    // The name the replaced file was kept under by Commit(); empty when
    // there was none to keep.
    const QString &KeptName() const { return FKeptName; }

    // FileName with its extension replaced by ".pvb".
    static QString BackupFileName(const QString &FileName);
    // A name beside FileName that no file has: its base name followed by
    // " (Note)", or " (Note 2)" and so on, and its extension.
    static QString FreeFileName(const QString &FileName, const QString &Note);

private:
    void KeepReplacedFile();

    QString FFileName;
    std::optional<TFileIdentity> FExpected;
    QString FKeptName;
    QSaveFile FData;
    TDataWriter FStream;
    std::unique_ptr<TBackupFile> FBackup;
};
