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
//
// A data file that is a symbolic link stays one: the file written is the one
// the link leads to (FileName()), and the backup lies beside that file.
class TSaveTransaction {
public:
    enum TBackup { WithBackup, WithoutBackup };

    explicit TSaveTransaction(const QString &FileName, TBackup Backup = WithBackup);
    ~TSaveTransaction();
    TSaveTransaction(const TSaveTransaction &) = delete;
    TSaveTransaction &operator=(const TSaveTransaction &) = delete;

    TDataWriter &Stream() { return FStream; }
    // The file written: the one that the name given leads to.
    const QString &FileName() const { return FFileName; }

    // The data file and the backup that this save replaces are to be as
    // Expected. A file found in the place of either that is not (another
    // program put it there, replaced or changed it) is not destroyed:
    // Commit() first gives it a second name beside the data file
    // (FreeFileName with "extern geändert", the backup's matching the data
    // file's), which KeptName() and KeptBackupName() then give. It keeps its
    // own name until this save's file takes its place, so that a crash
    // meanwhile leaves it there. When it cannot be kept, it is not replaced
    // and EInOutError is raised; when the save fails, the second name goes.
    void SetExpected(const TSavedFiles &Expected);
    void Commit();
    // Commit() replaced the data file, whether or not the backup followed.
    bool DataCommitted() const { return FDataCommitted; }
    // After Commit(), also one that failed: the data file and the backup as
    // they are now, for the next save to expect.
    const TSavedFiles &Left() const { return FLeft; }
    // Where the file replaced by Commit() was kept; empty when there was
    // none to keep.
    const QString &KeptName() const { return FKeptName; }
    // The same for the backup.
    const QString &KeptBackupName() const { return FKeptBackupName; }

    // FileName with its extension replaced by ".pvb".
    static QString BackupFileName(const QString &FileName);
    // A name beside FileName that no file has: its base name followed by
    // " (Note)", or " (Note 2)" and so on, and its extension; WithBackup,
    // also its BackupFileName is free.
    static QString FreeFileName(const QString &FileName, const QString &Note, bool WithBackup = false);

private:
    // Gives the file at FileName (the data file or the backup) a second
    // name: Name when given and free, else a free one beside the data file
    // for both. A hard link, or where the file system has none, a copy.
    // Empty when it cannot.
    QString KeepAside(const QString &FileName, bool Backup, QString Name);
    void CommitBackup();

    QString FFileName;
    std::optional<TSavedFiles> FExpected;
    TSavedFiles FLeft;
    bool FDataCommitted = false;
    QString FKeptName;
    QString FKeptBackupName;
    QSaveFile FData;
    TDataWriter FStream;
    std::unique_ptr<TBackupFile> FBackup;
};
