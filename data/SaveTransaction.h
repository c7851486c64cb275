#pragma once

#include "data/DataStream.h"

#include <QSaveFile>
#include <QString>

#include <memory>

class TBackupFile;

// Writing a data file and its backup ".pvb" in one go: the same bytes go to
// both, each file is replaced whole or not at all, the data file first
// (forced to disk), then the backup. Nothing is replaced unless Commit() is
// reached; every failure raises EInOutError or EOSError naming the file.
class TSaveTransaction {
public:
    explicit TSaveTransaction(const QString &FileName);
    ~TSaveTransaction();
    TSaveTransaction(const TSaveTransaction &) = delete;
    TSaveTransaction &operator=(const TSaveTransaction &) = delete;

    TDataWriter &Stream() { return FStream; }
    void Commit();

    // FileName with its extension replaced by ".pvb".
    static QString BackupFileName(const QString &FileName);

private:
    QString FFileName;
    QSaveFile FData;
    TDataWriter FStream;
    std::unique_ptr<TBackupFile> FBackup;
};
