/*
 * Turns RTF bytes into the plain text that RtfPlainLines lays out, without building a document.
 * Scanner::Run walks the input and hands groups, control words, hex bytes, symbols and runs of
 * text to handlers. Those handlers share a stack of per-group state (destination, hidden, table
 * place, font, code page, Unicode skip) along with the document's font and code-page tables.
 * Control words are looked up in a hash table that is built once and holds only the words whose
 * role is not None, so a word costs one probe and no branch. SSE2 paths read words, parameters and
 * text runs sixteen bytes at a time when enough input is left. Visible content is decoded by its
 * group's code page, and the table and row it belongs to are opened or closed before it is
 * appended; text of header destinations is collected instead.
 */
#include "platform/rtf/RtfPlainScanner.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfKeywords.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfPlainLines.h"
#include "platform/rtf/RtfRules.h"
#include "platform/rtf/RtfTables.h"
#include "platform/rtf/RtfTokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes that end a run of plain text, and those that matter while a group
// is skipped.
constexpr std::array<bool, 256> kTextStop = [] {
    // Carriage return and line feed stop a text run because the main loop drops them between runs;
    // they are not text.
    std::array<bool, 256> stop{};
    stop['\\'] = stop['{'] = stop['}'] = stop['\r'] = stop['\n'] = true;
    return stop;
}();
// Inside a skipped group only braces and escapes matter, so CR and LF are passed over here.
constexpr std::array<bool, 256> kSkipStop = [] {
    std::array<bool, 256> stop{};
    stop['\\'] = stop['{'] = stop['}'] = true;
    return stop;
}();

// Only the ASCII letters count; bytes from 0x80 on never start or continue a control word.
constexpr std::array<bool, 256> kLetter = [] {
    std::array<bool, 256> letter{};
    for (int c = 'a'; c <= 'z'; ++c)
        letter[c] = letter[c - 'a' + 'A'] = true;
    return letter;
}();

bool IsLetter(char c)
{
    return kLetter[static_cast<unsigned char>(c)];
}

// Printable ASCII is 0x20 to 0x7E; a char from 0x80 on is negative where char is signed, and above
// 0x7E where it is not, so it fails either way.
bool IsPlainByte(char c)
{
    return c >= 0x20 && c < 0x7F;
}

