#include "data/SaveTransaction.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"
#include "platform/core/WriteFailure.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

QString NativeName(const QString &FileName)
{
    return QDir::toNativeSeparators(FileName);
}

void OpenForSave(QSaveFile &File)
{
    File.setDirectWriteFallback(false);
    if (!File.open(QIODevice::WriteOnly)
        || !File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(NativeName(File.fileName()),
                                   WriteFailureReason(File.fileName(), File.errorString())));
}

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
        if (!MarkTempFileInUse(FTemp.handle(), FTemp.fileName()))
            Fail(WriteError(QStringLiteral("Die temporäre Datei \"%1\" ist verschwunden.")
                                .arg(NativeName(FTemp.fileName()))));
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

    void Commit()
    {
        if (!FTemp.flush())
            Fail(SavedButNot(WriteFailureReason(FFileName, FTemp.errorString())));
        FTemp.close();
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(FTemp.fileName()).toStdString(),
                                QFile::encodeName(FFileName).toStdString(), error);
        if (error)
            Fail(SavedButNot(
                WriteFailureReason(FFileName, QString::fromLocal8Bit(error.message()), error.value())));
        FCommitted = true;
    }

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
    : FFileName(FileName), FData(FileName)
{
    OpenForSave(FData);
    FStream.AddTarget(FData, FileName);
    const QString backup = BackupFileName(FileName);
    if (Backup == WithBackup && backup != FileName) {
        FBackup = std::make_unique<TBackupFile>(FileName, backup);
        FStream.AddTarget(FBackup->Device(), FBackup->FileName());
    }
}

TSaveTransaction::~TSaveTransaction() = default;

void TSaveTransaction::Commit()
{
    FStream.Flush();
    // QSaveFile::commit() does not report a failure of writing out its own
    // buffer (a full disk), so the bytes are written out here first.
    const bool written = FData.flush();
    KeepReplacedFile();
    if (!written || !FData.commit()) {
        // Nothing took the other program's file's place: it goes back there.
        if (!FKeptName.isEmpty() && QFile::rename(FKeptName, FFileName))
            FKeptName.clear();
        QString message = QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                              .arg(NativeName(FFileName), WriteFailureReason(FFileName, FData.errorString()));
        if (!FKeptName.isEmpty())
            message += QStringLiteral("\n\nDie Fassung, die ein anderes Programm an ihre Stelle gesetzt hatte, ist "
                                      "unter \"%1\" aufbewahrt.")
                           .arg(NativeName(FKeptName));
        throw EInOutError(message);
    }
    if (FBackup)
        FBackup->Commit();
}

void TSaveTransaction::KeepReplacedFile()
{
    if (!FExpected)
        return;
    const TFileIdentity found = TFileIdentity::Of(FFileName);
    if (!found.Exists || found == *FExpected)
        return;
    const QString kept = FreeFileName(FFileName, QStringLiteral("extern geändert"));
    // The rename never replaces a file, so a name taken meanwhile fails
    // instead of losing that file.
    if (!QFile::rename(FFileName, kept))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: Ein anderes Programm hat sie "
                                         "geändert oder ersetzt, und ihre neue Fassung kann nicht unter \"%2\" "
                                         "aufbewahrt werden.")
                              .arg(NativeName(FFileName), NativeName(kept)));
    FKeptName = kept;
}

QString TSaveTransaction::FreeFileName(const QString &FileName, const QString &Note)
{
    const QFileInfo info(FileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.path() + u'/' + info.completeBaseName() + QStringLiteral(" (") + Note;
    for (int number = 1;; ++number) {
        const QString name = base + (number > 1 ? u' ' + QString::number(number) : QString()) + u')' + suffix;
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

QString TSaveTransaction::BackupFileName(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(u'/');
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return (dot > slash ? FileName.left(dot) : FileName) + QStringLiteral(".pvb");
}
