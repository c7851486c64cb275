#include "data/SaveTransaction.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileCopy.h"
#include "platform/core/FileMode.h"
#include "platform/core/LinkTarget.h"
#include "platform/core/NotedFileName.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

void OpenForSave(QSaveFile &File)
{
    File.setDirectWriteFallback(false);
    QString reason;
    if (!File.open(QIODevice::WriteOnly)) {
        reason = WriteFailureReason(File.fileName(), File.errorString());
    } else if (!MakeOwnerOnly(File.handle())) {
        const int error = errno;
        reason = WriteFailureReason(File.fileName(), SystemErrorText(error), error);
    }
    if (!reason.isEmpty())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(File.fileName()), reason));
}

const QString ReplacedNote = QStringLiteral("extern geändert");

}  // namespace

// The backup beside the data file: written under a temporary name and
// renamed over the old backup once the data file has been saved. Unlike the
// data file it is not forced to disk first.
class TBackupFile {
public:
    TBackupFile(const QString &DataFile, const QString &FileName)
        : FDataFile(DataFile), FFileName(FileName)
    {
        if (QFileInfo(FileName).isDir())
            Fail(QStringLiteral("Die Sicherungskopie \"%1\" ist ein Ordner.").arg(NativeName(FileName)));
        FTemp.setFileName(CreateUniqueTempFile(QFileInfo(FileName).path(), QStringLiteral("~")));
        if (!FTemp.open(QIODevice::WriteOnly))
            Fail(WriteError(WriteFailureReason(FileName, FTemp.errorString())));
        // Marked as ours while it is written, so that a session starting
        // meanwhile does not take it for one left by a kill.
        if (!MarkTempFileInUse(FTemp.handle(), FTemp.fileName())) {
            const int Error = errno;
            // Unless the name leads to another file now.
            if (Error != ENOENT)
                QFile::remove(FTemp.fileName());
            Fail(WriteError(TempFileMarkFailure(FTemp.fileName(), Error)));
        }
    }
    ~TBackupFile()
    {
        if (!FCommitted)
            QFile::remove(FTemp.fileName());
    }
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    QIODevice &Device() { return FTemp; }
    const QString &FileName() const { return FFileName; }

    // Writes out what is buffered; the new backup as it is then.
    TFileIdentity Flush()
    {
        if (!FTemp.flush())
            Fail(SavedButNot(WriteFailureReason(FFileName, FTemp.errorString())));
        const TFileIdentity written = TFileIdentity::Of(FTemp);
        FTemp.close();
        return written;
    }

    // Puts the new backup in the place of the old one.
    void Replace()
    {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(FTemp.fileName()).toStdString(),
                                QFile::encodeName(FFileName).toStdString(), error);
        if (error)
            Fail(SavedButNot(WriteFailureReason(FFileName, SystemErrorText(error.value()), error.value())));
        FCommitted = true;
    }

    [[noreturn]] void FailSaved(const QString &Reason) const { Fail(SavedButNot(Reason)); }

private:
    QString WriteError(const QString &Reason) const
    {
        return QStringLiteral("Die Sicherungskopie \"%1\" kann nicht geschrieben werden: %2")
            .arg(NativeName(FFileName), Reason);
    }
    QString SavedButNot(const QString &Reason) const
    {
        return QStringLiteral("Die Datei \"%1\" wurde gespeichert, aber ihre Sicherungskopie \"%2\" "
                              "kann nicht geschrieben werden: %3")
            .arg(NativeName(FDataFile), NativeName(FFileName), Reason);
    }
    [[noreturn]] static void Fail(const QString &Message) { throw EInOutError(Message); }

    QString FDataFile;
    QString FFileName;
    QFile FTemp;
    bool FCommitted = false;
};

TSaveTransaction::TSaveTransaction(const QString &FileName, TBackup Backup)
    : FFileName(LinkTarget(FileName)), FData(FFileName)
{
    OpenForSave(FData);
    FStream.AddTarget(FData, FFileName);
    const QString backup = BackupFileName(FFileName);
    if (Backup == WithBackup && backup != FFileName) {
        FBackup = std::make_unique<TBackupFile>(FFileName, backup);
        FStream.AddTarget(FBackup->Device(), FBackup->FileName());
    }
}

TSaveTransaction::~TSaveTransaction() = default;

void TSaveTransaction::SetExpected(const TSavedFiles &Expected)
{
    FExpected = Expected;
    FLeft = Expected;
}