// Eight bytes of input read as one number, the first byte lowest.
uint64_t Load8(const char *bytes)
{
    // memcpy avoids an unaligned or aliasing read; the callers guarantee that eight bytes are
    // there.
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The value of the first count (1 to 8) bytes of eight, which are digits.
uint64_t DigitsValue(uint64_t eight, int count)
{
    // Digits minus '0' move to the top bytes; the bytes below stand for
    // leading zeros. Then pairs, quadruples and the whole are combined.
    uint64_t value = (eight - 0x3030303030303030ULL) << (8 * (8 - count));
    // Each byte becomes ten times its digit plus the next byte's digit, so every even byte holds a
    // two-digit pair. For "12" with count 2, the digits sit in bytes 6 and 7, byte 6 becomes 12,
    // and the pairs below it are zero. The last step adds the pairs in bytes 0, 2, 4 and 6, each
    // weighted by a power of 100, and keeps the top half, giving 12.
    value = value * 10 + (value >> 8);
    value = (((value & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
             + (((value >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
        >> 32;
    return value;
}

// A control word of up to 16 letters as two numbers, the letters the lowest
// bytes and the rest zero.
struct WordKey {
    uint64_t Low = 0;
    uint64_t High = 0;

    static constexpr qsizetype MaxLetters = 16;

    // Precondition: name has at most MaxLetters bytes, or the memcpy writes past the buffer; every
    // caller checks the length first.
    static WordKey Of(QByteArrayView name)
    {
        char bytes[MaxLetters] = {};
        std::memcpy(bytes, name.data(), size_t(name.size()));
        WordKey key;
        std::memcpy(&key.Low, bytes, sizeof key.Low);
        std::memcpy(&key.High, bytes + sizeof key.Low, sizeof key.High);
        return key;
    }
};

// Only Low is compared where three letters are known, because the key of a three-letter word has
// High zero.
const WordKey kBin = WordKey::Of("bin");

// What a control word does for the plain text: nothing (every word not
// known, and most known ones), begin a destination, set something of the
// whole document (code page, default font, Unicode), or something of the
// destination it stands in.
enum class WordRole : unsigned char { None, Destination, Document, Own };

WordRole RoleOf(RtfKeyword keyword)
{
    struct AnyWord {
        int ParamOr(int fallback = 0) const { return fallback; }
        bool IsOn() const { return true; }
    } const word;
    RtfTables tables;
    RtfFont font;
    int codePage = 0, nesting = 0;
    bool inTable = false;
    switch (keyword) {
    case RtfKeyword::Unknown:
        return WordRole::None;
    case RtfKeyword::DefaultFont:
    case RtfKeyword::UnicodeSkip:
    case RtfKeyword::Unicode:
        return WordRole::Document;
    case RtfKeyword::Plain:
    case RtfKeyword::Font:
    case RtfKeyword::Hidden:
    case RtfKeyword::Pard:
    case RtfKeyword::Par:
    case RtfKeyword::NestedCell:
    case RtfKeyword::NestedRow:
    case RtfKeyword::Cell:
    case RtfKeyword::Row:
    case RtfKeyword::RowDefaults:
    case RtfKeyword::NumberFont:
        return WordRole::Own;
    default:
        break;
    }
    // Destination words come before the rules, so that a word which is both a destination and a
    // rule counts as a destination.
    if (RtfKeywords::IsDestination(keyword))
        return WordRole::Destination;
    if (RtfRules::ApplyDocumentCodePage(keyword, word, tables))
        return WordRole::Document;
    if (RtfRules::WordChar(keyword) != 0 || RtfRules::ApplyFontCodePage(keyword, word, font, 0, codePage)
        || RtfRules::ApplyTablePlace(keyword, word, inTable, nesting))
        return WordRole::Own;
    return WordRole::None;
}

// The control words that change the plain text, by their keys, in a table
// where each has a slot of its own: a word is found, or found missing, with
// one look at one slot and no branch.
class KeywordTable {
public:
    // Every keyword's role is recorded, but only words of at most 16 letters with a role go into
    // the hash slots; FindLong covers longer words.
    KeywordTable()
    {
        std::vector<std::pair<WordKey, RtfKeyword>> words;
        RtfKeywords::ForEach([this, &words](QByteArrayView name, RtfKeyword keyword) {
            FRoles[size_t(keyword)] = RoleOf(keyword);
            if (name.size() <= WordKey::MaxLetters && FRoles[size_t(keyword)] != WordRole::None) {
                words.emplace_back(WordKey::Of(name), keyword);
                // The bit for the word's length is set under its first letter. A length of at most
                // 16 fits the 32-bit mask.
                FLengths[static_cast<unsigned char>(name[0])] |= 1u << name.size();
            }
        });
        // Multipliers are tried until one gives every word a slot of its own.
        for (uint64_t seed = 1;; ++seed) {
            // The multiplier is made odd, and each try begins from empty slots. all_of stops at
            // the first word whose slot is taken, and the next seed is then tried.
            FMultiplier = Mixed(seed) | 1;
            FKeys.fill(WordKey{});
            if (std::all_of(words.begin(), words.end(), [this](const auto &word) {
                    const size_t slot = Slot(word.first);
                    // Low is zero only in an empty slot, since every stored word has at least one
                    // letter in its low bytes.
                    if (FKeys[slot].Low)
                        return false;
                    FKeys[slot] = word.first;
                    FKeywords[slot] = word.second;
                    return true;
                }))
                return;
        }
    }

    WordRole Role(RtfKeyword keyword) const { return FRoles[size_t(keyword)]; }

    // Whether a word that begins with first and has letters letters may be
    // in the table: most words that do nothing are told without a look-up.
    bool MayHave(char first, int letters) const
    {
        // With letters above 31 the shift would be out of range; the fast reader only asks for 14
        // letters or fewer.
        return (FLengths[static_cast<unsigned char>(first)] >> letters) & 1;
    }

    RtfKeyword Find(const WordKey &key) const
    {
        const size_t slot = Slot(key);
        // Using & instead of && keeps both compares and avoids a branch.
        const bool same = (FKeys[slot].Low == key.Low) & (FKeys[slot].High == key.High);
        static_assert(RtfKeyword::Unknown == RtfKeyword{});
        // Negating the 0 or 1 of same gives a mask of 0x00 or 0xFF. A miss therefore gives value
        // zero, which the static_assert ties to Unknown.
        return RtfKeyword(static_cast<unsigned char>(FKeywords[slot]) & -static_cast<unsigned char>(same));
    }

    // Words longer than a key.
    static RtfKeyword FindLong(QByteArrayView name)
    {
        const RtfKeyword keyword = RtfKeywords::Find(name);
        return RoleOf(keyword) != WordRole::None ? keyword : RtfKeyword::Unknown;
    }

private:
    static constexpr int kBits = 10;

    // The seed's bits are scattered so that consecutive seeds give unrelated multipliers.
    static uint64_t Mixed(uint64_t seed)
    {
        seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
        seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
        return seed ^ (seed >> 31);
    }

    size_t Slot(const WordKey &key) const
    {
        // Multiply-shift hashing: the top kBits bits of the product pick one of 1024 slots.
        // Folding High into Low lets words of more than eight letters spread too.
        return size_t(((key.Low ^ key.High) * FMultiplier) >> (64 - kBits));
    }

    uint64_t FMultiplier = 0;
    std::array<uint32_t, 256> FLengths{};
    std::array<WordRole, 256> FRoles{};
    std::array<WordKey, size_t(1) << kBits> FKeys{};
    std::array<RtfKeyword, size_t(1) << kBits> FKeywords{};
};

const KeywordTable &Keywords()
{
    // The table is built on first use, and only once even when many threads scan.
    static const KeywordTable table;
    return table;
}

struct Word {
    RtfKeyword Keyword = RtfKeyword::Unknown;
    bool IsBin = false;
    bool HasParam = false;
    int Param = 0;

    // A word without a digit parameter takes the fallback; IsOn treats a bare word as on, and
    // \v0-style zero as off.
    int ParamOr(int fallback = 0) const { return HasParam ? Param : fallback; }
    bool IsOn() const { return !HasParam || Param != 0; }
};

class Scanner {
public:
    // FKeywords binds to the shared static table; the input is not copied, and it must outlive
    // Run.
    explicit Scanner(QByteArrayView input) : FKeywords(Keywords()), FData(input.data()), FSize(input.size()) { }

    QString Run();

private:
    // The scanner skips pictures: it never enters Picture.
    using Dest = RtfDestination;

    // Each "{" copies its parent's state and each "}" drops it, so a word changes only its own
    // group and those opened inside it.
    struct Group {
        Dest D = Dest::Content;
        bool Hidden = false;
        bool InTable = false;
        int Nesting = 0;
        int Font = -1;
        int CodePage = RtfCodePage::Ansi;
        int UnicodeSkip = 1;
    };

    Group &Top() { return FStack.back(); }

    // Tokens.
    Word ReadWord(qsizetype &pos);
    // Without SSE2, or near the end of input, this is the reader used; it also fills name for the
    // header check.
    Word ReadWordSlowly(QByteArrayView *name = nullptr);
    // Syncs the caller's position through FPos, since ReadWordSlowly reads and advances FPos.
    Word ReadWordAt(qsizetype &pos)
    {
        FPos = pos;
        const Word word = ReadWordSlowly();
        pos = FPos;
        return word;
    }
    qsizetype TextRunEnd(qsizetype pos, bool &plain) const;
    void SkipBytesOfGroup();

    // The parser's handling, for what decides the text.
    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void HandleWord(const Word &word);
    bool HandleDestinationWord(RtfKeyword keyword);
    bool BeginHeaderTable(bool &seen, Dest dest);
    bool HandleDocumentWord(const Word &word);
    void HandleContentDestWord(const Word &word);
    void HandleHeaderTableWord(const Word &word);
    void HandleSymbol(char symbol);
    // Text; plain when every byte is printable 7-bit ASCII, which in the
    // ANSI code page comes out as it is.
    void HandleText(QByteArrayView bytes, bool plain)
    {
        const Group &top = Top();
        if (plain && FSkipChars <= 0 && top.D == Dest::Content && !top.Hidden && top.CodePage == RtfCodePage::Ansi)
            AppendPlainText(bytes);
        else
            HandleOtherText(bytes, plain);
    }
    void AppendPlainText(QByteArrayView bytes);
    void HandleOtherText(QByteArrayView bytes, bool plain);
    void HandleHex(unsigned char byte);
    void AppendChar(char16_t ch);
    void AppendChars(QStringView text);
    void AppendContent(QStringView text);
    void CommitFont();
    void SetFont(int number);
    int FontCodePage(int number);
    bool InTable() const;
    // Opens or closes the table and row that text goes into.
    void EnsureContext(bool inTable)
    {
        // Outside a table, only an open table needs closing. Inside one, both the table and its
        // row must be open, so a row that \row closed is reopened by the next text.
        if (inTable ? !(FTableOpen && FRowOpen) : FTableOpen)
            ChangeContext(inTable);
    }
    void ChangeContext(bool inTable);
    void EndParagraph();

    const KeywordTable &FKeywords;
    const char *FData;
    qsizetype FSize;
    qsizetype FPos = 0;

    // Holds at most RtfParser::MaxDepth groups, because OpenGroup skips any deeper group.
    std::vector<Group> FStack;
    RtfTables FTables;
    // The decoder keeps a lead byte only once it has decoded something.
    struct Decoder {
        RtfTextDecoder Text;
        bool Used = false;

        void Reset()
        {
            // Resetting only a decoder that has been used saves work on the many words that come
            // between runs of plain ANSI text.
            if (std::exchange(Used, false))
                Text.Reset();
        }
        RtfTextDecoder &ToDecode()
        {
            Used = true;
            return Text;
        }
    } FDecoder;
    // FDone is set once the outermost group closes, or when a skip has to pop the root group; the
    // loop then stops, even if input remains.
    bool FDone = false;
    // FIgnorable is set by \*; the next control word decides whether the group is read or skipped.
    bool FIgnorable = false;
    int FSkipChars = 0;
    // Reused as the decoding buffer, so that each run does not allocate.
    QString FDecoded;
    // Text of a header destination (font names, level text, field instruction) gathered until its
    // entry is committed.
    QString FCollect;

    // Only the first table of each kind is read; later ones are skipped whole.
    bool FHaveFonts = false, FHaveColors = false, FHaveLists = false, FHaveOverrides = false;
    bool FFontOpen = false;
    int FFontNumber = 0;
    RtfFont FFont;
    // The code page of the font last asked for, until the fonts or the
    // document's code page change.
    std::optional<int> FCachedFont;
    int FCachedCodePage = 0;

    // Table and row state as RtfPlainLines has been told it, which is not the same as the group's
    // table place.
    bool FTableOpen = false;
    bool FRowOpen = false;
    // Set by the row-defaults word and cleared by \row; RtfRules::InTable takes it into account.
    bool FRowDefined = false;

    RtfPlainLines FLines;
};

QString Scanner::Run()
{
    // The header: "{", then the word rtf.
    FPos = 0;
    // Line ends before and after the opening brace are allowed; anything else, including an empty
    // input, gives an empty string.
    while (FPos < FSize && (FData[FPos] == '\r' || FData[FPos] == '\n'))
        ++FPos;
    if (FPos >= FSize || FData[FPos] != '{')
        return {};
    ++FPos;
    while (FPos < FSize && (FData[FPos] == '\r' || FData[FPos] == '\n'))
        ++FPos;
    if (FPos + 1 >= FSize || FData[FPos] != '\\' || !IsLetter(FData[FPos + 1]))
        return {};
    ++FPos;
    QByteArrayView name;
    ReadWordSlowly(&name);
    if (name != "rtf")
        return {};

    // The plain text is rarely longer than its RTF, so one reservation usually covers it. Line
    // separators and line ends grow it through Room.
    FLines.Reserve(FSize);
    // With the stack reserved to the depth limit, push_back never reallocates, so Group references
    // stay valid across calls.
    FStack.reserve(RtfParser::MaxDepth);
    FStack.push_back(Group{});

    // The place read is kept in pos, a register, and given to FPos only
    // around the calls that read on themselves (to skip a group).
    const char *const data = FData;
    const qsizetype size = FSize;
    qsizetype pos = FPos;
    // The loop ends when the outermost group closes, even if bytes follow it.
    while (!FDone && pos < size) {
        const char c = data[pos];
        switch (c) {
        case '{':
            FPos = pos + 1;
            OpenGroup();
            pos = FPos;
            break;
        case '}':
            ++pos;
            // Only a brace is consumed; CloseGroup does not read on, so pos needs no sync.
            CloseGroup();
            break;
        case '\r':
        case '\n':
            ++pos;
            while (pos < size && (data[pos] == '\r' || data[pos] == '\n'))
                ++pos;
            break;
        case '\\': {
            ++pos;
            // A backslash that is the last byte is dropped.
            if (pos >= size)
                break;
            const char next = data[pos];
            if (IsLetter(next)) {
                const Word word = ReadWord(pos);
                if (word.IsBin) {
                    // Its data is skipped; a lead byte still waits for its trail byte.
                    pos += RtfRules::BinaryLength(word.HasParam, word.Param, size - pos);
                    RtfRules::SkipOne(FSkipChars);
                } else if (word.Keyword == RtfKeyword::Unknown && !FIgnorable) {
                    // Most words: those that do nothing for the text.
                    FDecoder.Reset();
                    RtfRules::SkipOne(FSkipChars);
                } else if (!FIgnorable && Top().D == Dest::Content && FKeywords.Role(word.Keyword) == WordRole::Own) {
                    // Paragraphs, fonts, cells: as HandleWord does, without the
                    // words of other destinations.
                    FDecoder.Reset();
                    if (!RtfRules::SkipOne(FSkipChars))
                        HandleContentDestWord(word);
                } else {
                    // HandleWord may skip a group by reading from FPos, so the position goes both
                    // ways around the call.
                    FPos = pos;
                    HandleWord(word);
                    pos = FPos;
                }
                break;
            }
            ++pos;
            if (next == '\'') {
                // An invalid \' is handled as the symbol itself.
                const int value = RtfRules::ReadHexByte(data, size, pos);
                if (value < 0)
                    HandleSymbol('\'');
                else
                    HandleHex(static_cast<unsigned char>(value));
            } else if (next == '\r' || next == '\n') {
                // A backslash followed by a line end acts as \par.
                Word par;
                par.Keyword = RtfKeyword::Par;
                FPos = pos;
                HandleWord(par);
                pos = FPos;
            } else {
                HandleSymbol(next);
            }
            break;
        }
        default: {
            // Every byte that is not a stop starts a run of text, so a run always holds at least
            // one byte.
            const qsizetype start = pos;
            bool plain = true;
            pos = TextRunEnd(start, plain);
            HandleText(QByteArrayView(data + start, pos - start), plain);
            break;
        }
        }
    }
    FPos = pos;

    // A table still open at the end is closed before the last paragraph, so its row's end comes
    // first.
    if (FTableOpen)
        EnsureContext(false);
    FLines.EndOpenParagraph();
    return FLines.TakeText();
}

// The control word whose first letter is at pos, its parameter and the
// space that ends it. Where enough input is left, the letters, digits,
// minus and spaces of sixteen bytes are found at once.
Q_ALWAYS_INLINE Word Scanner::ReadWord(qsizetype &pos)
{
#if defined(__SSE2__)
    // The parameter's eight bytes are read from within the sixteen on.
    constexpr qsizetype kRoom = 32;
    // 32 bytes of input must be left: the sixteen that are compared, and the eight parameter bytes
    // read from up to fifteen bytes in. A big-endian host takes the byte-wise path because the key
    // layout assumes little-endian.
    if (FSize - pos < kRoom || std::endian::native != std::endian::little)
        return ReadWordAt(pos);
    const char *const bytes = FData + pos;
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    // Signed compares: bytes from 0x80 on are neither letters nor digits.
    const __m128i folded = _mm_or_si128(sixteen, _mm_set1_epi8(0x20));
    // OR-ing with 0x20 folds upper case onto lower, so one range test covers both cases.
    const unsigned letterBits = unsigned(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)))));
    const unsigned digitBits = unsigned(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(sixteen, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(sixteen, _mm_set1_epi8('9' + 1)))));
    const unsigned minusBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8('-'))));
    const unsigned spaceBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(' '))));

    // The count of leading letters. The caller has already seen one letter, so it is at least 1.
    const int letters = std::countr_zero(~letterBits);
    // Words of 15 or 16 letters leave no room within the sixteen bytes for the byte after them, so
    // the slow path handles them.
    if (letters > WordKey::MaxLetters - 2)
        return ReadWordAt(pos);
    // A minus counts only when a digit follows it. In "\li-x" the minus ends the word and is text.
    const bool negative = (minusBits >> letters) & (digitBits >> (letters + 1)) & 1;
    const int digitsAt = letters + negative;
    // Example "\fs24 x": letters 2, no minus, digitsAt 2, digits 2; the space at byte 4 is
    // consumed, so pos moves on 5.
    const int digits = std::countr_zero(~(digitBits >> digitsAt));
    // The byte after the digits must be among the sixteen, the digits among eight.
    if (digitsAt + digits >= 16 || digits > 8)
        return ReadWordAt(pos);
    // A single space after the word belongs to the word and is consumed with it.
    pos += digitsAt + digits + ((spaceBits >> (digitsAt + digits)) & 1);

    Word word;
    // Words whose first letter and length match no table word skip the hash look-up and stay
    // Unknown.
    if (FKeywords.MayHave(bytes[0], letters)) {
        // The letters alone, the bytes after them zero.
        const __m128i before = _mm_cmplt_epi8(
            _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), _mm_set1_epi8(char(letters)));
        const __m128i name = _mm_and_si128(sixteen, before);
        WordKey key;
        key.Low = uint64_t(_mm_cvtsi128_si64(name));
        key.High = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(name, name)));
        word.Keyword = FKeywords.Find(key);
    }
    // Compares the three letters, masked from eight loaded bytes, with "bin" padded with zeros.
    word.IsBin = letters == 3 && (Load8(bytes) & 0xFFFFFF) == kBin.Low;
    // The parameter of a word that does nothing is not needed. Eight digits
    // at most: no saturation.
    if ((word.Keyword != RtfKeyword::Unknown || word.IsBin) && digits > 0) {
        // Loads eight bytes from the first digit; DigitsValue uses only the first digits of them.
        // At most eight digits stay below 10^8, so the value fits an int.
        const int value = int(DigitsValue(Load8(bytes + digitsAt), digits));
        word.HasParam = true;
        word.Param = negative ? -value : value;
    }
    return word;
