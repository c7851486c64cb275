/*
 * Checks the RTF tokenizer by turning each input into one line of short token texts, joined by
 * spaces, and comparing it with an expected line, one parameterised case per input. Tokens() calls
 * Next() until an End token arrives, so each case sees the whole token sequence of its input.
 * PrintTo gives each case a readable name in the test list. Separate tests check three things:
 * that SkipGroup leaves the tokenizer just past the matching closing brace, that it stops at the
 * end of unbalanced input, and the byte Offset each token records.
 */
#include "platform/rtf/RtfTokenizer.h"

#include <gtest/gtest.h>
#include <ostream>

#include <QStringList>

namespace {

// The tokens of an input, one short text each.
QString Tokens(QByteArrayView input)
{
    RtfTokenizer tokenizer(input);
    QStringList tokens;
    // Next() is called once before the loop and once after each token; the End token ends the loop
    // and is not added, so its case in the switch does nothing.
    for (RtfToken token = tokenizer.Next(); token.Type != RtfToken::End; token = tokenizer.Next()) {
        switch (token.Type) {
        case RtfToken::Open:
            tokens << "{";
            break;
        case RtfToken::Close:
            tokens << "}";
            break;
        case RtfToken::Word:
            // A control word prints its parameter only when HasParam is set, so \b0 and \b stay
            // apart in the expected text.
            tokens << "\\" + QString::fromLatin1(token.Name) + (token.HasParam ? QString::number(token.Param) : "");
            break;
        case RtfToken::Symbol:
            tokens << QString("sym(") + token.Character + ")";
            break;
        case RtfToken::Hex:
            // The byte is written as two lower-case hex digits with a leading zero, which is how a
            // cut escape such as \'4 reads hex(04).
            tokens << QString("hex(%1)").arg(token.Byte, 2, 16, QChar('0'));
            break;
        case RtfToken::Text:
            tokens << "'" + QString::fromLatin1(token.Data) + "'";
            break;
        case RtfToken::Binary:
            tokens << "bin(" + QString::fromLatin1(token.Data.toByteArray().toHex()) + ")";
            break;
        case RtfToken::End:
            break;
        }
    }
    return tokens.join(' ');
}

struct Case {
    const char *Input;
    const char *Expected;
};

// Names the case by its input, so test lists show what is tested; control
// characters, a closing backslash and the characters test runners treat
// specially are written as hexadecimal escapes.
void PrintTo(const Case &C, std::ostream *Out)
{
    static const char Digits[] = "0123456789ABCDEF";
    for (const char *P = C.Input; *P; ++P) {
        const auto Byte = static_cast<unsigned char>(*P);
        const bool LastBackslash = Byte == '\\' && !P[1];
        if (Byte < 0x20 || Byte >= 0x7F || Byte == ';' || Byte == '#' || Byte == '[' || Byte == ']'
            || LastBackslash)
            *Out << "<" << Digits[Byte >> 4] << Digits[Byte & 15] << ">";
        else
            *Out << *P;
    }
}

class RtfTokenizerCases : public testing::TestWithParam<Case> {};

TEST_P(RtfTokenizerCases, SplitsTheInput)
{
    EXPECT_EQ(Tokens(GetParam().Input).toStdString(), GetParam().Expected);
}

// The expected texts show several rules. Parameters beyond 32 bits are clamped to 2147483647 and
// -2147483648. Bare CR and LF are dropped from text, while a backslash before CR LF gives \par. A
// \bin count is cut to the bytes left, and a negative or missing count gives no bytes.
INSTANTIATE_TEST_SUITE_P(
    Tokens, RtfTokenizerCases,
    testing::Values(
        Case{"{\\rtf1 Hallo}", "{ \\rtf1 'Hallo' }"},
        Case{"\\b0\\i Text", "\\b0 \\i 'Text'"},
        Case{"\\li-720x", "\\li-720 'x'"},
        Case{"\\par  zwei", "\\par ' zwei'"},                  // one space delimits, the next is text
        Case{"\\sa-\\sb-x", "\\sa '-' \\sb '-x'"},            // a minus without digits is text
        Case{"\\fs99999999999999999999 x", "\\fs2147483647 'x'"},
        Case{"\\up-99999999999 x", "\\up-2147483648 'x'"},
        Case{"a\r\nb\rc\nd", "'a' 'b' 'c' 'd'"},
        Case{"a\\\r\nb", "'a' \\par 'b'"},
        Case{"\\{\\}\\\\\\~\\-\\_\\*", "sym({) sym(}) sym(\\) sym(~) sym(-) sym(_) sym(*)"},
        Case{"\\'e4\\'C4\\'4", "hex(e4) hex(c4) hex(04)"},   // a cut escape keeps its digit
        Case{"\\'zz", "sym(') 'zz'"},
        Case{"x\\", "'x'"},
        Case{"\\bin3 {}\\x", "bin(7b7d5c) 'x'"},             // binary bytes are not syntax
        Case{"\\bin99 ab", "bin(6162)"},                     // at most what is left
        Case{"\\bin-5 ab", "bin() 'ab'"},
        Case{"\\bin ab", "bin() 'ab'"},
        Case{"tab\there", "'tab\there'"}));

TEST(RtfTokenizer, SkipGroupStepsOverSubgroupsEscapesAndBinaryData)
{
    // The group to skip holds a nested group, escaped braces and a \bin2 whose two data bytes are
    // both closing braces. Skipping ends at the brace before rest only if those two bytes are
    // taken as data.
    RtfTokenizer tokenizer("{\\*\\skip {a} \\} \\{ \\bin2 }} {b}}rest");
    ASSERT_EQ(tokenizer.Next().Type, RtfToken::Open);
    // SkipGroup runs after the opening brace has been read, and it consumes everything up to and
    // including the matching close.
    tokenizer.SkipGroup();
    const RtfToken token = tokenizer.Next();
    ASSERT_EQ(token.Type, RtfToken::Text);
    EXPECT_EQ(token.Data, "rest");
}

TEST(RtfTokenizer, SkipGroupStopsAtTheEndOfUnbalancedInput)
{
    // \bin999 asks for more bytes than remain, so skipping has to stop at the end of the input, 12
    // bytes in, and not read past it.
    RtfTokenizer tokenizer("{{{\\bin999 x");
    tokenizer.Next();
    tokenizer.SkipGroup();
    EXPECT_EQ(tokenizer.Position(), 12);
    EXPECT_EQ(tokenizer.Next().Type, RtfToken::End);
}

TEST(RtfTokenizer, TokensKnowWhereTheyBegin)
{
    RtfTokenizer tokenizer("{\\b x}");
    // Offsets count bytes from the start: { is at 0, \b at 1, x at 4 after the delimiting space at
    // 3, and } at 5.
    EXPECT_EQ(tokenizer.Next().Offset, 0);
    EXPECT_EQ(tokenizer.Next().Offset, 1);
    EXPECT_EQ(tokenizer.Next().Offset, 4);
    EXPECT_EQ(tokenizer.Next().Offset, 5);
}

}  // namespace
