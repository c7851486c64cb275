/*
 * Answers lookups into the parsed header tables. Where a font, colour or list is missing, it falls
 * back to document-wide defaults.
 */
#include "platform/rtf/RtfTables.h"

#include "platform/rtf/RtfCodePage.h"

const RtfFont *RtfTables::Font(int number) const
{
    const auto found = Fonts.constFind(number);
    return found == Fonts.constEnd() ? nullptr : &found.value();
}

int RtfTables::FontCodePage(int number) const
{
    const RtfFont *font = Font(number);
    if (!font)
        return CodePage;
    // Charset 2 marks symbol text: the font named Symbol gets its own code page, and any other
    // symbol font gets the private one.
    if (font->Charset == 2)
        return font->Name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
                   ? RtfCodePage::Symbol
                   : RtfCodePage::SymbolPrivate;
    if (font->CodePage > 0)
        return font->CodePage;
    return RtfCodePage::ForCharset(font->Charset, CodePage);
}

QColor RtfTables::Color(int index) const
{
    return index > 0 && index < Colors.size() ? Colors.at(index) : QColor();
}

const RtfListLevel *RtfTables::ListLevel(int override, int level) const
{
    const auto list = Lists.constFind(Overrides.value(override, -1));
    if (list == Lists.constEnd() || list->isEmpty())
        return nullptr;
    // A level beyond the list's last one repeats its deepest level.
    return &list->at(qBound(0, level, static_cast<int>(list->size()) - 1));
}