#else
    return ReadWordAt(pos);
#endif
}

// The same, a byte at a time; name, when asked for, is the word's letters.
Word Scanner::ReadWordSlowly(QByteArrayView *name)
{
    // ReadParam reads the parameter after the letters. Because it runs for every word here, the
    // slow path also gives unknown words their parameter.
    const qsizetype nameStart = FPos;
    while (FPos < FSize && IsLetter(FData[FPos]))
        ++FPos;
    const QByteArrayView letters(FData + nameStart, FPos - nameStart);
    if (name)
        *name = letters;
    Word word;
    if (letters.size() <= WordKey::MaxLetters) {
        const WordKey key = WordKey::Of(letters);
        word.Keyword = FKeywords.Find(key);
        word.IsBin = key.Low == kBin.Low && key.High == kBin.High;
    } else {
        word.Keyword = KeywordTable::FindLong(letters);
    }
    RtfRules::ReadParam(FData, FSize, FPos, word.HasParam, word.Param);
    return word;
}

// The end of the run of text from pos on: the next byte that is not text;
// plain stays true only while every byte is printable 7-bit ASCII.
qsizetype Scanner::TextRunEnd(qsizetype pos, bool &plain) const
{
    const char *const data = FData;
    const qsizetype size = FSize;
#if defined(__SSE2__)
    // A sixteen-byte block is tested for all five stops at once. Odd bytes matter only before the
    // first stop.
    const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
    for (; pos + 16 <= size; pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + pos));
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, open)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, close), _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        // Signed: bytes from 0x80 on count as below the space.
        const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, del));
        const unsigned stopBits = unsigned(_mm_movemask_epi8(stops));
        const unsigned oddBits = unsigned(_mm_movemask_epi8(odd));
        if (stopBits) {
            const int at = std::countr_zero(stopBits);
            // Only odd bytes before the stop count. Example: stop at 5, mask 0x1F covers bytes 0
            // to 4.
            plain = plain && (oddBits & ((1u << at) - 1)) == 0;
            return pos + at;
        }
        plain = plain && oddBits == 0;
    }