void TSaveTransaction::Commit()
{
    FStream.Flush();
    // QSaveFile::commit() does not report a failure of writing out its own
    // buffer (a full disk), so the bytes are written out here first.
    const bool written = FData.flush();
    const TFileIdentity writtenFile = TFileIdentity::Of(FData);
    if (written && FExpected) {
        const TFileIdentity found = TFileIdentity::Of(FFileName);
        const bool replaced = found.Exists && !FExpected->Data.Matches(FFileName, found);
        // What the look at it told holds for the next save, should this one
        // fail.
        FLeft.Data = FExpected->Data;
        if (replaced) {
            FKeptName = KeepAside(FFileName, false, QString());
            if (FKeptName.isEmpty())
                throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: Ein anderes Programm hat "
                                                 "sie geändert oder ersetzt, und ihre neue Fassung kann nicht neben "
                                                 "ihr aufbewahrt werden.")
                                      .arg(NativeName(FFileName)));
        }
    }
    if (!written || !FData.commit()) {
        // Nothing took the other program's file's place: it keeps its name
        // alone.
        if (!FKeptName.isEmpty() && QFile::remove(FKeptName))
            FKeptName.clear();
        QString message = QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                              .arg(NativeName(FFileName), WriteFailureReason(FFileName, FData.errorString()));
        if (!FKeptName.isEmpty())
            message += QStringLiteral("\n\nDie Fassung, die ein anderes Programm an ihre Stelle gesetzt hatte, ist "
                                      "unter \"%1\" aufbewahrt.")
                           .arg(NativeName(FKeptName));
        throw EInOutError(message);
    }
    FDataCommitted = true;
    FLeft.Data = {writtenFile, FStream.Content(), QString(), TFileMoment::Stamped(writtenFile.Modified)};
    if (FBackup)
        CommitBackup();
}

void TSaveTransaction::CommitBackup()
{
    const QString &backup = FBackup->FileName();
    const TFileMoment looked = TFileMoment::OfThisMachine();
    const TFileIdentity found = TFileIdentity::Of(backup);
    const bool replaced = FExpected && found.Exists && !FExpected->Backup.Matches(backup, found);
    // Until the new backup takes its place, the one found is what the next
    // save is to expect: one of this session's, or one kept aside.
    if (!replaced)
        FLeft.Backup = FExpected && found.Exists ? FExpected->Backup : TExpectedFile{found, {}, {}, looked};
    const TFileIdentity written = FBackup->Flush();
    if (replaced) {
        FKeptBackupName = KeepAside(backup, true, FKeptName.isEmpty() ? QString() : BackupFileName(FKeptName));
        if (FKeptBackupName.isEmpty())
            FBackup->FailSaved(QStringLiteral("An ihrer Stelle liegt eine Datei, die nicht von dieser Sitzung "
                                              "stammt und nicht neben ihr aufbewahrt werden kann."));
        FLeft.Backup = {found, std::nullopt, QString(), looked};
    }
    FBackup->Replace();
    FLeft.Backup = {written, FStream.Content(), QString(), TFileMoment::Stamped(written.Modified)};
}

QString TSaveTransaction::KeepAside(const QString &FileName, bool Backup, QString Name)
{
    const QByteArray from = QFile::encodeName(FileName);
    bool links = true;
    for (;;) {
        if (Name.isEmpty()) {
            Name = FreeFileName(FFileName, ReplacedNote, true);
            if (Backup)
                Name = BackupFileName(Name);
        }
        // A second name that never replaces a file: one that took the name
        // meanwhile makes way for the next free name. Where the file system
        // makes no hard links the file is copied, so that its own name never
        // lacks a whole file.
        int error = 0;
        if (links) {
            error = ::link(from.constData(), QFile::encodeName(Name).constData()) == 0 ? 0 : errno;
            links = error == 0 || error == EEXIST;
        }
        if (!links)
            error = CopyToNewName(FileName, Name);
        if (error == 0)
            return Name;
        if (error != EEXIST)
            return QString();
        Name.clear();
    }
}

QString TSaveTransaction::FreeFileName(const QString &FileName, const QString &Note, bool WithBackup)
{
    const auto free = [](const QString &Name) { return !QFileInfo::exists(Name) && !QFileInfo(Name).isSymLink(); };
    for (int number = 1;; ++number) {
        const QString name = NotedFileName(FileName, Note, number);
        if (free(name) && (!WithBackup || free(BackupFileName(name))))
            return name;
    }
}

QString TSaveTransaction::BackupFileName(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(u'/');
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return (dot > slash ? FileName.left(dot) : FileName) + QStringLiteral(".pvb");
}
