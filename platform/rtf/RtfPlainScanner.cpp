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
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Bytes that end a run of plain text, and those that matter while a group
// is skipped.
constexpr std::array<bool, 256> kTextStop = [] {
    std::array<bool, 256> stop{};
    stop['\\'] = stop['{'] = stop['}'] = stop['\r'] = stop['\n'] = true;
    return stop;
}();
constexpr std::array<bool, 256> kSkipStop = [] {
    std::array<bool, 256> stop{};
    stop['\\'] = stop['{'] = stop['}'] = true;
    return stop;
}();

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

bool IsBin(QByteArrayView name)
{
    return name.size() == 3 && name[0] == 'b' && name[1] == 'i' && name[2] == 'n';
}

// The control words by name, in an open-addressed table that a word of a
// few letters is found in without hashing a std::string_view.
class KeywordTable {
public:
    KeywordTable()
    {
        RtfKeywords::ForEach([this](QByteArrayView name, RtfKeyword keyword) {
            size_t hash = 0;
            for (const char letter : name)
                hash = Step(hash, letter);
            size_t slot = Slot(hash, name.size());
            while (FSlots[slot].Length)
                slot = (slot + 1) & kMask;
            FSlots[slot].Length = int(name.size());
            std::memcpy(FSlots[slot].Name, name.data(), size_t(name.size()));
            FSlots[slot].Keyword = keyword;
        });
    }

    // hash is Hash of the name, as a reader computes it letter by letter.
    RtfKeyword Find(const char *name, qsizetype length, size_t hash) const
    {
        if (length > kMaxName)
            return RtfKeyword::Unknown;
        for (size_t slot = Slot(hash, length);; slot = (slot + 1) & kMask) {
            const Entry &entry = FSlots[slot];
            if (!entry.Length)
                return RtfKeyword::Unknown;
            if (entry.Length == length && SameName(entry.Name, name, length))
                return entry.Keyword;
        }
    }

    static size_t Step(size_t hash, char letter) { return hash * 31 + static_cast<unsigned char>(letter); }

private:
    static constexpr int kMaxName = 23;
    static constexpr size_t kMask = 1023;

    struct Entry {
        char Name[kMaxName + 1] = {};
        int Length = 0;
        RtfKeyword Keyword = RtfKeyword::Unknown;
    };

    static size_t Slot(size_t hash, qsizetype length)
    {
        hash += size_t(length) * 0x9E37;
        return (hash ^ (hash >> 10)) & kMask;
    }