#endif
    // Handles the bytes left after the last full block, and the whole run when SSE2 is not used.
    for (; pos < size && !kTextStop[static_cast<unsigned char>(data[pos])]; ++pos)
        plain = plain && IsPlainByte(data[pos]);
    return pos;
}

// Past the end of the group whose "{" was read, counting braces; escaped
// braces and the data of \binN do not count.
void Scanner::SkipBytesOfGroup()
{
    // Braces are counted from the "{" already read. At end of input the skip stops without closing
    // anything.
    qsizetype depth = 1;
    while (FPos < FSize) {
        const char *const data = FData;
        const qsizetype size = FSize;
        qsizetype pos = FPos;
        while (pos < size && !kSkipStop[static_cast<unsigned char>(data[pos])])
            ++pos;
        FPos = pos;
        if (FPos >= FSize)
            return;
        const char c = FData[FPos];
        if (c == '{') {
            ++depth;
            ++FPos;
        } else if (c == '}') {
            ++FPos;
            if (--depth == 0)
                return;
        } else {
            ++FPos;
            if (FPos < FSize && IsLetter(FData[FPos])) {
                // Reading the whole word keeps letters such as "bin" from being misread. \binN
                // data is stepped over, so braces inside it are not counted.
                const Word word = ReadWord(FPos);
                if (word.IsBin)
                    FPos += RtfRules::BinaryLength(word.HasParam, word.Param, FSize - FPos);
            } else if (FPos < FSize) {
                // A backslash followed by any other byte escapes it, so \{ and \} do not change
                // the depth.
                ++FPos;
            }
        }
    }
}

