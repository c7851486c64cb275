/*
 * Reads and builds the instructions of HYPERLINK fields. Arguments splits an instruction into
 * words and unescaped quoted strings; HyperlinkTarget picks the address and the \l bookmark from
 * them, and HyperlinkInstruction writes a target with the escaping that Arguments undoes.
 */
#include "platform/rtf/RtfField.h"

#include <QStringList>

namespace {

// Splits an instruction into its arguments: quoted strings (unescaped) and
// bare words; switches such as \l stay words of their own.
QStringList Arguments(QStringView instruction)
{
    QStringList arguments;
    qsizetype i = 0;
    const qsizetype size = instruction.size();
    while (i < size) {
        if (instruction[i].isSpace()) {
            ++i;
            continue;
        }
        QString argument;
        if (instruction[i] == u'"') {
            ++i;
            while (i < size && instruction[i] != u'"') {
                // A backslash takes the next character literally, so \" stays in the argument. A
                // backslash that is the last character is kept as it is.
                if (instruction[i] == u'\\' && i + 1 < size)
                    ++i;
                argument += instruction[i++];
            }
            // This steps over the closing quote. If the quote is missing, i passes size and the
            // outer loop ends.
            ++i;
        } else {
            while (i < size && !instruction[i].isSpace())
                argument += instruction[i++];
        }
        arguments.append(argument);
    }
    return arguments;
}

}  // namespace

QString RtfField::HyperlinkTarget(QStringView instruction)
{
    const QStringList arguments = Arguments(instruction);
    if (arguments.isEmpty() || arguments.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString address;
    QString bookmark;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only two-character words count as switches. \o and \t have their argument skipped, and
        // any later bare word after the first is ignored.
        if (argument.size() == 2 && argument.startsWith(u'\\')) {
            const QChar option = argument.at(1).toLower();
            if (option == u'l' && i + 1 < arguments.size())
                bookmark = arguments.at(++i);
            else if ((option == u'o' || option == u't') && i + 1 < arguments.size())
                ++i;
        } else if (address.isEmpty()) {
            address = argument;
        }
    }
    return bookmark.isEmpty() ? address : address + u'#' + bookmark;
}

QString RtfField::HyperlinkInstruction(const QString &target)
{
    QString quoted;
    quoted.reserve(target.size() + 2);
    for (const QChar ch : target) {
        if (ch == u'\\' || ch == u'"')
            quoted += u'\\';
        quoted += ch;
    }
    // For example, the target C:\x "y" becomes HYPERLINK "C:\\x \"y\"", which Arguments reads back
    // as C:\x "y".
    return QLatin1String("HYPERLINK \"") + quoted + u'"';
}
