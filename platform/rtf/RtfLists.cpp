/*
 * Turns RTF list paragraphs into Qt text lists, and splits long numbered lists into "pieces" so
 * that Qt's own counting still shows the right numbers. RtfListItem::FromParagraph reads a
 * paragraph's list properties into an item. RtfListTracker::Apply picks the item's sequence: one
 * per \ls and level for the whole read, or one per open old-style level. Join then puts the block
 * into a bullet piece, or into the numbered piece that PieceOf chooses, and Finish merges short
 * sequences that start at 1 into single lists. PlaceOf and PieceFormat work out the prefix and
 * suffix that make Qt's count inside each piece read as the real number. Renumber repeats that
 * assignment over a whole document after edits, using the piece id and own format stored as
 * properties.
 */
#include "platform/rtf/RtfLists.h"

#include "platform/rtf/RtfFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <atomic>

namespace {

// \levelnfcN values.
constexpr int kLevelUpperRoman = 1;
constexpr int kLevelLowerRoman = 2;
constexpr int kLevelUpperLetter = 3;
constexpr int kLevelLowerLetter = 4;
constexpr int kLevelBullet = 23;

// Any value not listed, decimal included, gives ListDecimal.
QTextListFormat::Style LevelStyle(int format)
{
    switch (format) {
    case kLevelUpperRoman:
        return QTextListFormat::ListUpperRoman;
    case kLevelLowerRoman:
        return QTextListFormat::ListLowerRoman;
    case kLevelUpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case kLevelLowerLetter:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// Bullet, Decimal and every other value not listed give ListDecimal; FromMark handles Bullet
// before calling this.
QTextListFormat::Style NumberingStyle(RtfNumbering numbering)
{
    switch (numbering) {
    case RtfNumbering::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case RtfNumbering::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case RtfNumbering::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case RtfNumbering::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// The style of a piece that shows a fixed number. Qt draws a marker for
// the items of a list of any style but ListStyleUndefined; where an item's
// block format asks for a numbered one (QTextFormat::ListStyle), it shows
// the list's prefix, the number in the list's style and its suffix, and
// for a style Qt does not know that number is empty. So the items of such
// a piece ask for their list's own style, and the piece's prefix is the
// whole number.
constexpr auto kFixedStyle = QTextListFormat::Style(-0x5270);
// The key of a piece that shows a fixed number holds this and the number;
// the other keys stay below it.
constexpr qint64 kFixedPiece = qint64(1) << 48;

// Gives block the marker of the list it is an item of: a numbered one of
// its own in a piece that shows a fixed number, else the list's. Returns
// whether that changed its format.
bool SetMarker(const QTextBlock &block, const QTextListFormat &list)
{
    // A piece that shows a fixed number is recognised only by the kFixedStyle value that
    // PieceFormat gives it.
    const bool fixed = list.style() == kFixedStyle;
    QTextBlockFormat format = block.blockFormat();
    // The block is already right when it carries ListStyle exactly in a fixed piece: it has the
    // property in a fixed piece, or lacks it in any other list.
    if (format.hasProperty(QTextFormat::ListStyle) == fixed)
        return false;
    if (fixed)
        format.setProperty(QTextFormat::ListStyle, list.intProperty(RtfFormat::ListOwnStyle));
    else
        format.clearProperty(QTextFormat::ListStyle);
    QTextCursor(block).setBlockFormat(format);
    return true;
}

bool IsPlaceholder(QChar ch)
{
    // Codes 0 to 8 are the level-number placeholders of \leveltext.
    return ch.unicode() < 9;
}

// Fills the format from a list level: a bullet, or a number with the text
// around its placeholder in \leveltext (its first character is the length).
void FromLevel(const RtfListLevel &level, QTextListFormat &format)
{
    // The first character gives the text's length, and mid clamps a length that runs past the end.
    // An empty Text gives an empty string. For example, a length of 3 followed by "(", placeholder
    // 0 and ")" gives those three characters.
    const QString text = level.Text.mid(1, level.Text.isEmpty() ? 0 : level.Text.at(0).unicode());
    // The bullet shown is the first character of the level text, or U+2022 if there is none.
    if (level.Format == kLevelBullet || level.Format == 255) {
        format.setStyle(RtfLists::BulletStyle(text.isEmpty() ? QChar(0x2022) : text.at(0)));
        return;
    }
    format.setStyle(LevelStyle(level.Format));
    // Only the text before the first placeholder and after the last one is kept. For "\0.\1." the
    // prefix is empty and the suffix is ".", while the ".\1" between them is dropped; for "(\0)"
    // the result is "(" and ")".
    const auto first = std::find_if(text.begin(), text.end(), IsPlaceholder);
    const auto last = std::find_if(text.rbegin(), text.rend(), IsPlaceholder);
    // A level text with no placeholder gets the same "." suffix that PieceFormat assumes when no
    // suffix is set.
    if (first == text.end()) {
        format.setNumberPrefix(QString());
        format.setNumberSuffix(QStringLiteral("."));
    } else {
        format.setNumberPrefix(RtfFormat::TextOnly(QString(text.begin(), first - text.begin())));
        format.setNumberSuffix(RtfFormat::TextOnly(QString(last.base(), text.end() - last.base())));
    }
    // The start is stored only when it differs from 1, because StartOf treats a missing property
    // as 1.
    if (level.StartAt != 1)
        format.setProperty(RtfFormat::ListStart, level.StartAt);
}

void FromMark(const RtfListMark &mark, QTextListFormat &format)
{
    if (mark.Numbering == RtfNumbering::Bullet) {
        // An old-style bullet takes its character from the text before the number, or U+2022 if
        // that text is empty.
        format.setStyle(RtfLists::BulletStyle(mark.TextBefore.isEmpty() ? QChar(0x2022) : mark.TextBefore.at(0)));
        return;
    }
    format.setStyle(NumberingStyle(mark.Numbering));
    format.setNumberPrefix(mark.TextBefore);
    format.setNumberSuffix(mark.TextAfter);
    if (mark.Start != 1)
        format.setProperty(RtfFormat::ListStart, mark.Start);
}

QString Roman(int number)
{
    static constexpr struct {
        int Value;
        const char *Text;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                   {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    // Numbers of 0 or less and of 5000 or more come back in decimal digits. Otherwise the greedy
    // loop takes the largest value that fits, using the subtractive pairs: 1994 becomes m, cm, xc,
    // iv.
    if (number <= 0 || number >= 5000)
        return QString::number(number);
    QString text;
    for (const auto &digit : kDigits) {
        while (number >= digit.Value) {
            text += QLatin1String(digit.Text);
            number -= digit.Value;
        }
    }
    return text;
}

// Roman numerals however large, as the pieces of a list show them: an "m"
// for each thousand, then the rest below 1000.
QString LongRoman(int number)
{
    // For example, 12345 gives twelve "m" characters followed by Roman(345), which is "cccxlv". A
    // multiple of 1000 gets no remainder, and 0 gives an empty string.
    QString text(number / 1000, u'm');
    if (number % 1000 > 0)
        text += Roman(number % 1000);
    return text;
}

QString Letters(int number)
{
    // This is base 26 without a zero digit: 1 is "a", 26 is "z" and 27 is "aa". Tracing 27: it is
    // decremented to 26, 26 % 26 gives 'a', and 26 / 26 leaves 1; that is decremented to 0 and
    // gives a second 'a'. Numbers of 0 or less come back in decimal digits.
    if (number <= 0)
        return QString::number(number);
    QString text;
    while (number > 0) {
        --number;
        text.prepend(QChar(u'a' + number % 26));
        number /= 26;
    }
    return text;
}

// The piece that shows number n in a list counted from 1 (see
// RtfLists::PlaceOf).
qint64 CountedPiece(QTextListFormat::Style style, int number)
{
    // The caller passes a number of 1 or more; PieceOf handles the rest. Letters: numbers 1 to 26
    // go to piece 0 and 27 to 52 go to piece 1.
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        return (number - 1) / 26;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: {
        // Piece q shows 10q + 1 to 10q + 9 after the numeral of 10q, and
        // 10q + 10 where that numeral and an "x" make it (XX, LX, CX).
        const int q = number / 10;
        // Examples: 23 goes to piece 2, whose lead is "xx", and Qt shows "iii". 20 goes to piece 1
        // as its tenth item, so the lead "x" and Qt's "x" make "xx". 110 goes to piece 10 and
        // reads "c" followed by "x". The numbers 40 and 100 get fixed pieces of their own.
        if (number % 10 != 0)
            return q;
        switch (q % 10) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
            return q - 1;
        default:
            return kFixedPiece | number;
        }
    }
    default: {
        // The key holds the count of trailing zeros above bit 32 and q in the low bits. For 1200,
        // zeros is 2 and rest is 12, so the piece is (2, 1): the lead is "1", Qt shows 2 and the
        // trail is "00".
        int zeros = 0;
        int rest = number;
        while (rest % 10 == 0) {
            rest /= 10;
            ++zeros;
        }
        return (qint64(zeros) << 32) | (rest / 10);
    }
    }
}

// The first number that a piece of CountedPiece shows.
qint64 FirstOfPiece(QTextListFormat::Style style, qint64 piece)
{
    // Fixed keys never reach this, because PieceOf tests kFixedPiece first.
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        return 26 * piece + 1;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return 10 * piece + 1;
    default: {
        // For piece (2, 1) this gives 11 × 100 = 1100. The items of that piece are 1100, 1200 and
        // so on up to 1900, and Qt counts them 1 to 9.
        qint64 first = 10 * (piece & 0xFFFFFFFF) + 1;
        for (int zeros = int(piece >> 32); zeros > 0; --zeros)
            first *= 10;
        return first;
    }
    }
}

}  // namespace

// A \ls override takes precedence over old-style numbering. The default-constructed
// QTextListFormat replaces the empty format only for items that belong to a list, so the Format of
// a Kind None item stays empty.
RtfListItem RtfListItem::FromParagraph(const RtfParaState &para, const RtfTables &tables)
{
    RtfListItem item;
    if (para.ListOverride > 0 || para.Mark.Numbering != RtfNumbering::None)
        item.Format = QTextListFormat();
    if (para.ListOverride > 0) {
        item.Kind = ListTable;
        item.Override = para.ListOverride;
        item.Level = para.ListLevel;
        // A \ls level that is missing from the list table still makes a list, with a disc bullet.
        if (const RtfListLevel *level = tables.ListLevel(para.ListOverride, para.ListLevel))
            FromLevel(*level, item.Format);
        else
            item.Format.setStyle(QTextListFormat::ListDisc);
    } else if (para.Mark.Numbering != RtfNumbering::None) {
        item.Kind = OldStyle;
        item.Level = para.ListLevel;
        FromMark(para.Mark, item.Format);
    } else {
        return item;
    }
    // Qt indents by level, so the outermost list (level 0) gets indent 1.
    item.Format.setIndent(item.Level + 1);
    return item;
}

// The sequences for \ls items live until Finish, so items of the same override and level keep
// counting however far apart they stand. Old-style lists, by contrast, end at any paragraph that
// is not an old-style item.
void RtfListTracker::Apply(QTextCursor &cursor, const RtfListItem &item)
{
    switch (item.Kind) {
    case RtfListItem::None:
        FOpen.clear();
        return;
    case RtfListItem::ListTable: {
        FOpen.clear();
        const auto key = qMakePair(item.Override, item.Level);
        auto found = FOverrides.find(key);
        if (found == FOverrides.end())
            found = FOverrides.insert(key, Open(item.Format));
        Join(cursor, FSequences[*found]);
        return;
    }
    case RtfListItem::OldStyle:
        break;
    }
    // An old-style level continues only when that level has an open sequence with an equal format.
    // Any change of style, prefix, suffix or start opens a new sequence that counts from its own
    // start.
    const bool continues =
        FOpen.size() > item.Level && FOpen.at(item.Level) >= 0 && FSequences[FOpen.at(item.Level)].Format == item.Format;
    // Shrinking drops the deeper levels, so returning to an outer level ends the inner lists;
    // growing fills the new levels with -1, meaning none is open. For example, FOpen [0, 3] and an
    // item at level 0 leave [0].
    FOpen.resize(item.Level + 1, -1);
    if (!continues)
        FOpen[item.Level] = Open(item.Format);
    Join(cursor, FSequences[FOpen.at(item.Level)]);
}

void RtfListTracker::Finish()
{
    for (Sequence &sequence : FSequences) {
        // Only numbered sequences fill Blocks. A sequence that starts at a number other than 1
        // stays in pieces, because Qt counts a whole list from 1.
        if (sequence.Blocks.isEmpty() || sequence.Blocks.size() > MaxWholeItems || sequence.Start != 1)
            continue;
        QTextList *whole = sequence.Blocks.first().textList();
        // The merged list gets the sequence's own format, without the prefix and piece properties
        // of the piece that its first block is in.
        whole->setFormat(sequence.Format);
        for (const QTextBlock &block : std::as_const(sequence.Blocks)) {
            if (block.textList() != whole) {
                whole->add(block);
                // Clears the ListStyle that items from fixed pieces carry, since the merged list's
                // style is the list's own.
                SetMarker(block, sequence.Format);
            }
        }
    }
    // With every sequence gone, the tracker can start on a new read.
    FSequences.clear();
    FOverrides.clear();
    FOpen.clear();
}

int RtfListTracker::Open(const QTextListFormat &format)
{
    // A deque keeps references to existing elements valid when emplace_back adds one, so a
    // Sequence reference held in Join or Apply survives sequences being opened later.
    Sequence &sequence = FSequences.emplace_back();
    sequence.Format = format;
    // Bullet sequences keep Id 0 and are never numbered. NewPieceId never returns 0.
    if (!RtfLists::IsBullet(format.style())) {
        sequence.Id = RtfLists::NewPieceId();
        sequence.Start = sequence.Next = RtfLists::StartOf(format);
    }
    return int(FSequences.size()) - 1;
}

void RtfListTracker::Join(QTextCursor &cursor, Sequence &sequence)
{
    if (RtfLists::IsBullet(sequence.Format.style())) {
        // A bullet piece takes up to MaxPieceItems blocks; the 17th item starts a new Qt list
        // through createList, which makes that block the new list's first item.
        if (sequence.List && sequence.Items < MaxPieceItems) {
            sequence.List->add(cursor.block());
            ++sequence.Items;
        } else {
            sequence.List = cursor.createList(sequence.Format);
            sequence.Items = 1;
        }
        return;
    }
    // Numbers are handed out in reading order, starting from the sequence's Start.
    const int number = sequence.Next++;
    sequence.Blocks.append(cursor.block());
    // operator[] inserts a null pointer for a key seen for the first time, and AddToPiece then
    // fills it with a new list.
    QTextList *&piece = sequence.Pieces[RtfLists::PieceOf(sequence.Format.style(), number, sequence.Start)];
    RtfLists::AddToPiece(piece, cursor.block(), sequence.Format, sequence.Id, number);
}

int RtfLists::StartOf(const QTextListFormat &format)
{
    return format.hasProperty(RtfFormat::ListStart) ? format.intProperty(RtfFormat::ListStart) : 1;
}

qint64 RtfLists::PieceOf(QTextListFormat::Style style, int number, int start)
{
    // Zero and negative numbers each get a fixed piece of their own.
    if (number < 1)
        return kFixedPiece | number;
    const qint64 piece = CountedPiece(style, number);
    // If a piece's first number lies below the start, Qt would count that piece from its first
    // number, so the number is shown as fixed text. With start 5 in decimal, 5 falls in piece 0,
    // whose first number is 1, and becomes fixed. 10 falls in piece (1, 0), whose first number is
    // 10, and 11 falls in piece 1, whose first number is 11; both stay counted.
    if ((piece & kFixedPiece) == 0 && FirstOfPiece(style, piece) < start)
        return kFixedPiece | number;
    return piece;
}

RtfLists::Place RtfLists::PlaceOf(QTextListFormat::Style style, int number, int start)
{
    Place place;
    place.Piece = PieceOf(style, number, start);
    place.Fixed = (place.Piece & kFixedPiece) != 0;
    const bool upper = style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListUpperRoman;
    // The low 32 bits hold q for decimal pieces and the piece index for letters and Roman
    // numerals. Fixed places do not use them.
    const int q = int(place.Piece);
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        if (place.Fixed)
            place.Lead = Letters(number);
        else if (q > 0)
            place.Lead = Letters(q);
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        if (place.Fixed)
            place.Lead = number > 0 ? LongRoman(number) : QString::number(number);
        else
            place.Lead = LongRoman(q * 10);
        break;
    default:
        if (place.Fixed) {
            place.Lead = QString::number(number);
        } else {
            if (q > 0)
                place.Lead = QString::number(q);
            place.Trail = QString(int(place.Piece >> 32), u'0');
        }
        break;
    }
    // Only the lead is uppercased; Qt's own upper styles already show their part in capitals.
    if (upper)
        place.Lead = place.Lead.toUpper();
    return place;
}

QTextListFormat RtfLists::PieceFormat(const QTextListFormat &format, int id, int number)
{
    const Place place = PlaceOf(format.style(), number, StartOf(format));
    // When the list has no suffix of its own, Qt's default "." is used, and it is also saved so
    // that OwnFormat returns it.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                              : QStringLiteral(".");
    QTextListFormat piece = format;
    // With the own prefix "(" and suffix ")", item 1200 in decimal gets the prefix "(1" and the
    // suffix "00)". Qt shows it as the second item of its piece, so it reads "(1200)".
    piece.setNumberPrefix(format.numberPrefix() + place.Lead);
    piece.setNumberSuffix(place.Trail + suffix);
    piece.setProperty(RtfFormat::ListPieceOf, id);
    // The stored key lets Renumber reuse this list for the same piece instead of making a new one.
    piece.setProperty(RtfFormat::ListPieceKey, place.Piece);
    piece.setProperty(RtfFormat::ListOwnPrefix, format.numberPrefix());
    piece.setProperty(RtfFormat::ListOwnSuffix, suffix);
    if (place.Fixed) {
        // A fixed piece's lead already holds the whole number. The sentinel style keeps Qt from
        // adding a number of its own, and the list's own style is saved so that SetMarker and
        // OwnFormat can restore it.
        piece.setStyle(kFixedStyle);
        piece.setProperty(RtfFormat::ListOwnStyle, format.style());
    }
    return piece;
}

bool RtfLists::IsPiece(const QTextListFormat &format)
{
    return format.hasProperty(RtfFormat::ListPieceOf);
}

QTextListFormat RtfLists::OwnFormat(const QTextListFormat &format)
{
    QTextListFormat own = format;
    // Reverses PieceFormat, giving back the list's own prefix, suffix and style and removing the
    // five piece properties.
    own.setNumberPrefix(format.stringProperty(RtfFormat::ListOwnPrefix));
    own.setNumberSuffix(format.stringProperty(RtfFormat::ListOwnSuffix));
    if (format.hasProperty(RtfFormat::ListOwnStyle))
        own.setStyle(QTextListFormat::Style(format.intProperty(RtfFormat::ListOwnStyle)));
    for (const int property : {RtfFormat::ListPieceOf, RtfFormat::ListPieceKey, RtfFormat::ListOwnPrefix,
                               RtfFormat::ListOwnSuffix, RtfFormat::ListOwnStyle})
        own.clearProperty(property);
    return own;
}

void RtfLists::AddToPiece(QTextList *&piece, const QTextBlock &block, const QTextListFormat &format, int id, int number)
{
    if (piece)
        piece->add(block);
    else
        piece = QTextCursor(block).createList(PieceFormat(format, id, number));
    SetMarker(block, piece->format());
}

bool RtfLists::IsPieceItem(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    // The second test covers an item that was moved out of a fixed piece into another list but
    // still carries ListStyle.
    return list && (IsPiece(list->format()) || block.blockFormat().hasProperty(QTextFormat::ListStyle));
}

int RtfLists::NewPieceId()
{
    // The counter is atomic, so ids stay distinct even when lists are read on several threads.
    static std::atomic<int> last{0};
    return ++last;
}

bool RtfLists::Renumber(QTextDocument &doc)
{
    struct Numbering {
        QTextListFormat Own;
        int Start = 1;
        int Next = 1;
        QHash<qint64, QTextList *> Pieces;
    };
    QHash<int, Numbering> lists;
    bool changed = false;
    // The walk goes in document order and counts each pieced list by its id, from the start of its
    // own format, so every number follows the items' current positions.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        if (!list)
            continue;
        const QTextListFormat format = list->format();
        if (!IsPiece(format)) {
            // An item that left a piece showing a fixed number for another list.
            changed |= SetMarker(block, format);
            continue;
        }
        const int id = format.intProperty(RtfFormat::ListPieceOf);
        auto numbering = lists.find(id);
        if (numbering == lists.end()) {
            const QTextListFormat own = OwnFormat(format);
            // The own format of the first item met stands for every later item with the same id.
            numbering = lists.insert(id, Numbering{own, StartOf(own), StartOf(own), {}});
        }
        const int number = numbering->Next++;
        const qint64 key = PieceOf(numbering->Own.style(), number, numbering->Start);
        QTextList *&piece = numbering->Pieces[key];
        // The first item counted for a key adopts its current list as that key's piece only if the
        // list was made for that same key. Otherwise the list's prefix would show other numbers,
        // so the item goes to a new piece instead.
        if (!piece && format.property(RtfFormat::ListPieceKey).toLongLong() == key)
            piece = list;
        if (piece == list) {
            changed |= SetMarker(block, format);
            continue;
        }
        // The item is in the wrong list, so it is moved to the piece its number belongs to, which
        // AddToPiece creates if it does not exist yet.
        changed = true;
        AddToPiece(piece, block, numbering->Own, id, number);
    }
    return changed;
}

QString RtfLists::NumberText(QTextListFormat::Style style, int number)
{
    // Roman numbers outside 1 to 4999, and letter numbers below 1, come back in decimal digits.
    switch (style) {
    case QTextListFormat::ListDecimal:
        return QString::number(number);
    case QTextListFormat::ListLowerAlpha:
        return Letters(number);
    case QTextListFormat::ListUpperAlpha:
        return Letters(number).toUpper();
    case QTextListFormat::ListLowerRoman:
        return Roman(number);
    case QTextListFormat::ListUpperRoman:
        return Roman(number).toUpper();
    default:
        // Bullet styles, kFixedStyle and every other style give an empty string.
        return {};
    }
}

bool RtfLists::IsBullet(QTextListFormat::Style style)
{
    // Only these three styles are bullets; every other style is numbered, kFixedStyle included.
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

QChar RtfLists::BulletChar(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return u'o';
    case QTextListFormat::ListSquare:
        // BulletStyle maps each character returned here back to the style it came from, for all
        // three bullet styles.
        return QChar(0xF0A7);
    default:
        return QChar(0x2022);
    }
}

QTextListFormat::Style RtfLists::BulletStyle(QChar bullet)
{
    // Any character not listed gives ListDisc.
    switch (bullet.unicode()) {
    case u'o':
    case 0x25CB:
    case 0x25E6:
    case 0xF06F:
        return QTextListFormat::ListCircle;
    case 0x25A0:
    case 0x25AA:
    case 0xF0A7:
    case 0xF0A8:
    case 0xF06E:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}