// Groups -----------------------------------------------------------------------

void Scanner::OpenGroup()
{
    // Every brace, opening or closing, goes through AtBrace with the skip count, the \* flag and
    // the decoder.
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    // A group beyond the depth limit is skipped whole and never pushed, so its closing brace never
    // reaches CloseGroup.
    if (FStack.size() >= size_t(RtfParser::MaxDepth)) {
        SkipBytesOfGroup();
        return;
    }
    FStack.push_back(Top());
}

void Scanner::CloseGroup()
{
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    // The brace that closes the root group ends the scan.
    if (FStack.size() <= 1) {
        FDone = true;
        return;
    }
    const Group closed = FStack.back();
    FStack.pop_back();
    Group &parent = Top();
    // Leaving a font table commits the font whose entry was being read.
    if (closed.D == Dest::FontTable)
        CommitFont();
    if (closed.D != parent.D) {
        // Once the font table is read, the parent's font may have a known code page, so the
        // parent's code page is recomputed.
        if (closed.D == Dest::FontTable)
            parent.CodePage = FTables.FontCodePage(parent.Font);
        // Collected text belongs to the destination being left and is not carried into its parent.
        FCollect.clear();
    }
}

void Scanner::SkipGroup()
{
    SkipBytesOfGroup();
    FSkipChars = 0;
    // The skipped group was pushed when its "{" was read, so popping it returns to the parent. The
    // root group cannot be popped, so the scan ends there.
    if (FStack.size() <= 1)
        FDone = true;
    else
        FStack.pop_back();
}

