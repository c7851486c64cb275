#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// How the current user's keys sit in the store. A key path becomes a
// group: each name case-folded, with "%", "/", "!" and "=" written as "%25",
// "%2F", "%21" and "%3D", the names joined by "/". Each group holds its
// key's name as it was created (the key exists when it has one) and its
// values, each under its encoded name and holding its text: its name as
// written, the separator U+001F, its type, ":" and its data. An entry of a
// group is a value's encoded name or the marker "!" for the key's name,
// which no encoded name can be.
//
// The file has one section per key, "[Software\Zentavo\Plenvo\1.0]", and one
// line "Name=type:data" per value; the root's values come before the first
// section. In names and data "%", CR and LF are written as "%25", "%0D" and
// "%0A", and "=" and "[" in names as "%3D" and "%5B". The file is UTF-8;
// only its first bytes can be a byte-order mark, and it gets one when a
// name would begin it with U+FEFF. Anything else in the file (lines of
// other programs, values of unknown types, damaged key paths) is skipped
// when read; a file larger than MaxFileSize, or one that is no regular
// file, reads as empty (and one that could not be read is kept, see
// Registry.h). Whatever the store writes reads back: a change that would
// make the file larger than that is refused.
namespace RegistryFormat {

// A key path deeper than MaxKeyDepth, or with a name longer than
// MaxKeyNameLength, is damaged: its section in the file is skipped, and it
// cannot be opened or created.
constexpr qsizetype MaxKeyDepth = 32;
constexpr qsizetype MaxKeyNameLength = 256;
// The most read of the file at all.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The entry of a group that holds its key's name.
extern const QString KeyMarker;
// Between a value's name and its type in the value's text.
constexpr QChar NameSeparator = QChar(0x1F);

// The types of values, as the file names them.
extern const QString IntegerType;
extern const QString StringType;
extern const QString BoolType;
extern const QString BinaryType;

// A key's or a value's name as a group's path or an entry spells it.
QString EncodeName(QString Name);
// The group of a key path; no value for a path with an empty name in it, or
// one too deep, with too long a name or with the separator in a name.
std::optional<QString> GroupOf(const QString &Key);
// Whether a value can have Name and be read back.
bool IsValueName(QStringView Name);
// Whether Names make a key path that is not damaged.
bool IsKeyPath(const QStringList &Names);

// Appends Text as the file writes it, in a name (InName) or in data.
void AppendEscaped(QString &Out, QStringView Text, bool InName);
// The text that Text stands for in the file; no value for a malformed escape.
std::optional<QString> UnescapeText(QStringView Text);
std::optional<QString> UnescapeText(QString &&Text);

// The bytes of a value's line in the file. A name that begins with U+FEFF
// may begin the file, after a byte-order mark.
qsizetype LineSize(QStringView Value);
// Appends the line of a value, given its text, to the file's text.
void AppendLine(QString &Out, QStringView Text);

}  // namespace RegistryFormat
