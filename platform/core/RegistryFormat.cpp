/*
 * Spells keys and values the way the store and the file hold them. EncodeName and GroupOf build
 * groups and entries, and AppendEscaped and UnescapeText turn names and data into the file's
 * escapes and back. AppendLine writes a value's line from its text, and LineSize counts that
 * line's bytes so that a change can be checked against MaxFileSize before anything is written.
 */
#include "platform/core/RegistryFormat.h"

#include <algorithm>
#include <utility>

namespace RegistryFormat {

const QString KeyMarker = QStringLiteral("!");

const QString IntegerType = QStringLiteral("int");
const QString StringType = QStringLiteral("str");
const QString BoolType = QStringLiteral("bool");
const QString BinaryType = QStringLiteral("bin");

namespace {

bool Escaped(QChar C, bool InName)
{
    // '=' and '[' are escaped only in names, where an '=' would end the name early.
    return C == u'%' || C == u'\r' || C == u'\n' || (InName && (C == u'=' || C == u'['));
}

// The bytes that AppendEscaped gives for Text, in UTF-8.
qsizetype EscapedSize(QStringView Text, bool InName)
{
    // Counts per UTF-16 unit: each half of a surrogate pair counts 2, so a pair gives its
    // character's 4 bytes, and an escape counts 3. Example: "é=" in a name counts 2 + 3 = 5.
    qsizetype Size = 0;
    for (const QChar C : Text) {
        if (Escaped(C, InName))
            Size += 3;
        else if (C.unicode() < 0x80)
            Size += 1;
        else if (C.unicode() < 0x800 || C.isSurrogate())
            Size += 2;
        else
            Size += 3;
    }
    return Size;
}

bool IsKeyName(const QString &Name)
{
    return !Name.isEmpty() && !Name.contains(u'\\') && IsValueName(Name);
}

}  // namespace

QString EncodeName(QString Name)
{
    // '%' is replaced first, so the '%' of the later escapes is not escaped again. Example: "A/b"
    // becomes "a%2Fb".
    QString Encoded = std::move(Name).toCaseFolded();
    Encoded.replace(u'%', QStringLiteral("%25"));
    Encoded.replace(u'/', QStringLiteral("%2F"));
    Encoded.replace(u'!', QStringLiteral("%21"));
    Encoded.replace(u'=', QStringLiteral("%3D"));
    return Encoded;
}

std::optional<QString> GroupOf(const QString &Key)
{
    QString Path = Key;
    if (Path.startsWith(u'\\'))
        Path.remove(0, 1);
    if (Path.endsWith(u'\\'))
        Path.chop(1);
    if (Path.isEmpty())
        return QString();
    QStringList Names = Path.split(u'\\');
    if (Names.size() > MaxKeyDepth)
        return std::nullopt;
    for (QString &Name : Names) {
        // The limits apply to each name as given, before encoding lengthens it.
        if (Name.isEmpty() || Name.size() > MaxKeyNameLength || Name.contains(NameSeparator))
            return std::nullopt;
        Name = EncodeName(Name);
    }
    return Names.join(u'/');
}

void AppendEscaped(QString &Out, QStringView Text, bool InName)
{
    const auto Plain = [InName](QChar C) { return !Escaped(C, InName); };
    if (std::all_of(Text.begin(), Text.end(), Plain)) {
        Out += Text;
        return;
    }
    for (const QChar C : Text) {
        if (C == u'%')
            Out += QLatin1StringView("%25");
        else if (C == u'\r')
            Out += QLatin1StringView("%0D");
        else if (C == u'\n')
            Out += QLatin1StringView("%0A");
        else if (InName && C == u'=')
            Out += QLatin1StringView("%3D");
        else if (InName && C == u'[')
            Out += QLatin1StringView("%5B");
        else
            Out += C;
    }
}

std::optional<QString> UnescapeText(QStringView Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'%') {
            Result += Text[I];
            continue;
        }
        // mid clips at the end, so a '%' near the end gives a short code that matches nothing and
        // fails the whole text.
        const QStringView Code = Text.mid(I + 1, 2);
        if (Code == u"25")
            Result += u'%';
        else if (Code == u"0D" || Code == u"0d")
            Result += u'\r';
        else if (Code == u"0A" || Code == u"0a")
            Result += u'\n';
        else if (Code == u"3D" || Code == u"3d")
            Result += u'=';
        else if (Code == u"5B" || Code == u"5b")
            Result += u'[';
        else
            return std::nullopt;
        // Together with the loop's step, this passes the '%' and its two code characters.
        I += 2;
    }
    return Result;
}

std::optional<QString> UnescapeText(QString &&Text)
{
    if (!Text.contains(u'%'))
        return std::move(Text);
    return UnescapeText(QStringView(Text));
}

bool IsValueName(QStringView Name)
{
    return !Name.contains(NameSeparator);
}

bool IsKeyPath(const QStringList &Names)
{
    return Names.size() <= MaxKeyDepth && std::all_of(Names.begin(), Names.end(), [](const QString &Name) {
               return IsKeyName(Name) && Name.size() <= MaxKeyNameLength;
           });
}

qsizetype LineSize(QStringView Value)
{
    // The separator stands for the line's '=' and counts as one byte, and the final 1 is the line
    // break. Example: "a", the separator, then "int:5" counts 1 + 6 + 1 = 8, the bytes of
    // "a=int:5" and its line break.
    const qsizetype Separator = Value.indexOf(NameSeparator);
    const qsizetype Mark = Value.startsWith(QChar(0xFEFF)) ? 3 : 0;
    return Mark + EscapedSize(Value.left(Separator), true) + EscapedSize(Value.mid(Separator), false) + 1;
}

void AppendLine(QString &Out, QStringView Text)
{
    const qsizetype Separator = Text.indexOf(NameSeparator);
    const qsizetype Colon = Text.indexOf(u':', Separator + 1);
    // Text without the separator, or without a ':' after it, writes nothing; the type and its ':'
    // go out unescaped.
    if (Separator < 0 || Colon < Separator)
        return;
    AppendEscaped(Out, Text.left(Separator), true);
    Out += u'=';
    Out += Text.mid(Separator + 1, Colon - Separator);
    AppendEscaped(Out, Text.mid(Colon + 1), false);
    Out += u'\n';
}

}  // namespace RegistryFormat