// Control words ------------------------------------------------------------------

void Scanner::HandleWord(const Word &word)
{
    FDecoder.Reset();
    if (word.Keyword == RtfKeyword::Unknown && !FIgnorable) {  // most words of other programs
        RtfRules::SkipOne(FSkipChars);
        return;
    }
    // After \* the word is not counted against FSkipChars. A destination that is not known here
    // makes the whole group skipped.
    if (FIgnorable) {
        FIgnorable = false;
        if (!HandleDestinationWord(word.Keyword))
            SkipGroup();
        return;
    }
    if (RtfRules::SkipOne(FSkipChars))
        return;
    if (HandleDestinationWord(word.Keyword) || HandleDocumentWord(word))
        return;
    switch (Top().D) {
    case Dest::Content:
        HandleContentDestWord(word);
        break;
    case Dest::Numbering:
        // A numbering font sets the code page of the numbering text.
        if (word.Keyword == RtfKeyword::NumberFont)
            Top().CodePage = FTables.FontCodePage(word.ParamOr());
        break;
    case Dest::FontTable:
    case Dest::ColorTable:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
        HandleHeaderTableWord(word);
        break;
    case Dest::LevelText:
    case Dest::FieldInstruction:
    case Dest::NumberingBefore:
    case Dest::NumberingAfter:
        // Inside collected destinations only the words that stand for a character add anything.
        if (const char16_t ch = RtfRules::WordChar(word.Keyword))
            AppendChar(ch);
        break;
    case Dest::Picture:
        break;
    }
}

bool Scanner::HandleDestinationWord(RtfKeyword keyword)
{
    switch (keyword) {
    case RtfKeyword::FontTable:
        if (BeginHeaderTable(FHaveFonts, Dest::FontTable))
            FFontOpen = false;
        break;
    case RtfKeyword::ColorTable:
        BeginHeaderTable(FHaveColors, Dest::ColorTable);
        break;
    case RtfKeyword::Picture: {
        // The picture's group is skipped, but its place in visible content still opens a
        // paragraph, so the line it stands on is kept even when empty.
        SkipGroup();
        const Group &top = Top();
        if (!FDone && top.D == Dest::Content && !top.Hidden) {
            EnsureContext(InTable());
            FLines.BeginText();
        }
        break;
    }
    // These groups need no destination of their own: their contents are read in the destination
    // around them.
    case RtfKeyword::Field:
    case RtfKeyword::FieldResult:
    case RtfKeyword::Transparent:
        break;
    case RtfKeyword::FieldInstruction:
        Top().D = Dest::FieldInstruction;
        // Field instructions are decoded in the document's code page, not the current font's.
        Top().CodePage = FTables.CodePage;
        FCollect.clear();
        break;
    case RtfKeyword::ListTable:
        BeginHeaderTable(FHaveLists, Dest::ListTable);
        break;
    // A list or list level outside the list table is not a destination here; after \* that skips
    // its group.
    case RtfKeyword::List:
    case RtfKeyword::ListLevel:
        return Top().D == Dest::ListTable;
    case RtfKeyword::LevelText:
        // Level text outside a list table is skipped whole.
        if (Top().D != Dest::ListTable) {
            SkipGroup();
            break;
        }
        Top().D = Dest::LevelText;
        FCollect.clear();
        break;
    case RtfKeyword::ListOverrideTable:
        BeginHeaderTable(FHaveOverrides, Dest::ListOverrideTable);
        break;
    case RtfKeyword::Numbering:
        Top().D = Dest::Numbering;
        break;
    case RtfKeyword::NumberingBefore:
    case RtfKeyword::NumberingAfter:
        // Numbering text is read only inside a numbering group; elsewhere it is skipped.
        if (Top().D != Dest::Numbering) {
            SkipGroup();
            break;
        }
        Top().D = keyword == RtfKeyword::NumberingBefore ? Dest::NumberingBefore : Dest::NumberingAfter;
        FCollect.clear();
        break;
    case RtfKeyword::SkippedDestination:
        SkipGroup();
        break;
    default:
        return false;
    }
    return true;
}

