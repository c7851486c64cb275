#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The per-user settings store, addressed by Windows-style key paths
// ("Software\Zentavo\Plenvo\1.0\Options") under a root. The current user's
// keys live in $XDG_CONFIG_HOME/Zentavo/Plenvo.ini; the local machine root is
// a small read-only view with the answers the program asks of it.
//
// Keys exist explicitly: opening a missing key without create fails, and
// creating a key creates its parents. Values keep their type; reading a value
// as another type gives no value, so the caller's default applies.
enum class TRootKey { CurrentUser, LocalMachine };

class TRegistry {
public:
    explicit TRegistry(TRootKey Root = TRootKey::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    TRootKey Root() const { return FRoot; }

    // Opens Key (relative to the root, "\" separated, leading "\" ignored).
    // With CanCreate the key and its parents come into being when missing.
    // The local machine root is never created or written.
    bool OpenKey(const QString &Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString &Key);
    void CloseKey();
    QString CurrentPath() const { return FCurrentPath; }
    bool KeyExists(const QString &Key) const;
    bool DeleteKey(const QString &Key);

    bool ValueExists(const QString &Name) const;
    bool DeleteValue(const QString &Name);

    std::optional<int> ReadInteger(const QString &Name) const;
    std::optional<QString> ReadString(const QString &Name) const;
    std::optional<bool> ReadBool(const QString &Name) const;
    std::optional<QByteArray> ReadBinaryData(const QString &Name) const;

    // Writes fail (return false) without an open key, on a key opened
    // read-only, and on the local machine root.
    bool WriteInteger(const QString &Name, int Value);
    bool WriteString(const QString &Name, const QString &Value);
    bool WriteBool(const QString &Name, bool Value);
    bool WriteBinaryData(const QString &Name, const QByteArray &Value);

private:
    TRootKey FRoot;
    QString FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
};
