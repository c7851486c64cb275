#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The per-user settings store, addressed by Windows-style key paths
// ("Software\Zentavo\Plenvo\1.0\Options") under a root. The current user's
// keys live in $XDG_CONFIG_HOME/Zentavo/Plenvo.ini; the local machine root is
// a small read-only view with the answers the program asks of it.
//
// Keys exist explicitly: opening a missing key without create fails, and
// creating a key creates its parents. Key paths and value names compare
// without regard to case, as on Windows. Values keep their type; reading a
// value as another type gives no value, so the caller's default applies. The
// one exception follows Windows, where a Boolean is stored as an integer:
// ReadBool of an integer value gives value != 0, and ReadInteger of a Boolean
// value gives 0 or 1.
//
// The registry objects of a process share one copy of the file, read once
// and again only when another process has changed it, so every read sees
// what other registry objects and processes have written. Every write
// reaches the file at once, and a change that cannot be written to the file
// fails and leaves no trace; unless writes are deferred (SetDeferWrites).
enum class TRootKey { CurrentUser, LocalMachine };

class TRegistry {
public:
    explicit TRegistry(TRootKey Root = TRootKey::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    TRootKey Root() const { return FRoot; }
    // The file behind the current user's root.
    static QString FileName();

    // Opens Key (relative to the root, "\" separated, a leading or trailing
    // "\" ignored; an empty name between two "\", a path of more than 32
    // names, a name of more than 256 characters or one holding U+001F makes
    // the path invalid).
    // With CanCreate the key and its parents come into being when missing.
    // The local machine root is never created or written. An empty path is
    // the root itself. When opening fails, the key open before stays open.
    bool OpenKey(const QString &Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString &Key);
    void CloseKey();
    QString CurrentPath() const { return FCurrentPath; }
    bool KeyExists(const QString &Key) const;
    // Deletes Key with its subkeys and values; never the root.
    bool DeleteKey(const QString &Key);

    bool ValueExists(const QString &Name) const;
    bool DeleteValue(const QString &Name);

    std::optional<int> ReadInteger(const QString &Name) const;
    std::optional<QString> ReadString(const QString &Name) const;
    std::optional<bool> ReadBool(const QString &Name) const;
    std::optional<QByteArray> ReadBinaryData(const QString &Name) const;

    // Writes fail (return false) without an open key, on a key opened
    // read-only, on a key deleted since it was opened, on the local machine
    // root, for a name holding U+001F, when the file would grow beyond the
    // 64 MB that are read of it, and when the file cannot be written. What
    // is written reads back whole.
    bool WriteInteger(const QString &Name, int Value);
    bool WriteString(const QString &Name, const QString &Value);
    bool WriteBool(const QString &Name, bool Value);
    bool WriteBinaryData(const QString &Name, const QByteArray &Value);

    // While writes are deferred, the changes of this process are written
    // together, once the event loop next runs, at Flush, and at the latest
    // when the application object ends; a change then succeeds when it is
    // taken, and what cannot be written stays pending for the next try.
    // Without an application object writes reach the file at once.
    // Switching deferral off writes what is pending.
    static bool DeferWrites();
    static void SetDeferWrites(bool Defer);
    // Writes the pending changes; false when they cannot be written.
    static bool Flush();

    // A settings file that could not be read (too large, not to be read by
    // this user, a read error) is never written over: it is kept beside
    // under a name that says why ("Plenvo (zu groß).ini"), and the store
    // begins anew; where it cannot be moved, it stays as it is, and this
    // process's changes are kept in memory but not written. A file that
    // could not be read for a while only (no file handle or memory to
    // spare) stays as it is and is read again at the next access: the
    // values read before stay, and this process's changes are written once
    // it reads again. A file that stays unread at this process's first
    // access is left alone until the process ends: the process goes by
    // defaults, and its changes would replace the user's settings. An open
    // or read that a signal interrupts is tried again. Why, and which, for
    // the user (German); given once, empty when there is nothing to tell.
    static QString TakeReadFailure();
    // Called whenever a read failure comes to wait for TakeReadFailure,
    // from within the registry call that met it: a handler that tells the
    // user takes it once that call is over (once the event loop runs).
    static void SetOnReadFailure(std::function<void()> Handler);

private:
    struct TStoredValue {
        QString Type;
        QString Data;
    };

    bool Open(const QString &Key, bool CanCreate, bool ReadOnly);
    std::optional<TStoredValue> Stored(const QString &Name) const;
    bool Write(const QString &Name, const TStoredValue &Value);

    TRootKey FRoot;
    QString FCurrentPath;
    // The open key in the store's own spelling (see RegistryFormat.h).
    QString FGroup;
    bool FOpen = false;
    bool FReadOnly = false;
};