// A header table's group; a second table of the same kind is skipped.
bool Scanner::BeginHeaderTable(bool &seen, Dest dest)
{
    // std::exchange marks the kind as seen and reports whether it was seen before; when it was,
    // the group is skipped and false returned.
    if (std::exchange(seen, true)) {
        SkipGroup();
        return false;
    }
    Top().D = dest;
    return true;
}

bool Scanner::HandleDocumentWord(const Word &word)
{
    Group &top = Top();
    switch (word.Keyword) {
    case RtfKeyword::DefaultFont:
        // The default font stands for the current group's font too; the code page is recomputed
        // below.
        FTables.DefaultFont = word.ParamOr();
        top.Font = FTables.DefaultFont;
        break;
    case RtfKeyword::UnicodeSkip:
        // Only the current group takes the new count; groups opened inside it copy it from here.
        top.UnicodeSkip = RtfRules::UnicodeSkip(word);
        return true;
    case RtfKeyword::Unicode:
        AppendChar(RtfRules::UnicodeChar(word));
        // Set after the character is appended, so the fallback characters that follow are the ones
        // dropped.
        FSkipChars = Top().UnicodeSkip;
        return true;
    default:
        if (!RtfRules::ApplyDocumentCodePage(word.Keyword, word, FTables))
            return false;
        break;
    }
    // A change to the document's code page or default font can change any font's code page, so the
    // cache is emptied before the group's code page is recomputed.
    FCachedFont.reset();
    top.CodePage = FontCodePage(top.Font);
    return true;
}

void Scanner::HandleContentDestWord(const Word &word)
{
    Group &top = Top();
    switch (word.Keyword) {
    case RtfKeyword::Plain:
        // Plain also clears the hidden state and returns to the default font.
        top.Hidden = false;
        SetFont(FTables.DefaultFont);
        return;
    case RtfKeyword::Font:
        SetFont(word.ParamOr());
        return;
    case RtfKeyword::Hidden:
        top.Hidden = word.IsOn();
        return;
    case RtfKeyword::Pard:
        // Pard leaves any table place; a table word later in the paragraph can set it again.
        top.InTable = false;
        top.Nesting = 0;
        return;
    case RtfKeyword::Par:
    case RtfKeyword::NestedCell:
    case RtfKeyword::NestedRow:
        EndParagraph();
        return;
    case RtfKeyword::Cell:
        // A cell end counts as being in a table even when no table word was seen, so the row is
        // opened first.
        EnsureContext(true);
        FLines.CellEnd();
        return;
    case RtfKeyword::Row:
        // Only the row closes here; the table stays open until text outside a table arrives.
        if (FRowOpen) {
            FLines.EndOpenParagraph();
            FRowOpen = false;
        }
        FRowDefined = false;
        return;
    case RtfKeyword::RowDefaults:
        FRowDefined = true;
        return;
    default:
        // Table place words (in table, nesting level) change only the group's place; the context
        // follows with the next text.
        if (RtfRules::ApplyTablePlace(word.Keyword, word, top.InTable, top.Nesting))
            return;
        if (const char16_t ch = RtfRules::WordChar(word.Keyword))
            AppendChar(ch);
        return;
    }
}

void Scanner::HandleHeaderTableWord(const Word &word)
{
    Group &top = Top();
    switch (word.Keyword) {
    case RtfKeyword::Font:
        if (top.D == Dest::FontTable) {
            // Each \f starts a new entry after committing the previous one, and the code page goes
            // back to the document's until the entry sets its own.
            CommitFont();
            top.CodePage = FTables.CodePage;
            FFontOpen = true;
            FFontNumber = word.ParamOr();
            FFont = RtfFont{};
            FCollect.clear();
        }
        break;
    default:
        // Charset and code-page words change both the entry being read and the code page its name
        // is decoded in.
        RtfRules::ApplyFontCodePage(word.Keyword, word, FFont, FTables.CodePage, top.CodePage);
        break;
    }
}

void Scanner::HandleSymbol(char symbol)
{
    RtfRules::HandleSymbol(
        symbol, FIgnorable, FSkipChars, [this](QByteArrayView text) { HandleText(text, true); },
        [this](char16_t ch) { AppendChar(ch); });
}

// Text -----------------------------------------------------------------------------

