/*
 * Splits RTF bytes into tokens, one per call. Next dispatches on the first byte to braces, control
 * words, control symbols, hex escapes or text runs; each token carries views into the input and
 * its start offset. The raw data after \binN comes back as a single token, so those bytes are
 * never read as RTF. SkipGroup follows the same rules without building tokens, so an ignored
 * destination still consumes its binary data.
 */
#include "platform/rtf/RtfTokenizer.h"

#include "platform/rtf/RtfRules.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Bytes that end a run of plain text.
constexpr std::array<bool, 256> kTextStop = [] {
    std::array<bool, 256> stop{};
    // Line ends stop a text run so that Next can drop them between runs.
    stop['\\'] = stop['{'] = stop['}'] = stop['\r'] = stop['\n'] = true;
    return stop;
}();

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

RtfToken RtfTokenizer::Next()
{
    const qsizetype size = FInput.size();
    while (FPos < size) {
        const qsizetype start = FPos;
        const char c = FInput[FPos];
        switch (c) {
        case '{':
            ++FPos;
            return {RtfToken::Open, false, 0, 0, 0, {}, {}, start};
        case '}':
            ++FPos;
            return {RtfToken::Close, false, 0, 0, 0, {}, {}, start};
        case '\\': {
            ++FPos;
            RtfToken token = ReadControl(start);
            // Only a lone backslash at the very end of the input gives End here; the loop then
            // finds no input left and also returns End.
            if (token.Type != RtfToken::End)
                return token;
            break;
        }
        case '\r':
        case '\n':
            ++FPos;
            break;
        default:
            return ReadText(start);
        }
    }
    return {};
}

RtfToken RtfTokenizer::ReadControl(qsizetype start)
{
    if (FPos >= FInput.size())
        return {};
    const char c = FInput[FPos];
    if (IsLetter(c))
        return ReadWord(start);
    ++FPos;
    if (c == '\'')
        return ReadHex(start);
    if (c == '\r' || c == '\n') {
        // A backslash before a line end acts as \par; the line end itself is consumed along with
        // it.
        RtfToken token{RtfToken::Word, false, 0, 0, 0, "par", {}, start};
        return token;
    }
    return {RtfToken::Symbol, false, c, 0, 0, {}, {}, start};
}

RtfToken RtfTokenizer::ReadWord(qsizetype start)
{
    const qsizetype size = FInput.size();
    const qsizetype nameStart = FPos;
    while (FPos < size && IsLetter(FInput[FPos]))
        ++FPos;
    RtfToken token{RtfToken::Word, false, 0, 0, 0, FInput.sliced(nameStart, FPos - nameStart), {}, start};
    RtfRules::ReadParam(FInput.data(), size, FPos, token.HasParam, token.Param);
    // The payload of \bin follows its parameter directly and becomes the token's Data, so the next
    // call resumes right after it.
    if (token.Name == "bin") {
        const qsizetype length = RtfRules::BinaryLength(token.HasParam, token.Param, size - FPos);
        token.Type = RtfToken::Binary;
        token.Data = FInput.sliced(FPos, length);
        FPos += length;
    }
    return token;
}

RtfToken RtfTokenizer::ReadHex(qsizetype start)
{
    const int value = RtfRules::ReadHexByte(FInput.data(), FInput.size(), FPos);
    // When no readable hex byte follows, the token becomes the symbol \' instead of failing.
    if (value < 0)
        return {RtfToken::Symbol, false, '\'', 0, 0, {}, {}, start};
    return {RtfToken::Hex, false, 0, static_cast<unsigned char>(value), 0, {}, {}, start};
}

RtfToken RtfTokenizer::ReadText(qsizetype start)
{
    const qsizetype size = FInput.size();
    const char *data = FInput.data();
    qsizetype end = FPos;
    // Every other byte, including non-ASCII and control bytes, stays in the run.
    while (end < size && !kTextStop[static_cast<unsigned char>(data[end])])
        ++end;
    FPos = end;
    return {RtfToken::Text, false, 0, 0, 0, {}, FInput.sliced(start, end - start), start};
}

void RtfTokenizer::SkipGroup()
{
    const qsizetype size = FInput.size();
    const char *data = FInput.data();
    qsizetype depth = 1;
    while (FPos < size) {
        const char c = data[FPos];
        if (c == '{') {
            ++depth;
            ++FPos;
        } else if (c == '}') {
            ++FPos;
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            // Control words go through ReadWord so that the raw bytes of a skipped \binN, which
            // may contain braces, cannot upset the depth count.
            const qsizetype start = FPos++;
            if (FPos < size && IsLetter(data[FPos]))
                ReadWord(start);  // takes \binN data along
            else if (FPos < size)
                ++FPos;  // \{, \}, \\ and other symbols
        } else {
            ++FPos;
        }
    }
}
