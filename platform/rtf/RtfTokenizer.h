#pragma once

#include <QByteArrayView>

// One piece of RTF input. Views point into the input, which outlives them.
struct RtfToken {
    enum Kind : unsigned char {
        End,     // no more input
        Open,    // {
        Close,   // }
        Word,    // control word: Name, with Param when HasParam
        Symbol,  // control symbol: the character after the backslash
        Hex,     // \'hh: Byte
        Text,    // a run of plain text bytes: Data
        Binary,  // \binN and its N raw bytes: Data
    };

    Kind Type = End;
    bool HasParam = false;
    char Character = 0;
    unsigned char Byte = 0;
    int Param = 0;
    QByteArrayView Name;
    QByteArrayView Data;
    qsizetype Offset = 0;  // where the token begins in the input

    int ParamOr(int fallback = 0) const { return HasParam ? Param : fallback; }
    // A switch word is on unless its parameter is 0 (\b, \b0).
    bool IsOn() const { return !HasParam || Param != 0; }
};

// Splits RTF input into tokens. It never reads past the input: a control
// word's parameter saturates at the int range, \binN takes at most the
// bytes that are left, and a truncated \'hh keeps the hex digits present.
// Line ends in the text are dropped; a backslash before a line end is \par.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView input) : FInput(input) {}

    RtfToken Next();
    // Skips what is left of the current group, subgroups and the closing
    // brace included; stops at the end of the input when it is unbalanced.
    void SkipGroup();
    qsizetype Position() const { return FPos; }

private:
    RtfToken ReadControl(qsizetype start);
    RtfToken ReadWord(qsizetype start);
    RtfToken ReadHex(qsizetype start);
    RtfToken ReadText(qsizetype start);

    QByteArrayView FInput;
    qsizetype FPos = 0;
};