void Scanner::AppendPlainText(QByteArrayView bytes)
{
    EnsureContext(InTable());
    // The over-reading copy is used only when at least AsciiOverRead bytes of input follow the
    // run. Example: with 10 bytes left after it and AsciiOverRead 16, the byte-wise copy is used.
    if (FSize - (bytes.data() - FData) - bytes.size() >= RtfPlainLines::AsciiOverRead)
        FLines.AppendAsciiOverReading(bytes);
    else
        FLines.AppendAscii(bytes);
}

void Scanner::HandleOtherText(QByteArrayView bytes, bool plain)
{
    if (RtfRules::SkipText(FSkipChars, bytes))
        return;
    const Group &top = Top();
    switch (top.D) {
    // These destinations have no text worth keeping.
    case Dest::ColorTable:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::Numbering:
        return;
    case Dest::Content:
        // Plain visible ANSI text that arrives after the skip still takes the fast copy.
        if (plain && !top.Hidden && top.CodePage == RtfCodePage::Ansi) {
            AppendPlainText(bytes);
            return;
        }
        break;
    default:
        break;
    }
    // The decoder is marked used, so a lead byte at the end of one piece waits for its trail byte
    // in the next.
    AppendChars(RtfRules::Decode(FDecoder.ToDecode(), top.CodePage, bytes, FDecoded));
}

void Scanner::HandleHex(unsigned char byte)
{
    if (RtfRules::SkipOne(FSkipChars))
        return;
    // Hex bytes in the color table are dropped without touching the decoder.
    if (Top().D == Dest::ColorTable)
        return;
    const char c = static_cast<char>(byte);
    AppendChars(RtfRules::Decode(FDecoder.ToDecode(), Top().CodePage, QByteArrayView(&c, 1), FDecoded));
}

void Scanner::AppendChar(char16_t ch)
{
    const QChar c(ch);
    // Outside content the character is collected; in hidden content AppendContent drops it.
    if (Top().D != Dest::Content || Top().Hidden) {
        AppendChars(QStringView(&c, 1));
        return;
    }
    // One character of content, as \uN and the words for characters give.
    EnsureContext(InTable());
    // A character that is not text adds nothing to the lines.
    if (!RtfFormat::IsTextChar(c))
        return;
    FLines.AppendText(QStringView(&c, 1));
}

void Scanner::AppendChars(QStringView text)
{
    if (text.isEmpty())
        return;
    // Visible content goes to the lines; other destinations collect the text, and a font name may
    // be committed while it is read.
    if (Top().D == Dest::Content)
        AppendContent(text);
    else
        RtfRules::CollectChars(Top().D, text, FFontOpen, FCollect, [this] { CommitFont(); });
}

void Scanner::AppendContent(QStringView text)
{
    if (Top().Hidden)
        return;
    EnsureContext(InTable());
    // Most text holds only text characters and is appended as it is; only otherwise is a filtered
    // copy built.
    if (std::all_of(text.begin(), text.end(), RtfFormat::IsTextChar)) {
        FLines.AppendText(text);
        return;
    }
    QString kept;
    RtfRules::AppendTextChars(text, kept);
    if (!kept.isEmpty())
        FLines.AppendText(kept);
}

void Scanner::CommitFont()
{
    // Does nothing when no entry is being read, so committing twice adds nothing.
    if (!FFontOpen)
        return;
    FFontOpen = false;
    RtfRules::CommitFont(FFontNumber, FFont, FCollect, FTables);
    // The committed font may be the one cached, so the cache is emptied.
    FCachedFont.reset();
}

void Scanner::SetFont(int number)
{
    // Only the current group's font changes; the code page follows the font.
    Top().Font = number;
    Top().CodePage = FontCodePage(number);
}

int Scanner::FontCodePage(int number)
{
    // A one-entry cache: repeated \fN words for the same font cost no table look-up.
    if (FCachedFont != number) {
        FCachedFont = number;
        FCachedCodePage = FTables.FontCodePage(number);
    }
    return FCachedCodePage;
}

// Structure ------------------------------------------------------------------------

bool Scanner::InTable() const
{
    const Group &top = FStack.back();
    // The group's table flags and the row definition decide the place together, in the shared
    // rules.
    return RtfRules::InTable(top.InTable, top.Nesting, FRowDefined);
}

void Scanner::ChangeContext(bool inTable)
{
    if (inTable) {
        // Entering a table opens the table before its row; RowStart then puts the line end the row
        // begins with.
        if (!FTableOpen) {
            FLines.TableStart();
            FTableOpen = true;
        }
        if (!FRowOpen) {
            FLines.RowStart();
            FRowOpen = true;
        }
    } else if (FTableOpen) {
        // The row's last paragraph is ended before the table's closing line end.
        if (FRowOpen) {
            FLines.EndOpenParagraph();
            FRowOpen = false;
        }
        FLines.TableEnd();
        FTableOpen = false;
    }
}

void Scanner::EndParagraph()
{
    // The context is settled first, so a paragraph end lands in the table's cell or in ordinary
    // lines as its place requires.
    EnsureContext(InTable());
    FLines.EndParagraph();
}

}  // namespace

QString ScanRtfPlainText(QByteArrayView rtf)
{
    // Gives an empty string when the input does not begin with "{" and the word rtf.
    return Scanner(rtf).Run();
}