    static bool SameName(const char *a, const char *b, qsizetype length)
    {
        for (qsizetype i = 0; i < length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    std::array<Entry, kMask + 1> FSlots{};
};

const KeywordTable &Keywords()
{
    static const KeywordTable table;
    return table;
}

struct Word {
    RtfKeyword Keyword = RtfKeyword::Unknown;
    bool HasParam = false;
    int Param = 0;

    int ParamOr(int fallback = 0) const { return HasParam ? Param : fallback; }
    bool IsOn() const { return !HasParam || Param != 0; }
};

class Scanner {
public:
    explicit Scanner(QByteArrayView input) : FKeywords(Keywords()), FData(input.data()), FSize(input.size()) { }

    QString Run();

private:
    // The scanner skips pictures: it never enters Picture.
    using Dest = RtfDestination;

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
    Word ReadWord(QByteArrayView &name, bool lookUp = true);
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
    void HandleText(QByteArrayView bytes);
    void HandleHex(unsigned char byte);
    void AppendChar(char16_t ch);
    void AppendChars(QStringView text);
    void AppendContent(QStringView text);
    void CommitFont();
    void SetFont(int number);
    int FontCodePage(int number);
    bool InTable() const;
    void EnsureContext(bool inTable);
    void EndParagraph();

    const KeywordTable &FKeywords;
    const char *FData;
    qsizetype FSize;
    qsizetype FPos = 0;

    std::vector<Group> FStack;
    RtfTables FTables;
    RtfTextDecoder FDecoder;
    bool FDone = false;
    bool FIgnorable = false;
    int FSkipChars = 0;
    QString FDecoded;
    QString FCollect;

    bool FHaveFonts = false, FHaveColors = false, FHaveLists = false, FHaveOverrides = false;
    bool FFontOpen = false;
    int FFontNumber = 0;
    RtfFont FFont;
    // The code page of the font last asked for, until the fonts or the
    // document's code page change.
    int FCachedFont = INT_MIN;
    int FCachedCodePage = 0;

    bool FTableOpen = false;
    bool FRowOpen = false;
    bool FRowDefined = false;

    RtfPlainLines FLines;
};

QString Scanner::Run()
{
    // The header: "{", then the word rtf.
    FPos = 0;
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
    ReadWord(name);
    if (name != "rtf")
        return {};

    FLines.Text().reserve(FSize);
    FStack.reserve(RtfParser::MaxDepth);
    FStack.push_back(Group{});

    while (!FDone && FPos < FSize) {
        const char c = FData[FPos];
        switch (c) {
        case '{':
            ++FPos;
            OpenGroup();
            break;
        case '}':
            ++FPos;
            CloseGroup();
            break;
        case '\r':
        case '\n':
            ++FPos;
            break;
        case '\\': {
            ++FPos;
            if (FPos >= FSize)
                break;
            const char next = FData[FPos];
            if (IsLetter(next)) {
                const Word word = ReadWord(name);
                if (IsBin(name)) {
                    FPos += RtfRules::BinaryLength(word.HasParam, word.Param, FSize - FPos);
                    RtfRules::SkipOne(FSkipChars);
                } else {
                    HandleWord(word);
                }
                break;
            }
            ++FPos;
            if (next == '\'') {
                const int value = RtfRules::ReadHexByte(FData, FSize, FPos);
                if (value < 0)
                    HandleSymbol('\'');
                else
                    HandleHex(static_cast<unsigned char>(value));
            } else if (next == '\r' || next == '\n') {
                Word par;
                par.Keyword = RtfKeyword::Par;
                HandleWord(par);
            } else {
                HandleSymbol(next);
            }
            break;
        }
        default: {
            const char *const data = FData;
            const qsizetype size = FSize;
            const qsizetype start = FPos;
            qsizetype end = start + 1;
            while (end < size && !kTextStop[static_cast<unsigned char>(data[end])])
                ++end;
            FPos = end;
            HandleText(QByteArrayView(FData + start, end - start));
            break;
        }
        }
    }

    if (FTableOpen)
        EnsureContext(false);
    FLines.EndOpenParagraph();
    return std::move(FLines.Text());
}

Word Scanner::ReadWord(QByteArrayView &name, bool lookUp)
{
    // Locals, not members: the bytes read could alias them for the compiler.
    const char *const data = FData;
    const qsizetype size = FSize;
    qsizetype pos = FPos;
    const qsizetype nameStart = pos;
    size_t hash = 0;
    while (pos < size && kLetter[static_cast<unsigned char>(data[pos])])
        hash = KeywordTable::Step(hash, data[pos++]);
    name = QByteArrayView(data + nameStart, pos - nameStart);
    Word word;
    if (lookUp)
        word.Keyword = FKeywords.Find(name.data(), name.size(), hash);
    RtfRules::ReadParam(data, size, pos, word.HasParam, word.Param);
    FPos = pos;
    return word;
}

// Past the end of the group whose "{" was read, counting braces; escaped
// braces and the data of \binN do not count.
void Scanner::SkipBytesOfGroup()
{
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
                QByteArrayView name;
                const Word word = ReadWord(name, false);
                if (IsBin(name))
                    FPos += RtfRules::BinaryLength(word.HasParam, word.Param, FSize - FPos);
            } else if (FPos < FSize) {
                ++FPos;
            }
        }
    }
}

// Groups -----------------------------------------------------------------------

void Scanner::OpenGroup()
{
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    if (FStack.size() >= size_t(RtfParser::MaxDepth)) {
        SkipBytesOfGroup();
        return;
    }
    FStack.push_back(Top());
}

void Scanner::CloseGroup()
{
    RtfRules::AtBrace(FSkipChars, FIgnorable, FDecoder);
    if (FStack.size() <= 1) {
        FDone = true;
        return;
    }
    const Group closed = FStack.back();
    FStack.pop_back();
    Group &parent = Top();
    if (closed.D == Dest::FontTable)
        CommitFont();
    if (closed.D != parent.D) {
        if (closed.D == Dest::FontTable)
            parent.CodePage = FTables.FontCodePage(parent.Font);
        FCollect.clear();
    }
}

void Scanner::SkipGroup()
{
    SkipBytesOfGroup();
    FSkipChars = 0;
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
        SkipGroup();
        const Group &top = Top();
        if (!FDone && top.D == Dest::Content && !top.Hidden)
            EnsureContext(InTable());
        break;
    }
    case RtfKeyword::Field:
    case RtfKeyword::FieldResult:
    case RtfKeyword::Transparent:
        break;
    case RtfKeyword::FieldInstruction:
        Top().D = Dest::FieldInstruction;
        Top().CodePage = FTables.CodePage;
        FCollect.clear();
        break;
    case RtfKeyword::ListTable:
        BeginHeaderTable(FHaveLists, Dest::ListTable);
        break;
    case RtfKeyword::List:
    case RtfKeyword::ListLevel:
        return Top().D == Dest::ListTable;
    case RtfKeyword::LevelText:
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
        FTables.DefaultFont = word.ParamOr();
        top.Font = FTables.DefaultFont;
        break;
    case RtfKeyword::UnicodeSkip:
        top.UnicodeSkip = RtfRules::UnicodeSkip(word);
        return true;
    case RtfKeyword::Unicode:
        AppendChar(RtfRules::UnicodeChar(word));
        FSkipChars = Top().UnicodeSkip;
        return true;
    default:
        if (!RtfRules::ApplyDocumentCodePage(word.Keyword, word, FTables))
            return false;
        break;
    }
    FCachedFont = INT_MIN;
    top.CodePage = FontCodePage(top.Font);
    return true;
}

void Scanner::HandleContentDestWord(const Word &word)
{
    Group &top = Top();
    switch (word.Keyword) {
    case RtfKeyword::Plain:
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
        top.InTable = false;
        top.Nesting = 0;
        return;
    case RtfKeyword::Par:
    case RtfKeyword::NestedCell:
    case RtfKeyword::NestedRow:
        EndParagraph();
        return;
    case RtfKeyword::Cell:
        EnsureContext(true);
        FLines.CellEnd();
        return;
    case RtfKeyword::Row:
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
            CommitFont();
            top.CodePage = FTables.CodePage;
            FFontOpen = true;
            FFontNumber = word.ParamOr();
            FFont = RtfFont{};
            FCollect.clear();
        }
        break;
    default:
        RtfRules::ApplyFontCodePage(word.Keyword, word, FFont, FTables.CodePage, top.CodePage);
        break;
    }
}

void Scanner::HandleSymbol(char symbol)
{
    RtfRules::HandleSymbol(
        symbol, FIgnorable, FSkipChars, [this](QByteArrayView text) { HandleText(text); },
        [this](char16_t ch) { AppendChar(ch); });
}

// Text -----------------------------------------------------------------------------

void Scanner::HandleText(QByteArrayView bytes)
{
    if (RtfRules::SkipText(FSkipChars, bytes))
        return;
    const Group &top = Top();
    switch (top.D) {
    case Dest::ColorTable:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::Numbering:
        return;
    case Dest::Content:
        // Plain 7-bit text in the ANSI code page comes out as it is.
        if (!top.Hidden && top.CodePage == RtfCodePage::Ansi
            && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
            EnsureContext(InTable());
            FLines.BeginText();
            FLines.Text().append(QLatin1StringView(bytes.data(), bytes.size()));
            return;
        }
        break;
    default:
        break;
    }
    AppendChars(RtfRules::Decode(FDecoder, top.CodePage, bytes, FDecoded));
}

void Scanner::HandleHex(unsigned char byte)
{
    if (RtfRules::SkipOne(FSkipChars))
        return;
    if (Top().D == Dest::ColorTable)
        return;
    const char c = static_cast<char>(byte);
    AppendChars(RtfRules::Decode(FDecoder, Top().CodePage, QByteArrayView(&c, 1), FDecoded));
}

void Scanner::AppendChar(char16_t ch)
{
    const QChar c(ch);
    if (Top().D != Dest::Content || Top().Hidden) {
        AppendChars(QStringView(&c, 1));
        return;
    }
    // One character of content, as \uN and the words for characters give.
    EnsureContext(InTable());
    if (!RtfFormat::IsTextChar(c))
        return;
    FLines.AppendText(QStringView(&c, 1));
}

void Scanner::AppendChars(QStringView text)
{
    if (text.isEmpty())
        return;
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
    if (!FFontOpen)
        return;
    FFontOpen = false;
    RtfRules::CommitFont(FFontNumber, FFont, FCollect, FTables);
    FCachedFont = INT_MIN;
}

void Scanner::SetFont(int number)
{
    Top().Font = number;
    Top().CodePage = FontCodePage(number);
}

int Scanner::FontCodePage(int number)
{
    if (number != FCachedFont) {
        FCachedFont = number;
        FCachedCodePage = FTables.FontCodePage(number);
    }
    return FCachedCodePage;
}

// Structure ------------------------------------------------------------------------

bool Scanner::InTable() const
{
    const Group &top = FStack.back();
    return RtfRules::InTable(top.InTable, top.Nesting, FRowDefined);
}

void Scanner::EnsureContext(bool inTable)
{
    if (inTable) {
        if (!FTableOpen) {
            FLines.TableStart();
            FTableOpen = true;
        }
        if (!FRowOpen) {
            FLines.RowStart();
            FRowOpen = true;
        }
    } else if (FTableOpen) {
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
    EnsureContext(InTable());
    FLines.EndParagraph();
}

}  // namespace

QString ScanRtfPlainText(QByteArrayView rtf)
{
    return Scanner(rtf).Run();
}
